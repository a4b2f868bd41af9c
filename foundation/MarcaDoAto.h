#pragma once
#include <QEvent>
#include <QObject>
#include <vector>

namespace zorv {

// Tells, for the event being delivered, whether it is the person's own act (a key, a click, a
// shortcut, the context menu) or work that act started: an event sent while the act is handled
// (the focus leaving a box on Tab) and the work it posted to run later (a queued call, a
// zero-time single shot, QMetaObject::invokeMethod queued, a posted event), however deep the
// posting goes. What comes by itself (a timer, a paint) is never the act, nor is what it posts.
//
// Posting has no hook, so the act's time is marked in the queue itself: a mark posted as the
// act's handling begins (or resumes, after a timer or a paint that a nested loop ran inside it)
// and one as it ends or pauses. The queue delivers in the order of posting, so what is
// delivered between the two was posted by the act. Only the program's own thread is followed.
class MarcaDoAto : public QObject {
    Q_OBJECT
public:
    MarcaDoAto();

    // True for the marks, which are taken here and go no further.
    bool Marcador(QObject* receptor, const QEvent* evento);

    // An act of the person by its event's type.
    static bool AtoDaPessoa(QEvent::Type tipo);
    // A paint by its event's type.
    static bool EhPintura(QEvent::Type tipo);

    // The delivery of one event, from notify's start to its end.
    class Entrega {
    public:
        Entrega(MarcaDoAto& marca, QEvent::Type tipo);
        ~Entrega();
        Entrega(const Entrega&) = delete;
        Entrega& operator=(const Entrega&) = delete;

        // Whether the event is the person's act or work of one.
        bool DoAto() const { return doAto_; }

    private:
        MarcaDoAto* marca_ = nullptr;
        bool doAto_ = false;
        bool mudou_ = false;
    };

private:
    bool Atual() const { return !pilha_.empty() && pilha_.back(); }
    void Posta(bool inicio);

    const QEvent::Type inicio_;
    const QEvent::Type fim_;
    // Whether each event under way, outermost first, is of an act.
    std::vector<bool> pilha_;
    // Whether the posted event being delivered was posted by an act (between the marks).
    bool entreMarcas_ = false;
};

} // namespace zorv
