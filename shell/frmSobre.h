#pragma once
#include <QDialog>

class QLabel;

namespace zorv {

class GBotao;

// The about box: program name, maker and version.
class frmSobre : public QDialog {
    Q_OBJECT
public:
    explicit frmSobre(QWidget* parent = nullptr);
    static constexpr int vgFormID = 12;
    QString Texto() const;

private:
    QLabel* lblInfo_;
    GBotao* botOK_;
};

// The version as "major.minor.revision".
QString VersaoPrograma();

} // namespace zorv
