/*
 * Closes a results window on Ctrl+F4 through a filter on the whole application, which sees the key
 * before the focused control does; the window, as its parent, owns the filter.
 */
#include "AtalhosResultados.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "GListV.h"
#include "frmBrowse.h"

namespace zorv {

AtalhosResultados::AtalhosResultados(frmBrowse* janela) : QObject(janela), janela_(janela) {
    // Seen before the control that has the keyboard, as the window's own Esc is.
    qApp->installEventFilter(this);
}

bool AtalhosResultados::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress || !janela_) return false;
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if (tecla->key() != Qt::Key_F4 || (tecla->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    QWidget* moldura = janela_;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela_->parentWidget())) moldura = sub;
    auto* alvo = qobject_cast<QWidget*>(objeto);
    // Every window's filter sees every key press, so a window acts only on those aimed at its own
    // frame or a child of it.
    if (!alvo || (alvo != moldura && !moldura->isAncestorOf(alvo))) return false;
    // The key goes on to the grid unless Status is 1 and no pre-edit is under way.
    if (janela_->grdBrowse()->Status() != 1 || janela_->grdBrowse()->PreEditing()) return false;
    janela_->Fecha();
    return true;
}

} // namespace zorv
