#pragma once
#include <QString>

#include "FonteListaValores.h"

namespace zorv {

// Lookup rows read through a Qt SQL connection, with the statement written as the recordset
// writes it for a lookup (select list, condition and order merged into the source).
class FonteListaValoresSql : public FonteListaValores {
public:
    explicit FonteListaValoresSql(QString nomeConexao) : conexao_(std::move(nomeConexao)) {}

    void Le(const ConsultaLista& consulta, QStringList& colunas, QList<QVariantList>& linhas) override;

    // A bare table name becomes "SELECT <list or *> FROM <table>"; a statement keeps its own
    // clauses except those the lookup gives. WHERE and ORDER BY follow when given.
    static QString TextoSQL(const ConsultaLista& consulta);

private:
    QString conexao_;
};

} // namespace zorv
