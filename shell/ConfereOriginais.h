#pragma once
#include <QList>
#include <QVariant>

namespace zorv {

class FormataCampos;
class GRecordSet;

// Two values the same for a record's check: Null and an empty text are no value; no value
// against a value is a change; numbers compare as numbers, dates as dates, the rest as text.
bool MesmoValor(const QVariant& a, const QVariant& b);

// The bound fields (those with a DataField) whose OriginalValue differs from the column of the
// recordset's current row, by their position in `campos`.
QList<int> ConfereOriginais(const QList<FormataCampos*>& campos, GRecordSet& rs);

} // namespace zorv
