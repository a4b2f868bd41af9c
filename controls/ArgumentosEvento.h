#pragma once
#include <Qt>

namespace zorv {

// The mouse button mask the controls raise with their events, in the old program's terms
// (left 1, right 2, middle 4); key codes and the shift mask come from TeclasVK.h.
short BotaoVirtual(Qt::MouseButtons botoes);

} // namespace zorv
