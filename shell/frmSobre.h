#pragma once
#include <QDialog>

class QLabel;

namespace zorv {

class GBotao;

// The about box: the program's name, what it is for, its maker and its version. Return (its
// button) and Esc close it.
class frmSobre : public QDialog {
    Q_OBJECT
public:
    explicit frmSobre(QWidget* parent = nullptr);
    static constexpr int vgFormID = 12;
    // Its lines, the name first.
    QString Texto() const;

private:
    QLabel* lblNome_;
    QLabel* lblInfo_;
    GBotao* botOK_;
};

// The version as "major.minor.revision".
QString VersaoPrograma();

} // namespace zorv
