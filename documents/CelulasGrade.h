#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "Dinheiro.h"

namespace zorv {

class GColumn;
class GListV;
struct OpcoesColuna;

// A child grid's cell values as the row callbacks read them.

// A look-up cell carries the code first, up to a character of code 1.
QString CodigoCelula(const QVariant& v);
// A number typed or stored in a cell (a comma or a point as the separator); anything else is 0.
Dinheiro NumeroCelula(const QVariant& v);
// A quantity cell in thousandths.
qint64 QuantidadeCelula(const QVariant& v);
// A date cell; an invalid QDate when it holds none.
QDate DataCelula(const QVariant& v);

// A column of the table added to a child grid under the title the options give: a grid titles a
// table's column as the table does, and a look-up column shows what it looks up, not its code.
void AdicionaColuna(GListV& grade, GColumn* coluna, const OpcoesColuna& o);
// The item quantity and the row's sequence number, alike in every document's grids.
void AdicionaColunaQuantidade(GListV& grade, GColumn* coluna);
void AdicionaColunaSeq(GListV& grade, GColumn* coluna);

} // namespace zorv
