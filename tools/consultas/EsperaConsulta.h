#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <vector>

#include "MotorBanco.h"

namespace zorv {

class frmGauge;

// The wait of a stored query that keeps the station from its events: past half a second a modal
// gauge shows the time run towards the limit, with its button "Cancelar" (and Esc, wherever the
// keyboard is). The events it lets run are the gauge's own and the program's queued calls: the
// rest of the program is halfway through the statement (a results window opening, its rows being
// fetched, on the very connection the statement runs on), so its timers wait, its repaints and
// layouts come once the statement is over, and the rest (activation, focus) the window system
// tells again by then.
class EsperaConsulta : public QObject, public EsperaLeitura {
public:
    // How long a stored query may keep the station from its events, and when the wait shows;
    // tests set shorter ones.
    inline static qint64 LimiteMs = qint64(MotorBanco::kTempoLeituraSeg) * 1000;
    inline static qint64 AvisoPadraoMs = 500;

    ~EsperaConsulta() override;

    bool Aguarda(qint64 decorridoMs, qint64 limiteMs) override;
    void Termina() override;
    qint64 AvisoMs() const override { return AvisoPadraoMs; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MostraCancelar();
    static bool EhEsc(QEvent* evento);
    bool DaEspera(QObject* objeto) const;

    QPointer<frmGauge> gauge_;
    bool aguardando_ = false;
    // The repaints and layouts held back, asked again at the end.
    std::vector<std::pair<QPointer<QObject>, QEvent::Type>> adiados_;
};

} // namespace zorv
