#pragma once
#include <QString>

namespace zorv {

// Longest name an identifier may have in a statement or in the database.
constexpr int kTamanhoMaximoNome = 30;

// A name over 30 characters becomes "F_" and the CRC-32 of its Windows-1252 bytes in
// upper-case hexadecimal (no leading zeros; a negative CRC as its eight-digit two's
// complement). In a dotted name only the part after the first "." is measured and replaced,
// the prefix and the "." stay. Shorter names come back unchanged. Both the database creation
// and the statement rewriting name columns through this one function, so they always agree.
QString NomeCurto(const QString& nome);

} // namespace zorv
