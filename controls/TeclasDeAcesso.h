#pragma once
#include <QList>

class QKeyEvent;
class QWidget;

namespace zorv {

// The access keys of a window's buttons (Alt and the letter after "&" in the caption), which
// press the button as a click does.

// Alt and a character: a key that may name a button.
bool TeclaDeAcesso(const QKeyEvent& tecla);

// The buttons inside `janela` that the key names: shown, enabled, a GBotao or any other push,
// check or option button, in the window's order. None for a key that is no Alt and a letter.
QList<QWidget*> BotoesDaTecla(QWidget* janela, const QKeyEvent& tecla);

// The button takes the keyboard as a click gives it, and is pressed, unless the control that held
// the keyboard refused to let it go. A key several buttons share only hands the keyboard on, to
// the one after the button that holds it.
void PressionaPelaTecla(const QList<QWidget*>& botoes);

// The keyboard to the button as a click gives it; false when the control that held it kept it
// (a field that refused to be left).
bool TecladoComoClique(QWidget* botao);

} // namespace zorv
