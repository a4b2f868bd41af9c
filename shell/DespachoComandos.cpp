/*
 * Runs commands only while the `livre` predicate allows it. As a filter on the whole application,
 * it fires the registered actions for keys pressed in the main window before the focused widget
 * sees them. A ShortcutOverride is claimed first, so the key comes back as a KeyPress, and that
 * KeyPress triggers the action.
 */
#include "DespachoComandos.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zorv {

DespachoComandos::DespachoComandos(QWidget* janela, std::function<bool()> livre)
    : QObject(janela), janela_(janela), livre_(std::move(livre)) {
    // The filter is on the application, so the destructor must remove it.
    qApp->installEventFilter(this);
}

DespachoComandos::~DespachoComandos() { qApp->removeEventFilter(this); }

void DespachoComandos::Executa(const std::function<void()>& trabalho) const {
    if (Livre()) trabalho();
}

void DespachoComandos::RegistraAtalho(QAction* acao, std::function<bool(const QWidget*)> vale) {
    // An action with no shortcut could never match a key, so it is not kept.
    if (!acao->shortcut().isEmpty()) atalhos_ << Atalho{acao, std::move(vale)};
}

// The first registered action whose shortcut matches exactly, and whose `vale` accepts the widget,
// wins.
QAction* DespachoComandos::AcaoDaTecla(const QKeyEvent* tecla, const QWidget* alvo) const {
    const QKeySequence seq(tecla->keyCombination());
    for (const Atalho& a : atalhos_)
        if (a.acao && a.acao->shortcut().matches(seq) == QKeySequence::ExactMatch &&
            (!a.vale || a.vale(alvo)))
            return a.acao;
    return nullptr;
}

bool DespachoComandos::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    // Keys in other windows, or while a modal dialog is open, pass through untouched.
    if (!w || !janela_ || w->window() != janela_ || QApplication::activeModalWidget()) return false;
    QAction* acao = AcaoDaTecla(static_cast<QKeyEvent*>(evento), w);
    // A disabled action leaves the key to the widget.
    if (!acao || !acao->isEnabled()) return false;
    if (evento->type() == QEvent::ShortcutOverride) {
        // Claimed here, so the key comes back as a key press and no field takes it first.
        evento->accept();
        return true;
    }
    acao->trigger();
    return true;
}

} // namespace zorv
