/*
 * Turns a stored value into Dinheiro, and Null, invalid or non-numeric values count as zero.
 */
#include "DinheiroDe.h"

namespace zorv {

Dinheiro DinheiroDe(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    bool ok = false;
    const double d = valor.toDouble(&ok);
    return ok ? Dinheiro::DeDouble(d) : Dinheiro();
}

} // namespace zorv
