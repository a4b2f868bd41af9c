#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

// What the drop-down list asks of its recordset: the lookup's source (a table name or a
// statement), the select list, the condition and the order, each already written as SQL, and
// the values bound to the condition's "?" placeholders (a record being loaded looks up one
// key that way; the value never goes into the statement).
struct ConsultaLista {
    QString Source;
    QString SelectColumns;
    QString Where;
    QString OrderBy;
    QVariantList Valores;
    friend bool operator==(const ConsultaLista&, const ConsultaLista&) = default;
};

// Where the drop-down's rows come from: runs a lookup and hands back its columns and rows.
class FonteListaValores {
public:
    virtual ~FonteListaValores() = default;
    // Raises GErro when the lookup cannot run; the list then stays empty.
    virtual void Le(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) = 0;
    // The caption the schema gives a column of a table; empty when unknown.
    virtual QString TituloColuna(const QString& tabela, const QString& coluna) const {
        (void)tabela;
        (void)coluna;
        return {};
    }
    // The mask the schema gives a column of a table; empty when unknown.
    virtual QString MascaraColuna(const QString& tabela, const QString& coluna) const {
        (void)tabela;
        (void)coluna;
        return {};
    }
};

} // namespace zorv
