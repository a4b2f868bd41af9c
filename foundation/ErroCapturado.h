#pragma once
#include <QPointer>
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

// Where an error escaped: the object that received the event, the event's type and, for a
// timer's event, the timer. An empty place (no receiver) is never held against an error.
struct LugarDoErro {
    QPointer<QObject> receptor;
    int evento = 0;
    int timer = 0;

    bool operator==(const LugarDoErro& o) const {
        return receptor && receptor == o.receptor && evento == o.evento && timer == o.timer;
    }
};

// How long after its last failure, or after its window closed, the same error of a place goes to
// the log only. Every further failure of the place with that error starts the time again, so a
// place that keeps failing so (a timer, an expose) is shown once; another error is shown.
constexpr qint64 kSilencioDoLugarMs = 30000;

// What tells one error from another where a place fails again: its number, origin and
// description, the figures in the description set aside (a counter, a row or a time that moves
// on as the same failure repeats).
QString ChaveDoErro(const ErroCapturado& erro);

// The exception being handled, to be called inside a catch block.
ErroCapturado ErroDaExcecao(const QString& rotina);

// Writes the error to the log only.
void RegistraErroCapturado(const ErroCapturado& erro);

// Logs the error and shows it in the error window once the event under way is over (from a
// paint, a modal window would open inside it). One equal to an error still waiting or on
// screen is only logged, and so is one from a place whose same error (ChaveDoErro) waits, is on
// screen, or failed or closed its window less than kSilencioDoLugarMs ago (monotonic clock,
// MonotonicoMs).
void MostraErroAposEvento(const ErroCapturado& erro, const LugarDoErro& lugar = {});

// Logs the error and shows it in the error window now, unless another caught error is on
// screen: then it waits for it. Only logged as MostraErroAposEvento tells.
void MostraErroCapturado(const ErroCapturado& erro, const LugarDoErro& lugar = {});

// Where a caught error would wait on an error window that nobody answers (a test without an
// answer for DBox), this is called instead; null restores the window. Returns the previous one.
using AvisoSemResposta = std::function<void(const ErroCapturado&)>;
AvisoSemResposta DefineSemRespostaErroCapturado(AvisoSemResposta aviso);

} // namespace zorv
