#include "DepoisDoClique.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>

namespace zorv {

namespace {

// Waits for the next button release anywhere in the program and queues the step behind it, so
// the release reaches its widget (and its click runs) first.
class EsperaSoltura : public QObject {
public:
    EsperaSoltura(QObject* dono, std::function<void()> passo) : dono_(dono), passo_(std::move(passo)) {}

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            if (dono_) QMetaObject::invokeMethod(dono_, std::move(passo_), Qt::QueuedConnection);
            deleteLater();
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QPointer<QObject> dono_;
    std::function<void()> passo_;
};

} // namespace

void DepoisDoClique(QObject* dono, std::function<void()> passo) {
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        passo();
        return;
    }
    qApp->installEventFilter(new EsperaSoltura(dono, std::move(passo)));
}

} // namespace zorv
