#pragma once
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>

#include "FormContract.h"

namespace zorv {

class GCpMM;

// A small window showing one media field over its whole area. Its toolbar shows or hides as
// the user last left it (ZORV.INI, section "CONSULTAS", key "gMM-botoeira visivel"). Closing
// it with a change not saved asks whether to save: Cancel keeps it open, No drops the change,
// Yes saves it, and a save that fails keeps the window open with the change still pending.
class frmMM : public QWidget, public FormContract {
    Q_OBJECT
public:
    explicit frmMM(QWidget* parent = nullptr);
    ~frmMM() override;

    int vgCaracteristica() const override { return 0; }
    int vgTipo() const override { return 0; }
    int vgFormID() const override { return 23; }
    int vgSituacao() const override { return 1; }

    // The Yes/No/Cancel question before closing with a change; a message box with the program
    // title when unset. Tests answer it.
    std::function<QMessageBox::StandardButton(const QString& texto)> Pergunta;

    static QString SecaoIni() { return QStringLiteral("CONSULTAS"); }
    static QString ChaveBotoeira() { return QStringLiteral("gMM-botoeira visivel"); }

    GCpMM* gmm = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void OpcaoEscolhida(short opcao);
};

} // namespace zorv
