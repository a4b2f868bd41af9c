#pragma once
#include <QList>
#include <QStringList>
#include <array>

#include "DialetoSQL.h"

namespace zorv {

class TradutorServidor;

// The rewrite shared by the SQL engines: the caller's clauses applied as on Jet, TOP n as
// LIMIT n, names in double quotes in the schema's own spelling, date literals in the stored
// form, "*" wildcards of LIKE patterns as "%", Jet functions (IIf, Format, CDate, CONVERT
// with style 120 or 108, Date(), Now(), Nz, Mid...) as SQL, logical true as -1, "&" as
// "||" and "/" as a division that keeps the decimals. Whatever the engines do differently
// comes from the subclass: plain words as its Palavras, logic as one member per difference.
class DialetoServidor : public DialetoSQL {
public:
    // What an engine writes in words of its own where the logic is the same for all.
    struct Palavras {
        QString Hoje;                      // today at midnight, comparable with stored dates
        QString Agora;                     // the current moment
        QString AntesDaData, DepoisDaData; // around an expression read as a date
        QString AntesDoLiteralDeData;      // before a date literal in the stored form
        // After an ascending and a descending ORDER BY item, so that Nulls come first in
        // ascending order, as on Jet.
        QString NulosNaOrdem, NulosNaOrdemInversa;
        // The function that rounds a value written to a NUMERICO column with decimals where
        // the engine's column does not keep the scale itself; empty where it does.
        QString ArredondaGravacao;
    };

    DialetoServidor(NomesDialeto nomes, Palavras palavras);

    // One element of a date pattern of Format: a field, or text written as it stands.
    enum class CampoData { Ano, Mes, Dia, Hora, Minuto, Segundo, Texto };
    // The name of a date field (not Texto) in a list of names from Ano to Segundo.
    static QString NomeDoCampo(CampoData campo, const std::array<const char*, 6>& nomes);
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

    QString Hoje() const { return palavras_.Hoje; }
    QString Agora() const { return palavras_.Agora; }
    // A date read from an expression (a date column or a text in the stored form).
    QString ParaData(const QString& expressao) const {
        return palavras_.AntesDaData + expressao + palavras_.DepoisDaData;
    }
    // A date literal in the stored form ('yyyy-mm-dd hh:mm:ss') as the engine reads it
    // wherever it stands, a union of SELECTs included.
    QString LiteralDeData(const QString& literal) const { return palavras_.AntesDoLiteralDeData + literal; }
    QString OrdemDosNulos(bool decrescente) const {
        return decrescente ? palavras_.NulosNaOrdemInversa : palavras_.NulosNaOrdem;
    }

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

    friend class TradutorServidor;

private:
    Palavras palavras_;
};

} // namespace zorv
