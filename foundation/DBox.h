#pragma once
#include <QString>
#include <functional>

namespace zorv {

class frmMsgErros;

// The one error box of the program. A routine that catches a failure sets FunctionName,
// sets NumErro to the error's number (inside the catch block, so the error's description and
// origin are taken along), optionally Description, Mensagem or Origem; a caller that retries
// database locks reads Bloqueado (3 seconds, up to 10 times); then Show, and afterwards
// cancels the pending edit when Fatal is set.
class DBox {
public:
    static constexpr long kIconeErro = 32513;
    static constexpr long kIconeInformacao = 32516;

    static DBox& Instancia();

    QString Titulo;      // caption of the window; the program title again after each report
    QString Description; // technical description
    QString Mensagem;    // the caller's own message
    long Tipo = kIconeErro;
    bool Fatal = false;     // set by the window: the caller cancels the pending edit
    bool Bloqueado = false; // set by NumErro: a database lock, worth another try
    QString Origem;

    // Shows the error window modally; 0 means the stop icon.
    void Show(long icone = 0);

    bool OcultarDetalhe() const { return ocultarDetalhe_; }
    void OcultarDetalhe(bool v) { ocultarDetalhe_ = v; }
    long NumErro() const { return numErro_; }
    // Stores the number and whether it is a lock. Called while a GErro of that same number is
    // being handled, it also takes that error's description and origin.
    void NumErro(long numero);
    QString FunctionName() const { return functionName_; }
    void FunctionName(const QString& v) { functionName_ = v; }

    static bool ErroDeBloqueio(long numero);

    // How Show presents the window: when set, the window is opened without waiting and handed
    // to this function, which answers it (tests); otherwise Show waits for the user.
    std::function<void(frmMsgErros&)> ExibeJanela;

private:
    DBox();

    bool ocultarDetalhe_ = false;
    long numErro_ = 0;
    QString functionName_;
};

// The friendly text for DBox's number (the database engines' failures included), or the empty
// text for a number it does not know; marks DBox as fatal for the numbers that cancel the
// pending edit (3601, -2147217885, -2147217864).
QString MensagemDoErro();
// The same for the error of that number (the one being handled, when DBox was given none).
QString MensagemDoErro(long numero);

} // namespace zorv
