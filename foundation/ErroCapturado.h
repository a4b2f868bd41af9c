#pragma once
#include <QString>
#include <functional>

namespace zorv {

// An error caught where no caller can take it (an event handler, a paint), as the error
// window (DBox) shows it: its number, description and origin, and where it was met.
struct ErroCapturado {
    long numero = 0;
    QString descricao;
    QString origem;
    QString rotina;

    bool operator==(const ErroCapturado&) const = default;
};

// The exception being handled, to be called inside a catch block.
ErroCapturado ErroDaExcecao(const QString& rotina);

// Writes the error to the log only.
void RegistraErroCapturado(const ErroCapturado& erro);

// Logs the error and shows it in the error window once the event under way is over (from a
// paint, a modal window would open inside it). One equal to an error still waiting or on
// screen is only logged.
void MostraErroAposEvento(const ErroCapturado& erro);

// Logs the error and shows it in the error window now, unless another caught error is on
// screen: then it waits for it.
void MostraErroCapturado(const ErroCapturado& erro);

// Where a caught error would wait on an error window that nobody answers (a test without an
// answer for DBox), this is called instead; null restores the window.
void DefineSemRespostaErroCapturado(std::function<void(const ErroCapturado&)> aviso);

} // namespace zorv
