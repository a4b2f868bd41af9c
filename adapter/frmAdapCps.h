#pragma once
#include <QDialog>

class QLabel;
class QListWidget;

namespace zorv {

class frmAdapDif;

// "CAPTURA CAMPO": the old table's fields, one of which the user picks as the source of
// the highlighted field of the field-relation dialog.
class frmAdapCps : public QDialog {
    Q_OBJECT
public:
    explicit frmAdapCps(frmAdapDif& dono);
    void lstCampos_Click(int linha);

    QLabel* labTit;
    QListWidget* lstCampos;

private:
    frmAdapDif& dono_;
};

} // namespace zorv
