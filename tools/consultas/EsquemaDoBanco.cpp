/*
 * Copies an open database's tables and their columns, in collection order, into the query
 * builder's schema view, each title falling back to the name when it is empty.
 */
#include "EsquemaDoBanco.h"

#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GTables.h"

namespace zorv {

EsquemaConsultas EsquemaDoBanco(const GDataBase& banco) {
    EsquemaConsultas e;
    const GTables& tabelas = banco.Tables();
    // The table and column collections are read 1-based, from 1 through Count.
    for (int i = 1; i <= tabelas.Count(); ++i) {
        const GTable* t = tabelas.Item(i);
        TabelaConsulta tc{
            t->Name(), t->Title().isEmpty() ? t->Name() : t->Title(), t->Hidden(), t->System(), {}};
        const GColumns& colunas = t->Columns();
        for (int k = 1; k <= colunas.Count(); ++k) {
            const GColumn* c = colunas.Item(k);
            tc.Columns.push_back({c->Name(), c->Title().isEmpty() ? c->Name() : c->Title(), c->Hidden(),
                                  int(c->ColumnType())});
        }
        e.Tabelas.push_back(std::move(tc));
    }
    return e;
}

} // namespace zorv
