/*
 * Checks the TeclasVK conversions. CodigoVK turns a Qt key plus its modifiers into a numeric code,
 * either from the pair or from a QKeyEvent. ShiftVK turns modifiers into a bit mask.
 * CaractereDaTecla turns an event's text into a character code.
 */
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "TeclasVK.h"

using namespace zorv;

namespace {

// One table row: the Qt key, the modifiers it arrives with, and the code it must map to.
struct CasoTecla {
    int tecla;
    Qt::KeyboardModifiers mods;
    int vk;
};

} // namespace

TEST(TeclasVK, TabelaDeCodigos) {
    const Qt::KeyboardModifiers kp = Qt::KeypadModifier;
    // Traced from the rows: Key_0 gives 96 with the keypad modifier and 48 without it. On the
    // keypad, comma and period both give 110. On the main keys, a shifted Key_Plus gives 187, the
    // same as Key_Equal, because both come from one key.
    const CasoTecla casos[] = {
        // The keypad is told apart from the main keys by its modifier.
        {Qt::Key_0, kp, 96},
        {Qt::Key_1, kp, 97},
        {Qt::Key_9, kp, 105},
        {Qt::Key_0, {}, 48},
        {Qt::Key_9, {}, 57},
        {Qt::Key_Asterisk, kp, 106},
        {Qt::Key_Plus, kp, 107},
        {Qt::Key_Minus, kp, 109},
        {Qt::Key_Period, kp, 110},
        {Qt::Key_Comma, kp, 110},
        {Qt::Key_Slash, kp, 111},
        {Qt::Key_Enter, kp, 13},
        // Keypad without NumLock: navigation keys keep their own codes.
        {Qt::Key_End, kp, 35},
        {Qt::Key_Delete, kp, 46},
        {Qt::Key_Insert, kp, 45},
        // Main keyboard punctuation by its US key, shifted or not.
        {Qt::Key_Equal, {}, 187},
        {Qt::Key_Plus, Qt::ShiftModifier, 187},
        {Qt::Key_Minus, {}, 189},
        {Qt::Key_Comma, {}, 188},
        {Qt::Key_Period, {}, 190},
        {Qt::Key_Asterisk, Qt::ShiftModifier, 56},
        {Qt::Key_Slash, {}, 191},
        // Letters, whatever the shift state, and function keys.
        {Qt::Key_C, {}, 67},
        {Qt::Key_C, Qt::ShiftModifier, 67},
        {Qt::Key_F4, {}, 115},
        {Qt::Key_F5, {}, 116},
        {Qt::Key_Escape, {}, 27},
        {Qt::Key_Return, {}, 13},
        {Qt::Key_Backspace, {}, 8},
        {Qt::Key_Tab, {}, 9},
        {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_PageUp, {}, 33},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_Shift, Qt::ShiftModifier, 16},
        {Qt::Key_Space, {}, 32},
        // Keys without a code.
        {Qt::Key_unknown, {}, 0},
        {Qt::Key_Agrave, {}, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(CodigoVK(c.tecla, c.mods), c.vk) << std::hex << c.tecla << " " << c.mods.toInt();
        const QKeyEvent evento(QEvent::KeyPress, c.tecla, c.mods);
        EXPECT_EQ(CodigoVK(&evento), c.vk) << std::hex << c.tecla;
    }
    EXPECT_EQ(CodigoVK(nullptr), 0);
}

TEST(TeclasVK, MascaraDeShift) {
    // Shift, Control and Alt are the bits 1, 2 and 4, so all three together give 7.
    EXPECT_EQ(ShiftVK({}), 0);
    EXPECT_EQ(ShiftVK(Qt::ShiftModifier), 1);
    EXPECT_EQ(ShiftVK(Qt::ControlModifier), 2);
    EXPECT_EQ(ShiftVK(Qt::AltModifier), 4);
    EXPECT_EQ(ShiftVK(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The keypad and Meta modifiers are not part of the mask.
    EXPECT_EQ(ShiftVK(Qt::KeypadModifier | Qt::MetaModifier | Qt::ControlModifier), 2);
}

// Each row gives the event's text and the code expected from it.
TEST(TeclasVK, CaractereDaTeclaComoKeyAscii) {
    const struct {
        int tecla;
        Qt::KeyboardModifiers mod;
        const char* texto;
        short codigo;
    } casos[] = {
        {0, Qt::NoModifier, "ç", 0xE7},
        {0, Qt::NoModifier, "€", 0x80},
        {0, Qt::NoModifier, "Ω", 0x3A9},
        {Qt::Key_Left, Qt::NoModifier, "", 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9},
        {Qt::Key_Delete, Qt::NoModifier, "", 0},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 3},
        {Qt::Key_Space, Qt::NoModifier, " ", 32},
    };
    for (const auto& c : casos) {
        // Keys 0, Left and Delete test the text alone. The first three rows carry no key, so their
        // codes can come only from the text, and Left and Delete carry empty text and give 0. "€"
        // must give 0x80, while "Ω" keeps 0x3A9, and Ctrl+C with text 0x03 gives 3.
        const QKeyEvent e(QEvent::KeyPress, c.tecla, c.mod, QString::fromUtf8(c.texto));
        EXPECT_EQ(CaractereDaTecla(&e), c.codigo) << c.texto;
    }
}
