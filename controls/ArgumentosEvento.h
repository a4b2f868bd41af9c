#pragma once
#include <Qt>

class QKeyEvent;

namespace zorv {

// The mouse and key arguments the controls raise with their events, in the old program's
// terms (key codes and the shift mask come from TeclasVK.h): the mouse button mask (left 1,
// right 2, middle 4) and the character code of a key press.
short BotaoVirtual(Qt::MouseButtons botoes);

} // namespace zorv
