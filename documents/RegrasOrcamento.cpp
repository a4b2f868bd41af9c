/*
 * Checks quotation items and keeps the header's running Total in step. Aplica adds a line after it
 * is written, and Desfaz removes the stored line's amount before it is rewritten or deleted.
 */
#include "RegrasOrcamento.h"

#include "AtualizacaoRelativa.h"
#include "GDataBase.h"

namespace zorv {

RecusaLinha RegrasOrcamento::Valida(const ItemOrcamento& item, int coluna) const {
    // Any single-column check passes.
    if (coluna != -1) return {};
    if (!ItensOrdemServico(banco_).LePeca(item.codigoPeca).existe)
        return {QStringLiteral("Peças ou serviços não cadastrado"), 0};
    if (item.codigoPeca.trimmed().isEmpty()) return {QStringLiteral("Código da peça não pode ser vazio!"), 1};
    // The quantity is in thousandths, so 0 is refused and 1, meaning 0.001, passes.
    if (item.quantidade <= 0) return {QStringLiteral("Quantidade inválido!"), 2};
    if (item.unitario <= Dinheiro()) return {QStringLiteral("Valor unitário inválido!"), 3};
    return {};
}

void RegrasOrcamento::Aplica(const ItemOrcamento& item) const {
    const Dinheiro linha = TotalLinha(item);
    // The description is copied from the part register again on every apply.
    banco_.Execute(QStringLiteral("UPDATE [Itens do orçamento] SET [Descrição] = ?, Total = ? "
                                  "WHERE [Código do orçamento] = ? AND Seq = ?"),
                   {ItensOrdemServico(banco_).LePeca(item.codigoPeca).descricao, linha.ParaDouble(), item.codigo,
                    item.seq});
    // Example of an edit: a stored line of 50.00 becomes 70.00. Desfaz adds −50.00, this adds
    // 70.00, and the header moves by 20.00.
    SomaColunas(banco_, QString::fromUtf8(kTabela), {{QStringLiteral("Total"), linha.ParaDouble()}},
                {{QStringLiteral("Código do orçamento"), item.codigo}});
}

void RegrasOrcamento::Desfaz(const ItemOrcamento& gravado) const {
    SomaColunas(banco_, QString::fromUtf8(kTabela), {{QStringLiteral("Total"), (-TotalLinha(gravado)).ParaDouble()}},
                {{QStringLiteral("Código do orçamento"), gravado.codigo}});
}

} // namespace zorv
