#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "Dinheiro.h"

namespace zorv {

// A child grid's cell values as the row callbacks read them.

// A look-up cell carries the code first, up to a character of code 1.
QString CodigoCelula(const QVariant& v);
// A number typed or stored in a cell (a comma or a point as the separator); anything else is 0.
Dinheiro NumeroCelula(const QVariant& v);
// A quantity cell in thousandths.
qint64 QuantidadeCelula(const QVariant& v);
// A date cell; an invalid QDate when it holds none.
QDate DataCelula(const QVariant& v);

} // namespace zorv
