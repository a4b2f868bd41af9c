#pragma once
#include <QString>
#include <QStringList>

#include "ClausulasSQL.h"

namespace zorv {

class GDataBase;
class GTable;

// The text work of a recordset's open: taking its statement apart and putting the key
// columns and the lookup relations into it.

// An ORDER BY list as the recordset keeps it: its items (at the commas outside texts, names and
// parentheses) trimmed, an ending " DESC" (any case) or "-" after a name written " DESC", each
// bare name bracketed where needed, any other item (a position, an expression) as written,
// joined with ", ". «Nome, Data-» gives «Nome, Data DESC».
QString NormalizaOrdem(const QString& lista);

// A select list without a leading "TOP n".
QString RetiraTop(const QString& lista);

// The FROM text of a statement as a table name: the table of a FROM that names one, with or
// without an alias; otherwise the text with a first double quote or "[" and the last
// character removed.
QString NomeDoFrom(const QString& from);

// The plain columns of a select list: "|" followed by each kept item as [position "-"]
// name "|", or an empty text when none is kept. Expressions (items holding "(") are taken
// whole, or skipped but still counted with pulaExpressoes; with `tabela`, only the columns
// of that schema table are kept, which `apelido` also names; a qualified "*" gives every
// column of its table.
QString ListaCamposSelect(const QString& lista, bool pulaExpressoes, bool comPosicoes, const GTable* tabela,
                          const GDataBase& banco, const QString& apelido = {});

// "|position-NAME|..." of the FROM table's columns that the statement selects (upper case),
// or an empty text when the FROM table is not a schema table.
QString PosicoesCamposTabela(const QString& sql, const GDataBase& banco);

// The key that identifies a row of the statement's FROM table (named alone, with or without an
// alias): the first primary or unique index whose columns the select list holds; failing
// that, the one with the fewest columns, whose missing columns are then appended to an
// explicit select list (unless an index is set or the statement has a row limit), qualified by
// the table's alias, the statement rebuilt, and their names noted as added. Asked only of a
// statement whose rows are the table's (LinhasDaTabela): its caller has checked.
struct ChaveLocalizada {
    QString Indice;
    QStringList Colunas;            // the index's columns, in index order
    QString Sql;                    // the statement, possibly with the added columns
    QStringList ColunasAdicionadas; // upper case, without brackets
};
ChaveLocalizada LocalizaChave(const QString& sql, const QString& indiceAtual, GDataBase& banco);

// The statement joined to each lookup relation ("table|capture column|list columns;...|
// order|combo filter|condition"): every list column comes next to the source's columns,
// named column "_" table (shortened like every long name).
QString MontaSQLRelacoes(const QString& sql, const QStringList& relacoes, GDataBase& banco);

// The select-list expression of field vgCp (0-based) of an opened statement, a "*" item
// expanded over the fields it covers; `campos` are the names of the result's fields.
QString ExpressaoSelect(const QString& rsSource, int vgCp, const QStringList& campos);

} // namespace zorv
