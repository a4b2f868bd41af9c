#pragma once
class QWidget;

namespace zorv {

// Whether the keyboard's move now being delivered is the person's own, inside one window: Tab,
// Shift+Tab, a click on a control, an access key, or the program placing it on the person's key
// or click. A window coming back is none: a message box or a dialog closing, a menu opening or
// closing (the menu bar taken by Alt and left too), another document window opened, closed or
// brought forward (a click on a window's own title bar too), the desktop activating the program,
// a window deactivated taking the keyboard from its control. Those give the keyboard back to where it was, and no rule of leaving or entering a
// control runs for them (a control is not left when another window takes the activation). Decided
// once, as the application's focus events are first seen, for every control that asks while it
// handles the change (its focus events, the application's focusChanged).
class MovimentoDaPessoa {
public:
    // Watches the application's events from now on (the program's application object does, as it
    // starts); calling it again does nothing.
    static void Instala();
    // Asked in a control's focus event: true when the person moved the keyboard.
    static bool Moveu();
    // Asked in the application's focusChanged, which may come after changes this one set off.
    static bool Moveu(const QWidget* antes, const QWidget* agora);
    // A document window is coming back (activated): where it puts the keyboard, until the person's
    // next key or click, is no move of the person.
    static void JanelaVolta();
    // The keyboard given back to a control, as a window coming back gives it.
    static void Devolve(QWidget* controle);
};

} // namespace zorv
