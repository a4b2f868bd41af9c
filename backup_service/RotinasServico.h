#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

namespace zorv {

// The time text "hh:mm" as minutes since midnight: its first two and its last two characters
// read as numbers ("08:30" gives 510).
int MinutosDoDia(const QString& hora);

// Week of the month, weeks beginning on Sunday, as two digits ("01" to "06").
QString SemanaDoMes(const QDate& data);

// The weekday's 7-character slot, Sunday first ("Terça  ", "Sábado "), not trimmed; "***" when
// the argument is neither a date nor a text that reads as one.
QString NomeDiaSemana(const QVariant& data);

// Whether a file (hidden ones included) stands at the path; a folder does not count, nor does
// an empty path.
bool ExisteArquivo(const QString& caminho);

} // namespace zorv
