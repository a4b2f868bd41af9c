/*
 * Keeps the run's state in a static made on the first sessao() call and dropped by FinalizaSessao,
 * plus a printer probe that tests may replace; an empty probe falls back to TemImpressora.
 */
#include "Sessao.h"

#include <cmath>
#include <QRandomGenerator>

#include "ConexaoAplicacao.h"
#include "Janelas.h"
#include "modZORV.h"
#include "mdiZORV.h"

namespace zorv {
namespace {
SondaImpressora& sonda() {
    static SondaImpressora s;
    return s;
}

std::unique_ptr<Sessao>& atual() {
    static std::unique_ptr<Sessao> s;
    return s;
}
} // namespace

Sessao& sessao() {
    if (!atual()) atual() = std::make_unique<Sessao>();
    return *atual();
}

void FinalizaSessao() {
    if (!atual()) return;
    // QPointer yields null once the window is gone, so this delete then does nothing.
    delete atual()->Principal.data();
    FechaBancoDadosSilencioso();
    atual().reset();
}

double NovoIdSessao() { return std::floor(QRandomGenerator::system()->generateDouble() * 1e10); }

void DefineSondaImpressora(SondaImpressora s) { sonda() = std::move(s); }

bool ProbeImpressora() { return sonda() ? sonda()() : TemImpressora(); }

} // namespace zorv
