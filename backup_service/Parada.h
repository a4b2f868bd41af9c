#pragma once
#include <QObject>

namespace zorv {

// The service's stop request: SIGTERM or SIGINT set a flag that stays set for the rest of the
// run. The handler only writes a byte to a pipe; the event loop reads it, sets the flag and
// wakes every wait through Solicitada().
class Parada : public QObject {
    Q_OBJECT
public:
    static Parada& Instancia();

    // Routes SIGTERM and SIGINT here; needs a running event loop to be noticed.
    void InstalaSinais();
    bool Solicitada() const;
    void Solicita();
    // Runs the event loop until a stop is requested (at once when it already was).
    void Espera();
    // Tests only: the program never clears a stop.
    void LimpaParaTeste();

signals:
    void PedidoDeParada();

private:
    Parada() = default;
    void LePipe();
};

inline bool ParadaSolicitada() {
    return Parada::Instancia().Solicitada();
}

} // namespace zorv
