#include "MarcaDoAto.h"

#include <QCoreApplication>
#include <QThread>

namespace zorv {

namespace {

// Events that reach their receiver only through the queue: their time of posting, not the event
// under way when they are delivered, tells whose work they are.
bool SoPostado(QEvent::Type tipo) {
    return tipo == QEvent::MetaCall || (tipo >= QEvent::User && tipo <= QEvent::MaxUser);
}

} // namespace

MarcaDoAto::MarcaDoAto()
    : inicio_(QEvent::Type(QEvent::registerEventType())), fim_(QEvent::Type(QEvent::registerEventType())) {}

bool MarcaDoAto::Marcador(QObject* receptor, const QEvent* evento) {
    if (receptor != this) return false;
    const QEvent::Type tipo = evento->type();
    if (tipo != inicio_ && tipo != fim_) return false;
    entreMarcas_ = tipo == inicio_;
    return true;
}

bool MarcaDoAto::AtoDaPessoa(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool MarcaDoAto::EhPintura(QEvent::Type tipo) {
    switch (tipo) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
        return true;
    default:
        return false;
    }
}

void MarcaDoAto::Posta(bool inicio) {
    QCoreApplication::postEvent(this, new QEvent(inicio ? inicio_ : fim_));
}

MarcaDoAto::Entrega::Entrega(MarcaDoAto& marca, QEvent::Type tipo) {
    if (QThread::currentThread() != marca.thread()) return;
    marca_ = &marca;
    const bool antes = marca.Atual();
    if (AtoDaPessoa(tipo))
        doAto_ = true;
    else if (EhPintura(tipo) || tipo == QEvent::Timer)
        doAto_ = false;
    else if (SoPostado(tipo))
        doAto_ = marca.entreMarcas_;
    else
        // Sent by whatever is under way (the focus leaving a box as Tab moves it): its work.
        doAto_ = antes;
    marca.pilha_.push_back(doAto_);
    mudou_ = doAto_ != antes;
    if (mudou_) marca.Posta(doAto_);
}

MarcaDoAto::Entrega::~Entrega() {
    if (!marca_) return;
    marca_->pilha_.pop_back();
    if (mudou_) marca_->Posta(!doAto_);
}

} // namespace zorv
