/*
 * Applies the rules of service-order items: reading the named part and the stock-control
 * parameter, validating a row or a column, inserting a row, and booking or taking back its
 * effects. A new item goes through Valida, Insere and then Aplica; an edit runs Desfaz on the
 * stored row before Aplica on the new one; a delete runs Exclui. Aplica writes the "SAÍDA"
 * movement through one lazily built GravadorLancamento and fills the row's description, discounted
 * subtotal and entry date. It then adds the undiscounted line value to the order's totals,
 * recalculates the net total and, under stock control, moves the part's "Saídas" and "Estoque
 * atual".
 */
#include "ItensOrdemServico.h"

#include "AtualizacaoRelativa.h"
#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "LeitorLinhas.h"
#include "TipoColuna.h"
#include "ChaveLancamento.h"
#include "GRecordSet.h"
#include "RecordsetEscrita.h"
#include "TotaisOrdemServico.h"
#include "Relogio.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kTabelaItens = QStringLiteral("Itens da os");
const QString kTabelaOrdem = QStringLiteral("Ordem de serviço");
const QString kTabelaPecas = QStringLiteral("Peças ou serviços");

} // namespace

bool PecaItem::EhPeca() const {
    // The compare is trimmed and case-insensitive, so " peça " counts as a part; any other type,
    // "SERVIÇO" included, does not.
    return tipo.trimmed().compare(QStringLiteral("PEÇA"), Qt::CaseInsensitive) == 0;
}

bool PecaItem::EhServico() const {
    return tipo.trimmed().compare(QStringLiteral("SERVIÇO"), Qt::CaseInsensitive) == 0;
}

ItensOrdemServico::ItensOrdemServico(GDataBase& banco) : banco_(banco) {}

ItensOrdemServico::~ItensOrdemServico() = default;

GravadorLancamento& ItensOrdemServico::Movimentos() const {
    // The writer is built on first use and kept, so every movement this object writes or deletes
    // goes through the same one.
    if (!movimentos_) movimentos_ = std::make_unique<GravadorLancamento>(banco_, OrigemItemOS);
    return *movimentos_;
}

QString ItensOrdemServico::ChaveLigacao(qint64 intLan) {
    return ChaveLancamento(OrigemItemOS, intLan);
}

qint64 IntLanInserido(const QVariantMap& linha) {
    // Column names are compared case-insensitively; a row without that column gives 0.
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (it.key().compare(QLatin1String(kColunaIntLan), Qt::CaseInsensitive) == 0) return it.value().toLongLong();
    return 0;
}

PecaItem ItensOrdemServico::LePeca(const QString& codigo) const {
    PecaItem p;
    // Read for every item written: the statement stays prepared and its row is read straight
    // from the engine.
    banco_.LeGuardada(banco_.TrataSQL(QStringLiteral("SELECT Tipo, [Descrição], [Referência], [Preço de venda], "
                                                     "[Estoque atual] FROM [Peças ou serviços] WHERE [Código da peça] = ?")),
                      {codigo}, {TIPO_TEXTO, TIPO_TEXTO, TIPO_TEXTO, TIPO_NUMERICO, TIPO_NUMERICO},
                      [&](LeitorLinhas& l) {
                          const std::optional<CelulasLinha> r = l.Proxima();
                          // With no part row, existe stays false and every other field keeps its
                          // default, which Valida reports as not registered.
                          if (!r) return;
                          p.existe = true;
                          p.tipo = r->at(0).toString();
                          p.descricao = r->at(1).toString();
                          p.referencia = r->at(2).toString();
                          p.precoVenda = DinheiroDe(r->at(3));
                          p.estoqueAtual = QuantidadeMilesimos(r->at(4));
                      });
    return p;
}

bool ItensOrdemServico::ControlaEstoque() const {
    bool controla = false;
    banco_.LeGuardada(banco_.TrataSQL(QStringLiteral("SELECT [Controlar estoque] FROM [Parâmetros]")), {},
                      {TIPO_LOGICO}, [&](LeitorLinhas& l) {
                          const std::optional<CelulasLinha> r = l.Proxima();
                          // Only the first parameters row is read; with no row there is no stock
                          // control.
                          controla = r && r->at(0).toInt() != 0;
                      });
    return controla;
}

RecusaLinha ItensOrdemServico::Valida(const ItemOS& item, const ItemOS* gravado, int coluna) const {
    const bool linha = coluna == -1;
    // The part is read on every call, even for a single column, because the stock check needs it.
    const PecaItem peca = LePeca(item.codigoPeca);
    if (linha && !peca.existe) return {QStringLiteral("Peças ou serviços não cadastrado"), 0};
    if ((linha || coluna == 1) && item.codigoPeca.trimmed().isEmpty())
        return {QStringLiteral("Código da peça não pode ser vazio!"), 1};
    if (linha || coluna == 3) {
        if (peca.existe && EstoqueControlado(peca)) {
            // The stored row's own quantity is still out of stock: it comes back before the new one goes.
            qint64 disponivel = peca.estoqueAtual;
            // Example: "Estoque atual" 5000 (5 units) and a stored row of the same part with 2000
            // give 7000 available, so 6000 passes and 8000 is refused; a stored row of another
            // part adds nothing.
            if (gravado && gravado->codigoPeca == item.codigoPeca) disponivel += gravado->quantidade;
            if (item.quantidade > disponivel) return {QStringLiteral("Quantidade insuficiente no estoque!"), 3};
        }
        // A zero or negative quantity always passes the stock test above and is refused here, also
        // on column 3.
        if (item.quantidade <= 0) return {QStringLiteral("Quantidade não pode ser vazio!"), 3};
    }
    if ((linha || coluna == 4) && item.preco <= Dinheiro())
        return {QStringLiteral("Valor unitário inválido!"), 4};
    return {};
}

qint64 InsereNaOrdem(GDataBase& banco, const QString& tabela, const QString& leIntLan,
                     const QList<RecordsetEscrita::Valor>& valores, const QString& codigoOS, int seq) {
    const QVariantMap linha = RecordsetEscrita(banco, tabela).Insere(valores, false);
    // When the insert gave the row back, its number is taken from it; otherwise it is read by
    // order and Seq, and 0 comes back when no row is found.
    if (!linha.isEmpty()) return IntLanInserido(linha);
    qint64 intLan = 0;
    banco.LeGuardada(banco.TrataSQL(leIntLan), {codigoOS, seq}, {TIPO_NUMERICO}, [&](LeitorLinhas& l) {
        if (const std::optional<CelulasLinha> r = l.Proxima()) intLan = r->at(0).toLongLong();
    });
    return intLan;
}

qint64 ItensOrdemServico::Insere(const ItemOS& item) const {
    return InsereNaOrdem(
        banco_, kTabelaItens,
        QStringLiteral("SELECT [Int~lan] FROM [Itens da os] WHERE [Código da os] = ? AND Seq = ?"),
        {{QStringLiteral("Código da os"), item.codigoOS},
         {QStringLiteral("Seq"), item.seq},
         {QStringLiteral("Código da peça"), item.codigoPeca},
         {QStringLiteral("Referência"), item.referencia},
         {QStringLiteral("Quantidade"), QuantidadeDouble(item.quantidade)},
         {QStringLiteral("Valor unitário"), item.preco.ParaDouble()}},
        item.codigoOS, item.seq);
}

void ItensOrdemServico::Aplica(const ItemOS& item, bool novo) const {
    const PecaItem peca = LePeca(item.codigoPeca);
    // The movement is keyed by ChaveLigacao of the item's "Int~lan", so the same item reaches the
    // same movement; it is dated today.
    Movimentos().Grava(
        ChaveLigacao(item.intLan),
        [&](ColunasLancamento& m) {
            m.SetFieldValue(QStringLiteral("Tipo movimento"), QStringLiteral("SAÍDA"));
            m.SetFieldValue(QStringLiteral("Descrição"), QStringLiteral("O.S. Nº: ") + item.codigoOS);
            m.SetFieldValue(QStringLiteral("Data"), QVariant::fromValue(VbDate::DeData(Hoje())));
            m.SetFieldValue(QStringLiteral("Código da peça"), item.codigoPeca);
            m.SetFieldValue(QStringLiteral("Quantidade"), QuantidadeDouble(item.quantidade));
        },
        novo);

    // The order's date goes to the item inside the write itself, so it keeps its stored form on
    // every engine.
    const std::optional<TotalOrdem> ordem = LeTotalOrdem(banco_, item.codigoOS);
    // With no order row the default discount is used.
    const DescontoOrdem desconto = ordem ? ordem->desconto : DescontoOrdem();
    // Subtotal carries the order's discount, while AjustaTotais below gets the undiscounted q x u;
    // with no order row the subquery yields no value and "Data entrada" becomes NULL.
    banco_.Execute(QStringLiteral("UPDATE [Itens da os] SET [Descrição] = ?, Subtotal = ?, [Data entrada] = "
                                  "(SELECT [Data entrada] FROM [Ordem de serviço] WHERE [Código da os] = ?) "
                                  "WHERE [Código da os] = ? AND Seq = ?"),
                   {peca.descricao, SubtotalItem(item.quantidade, item.preco, desconto).ParaDouble(),
                    item.codigoOS, item.codigoOS, item.seq});
    AjustaTotais(item.codigoOS, peca, ValorLinha(item.quantidade, item.preco));
    AjustaEstoque(item.codigoPeca, peca, item.quantidade);
}

void ItensOrdemServico::Desfaz(const ItemOS& gravado) const {
    // The part is read again now, so its current type decides which totals, and whether stock, are
    // taken back.
    const PecaItem peca = LePeca(gravado.codigoPeca);
    AjustaTotais(gravado.codigoOS, peca, -ValorLinha(gravado.quantidade, gravado.preco));
    AjustaEstoque(gravado.codigoPeca, peca, -gravado.quantidade);
}

void ItensOrdemServico::Exclui(const ItemOS& gravado) const {
    Desfaz(gravado);
    Movimentos().Exclui(ChaveLigacao(gravado.intLan));
}

void ItensOrdemServico::AjustaTotais(const QString& codigoOS, const PecaItem& peca, Dinheiro linha) const {
    QList<Incremento> inc;
    // Example: a service line of 3 x 50.00 adds 150.00 to "Valor total" only; a part line adds it
    // to "Valor total peças" as well.
    if (peca.EhPeca()) inc << Incremento{QStringLiteral("Valor total peças"), linha.ParaDouble()};
    inc << Incremento{QStringLiteral("Valor total"), linha.ParaDouble()};
    SomaColunas(banco_, kTabelaOrdem, inc, {{QStringLiteral("Código da os"), codigoOS}});
    // The net total is recalculated only after both sums have been written.
    RecalculaTotalLiquido(banco_, codigoOS);
}

void ItensOrdemServico::AjustaEstoque(const QString& codigoPeca, const PecaItem& peca, qint64 quantidade) const {
    // Services, and parts when stock control is off, touch no stock columns.
    if (!EstoqueControlado(peca)) return;
    // "Saídas" rises and "Estoque atual" falls by the same amount; Desfaz passes a negative
    // quantity, which reverses both.
    SomaColunas(banco_, kTabelaPecas,
                {{QStringLiteral("Saídas"), QuantidadeDouble(quantidade)},
                 {QStringLiteral("Estoque atual"), QuantidadeDouble(-quantidade)}},
                {{QStringLiteral("Código da peça"), codigoPeca}});
}

void ItensOrdemServico::AtualizaDataItens(const QString& codigoOS, const QVariant& dataEntrada) const {
    GuardaTransacao guarda(banco_);
    banco_.Execute(QStringLiteral("UPDATE [Itens da os] SET [Data entrada] = ? WHERE [Código da os] = ?"),
                   {dataEntrada, codigoOS});
    // Confirma is reached only after the update has returned.
    guarda.Confirma();
}

} // namespace zorv
