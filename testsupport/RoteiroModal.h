#pragma once
// What a person does in the modal windows a routine opens while it blocks in them: steps taken
// in order, each once its window is there and ready (a list done loading, say). Each step runs
// from the event loop on its own, so a window it opens (a message over a dialog) gets its own
// loop in which the next steps run.
#include <QApplication>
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
        QObject::connect(&relogio_, &QTimer::timeout, [this] { Avanca(); });
        relogio_.start();
    }

    // When the active modal window is a T for which `pronto` holds, `faz` runs on it.
    template <class T>
    void Quando(const QString& nome, std::function<bool(T*)> pronto, std::function<void(T*)> faz) {
        passos_.push_back({nome, [pronto](QWidget* w) {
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
        if (emCurso_ || passos_.isEmpty()) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !passos_.first().pronto(w)) return;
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
    QList<Passo> passos_;
    bool emCurso_ = false;
};

} // namespace zorv::teste
