#include "MovimentoDaPessoa.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

#include "FiltroAplicacao.h"

namespace zorv {

namespace {

struct EstadoMovimento {
    // The reason of the focus change being delivered: its events come before focusChanged.
    Qt::FocusReason razao = Qt::OtherFocusReason;
    // A window came back and the person has not acted since.
    bool janelaVoltando = false;
};

EstadoMovimento& Estado() {
    static EstadoMovimento e;
    return e;
}

class VigiaMovimento : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::FocusAboutToChange:
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            Estado().razao = static_cast<QFocusEvent*>(evento)->reason();
            break;
        // The person's own act: what it moves is the person's again.
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Estado().janelaVoltando = false;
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
    switch (Estado().razao) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return false;
    default:
        // The program placing the keyboard: on the person's key or click, unless a window is
        // coming back (a document window restores its control as it is activated).
        return !Estado().janelaVoltando;
    }
}

void MovimentoDaPessoa::JanelaVolta() {
    Estado().janelaVoltando = true;
}

void MovimentoDaPessoa::Devolve(QWidget* controle) {
    if (controle && !controle->hasFocus()) controle->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace zorv
