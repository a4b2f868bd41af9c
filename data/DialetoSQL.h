#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "DialetoNomes.h"
#include "TipoBanco.h"

namespace zorv {

// The reserved-word list: "|" followed by 419 upper-case words, each closed by "|".
QString ReservedKeywords();

// The name as it stands in the database: over 30 characters it becomes "F_" and its CRC,
// exactly as the database creation names it.
QString GetFieldNameShort(const QString& vgFieldName);

// vgAlvo with vgOque (found ignoring case) replaced by vgPeloQue wherever a delimiter of
// "!(),.+-*/<>= " stands before it and a delimiter or the end of the text after it.
QString TrocaValores(const QString& vgAlvo, const QString& vgOque, const QString& vgPeloQue);

// The statement with "= 'NULL'" and "= NULL" in its WHERE clause turned into "IS NULL";
// a statement without a WHERE clause comes back unchanged.
QString TrataNull(const QString& vgQuery);

// Every statement passes through a dialect before it reaches the database. The base class
// normalises what is common to all kinds (tabs, GETDATE(), unions, sub-selects, layout);
// each database kind rewrites one statement at a time (sub-selects shown as "{k}") in
// Traduz. A kind without a dialect of its own leaves the statement as normalised.
class DialetoSQL {
public:
    // While a statement is taken apart by keywords and brackets, its text literals stand as
    // "'\uE000k'" so that nothing inside them (a keyword, a bracket, a line break) is read
    // as SQL; they are put back once the statement is done. 'NULL' is left in place: the
    // WHERE clause treats it as a null.
    class Literais {
    public:
        QString Mascara(const QString& sql);
        QString Restaura(const QString& sql) const;
        // The number of a masked literal ("'\uE000k'"), -1 for any other text.
        int Indice(const QString& literal) const;
        // The literal k with its apostrophes; Troca replaces it.
        const QString& Texto(int k) const { return textos_.at(k); }
        void Troca(int k, const QString& literal) { textos_[k] = literal; }
        // Masks a new literal.
        QString Novo(const QString& literal);

    private:
        QStringList textos_;
    };

    explicit DialetoSQL(NomesDialeto nomes = {});
    virtual ~DialetoSQL();

    virtual qint32 Tipo() const { return BANCO_NAO_DEFINIDO; }
    const NomesDialeto& Nomes() const { return nomes_; }

    // The statement rewritten for the database, with the caller's select list, row limit
    // (-1 none, 0 removes the statement's own, n > 0 replaces it), WHERE and ORDER BY. A query
    // whose rows they would change (compound, grouped, DISTINCT, limited) takes them on a SELECT
    // of its rows (EnvolveSQL); a compound query's members are rewritten each on its own.
    QString TrataSQL(const QString& vgSQL, const QString& SelectColumns = {}, qint32 TopN = -1,
                     const QString& Where = {}, const QString& OrderBy = {}) const;
    // The same with the caller's sub-select list (element k for the placeholder "{k}",
    // element 0 unused) and count; a count of 0 marks a top-level call.
    QString TrataSQL(const QString& vgSQL, const QString& SelectColumns, qint32 TopN, const QString& Where,
                     const QString& OrderBy, QStringList& vgSelects, qint32& NSelect) const;

protected:
    // The rewrite of one statement for this kind; its literals are masked in `literais`.
    virtual QString Traduz(const QString& sql, const QString& selectColumns, qint32 topN,
                           const QString& where, const QString& orderBy, Literais& literais) const;

    // Final layout: " CR LF " becomes CR LF, blanks trimmed, no line break at the end.
    static QString Arruma(const QString& sql);

    // True when the statement is a bare table name: it begins (line breaks read as blanks)
    // with none of "SELECT ", "DELETE ", "INSERT ", "UPDATE ", "DROP ".
    static bool EhNomeDeTabela(const QString& sql);
    // The caller's select list (keeping a TOP limit of the statement), row limit, WHERE and
    // ORDER BY put into the statement, as every kind applies them.
    static QString AplicaClausulas(const QString& sql, const QString& selectColumns, qint32 topN,
                                   const QString& where, const QString& orderBy);
    // Every "*" inside the literal that is the right operand of LIKE becomes "%"; a "*"
    // anywhere else (a select list, a multiplication) stays.
    static void CuringasDoLike(const QString& sql, Literais& literais);

private:
    QString Trata(const QString& sql, const QString& selectColumns, qint32 topN, const QString& where,
                  const QString& orderBy, QStringList& selects, qint32& nSelect, Literais& literais) const;

    NomesDialeto nomes_;
};

// The dialect of a DataBaseType: Jet (4), SQLite (8), PostgreSQL (16), or the neutral one.
std::unique_ptr<DialetoSQL> CriaDialeto(qint32 dataBaseType, NomesDialeto nomes = {});

} // namespace zorv
