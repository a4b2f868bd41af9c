#pragma once
#include <Qt>

class QKeyEvent;

namespace zorv {

// Forms, fields and grids receive keys as Windows virtual-key codes. Keypad keys are told
// apart by Qt::KeypadModifier (keypad 0-9 are 96-105, "*" 106, "+" 107, "-" 109, "." or ","
// 110, "/" 111); punctuation takes the code of its key on a US keyboard, so "=" and "+" are
// both 187. 0 for a key without a code.
int CodigoVK(int teclaQt, Qt::KeyboardModifiers modificadores);
int CodigoVK(const QKeyEvent* evento);

// Codes of the keys the libraries act on by name.
enum CodigoVK : int {
    VK_PRIOR = 33, // Page Up
    VK_NEXT = 34,  // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
};

// Page Up, Page Down, End, Home and the arrows: the keys that move without changing anything.
constexpr bool EhTeclaDeNavegacao(int vk) {
    return vk >= VK_PRIOR && vk <= VK_DOWN;
}

// The shift mask that goes with a key code: Shift 1, Ctrl 2, Alt 4.
int ShiftVK(Qt::KeyboardModifiers modificadores);

// The character code a key press gives, as the old runtime's KeyAscii: Windows-1252 codes,
// Enter 13, Backspace 8, Esc 27, Tab 9, Ctrl with a letter 1 to 26; a character outside
// Windows-1252 keeps its Unicode value; 0 for a key without a character.
short CaractereDaTecla(const QKeyEvent* evento);

} // namespace zorv
