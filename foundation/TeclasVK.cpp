/*
 * Turns Qt key events into the Windows virtual-key codes, shift masks and KeyAscii-style character
 * codes that forms, fields and grids act on. CodigoVK maps the key and its modifiers to a code.
 * ShiftVK gives the matching shift mask. CaractereDaTecla gives the typed character in
 * Windows-1252 terms. The functions share no state and can be called in any order.
 */
#include "TeclasVK.h"

#include "Win1252.h"

#include <QKeyEvent>

namespace zorv {

int CodigoVK(int tecla, Qt::KeyboardModifiers modificadores) {
    // Keypad keys are checked first, so keypad "*" gives 106 and not 56, the code of the shifted
    // digit row's 8.
    if (modificadores & Qt::KeypadModifier) {
        // Keypad 7 with NumLock on gives 96 + 7 = 103.
        if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return 96 + (tecla - Qt::Key_0);
        switch (tecla) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
        // Without NumLock the keypad digits arrive as navigation keys, which keep their codes
        // as they do on Windows.
    }
    // Letters and digits keep their ASCII codes ("C" is 65 + 2 = 67), and F5 is 112 + 4 = 116.
    if (tecla >= Qt::Key_0 && tecla <= Qt::Key_9) return 48 + (tecla - Qt::Key_0);
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) return 65 + (tecla - Qt::Key_A);
    if (tecla >= Qt::Key_F1 && tecla <= Qt::Key_F24) return 112 + (tecla - Qt::Key_F1);
    switch (tecla) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab but is the same key, so it gives the same code 9.
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Shifted symbols of the digit row give the digit's key.
    case Qt::Key_ParenRight: return 48;
    case Qt::Key_Exclam: return 49;
    case Qt::Key_At: return 50;
    case Qt::Key_NumberSign: return 51;
    case Qt::Key_Dollar: return 52;
    case Qt::Key_Percent: return 53;
    case Qt::Key_AsciiCircum: return 54;
    case Qt::Key_Ampersand: return 55;
    case Qt::Key_Asterisk: return 56;
    case Qt::Key_ParenLeft: return 57;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    // Shift with "=" arrives as Key_Plus and must give the same key's code as "=", 187.
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

int CodigoVK(const QKeyEvent* evento) {
    // A null event gives 0, the same as a key without a code.
    return evento ? CodigoVK(evento->key(), evento->modifiers()) : 0;
}

int ShiftVK(Qt::KeyboardModifiers modificadores) {
    // Ctrl+Shift gives 2 | 1 = 3. Any other modifier adds nothing.
    int s = 0;
    if (modificadores & Qt::ShiftModifier) s |= 1;
    if (modificadores & Qt::ControlModifier) s |= 2;
    if (modificadores & Qt::AltModifier) s |= 4;
    return s;
}

short CaractereDaTecla(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Delete:
        // Delete has no character. It returns 0 before its event text is read.
        return 0;
    default:
        break;
    }
    const Qt::KeyboardModifiers m = k->modifiers();
    // Ctrl with a letter and without Alt gives the control character: Ctrl+C is 3 - 1 + 1... that
    // is, Key_C minus Key_A plus 1 = 3. A Ctrl+Alt combination falls through to the event text
    // instead.
    if ((m & Qt::ControlModifier) && !(m & Qt::AltModifier) && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)
        return short(k->key() - Qt::Key_A + 1);
    const QString t = k->text();
    if (t.isEmpty()) return 0;
    const int codigo = CodigoWin1252(t.at(0));
    // CodigoWin1252 answers below zero for a character outside Windows-1252, and that character
    // then keeps its Unicode value.
    return short(codigo < 0 ? t.at(0).unicode() : codigo);
}

} // namespace zorv
