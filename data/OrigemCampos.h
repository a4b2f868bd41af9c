#pragma once
#include <QString>
#include <QVector>

class QSqlQuery;

namespace zorv {

class GDataBase;

// Where a field of a query's result comes from: the table and column as the database
// names them; both empty for an expression.
struct OrigemCampo {
    QString Tabela;
    QString Coluna;
};

// The origin of every field of an executed query, asked of the engine: SQLite's column
// metadata of the statement, PostgreSQL's table oid and column number of the result,
// whose names are read from the catalogue (once per table and connection). A field read
// through a sub-select or a view keeps the origin of the column behind it. Where the
// engine tells nothing, the origins are empty.
QVector<OrigemCampo> OrigemCampos(const QSqlQuery& consulta, GDataBase& banco);

} // namespace zorv
