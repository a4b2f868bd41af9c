#pragma once
#include <QCursor>

#include "GFigura.h"

class QWidget;

namespace zorv {

// The pointer a control shows for its MousePointer value: 0 the default, 1 arrow, 2 cross,
// 3 I-beam, 4 and 15 size all, 5 size all, 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow,
// 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and question mark, 99 the
// control's own MouseIcon.
void AplicaPonteiro(QWidget* controle, int MousePointer, const GFigura& MouseIcon);

} // namespace zorv
