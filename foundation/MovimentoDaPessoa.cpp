#include "MovimentoDaPessoa.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include "FiltroAplicacao.h"

namespace zorv {

namespace {

// A change of the keyboard's place, told as it begins. Its focusChanged may come only after
// changes it set off (a document window's frame handing the keyboard on to its control).
struct MudancaDeFoco {
    QPointer<QWidget> antes, agora;
    bool daPessoa = true;
};

struct EstadoMovimento {
    QList<MudancaDeFoco> recentes;
    // A window came back and the person has not acted since.
    bool janelaVoltando = false;
};

EstadoMovimento& Movimento() {
    static EstadoMovimento e;
    return e;
}

bool DaPessoa(Qt::FocusReason razao, const QWidget* antes, const QWidget* agora) {
    // The keyboard passed on to a control no one sees (its window hiding) entered no control.
    if (agora && !agora->isVisible()) return false;
    switch (razao) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        // A click on the title bar of the window the keyboard is in enters no control of it.
        return !(qobject_cast<const QMdiSubWindow*>(agora) && antes && agora->isAncestorOf(antes));
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        // The program placing the keyboard: on the person's key or click, unless a window is
        // coming back (activated, or its frame handing the keyboard back to its control).
        if (Movimento().janelaVoltando) return false;
        return !(qobject_cast<const QMdiSubWindow*>(antes) && antes->isAncestorOf(agora));
    }
}

void Registra(QWidget* antes, QWidget* agora, bool daPessoa) {
    QList<MudancaDeFoco>& r = Movimento().recentes;
    r.append({antes, agora, daPessoa});
    if (r.size() > 16) r.removeFirst();
}

class VigiaMovimento : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::FocusOut:
            // The new place is already the application's. A control disabled while it holds the
            // keyboard passes it on by itself, along the Tab order: no move of the person's.
            if (objeto->isWidgetType()) {
                auto* deixado = static_cast<QWidget*>(objeto);
                QWidget* agora = QApplication::focusWidget();
                Registra(deixado, agora,
                         deixado->isEnabled() &&
                             DaPessoa(static_cast<QFocusEvent*>(evento)->reason(), deixado, agora));
            }
            break;
        case QEvent::FocusIn:
            // Told already by its leaving, unless it left no control. One sent to a widget the
            // keyboard is not on (a document window's frame told how it comes back) moves nothing.
            if (objeto->isWidgetType() && objeto == QApplication::focusWidget() &&
                (Movimento().recentes.isEmpty() || Movimento().recentes.last().agora != objeto))
                Registra(nullptr, static_cast<QWidget*>(objeto),
                         DaPessoa(static_cast<QFocusEvent*>(evento)->reason(), nullptr,
                                  static_cast<QWidget*>(objeto)));
            break;
        // The person's own act: what it moves is the person's again.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Movimento().janelaVoltando = false;
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void MovimentoDaPessoa::Instala() {
    InstalaNaAplicacao<VigiaMovimento>();
}

bool MovimentoDaPessoa::Moveu() {
    const QList<MudancaDeFoco>& r = Movimento().recentes;
    return r.isEmpty() || r.last().daPessoa;
}

bool MovimentoDaPessoa::Moveu(const QWidget* antes, const QWidget* agora) {
    const QList<MudancaDeFoco>& r = Movimento().recentes;
    // The change that ended at `agora` may have been handed on from control to control (a
    // control that passes the keyboard on as it gets it): the chain back to `antes` is one
    // change, the person's or not as its first step was.
    for (qsizetype fim = r.size() - 1; fim >= 0; --fim) {
        if (r[fim].agora != agora) continue;
        for (qsizetype i = fim; i >= 0; --i) {
            if (r[i].antes == antes) return r[i].daPessoa;
            if (i == 0 || r[i - 1].agora != r[i].antes) break;
        }
        break;
    }
    return Moveu();
}

void MovimentoDaPessoa::JanelaVolta() {
    Movimento().janelaVoltando = true;
}

void MovimentoDaPessoa::Devolve(QWidget* controle) {
    if (controle && !controle->hasFocus()) controle->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zorv
