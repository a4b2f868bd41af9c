/*
 * Books an incoming invoice's item and takes it back. Aplica reads the invoice's date and
 * "Atualiza preço" flag, writes the item's entry movement through MovimentoGerado, and adds the
 * line's gross, discount and total to the invoice header. It then moves the part's stock in, fills
 * the row's description, date and total, and resets the part's cost price and, with the flag on,
 * its sale price. Desfaz subtracts the same three totals and returns the stock, and Exclui also
 * deletes the movement. An edit runs Desfaz on the stored row before Aplica on the new one, so the
 * header and stock count each line once.
 */
#include "ItensNotaEntrada.h"

#include <QSqlQuery>

#include "AtualizacaoRelativa.h"
#include "ChaveLancamento.h"
#include "Estoque.h"
#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "MovimentoGerado.h"
#include "Recursos.h"
#include "Relogio.h"
#include "VbDate.h"

namespace zorv {

namespace {

constexpr int kTextoDescontoForaDaLinha = 13041;

struct Nota {
    QVariant data;
    bool atualizaPreco = false;
};

// With no invoice row the default Nota comes back: a null date, which Aplica then writes into the
// item, and the price flag off, so only the cost price changes.
Nota LeNota(GDataBase& banco, const QString& codigo) {
    QSqlQuery q = banco.Execute(
        QStringLiteral("SELECT Data, [Atualiza preço] FROM [Nota de entrada] WHERE [Código da entrada] = ?"), {codigo});
    if (!q.next()) return {};
    return {q.value(0), q.value(1).toInt() != 0};
}

// A part without a row gives the default Dinheiro as its margin.
Dinheiro Margem(GDataBase& banco, const QString& peca) {
    QSqlQuery q = banco.Execute(
        QStringLiteral("SELECT [Margem de lucro] FROM [Peças ou serviços] WHERE [Código da peça] = ?"), {peca});
    return q.next() ? DinheiroDe(q.value(0)) : Dinheiro();
}

} // namespace

QString ItensNotaEntrada::ChaveLigacao(qint64 intLan) {
    return ChaveLancamento(OrigemItemNota, intLan);
}

Dinheiro ItensNotaEntrada::TotalLinha(const ItemNota& i) {
    return SubtotalItem(i.quantidade, i.unitario, {false, i.desconto});
}

RecusaLinha ItensNotaEntrada::Valida(const ItemNota& item, int coluna) const {
    // Any single column passes here; the checks run only for the whole row (coluna -1), and the
    // first failure wins.
    if (coluna != -1) return {};
    // Existence is tested before emptiness, so an empty code that matches no part is reported as
    // not registered, focusing column 0.
    if (!ItensOrdemServico(banco_).LePeca(item.codigoPeca).existe)
        return {QStringLiteral("Peças ou serviços não cadastrado"), 0};
    if (item.codigoPeca.trimmed().isEmpty()) return {QStringLiteral("Código da peça não pode ser vazio!"), 1};
    if (item.quantidade <= 0) return {QStringLiteral("Quantidade inválido!"), 2};
    if (item.unitario <= Dinheiro()) return {QStringLiteral("Valor unitário inválido!"), 3};
    // A discount beyond the gross amount would make the line, the cost and the sale price negative.
    if (item.desconto < Dinheiro() || item.desconto > Bruto(item)) return {CarregaResString(kTextoDescontoForaDaLinha), 4};
    return {};
}

Dinheiro ItensNotaEntrada::PrecoVendaMostrado(const ItemNota& item, bool atualizaPreco) const {
    // The unit price is worked out from the line total and the quantity, so without a positive
    // quantity the part's stored price is shown instead.
    if (!atualizaPreco || item.quantidade <= 0) return ItensOrdemServico(banco_).LePeca(item.codigoPeca).precoVenda;
    return UnitarioComAcrescimo(TotalLinha(item), item.quantidade, Margem(banco_, item.codigoPeca));
}

void ItensNotaEntrada::SomaTotais(const QString& codigoEntrada, Dinheiro bruto, Dinheiro desconto,
                                  Dinheiro total) const {
    SomaColunas(banco_, QStringLiteral("Nota de entrada"),
                {{QStringLiteral("Total dos produtos"), bruto.ParaDouble()},
                 {QStringLiteral("Total desconto"), desconto.ParaDouble()},
                 {QStringLiteral("Total da nota"), total.ParaDouble()}},
                {{QStringLiteral("Código da entrada"), codigoEntrada}});
}

void ItensNotaEntrada::Aplica(const ItemNota& item, bool novo) const {
    const Nota nota = LeNota(banco_, item.codigoEntrada);
    const Dinheiro total = TotalLinha(item);
    // The movement is dated today, while the row further down takes the invoice's own date.
    MovimentoGerado(banco_, OrigemItemNota)
        .Grava(item.intLan, SentidoEstoque::Entrada, QStringLiteral("ENTRADA Nº: ") + item.codigoEntrada,
               QVariant::fromValue(VbDate::DeData(Hoje())), item.codigoPeca,
               Quantidade::DeDezMilesimos(item.quantidade * 10), novo);
    SomaTotais(item.codigoEntrada, Bruto(item), item.desconto, total);
    // The item's quantity is in thousandths and Quantidade takes ten-thousandths, hence the factor
    // 10: 2.5 units are 2500, passed as 25000.
    Estoque(banco_).Movimenta(item.codigoPeca, SentidoEstoque::Entrada, Quantidade::DeDezMilesimos(item.quantidade * 10));
    banco_.Execute(QStringLiteral("UPDATE [Itens da nota de entrada] SET [Descrição] = ?, Data = ?, Total = ? "
                                  "WHERE [Código da entrada] = ? AND Item = ?"),
                   {ItensOrdemServico(banco_).LePeca(item.codigoPeca).descricao, nota.data, total.ParaDouble(),
                    item.codigoEntrada, item.item});
    // The cost is the unit value of the discounted total with no margin; the sale price below uses
    // the same total with the part's margin.
    const Dinheiro custo = UnitarioComAcrescimo(total, item.quantidade);
    if (nota.atualizaPreco)
        banco_.Execute(QStringLiteral("UPDATE [Peças ou serviços] SET [Preço de custo] = ?, [Preço de venda] = ? "
                                      "WHERE [Código da peça] = ?"),
                       {custo.ParaDouble(),
                        UnitarioComAcrescimo(total, item.quantidade, Margem(banco_, item.codigoPeca)).ParaDouble(),
                        item.codigoPeca});
    else
        banco_.Execute(QStringLiteral("UPDATE [Peças ou serviços] SET [Preço de custo] = ? WHERE [Código da peça] = ?"),
                       {custo.ParaDouble(), item.codigoPeca});
}

void ItensNotaEntrada::Desfaz(const ItemNota& gravado) const {
    // A stored row with no part code booked nothing, so there is nothing to take back.
    if (gravado.codigoPeca.isEmpty()) return;
    // Negating the same three figures Aplica added keeps the header equal to the sum of its
    // current lines.
    SomaTotais(gravado.codigoEntrada, -Bruto(gravado), -gravado.desconto, -TotalLinha(gravado));
    Estoque(banco_).Devolve(gravado.codigoPeca, SentidoEstoque::Entrada,
                            Quantidade::DeDezMilesimos(gravado.quantidade * 10));
}

void ItensNotaEntrada::Exclui(const ItemNota& gravado) const {
    // Totals and stock go back first, then the movement is deleted by the item's intLan.
    Desfaz(gravado);
    MovimentoGerado(banco_, OrigemItemNota).Exclui(gravado.intLan);
}

void ItensNotaEntrada::AtualizaDataItens(const QString& codigoEntrada, const QVariant& data) const {
    GuardaTransacao guarda(banco_);
    banco_.Execute(QStringLiteral("UPDATE [Itens da nota de entrada] SET Data = ? WHERE [Código da entrada] = ?"),
                   {data, codigoEntrada});
    // Confirma is reached only after the update has returned.
    guarda.Confirma();
}

} // namespace zorv
