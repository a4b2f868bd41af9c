/*
 * For its lifetime, installs handlers that answer every message box with OK and close the error
 * window at once, keeping each text. Colhe hands over and empties the kept texts, and the
 * destructor removes both handlers.
 */
#include "CaixasBench.h"

#include "CaixaMensagem.h"
#include "DBox.h"
#include "frmMsgErros.h"

namespace zorv {

CaixasBench::CaixasBench() {
    DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
        textos_ << texto;
        return RESPOSTA_OK;
    });
    DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
        textos_ << QString::number(DBox::Instancia().NumErro()) + QStringLiteral(" - ") +
                       DBox::Instancia().Description;
        janela.close();
    };
}

CaixasBench::~CaixasBench() {
    DBox::Instancia().ExibeJanela = nullptr;
    DefineRespostaCaixa(nullptr);
}

QStringList CaixasBench::Colhe() {
    QStringList t;
    t.swap(textos_);
    return t;
}

} // namespace zorv
