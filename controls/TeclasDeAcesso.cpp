/*
 * Finds and presses the buttons named by an Alt access key. BotoesDaTecla collects the visible,
 * enabled children whose caption mnemonic equals Alt plus the key. PressionaPelaTecla then takes
 * the one after the focused widget, clicking it only when it is the sole match.
 */
#include "TeclasDeAcesso.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include "GBotao.h"

namespace zorv {

namespace {

QString Legenda(const QWidget* w) {
    // A disabled GBotao answers with an empty caption, so it never matches.
    if (const auto* g = qobject_cast<const GBotao*>(w)) return g->Enabled() ? g->Caption() : QString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

} // namespace

bool TeclaDeAcesso(const QKeyEvent& tecla) {
    // A character key (the special keys come from Escape on), with Alt alone.
    return (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier && tecla.key() > Qt::Key_Space &&
           tecla.key() < Qt::Key_Escape;
}

QList<QWidget*> BotoesDaTecla(QWidget* janela, const QKeyEvent& tecla) {
    QList<QWidget*> botoes;
    if (!janela || !TeclaDeAcesso(tecla)) return botoes;
    // Built as a key sequence so QKeySequence::mnemonic can compare it with the letter after "&"
    // in each caption.
    const QKeySequence alvo(Qt::AltModifier | Qt::Key(tecla.key()));
    const QList<QWidget*> filhos = janela->findChildren<QWidget*>();
    for (QWidget* w : filhos) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        if (const QString legenda = Legenda(w); !legenda.isEmpty() && QKeySequence::mnemonic(legenda) == alvo)
            botoes << w;
    }
    return botoes;
}

bool TecladoComoClique(QWidget* botao) {
    // A button that never takes focus on a click counts as already holding the keyboard.
    const bool tomaFoco = botao->focusPolicy() & Qt::ClickFocus;
    if (tomaFoco) botao->setFocus(Qt::ShortcutFocusReason);
    return !tomaFoco || botao->hasFocus();
}

void PressionaPelaTecla(const QList<QWidget*>& botoes) {
    if (botoes.isEmpty()) return;
    const bool ambigua = botoes.size() > 1;
    // Takes the button after the focused one, wrapping round; when none has focus, indexOf gives
    // -1, so the first is chosen.
    QWidget* botao = botoes.at((botoes.indexOf(QApplication::focusWidget()) + 1) % botoes.size());
    if (auto* g = qobject_cast<GBotao*>(botao)) {
        g->PeloAtalho(ambigua);
    } else if (auto* b = qobject_cast<QAbstractButton*>(botao); b && TecladoComoClique(b) && !ambigua &&
                                                                 b->isEnabled()) {
        b->click();
    }
}

} // namespace zorv
