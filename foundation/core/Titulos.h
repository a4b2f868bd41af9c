#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// The built-in column dictionary: for a column name such as "VALOR TOTAL" (any case),
// indice 1 gives its edit mask, 2 its type letter ("C", "N", "D", "L", "M", "I") and 3 its
// caption. An unknown name has no mask and no type, and is its own caption.
QString TituloDoCampo(const QString& nome, int indice);

// Whether the browse grid may offer an operation (1 insert, 2 edit, 4 delete) on the rows of
// a table; a table it does not list allows none.
bool TabelaPermiteGrade(const QString& tabela, int operacao);

// Captions of the key columns of a schema index, by the index name; empty for the system
// indexes and for names it does not know.
QStringList CamposDoIndice(const QString& indice);

// Short captions of a few index names; any other name comes back as given.
QString TituloDoIndice(const QString& indice);

// Captions of the tables whose name does not read well as it stands; any other name comes
// back as given.
QString TituloDaTabela(const QString& tabela);

} // namespace zorv
