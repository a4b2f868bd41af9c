/*
 * Turns Qt's mouse-button flags into the controls' bit mask; left plus middle gives 5, other
 * buttons add nothing.
 */
#include "ArgumentosEvento.h"

namespace zorv {

short BotaoVirtual(Qt::MouseButtons botoes) {
    short b = 0;
    if (botoes & Qt::LeftButton) b |= 1;
    if (botoes & Qt::RightButton) b |= 2;
    if (botoes & Qt::MiddleButton) b |= 4;
    return b;
}

} // namespace zorv
