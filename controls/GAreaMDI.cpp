#include "GAreaMDI.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>

#include "Cores.h"
#include "MovimentoDaPessoa.h"
#include "TeclasDeAcesso.h"

namespace zorv {

GAreaMDI::GAreaMDI(QWidget* parent) : QMdiArea(parent) {
    // A window larger than the area, or left past it when the main window shrinks, is reached
    // through the area's scroll bars.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes hands the keyboard back to the one in use before it, not to the next
    // one opened.
    setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setBackground(ResolveCor(kFundoAreaMDI, palette()));
    fundo_.Init(this);
    fundo_.SetBackColor(kFundoAreaMDI);
    connect(qApp, &QApplication::focusChanged, this, &GAreaMDI::FocoMudou);
}

// The painter lets go of the viewport before the viewport goes.
GAreaMDI::~GAreaMDI() {
    disconnect(qApp, nullptr, this, nullptr);
    fundo_.Destroy();
}

void GAreaMDI::MantemNaArea(QMdiSubWindow* janela) {
    QMdiArea* mdi = janela ? janela->mdiArea() : nullptr;
    if (!mdi || janela->isMaximized() || janela->isMinimized()) return;
    const QRect area = mdi->viewport()->rect();
    if (area.isEmpty()) return;
    // Never below the least size its form lays out in: a squeezed form would push its controls
    // out of the window.
    const QSize menor = janela->minimumSizeHint().expandedTo(janela->minimumSize());
    if (const QSize tamanho = janela->size().boundedTo(area.size()).expandedTo(menor);
        tamanho != janela->size())
        janela->resize(tamanho);
    QRect g = janela->geometry();
    g.moveRight(qMin(g.right(), area.right()));
    g.moveBottom(qMin(g.bottom(), area.bottom()));
    g.moveLeft(qMax(g.left(), area.left()));
    g.moveTop(qMax(g.top(), area.top()));
    if (g.topLeft() != janela->pos()) janela->move(g.topLeft());
}

QMdiSubWindow* GAreaMDI::JanelaNaFrente() const {
    if (QMdiSubWindow* ativa = activeSubWindow(); ativa && ativa->isVisible()) return ativa;
    return JanelaDeCima();
}

QMdiSubWindow* GAreaMDI::JanelaDeCima() const {
    const QList<QMdiSubWindow*> janelas = subWindowList(QMdiArea::StackingOrder);
    QMdiSubWindow* minimizada = nullptr;
    for (auto j = janelas.crbegin(); j != janelas.crend(); ++j) {
        if (!(*j)->isVisible()) continue;
        if (!(*j)->isMinimized()) return *j;
        if (!minimizada) minimizada = *j;
    }
    return minimizada;
}

QMdiSubWindow* GAreaMDI::JanelaDe(QWidget* controle) const {
    for (QWidget* w = controle; w && !w->isWindow(); w = w->parentWidget())
        if (auto* janela = qobject_cast<QMdiSubWindow*>(w); janela && janela->mdiArea() == this) return janela;
    return nullptr;
}

QWidget* GAreaMDI::DocumentoDe(QWidget* controle) const {
    QMdiSubWindow* janela = JanelaDe(controle);
    return janela ? janela->widget() : nullptr;
}

void GAreaMDI::Ativando() {
    voltando_ = qobject_cast<QMdiSubWindow*>(sender());
    MovimentoDaPessoa::JanelaVolta();
    // Qt passes the keyboard through a window's frame entered by Tab (going round its controls)
    // on to the next control, and keeps that reason for the window's later activations: each would
    // give the keyboard to the control after the frame, the first one. It is told instead that
    // the window comes back, so the control it held gets it.
    if (voltando_) {
        QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(voltando_, &volta);
    }
    // The control it restores comes while it is activated.
    QMetaObject::invokeMethod(this, [this] { voltando_.clear(); }, Qt::QueuedConnection);
}

void GAreaMDI::FocoMudou(QWidget* antes, QWidget* agora) {
    QMdiSubWindow* janela = JanelaDe(agora);
    if (!janela || agora == janela) return;
    if (MovimentoDaPessoa::Moveu(antes, agora)) {
        // A window gone took its controls with it.
        ultimoControle_.removeIf([](decltype(ultimoControle_)::iterator it) { return it.value().isNull(); });
        ultimoControle_[janela] = agora;
        return;
    }
    // Qt restores the control the window held when it was last deactivated, which the person may
    // have left since (a click into it while another window stayed in front).
    if (janela != voltando_) return;
    const QPointer<QWidget> deixado = ultimoControle_.value(janela);
    if (!deixado || deixado == agora) return;
    QMetaObject::invokeMethod(
        this,
        [janela = QPointer<QMdiSubWindow>(janela), deixado, restaurado = QPointer<QWidget>(agora)] {
            // Unless something moved the keyboard on since.
            if (!janela || !deixado || !restaurado || QApplication::focusWidget() != restaurado) return;
            if (janela->isAncestorOf(deixado) && deixado->isVisible() && deixado->isEnabled())
                MovimentoDaPessoa::Devolve(deixado);
        },
        Qt::QueuedConnection);
}

void GAreaMDI::DevolveTeclado() {
    if (!window()->isActiveWindow()) return;
    QMdiSubWindow* janela = activeSubWindow();
    if (!janela || !janela->isVisible() || janela->isMinimized()) {
        // Qt hands the activation on to whichever window the main window's Tab chain or its
        // history reaches: one hidden (a task that closed itself and stays) leaves none, and a
        // minimised one, or the window minimised itself, would take the keys out of sight.
        janela = JanelaDeCima();
        if (!janela) return;
        if (janela != activeSubWindow()) setActiveSubWindow(janela);
    }
    // Only minimised windows left: the keyboard stays on the icon in use, where Qt puts it.
    if (janela->isMinimized()) return;
    QWidget* form = janela->widget();
    if (!form) return;
    // The keyboard already in the window, or on something of the main window outside the area (the
    // toolbar the person clicked), stays.
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->isVisible() && (form == foco || form->isAncestorOf(foco) || !isAncestorOf(foco))) return;
    QWidget* alvo = ultimoControle_.value(janela);
    if (!alvo || !form->isAncestorOf(alvo)) alvo = form->focusWidget();
    if (!alvo || !alvo->isVisible() || !alvo->isEnabled()) alvo = form;
    MovimentoDaPessoa::Devolve(alvo);
}

QSize GAreaMDI::minimumSizeHint() const {
    const QSize minimizada(style()->pixelMetric(QStyle::PM_MdiSubWindowMinimizedWidth, nullptr, this),
                           style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    return QAbstractScrollArea::minimumSizeHint().expandedTo(minimizada);
}

// QMdiArea watches each of its windows (and the application's events); this one also watches the
// form inside, and the access keys typed in it.
bool GAreaMDI::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if ((tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) && objeto->isWidgetType() &&
        TeclaDeAcesso(*static_cast<QKeyEvent*>(evento))) {
        // A document window's own buttons take their access keys before the main window's menu,
        // whose titles mark some of the same letters.
        const QList<QWidget*> botoes =
            BotoesDaTecla(DocumentoDe(static_cast<QWidget*>(objeto)), *static_cast<QKeyEvent*>(evento));
        if (!botoes.isEmpty()) {
            if (tipo == QEvent::KeyPress) PressionaPelaTecla(botoes);
            evento->accept();
            return true;
        }
    }
    if (auto* janela = qobject_cast<QMdiSubWindow*>(objeto); janela && janela->mdiArea() == this) {
        if (tipo == QEvent::Show) {
            if (QWidget* form = janela->widget()) form->installEventFilter(this);
            // Activated, the window restores its control: no move of the person.
            connect(janela, &QMdiSubWindow::aboutToActivate, this, &GAreaMDI::Ativando, Qt::UniqueConnection);
            // After the area has placed it.
            QTimer::singleShot(0, janela, [janela] { MantemNaArea(janela); });
        } else if (tipo == QEvent::WindowStateChange &&
                   ((static_cast<QWindowStateChangeEvent*>(evento)->oldState() ^ janela->windowState()) &
                    (Qt::WindowMinimized | Qt::WindowMaximized))) {
            // Minimised, maximised or restored, the window hides its form and shows it again,
            // moving the keyboard on its own: a window going and coming back.
            MovimentoDaPessoa::JanelaVolta();
        } else if (tipo == QEvent::Hide && !evento->spontaneous()) {
            // Whether or not it still held the keyboard: Qt may have taken it away as the form closed.
            // A window minimised hides on its way to its icon, and stays the one in use: the window
            // in front takes over from it too.
            QTimer::singleShot(0, this, [this] { DevolveTeclado(); });
        } else if (tipo == QEvent::ChildRemoved && !janela->widget() && janela->isVisible()) {
            QTimer::singleShot(0, janela, [janela] {
                if (!janela->widget()) janela->close();
            });
        }
    } else if (tipo == QEvent::Close && objeto->isWidgetType()) {
        auto* form = static_cast<QWidget*>(objeto);
        if (auto* janela = qobject_cast<QMdiSubWindow*>(form->parentWidget()); janela && janela->widget() == form) {
            // A form that closed itself and stays (not deleted) leaves no empty window behind.
            QTimer::singleShot(0, janela, [janela, f = QPointer<QWidget>(form)] {
                if (f && f->isHidden() && janela->isVisible() && !janela->isMinimized()) janela->hide();
            });
        }
    }
    return QMdiArea::eventFilter(objeto, evento);
}

} // namespace zorv
