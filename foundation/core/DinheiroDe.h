#pragma once
#include <QVariant>

#include "Dinheiro.h"

namespace zorv {

// A money value as stored (Null and text that is not a number count as 0).
Dinheiro DinheiroDe(const QVariant& valor);

} // namespace zorv
