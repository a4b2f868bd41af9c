#include "AtalhosFechamento.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "Contexto.h"
#include "GListV.h"
#include "ServicosShell.h"

namespace zorv {

namespace {

bool TeclaEsc(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_Escape && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TeclaCtrlF4(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_F4 && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// A grid between the control and the frame is editing a row (or has a typed key waiting to
// start the edit).
bool GradeEditando(QWidget* alvo, const QWidget* moldura) {
    for (QWidget* w = alvo; w && w != moldura; w = w->parentWidget())
        if (auto* grade = qobject_cast<GListV*>(w); grade && (grade->Status() != 1 || grade->PreEditing()))
            return true;
    return false;
}

} // namespace

AtalhosFechamento::AtalhosFechamento(QWidget* janela, std::function<void()> fecha, Onde onde)
    : QObject(janela), janela_(janela), fecha_(std::move(fecha)), onde_(std::move(onde)) {
    qApp->installEventFilter(this);
}

AtalhosFechamento::AtalhosFechamento(QMdiArea* area) : QObject(area), area_(area) {
    qApp->installEventFilter(this);
}

AtalhosFechamento::~AtalhosFechamento() {
    qApp->removeEventFilter(this);
}

QWidget* AtalhosFechamento::Moldura(QWidget* alvo, bool esc) const {
    if (!alvo) return nullptr;
    if (area_) {
        if (esc) return nullptr;
        for (QWidget* w = alvo; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == area_) return sub;
        return nullptr;
    }
    if (!janela_) return nullptr;
    QWidget* moldura = janela_;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela_->parentWidget())) moldura = sub;
    if (alvo != moldura && !moldura->isAncestorOf(alvo)) return nullptr;
    if (onde_ && !onde_(alvo)) return nullptr;
    return moldura;
}

bool AtalhosFechamento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride) return false;
    const auto& tecla = *static_cast<QKeyEvent*>(evento);
    if (!(TeclaEsc(tecla) || TeclaCtrlF4(tecla)) || !objeto->isWidgetType()) return false;
    auto* alvo = static_cast<QWidget*>(objeto);
    QWidget* moldura = Moldura(alvo, TeclaEsc(tecla));
    if (!moldura) return false;
    // Claimed here, so the key comes back as a key press and no shortcut of the frame or of a
    // control takes it first.
    if (evento->type() == QEvent::ShortcutOverride) {
        evento->accept();
        return true;
    }
    if (GradeEditando(alvo, moldura)) return false;
    if (ctx().shell && ctx().shell->Ocupado()) return true;
    if (fecha_)
        fecha_();
    else
        moldura->close();
    return true;
}

} // namespace zorv
