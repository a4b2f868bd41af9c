#pragma once
#include <QPointer>

#include "FonteListaValores.h"

namespace zorv {

class GColumn;
class GDataBase;

// The rows of a field's lookup read from one of the program's databases: the statement
// written as the lookup asks (select list, condition, order), rewritten for the database's
// dialect, the condition's values bound; values typed by the schema column they come from.
class FonteListaBanco : public FonteListaValores {
public:
    explicit FonteListaBanco(GDataBase* banco) : banco_(banco) {}

    GDataBase* Banco() const { return banco_; }
    void Le(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) override;
    QString TituloColuna(const QString& tabela, const QString& coluna) const override;
    QString MascaraColuna(const QString& tabela, const QString& coluna) const override;

    // The statement of a lookup, before the dialect's rewrite: a bare table name becomes
    // "SELECT <list or *> FROM <table>"; a statement keeps its own clauses except those the
    // lookup gives. WHERE and ORDER BY follow when given.
    static QString TextoSQL(const ConsultaLista& consulta);

private:
    const GColumn* Coluna(const QString& tabela, const QString& coluna) const;

    GDataBase* banco_;
};

} // namespace zorv
