#pragma once
#include <QObject>
#include <functional>

namespace zorv {

// Runs `passo` at once, or, while a mouse button is down (a field left because the user pressed
// on a button), once that click is over. A step that lets pending events run would otherwise take
// the button's release before its press and the click would be lost.
void DepoisDoClique(QObject* dono, std::function<void()> passo);

} // namespace zorv
