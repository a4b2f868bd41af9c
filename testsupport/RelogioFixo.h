#pragma once
#include <QDateTime>

#include "Relogio.h"

namespace zorv::teste {

// Pins the program clock for the life of the object: Agora() gives `agora`, which the test
// moves as it pleases. The system clock comes back when the object goes.
class RelogioFixo {
public:
    explicit RelogioFixo(const QDateTime& inicio) : agora(inicio) {
        anterior_ = DefineRelogio([this] { return agora; });
    }
    ~RelogioFixo() { DefineRelogio(std::move(anterior_)); }
    RelogioFixo(const RelogioFixo&) = delete;
    RelogioFixo& operator=(const RelogioFixo&) = delete;

    void Avanca(double segundos) { agora = agora.addMSecs(qRound64(segundos * 1000)); }

    QDateTime agora;

private:
    FonteRelogio anterior_;
};

} // namespace zorv::teste
