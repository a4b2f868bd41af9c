#pragma once
#include "DialetoSQL.h"

namespace zorv {

// What the Jet provider accepts: a bare table name becomes a full SELECT, "!" becomes ".",
// "= NULL" in the WHERE clause becomes "IS NULL", CONVERT to VARCHAR with style 120 or 108
// becomes CDate, every identifier that is not a reserved word goes in brackets, and a
// SELECT is laid out one clause a line.
class DialetoJet : public DialetoSQL {
public:
    using DialetoSQL::DialetoSQL;
    qint32 Tipo() const override { return BANCO_JET; }

    // Every token between the delimiters "!(),.+-*/<>= " that is no literal, number,
    // placeholder or reserved word, put between `abre` and `fecha` (a long name shortened).
    // A "[", quote, "#", "{" or "|" that is never closed raises error 3075.
    static QString DelimitaIdentificadores(const QString& sql, const QString& abre, const QString& fecha);

protected:
    QString Traduz(const QString& sql, const QString& selectColumns, qint32 topN, const QString& where,
                   const QString& orderBy, Literais& literais) const override;
};

} // namespace zorv
