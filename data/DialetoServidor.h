#pragma once
#include <QList>

#include "DialetoSQL.h"

namespace zorv {

class TradutorServidor;

// The rewrite shared by the SQL engines: the caller's clauses applied as on Jet, TOP n as
// LIMIT n, names in double quotes in the schema's own spelling, date literals in the stored
// form, "*" wildcards of LIKE patterns as "%", Jet functions (IIf, Format, CDate, CONVERT
// with style 120 or 108, Date(), Now(), Nz, Mid...) as SQL, logical true as -1, "&" as
// "||" and "/" as a division that keeps the decimals. Whatever the engines do differently
// is asked of the subclass, one member per difference.
class DialetoServidor : public DialetoSQL {
public:
    using DialetoSQL::DialetoSQL;

    // One element of a date pattern of Format: a field, or text written as it stands.
    enum class CampoData { Ano, Mes, Dia, Hora, Minuto, Segundo, Texto };
    struct ParteData {
        CampoData campo;
        QString texto; // CampoData::Texto only
    };
    // The elements of a Format pattern made of yyyy, mm, dd, hh, nn, ss ("mm" after an hour or
    // before seconds is minutes) and the separators " /-:.,"; anything else raises 3085.
    static QList<ParteData> PadraoDeData(const QString& padrao);

protected:
    QString Traduz(const QString& sql, const QString& selectColumns, qint32 topN, const QString& where,
                   const QString& orderBy, Literais& literais) const override;

    // Today at midnight and the current moment, as values comparable with stored dates.
    virtual QString Hoje() const = 0;
    virtual QString Agora() const = 0;
    // A date read from an expression (a date column or a text in the stored form).
    virtual QString ParaData(const QString& expressao) const = 0;
    // The date expression as text in the pattern's shape.
    virtual QString FormataData(const QString& expressao, const QList<ParteData>& partes) const = 0;
    // Day, month or year of a date as an integer.
    virtual QString CampoDaData(CampoData campo, const QString& expressao) const = 0;
    // The last n characters of a text.
    virtual QString Direita(const QString& texto, const QString& n) const = 0;
    // STDEV, STDEVP, VAR or VARP of an expression.
    virtual QString Agregado(const QString& nome, const QString& expressao) const = 0;
    // A column that is not text, as text, for the left side of LIKE.
    virtual QString ComoTexto(const QString& expressao, qint32 tipoColuna) const = 0;
    // What follows an ORDER BY item so that Nulls come first in ascending order, as on Jet.
    virtual QString OrdemDosNulos(bool decrescente) const = 0;
    // A date literal in the stored form ('yyyy-mm-dd hh:mm:ss') as the engine reads it
    // wherever it stands, a union of SELECTs included.
    virtual QString LiteralDeData(const QString& literal) const = 0;

    friend class TradutorServidor;
};

} // namespace zorv
