#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace zorv {

// Where a recordset reads a statement the program did not write (a stored query): a
// connection of its own that runs it under the query tools' protections. The recordset's
// writes never go there.
class LeituraRestrita {
public:
    virtual ~LeituraRestrita() = default;
    // Runs a statement already rewritten for the engine; its rows are read from the answer.
    virtual QSqlQuery Le(const QString& sql, const QVariantList& valores) = 0;
    // The connection the answer's rows come from.
    virtual QSqlDatabase Conexao() const = 0;
};

} // namespace zorv
