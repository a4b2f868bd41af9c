#pragma once
#include <QString>
#include <QVariant>

#include "VbDate.h"

namespace zorv {

// SQL literals for statements built from what users type (the grid's filter bar, the filter
// dialog, the drop-down list). Every value goes through here, so typed text can never end a
// literal or add SQL. A value that is not what its type allows raises error 13 (type
// mismatch) instead of reaching the statement.

// Between apostrophes, each apostrophe doubled: D'Ávila -> 'D''Ávila'.
QString LiteralTexto(const QString& texto);

// A number in plain decimal notation with "." for decimals, up to 15 significant digits.
QString LiteralNumero(double valor);
// Typed numeric text: digits, the decimal and thousands separators of the settings and a
// sign, read with ValorNumerico.
QString LiteralNumero(const QString& texto);
// A typed numeric LIKE pattern: digits, separators, sign and "*" only, between apostrophes,
// with "." for decimals and no thousands separator ("1.234,5*" -> '1234.5*').
QString PadraoNumerico(const QString& texto);

// A date in the stored form 'yyyy-mm-dd hh:mm:ss' (a time alone on 1899-12-30).
QString LiteralData(const VbDate& data);
// A typed date or time, read as CDate reads it (regional order).
QString LiteralData(const QString& texto);
// The date in a Format pattern ("yyyy-mm-dd", "hh:mm:ss"...), for comparing with Format
// of a column.
QString LiteralDataFormatada(const VbDate& data, const QString& padrao);

// A logical value as stored: -1 for true, 0 for false.
QString LiteralLogico(bool valor);

// The literal of a value for a column of the given TipoColuna; Null and Empty give NULL.
// IMAGEM columns take no literal and raise error 13.
QString LiteralSQL(const QVariant& valor, qint32 tipoColuna);

} // namespace zorv
