#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

class GRecordSet;
class GTable;

// Checks a filter or an order that comes back from ZORV.INI before it reaches a statement.
// The INI file is outside input: a saved text runs only when it is made of what the filter
// dialog itself writes over the window's own columns. A filter is conditions joined by AND
// and OR, grouped in parentheses; a condition is a column, a comparison ("=", "<>", ">",
// ">=", "<", "<=", LIKE) and a literal (a text between apostrophes, a plain number, or a
// CDate of a text), or a column with Is Null / Is Not Null. An order is columns separated
// by commas, each optionally followed by ASC or DESC.
class frmFiltraCondicoes {
public:
    // The column texts a condition or an order item may name, compared without regard to
    // case.
    explicit frmFiltraCondicoes(const QStringList& colunas);

    // The texts the dialog writes for the columns of the recordset's table: each name in
    // brackets, bracketed only where needed, and with a select-list alias of the window's
    // statement replaced by its expression. IMAGEM columns are left out.
    static QStringList ColunasDe(GRecordSet* rs, const QString& vgSQL);
    // The same from a schema table, before any recordset on it is open.
    static QStringList ColunasDe(const GTable* tabela, const QString& vgSQL);

    // The empty text is valid for both.
    bool FiltroValido(const QString& filtro) const;
    bool OrdemValida(const QString& ordem) const;

private:
    QStringList colunas_; // longest first, so a longer name wins over its prefix
};

} // namespace zorv
