#include "GAreaMDI.h"

#include <QApplication>
#include <QEvent>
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
    QWidget* foco = QApplication::focusWidget();
    if (!window()->isActiveWindow() || (foco && foco->isVisible())) return;
    const QList<QMdiSubWindow*> historia = subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto j = historia.crbegin(); j != historia.crend(); ++j) {
        QMdiSubWindow* janela = *j;
        if (!janela->isVisible()) continue;
        setActiveSubWindow(janela);
        QWidget* form = janela->widget();
        QWidget* alvo = form ? form->focusWidget() : nullptr;
        if (!alvo || !alvo->isVisible() || !alvo->isEnabled()) alvo = form;
        MovimentoDaPessoa::Devolve(alvo);
        return;
    }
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
        } else if (tipo == QEvent::Hide && !evento->spontaneous()) {
            QWidget* foco = QApplication::focusWidget();
            if (foco && (foco == janela || janela->isAncestorOf(foco)))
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
