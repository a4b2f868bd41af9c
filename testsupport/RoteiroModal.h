#pragma once
// What a person does in the modal windows a routine opens while it blocks in them: steps taken
// in order, each once its window is there and ready (a list done loading, say). Each step runs
// from the event loop on its own, so a window it opens (a message over a dialog) gets its own
// loop in which the next steps run. A step that never comes within half a minute closes the
// windows left open, so the routine returns and the test fails instead of hanging.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace zorv::teste {

class RoteiroModal {
public:
    RoteiroModal() {
        relogio_.setInterval(10);
        desde_.start();
        QObject::connect(&relogio_, &QTimer::timeout, [this] { Avanca(); });
        relogio_.start();
    }

    // When the active modal window is a T for which `pronto` holds, `faz` runs on it.
    template <class T>
    void Quando(const QString& nome, std::function<bool(T*)> pronto, std::function<void(T*)> faz) {
        passos_.push_back({nome,
                           [pronto](QWidget* w) {
                               T* t = qobject_cast<T*>(w);
                               return t && t->isVisible() && (!pronto || pronto(t));
                           },
                           [faz](QWidget* w) { faz(qobject_cast<T*>(w)); }});
    }
    template <class T> void Quando(const QString& nome, std::function<void(T*)> faz) {
        Quando<T>(nome, std::function<bool(T*)>(), std::move(faz));
    }

    // The steps not taken (empty once the person did everything).
    QStringList Faltam() const {
        QStringList r;
        for (const Passo& p : passos_)
            r << p.nome;
        return r;
    }

private:
    struct Passo {
        QString nome;
        std::function<bool(QWidget*)> pronto;
        std::function<void(QWidget*)> faz;
    };

    void Avanca() {
        if (emCurso_) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || passos_.isEmpty() || !passos_.first().pronto(w)) {
            if (desde_.elapsed() > 30000)
                if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            return;
        }
        desde_.restart();
        const Passo p = passos_.takeFirst();
        emCurso_ = true;
        QPointer<QWidget> alvo(w);
        // Posted, not run from the timer: a window the step opens must not stop the timer.
        QMetaObject::invokeMethod(
            qApp,
            [this, p, alvo] {
                emCurso_ = false;
                if (alvo) p.faz(alvo);
            },
            Qt::QueuedConnection);
    }

    QTimer relogio_;
    QElapsedTimer desde_;
    QList<Passo> passos_;
    bool emCurso_ = false;
};

} // namespace zorv::teste
