#include "EsperaConsulta.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QWindow>
#include <algorithm>

#include "GBotao.h"
#include "GPainel.h"
#include "Recursos.h"
#include "frmGauge.h"

namespace zorv {

EsperaConsulta::~EsperaConsulta() {
    Termina();
}

bool EsperaConsulta::Aguarda(qint64 decorridoMs, qint64 limiteMs) {
    if (aguardando_) return false;
    aguardando_ = true;
    if (!gauge_) {
        gauge_ = new frmGauge;
        gauge_->setWindowModality(Qt::ApplicationModal);
        MostraCancelar();
        gauge_->MostraGauge(CarregaResString(26240));
        // The cancel button under the arrow, whatever pointer the window that started the
        // statement put up.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    gauge_->pgb1->setValue(
        int(std::clamp<qint64>(decorridoMs * 100 / std::max<qint64>(1, limiteMs), 0, 100)));
    qApp->installEventFilter(this);
    try {
        QCoreApplication::processEvents();
    } catch (...) {
        // Nothing that went wrong in a queued call may cross the engine's frames below.
    }
    qApp->removeEventFilter(this);
    aguardando_ = false;
    return frmGauge::Cancelado(gauge_);
}

void EsperaConsulta::Termina() {
    for (const auto& [objeto, tipo] : adiados_)
        if (objeto) QCoreApplication::postEvent(objeto, new QEvent(tipo));
    adiados_.clear();
    if (!gauge_) return;
    gauge_->Fecha();
    gauge_->deleteLater();
    gauge_ = nullptr;
    QApplication::restoreOverrideCursor();
}

void EsperaConsulta::MostraCancelar() {
    // The button says what it does, its picture small at the caption's left as a dialog's buttons
    // have it; the gauge makes room for the caption when it shows.
    GBotao* botao = gauge_->botCancela;
    const int lado = botao->height() * 2 / 3;
    botao->SetPicture(GFigura(
        botao->Picture().Pixmap.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation), false));
    botao->SetCaption(CarregaResString(10000));
    botao->SetCaptionAlign(4);
}

bool EsperaConsulta::EhEsc(QEvent* evento) {
    return (evento->type() == QEvent::KeyPress || evento->type() == QEvent::ShortcutOverride) &&
           static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape;
}

bool EsperaConsulta::DaEspera(QObject* objeto) const {
    if (!gauge_) return false;
    if (auto* janela = qobject_cast<QWindow*>(objeto)) return janela == gauge_->windowHandle();
    for (QObject* o = objeto; o; o = o->parent())
        if (o == gauge_) return true;
    return false;
}

bool EsperaConsulta::eventFilter(QObject* objeto, QEvent* evento) {
    // Esc cancels wherever the keyboard is: on the wait's button, which takes keys as a form's
    // button does, or on a window the wait holds back. Asked as a shortcut first, it is taken
    // there too, so no shortcut of the program runs instead.
    if (EhEsc(evento)) {
        if (gauge_) gauge_->close();
        evento->accept();
        return true;
    }
    if (DaEspera(objeto)) return false;
    switch (evento->type()) {
    case QEvent::MetaCall:
    case QEvent::DeferredDelete:
        return false;
    case QEvent::UpdateRequest:
    case QEvent::LayoutRequest:
    case QEvent::PolishRequest: {
        // Each is asked once while it is pending: held back, it is asked again at the end.
        const auto igual = [&](const auto& a) { return a.first == objeto && a.second == evento->type(); };
        if (std::none_of(adiados_.begin(), adiados_.end(), igual))
            adiados_.emplace_back(objeto, evento->type());
        return true;
    }
    default:
        // A timer not taken stays due and fires once the statement is over.
        return true;
    }
}

} // namespace zorv
