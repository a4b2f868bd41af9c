/*
 * Helpers that write supplier, payment-form, quotation, quotation-item and incoming-invoice rows
 * straight through SqlNativo, filling only the columns they take. PreparaCenarioNota stacks the
 * supplier and both payment forms on PreparaCenario's stage and gives every part the same margin
 * and cost. Yes/no columns are stored as -1 for yes and 0 for no.
 */
#pragma once
// Shared by the quotation and incoming-invoice tests: suppliers, quotations and invoices as a saved
// form leaves them, written by SQL beside the service-order stage of OrdemServicoTeste.h.
#include "OrdemServicoTeste.h"

namespace zorv::teste {

inline void InsereFornecedor(GDataBase& b, const QString& codigo, const QString& nome) {
    SqlNativo(b, QStringLiteral("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") VALUES (?, ?)"),
              {codigo, nome});
}

// geraPagar true writes -1 and false writes 0, so DUPLICATA gets -1 and A VISTA gets 0.
inline void InsereFormaPagar(GDataBase& b, const QString& forma, bool geraPagar) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Formas de pagamento\" (\"Descrição da forma\", \"Gerar contas a pagar\") "
                             "VALUES (?, ?)"),
              {forma, geraPagar ? -1 : 0});
}

// With the defaults, situation is 0 and the total is 0. The date is always 2024-01-10.
inline void InsereOrcamento(GDataBase& b, const QString& codigo, const QString& cliente, int situacao = 0,
                            double total = 0) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Código do cliente\", \"Data\", "
                             "\"Total\", \"Situação do orçameto\") VALUES (?, ?, '2024-01-10 00:00:00', ?, ?)"),
              {codigo, cliente, total, situacao});
}

// The item total is worked out here as q * u; for example, q = 2 and u = 10.25 store 20.5.
inline void InsereItemOrcamento(GDataBase& b, const QString& codigo, int seq, const QString& peca, double q, double u) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Itens do orçamento\" (\"Código do orçamento\", \"Seq\", \"Código da peça\", "
                             "\"Quantidade\", \"Valor unitário\", \"Total\") VALUES (?, ?, ?, ?, ?, ?)"),
              {codigo, seq, peca, q, u, q * u});
}

// The invoice's three totals start at zero. The supplier's name is copied by a subquery, which is
// why `fornecedor` fills two placeholders. A supplier code with no row gives a NULL name. The date
// goes in as VbDate's date-time text.
inline void InsereNota(GDataBase& b, const QString& codigo, const QString& fornecedor, const QString& numero,
                       const QDate& data, bool atualizaPreco = true) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", \"Nº da "
                             "nota\", \"Data\", \"Total dos produtos\", \"Total desconto\", \"Total da nota\", "
                             "\"Atualiza preço\", \"Nome fantasia/nome\") VALUES (?, ?, ?, ?, 0, 0, 0, ?, "
                             "(SELECT \"Nome fantasia/nome\" FROM \"Fornecedores\" WHERE \"Código do fornecedor\" = ?))"),
              {codigo, fornecedor, numero, VbDate::DeData(data).TextoDataHora(), atualizaPreco ? -1 : 0, fornecedor});
}

// The usual stage of the invoice tests: PreparaCenario's parts (00000001 with margin 40), supplier
// 0000001, payment forms DUPLICATA (payables) and A VISTA (none).
inline void PreparaCenarioNota(GDataBase& b) {
    PreparaCenario(b);
    // The update has no WHERE, so every part row PreparaCenario wrote gets margin 40 and cost 1.
    SqlNativo(b, QStringLiteral("UPDATE \"Peças ou serviços\" SET \"Margem de lucro\" = 40, \"Preço de custo\" = 1"));
    InsereFornecedor(b, QStringLiteral("0000001"), QStringLiteral("DISTRIBUIDORA SUL"));
    InsereFormaPagar(b, QStringLiteral("DUPLICATA"), true);
    InsereFormaPagar(b, QStringLiteral("A VISTA"), false);
}

} // namespace zorv::teste
