/*
 * Ties service-order payment rows to receivables of origin OrigemPagamentoOS, each found by a key
 * built from the payment's Int~lan. Callers run Valida and then Insere on a row, and call Aplica
 * once it is written. Before a stored row is changed they call AntesDeEditar or AntesDeExcluir,
 * which refuse with a resource text when ContaReceberAberta finds the receivable settled.
 * GeraParcelas builds a whole series in its own transaction, using Insere and GravaReceber for
 * each installment. LeCabecalho reads the order's client, entry date and net total again on each
 * use.
 */
#include "PagamentosOrdemServico.h"

#include <QSqlQuery>

#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "ChaveLancamento.h"
#include "DatasDoBanco.h"
#include "GRecordSet.h"
#include "MotorBanco.h"
#include "TipoColuna.h"
#include "RecordsetEscrita.h"
#include "Recursos.h"
#include "Sequencial.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

namespace {

// The same table name serves the insertion and the Seq counter of GeraParcelas.
const QString kTabelaPagamentos = QStringLiteral("Pagamentos");
// Resource ids of the refusal texts, loaded through CarregaResString.
constexpr int kTextoContaBaixada = 12300;
constexpr int kTextoSemValorParcelar = 12301;

} // namespace

// ContaReceberAberta matches the receivable on this key in [Cod~lan].
QString PagamentosOrdemServico::ChaveLigacao(qint64 intLan) {
    return ChaveLancamento(OrigemPagamentoOS, intLan);
}

QString PagamentosOrdemServico::NumeroConta(const QString& codigoOS, int seq) {
    // The width is a minimum and is never a cut: order "00000123" with Seq 2 gives "00000123/02",
    // and Seq 123 gives "00000123/123".
    return codigoOS + QLatin1Char('/') + QStringLiteral("%1").arg(seq, 2, 10, QLatin1Char('0'));
}

CabecalhoOrdem PagamentosOrdemServico::LeCabecalho(const QString& codigoOS) const {
    CabecalhoOrdem c;
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Código do cliente], [Nome do cliente], [Data entrada], "
                                                "[Valor total liq] FROM [Ordem de serviço] WHERE [Código da os] = ?"),
                                 {codigoOS});
    // An unknown order answers the default header with existe false, and GeraParcelas refuses on
    // that flag.
    if (!q.next()) return c;
    // Values go in the struct's field order; the entry date passes through DataDoBanco, and existe
    // is set only here.
    c = {codigoOS, q.value(0).toString(), q.value(1).toString(), DataDoBanco(banco_, q.value(2)), DinheiroDe(q.value(3)), true};
    return c;
}

bool PagamentosOrdemServico::FormaExiste(const QString& forma) const {
    QSqlQuery q = banco_.Execute(
        QStringLiteral("SELECT [Descrição da forma] FROM [Formas de pagamento] WHERE [Descrição da forma] = ?"), {forma});
    // Only the presence of a row with exactly this description matters.
    return q.next();
}

bool PagamentosOrdemServico::FormaGeraReceber(const QString& forma) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Gerar conta a receber] FROM [Formas de pagamento] WHERE "
                                                "[Descrição da forma] = ?"),
                                 {forma});
    // A form that is not found counts as generating no receivable.
    return q.next() && q.value(0).toInt() != 0;
}

bool PagamentosOrdemServico::ContaReceberAberta(const QString& chave) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Código conta receber], [Situação da conta], Valor, "
                                                "[Dívida da conta], [Data última baixa] FROM [Contas a receber] "
                                                "WHERE [Cod~lan] = ?"),
                                 {chave});
    // Answering true here lets callers edit or delete payments whose form never made a receivable.
    if (!q.next()) return true;
    const QString codigo = q.value(0).toString();
    // Example: status " aberto ", Valor 100.00, Dívida 100.00 and no last-settlement date is open.
    // A Dívida of 60.00 would mark a partial settlement, and the receivable would not be open.
    const bool aberta = q.value(1).toString().trimmed().compare(QStringLiteral("ABERTO"), Qt::CaseInsensitive) == 0 &&
                        DinheiroDe(q.value(2)) == DinheiroDe(q.value(3)) && q.value(4).isNull();
    // Releases the first result before the settlement count runs.
    q.finish();
    if (!aberta) return false;
    QSqlQuery b = banco_.Execute(
        QStringLiteral("SELECT Count(*) FROM [Dados da baixa cr] WHERE [Código conta receber] = ?"), {codigo});
    // Counting settlement rows by the receivable's code catches settlements even while its own
    // columns still look open.
    return b.next() && b.value(0).toLongLong() == 0;
}

RecusaLinha PagamentosOrdemServico::Valida(const PagamentoOrdem& p, int coluna) const {
    // Coluna -1 runs every check in order. A single column runs only its own check, and column 0
    // runs none, since the existence check is row-only.
    const bool linha = coluna == -1;
    // Existence comes first, so a blank form on a full-row check is reported at column 0, unless a
    // blank description is registered.
    if (linha && !FormaExiste(p.forma)) return {QStringLiteral("Formas de pagamento não cadastrado"), 0};
    if ((linha || coluna == 1) && p.forma.trimmed().isEmpty())
        return {QStringLiteral("Descrição da forma não pode ser vazio!"), 1};
    if ((linha || coluna == 2) && !p.vencimento.isValid())
        return {QStringLiteral("Data vencimento não pode ser vazio!"), 2};
    // Zero and negative amounts are both refused.
    if ((linha || coluna == 3) && p.valor <= Dinheiro()) return {QStringLiteral("Valor inválido!"), 3};
    return {};
}

qint64 PagamentosOrdemServico::Insere(const PagamentoOrdem& p) const {
    // The SELECT finds the new row's Int~lan by its order code and Seq, so the pair passed last
    // must match the inserted values.
    return InsereNaOrdem(
        banco_, kTabelaPagamentos,
        QStringLiteral("SELECT [Int~lan] FROM [Pagamentos] WHERE [Código da os] = ? AND Seq = ?"),
        {{QStringLiteral("Código da os"), p.codigoOS},
         {QStringLiteral("Descrição da forma"), p.forma},
         {QStringLiteral("Data vencimento"), ValorDeData(p.vencimento)},
         {QStringLiteral("Valor"), p.valor.ParaDouble()},
         {QStringLiteral("Seq"), p.seq}},
        p.codigoOS, p.seq);
}

// Each call writes both Valor and Dívida da conta as the payment amount and the status as ABERTO.
// That is the state ContaReceberAberta treats as open.
void PagamentosOrdemServico::GravaReceber(GravadorLancamento& receber, const PagamentoOrdem& p,
                                          const CabecalhoOrdem& c, bool novo) const {
    receber.Grava(
        ChaveLigacao(p.intLan),
        [&](ColunasLancamento& r) {
            r.SetFieldValue(QStringLiteral("Número conta receber"), NumeroConta(p.codigoOS, p.seq));
            r.SetFieldValue(QStringLiteral("Situação da conta"), QStringLiteral("ABERTO"));
            r.SetFieldValue(QStringLiteral("Código do cliente"), c.codigoCliente);
            r.SetFieldValue(QStringLiteral("Nome do cliente"), c.nomeCliente);
            r.SetFieldValue(QStringLiteral("Descrição da conta"), QStringLiteral("O.S. Nº ") + p.codigoOS);
            // The issue date comes from the order's entry date; only the due date comes from the
            // payment.
            r.SetFieldValue(QStringLiteral("Data emissão"), ValorDeData(c.dataEntrada));
            r.SetFieldValue(QStringLiteral("Data vencimento"), ValorDeData(p.vencimento));
            r.SetFieldValue(QStringLiteral("Valor"), p.valor.ParaDouble());
            r.SetFieldValue(QStringLiteral("Dívida da conta"), p.valor.ParaDouble());
        },
        novo);
}

void PagamentosOrdemServico::Aplica(const PagamentoOrdem& p, bool novo) const {
    // Nothing is deleted here. A receivable left by an earlier form is removed in AntesDeEditar,
    // before the row is rewritten.
    if (!FormaGeraReceber(p.forma)) return;
    GravadorLancamento receber(banco_, OrigemPagamentoOS);
    // The header is read at this moment, so the client and entry date follow the stored order.
    GravaReceber(receber, p, LeCabecalho(p.codigoOS), novo);
}

QString PagamentosOrdemServico::AntesDeEditar(const PagamentoOrdem& gravado, const QString& novaForma) const {
    const QString chave = ChaveLigacao(gravado.intLan);
    // The check comes before any delete, so a settled receivable stays and the caller gets the
    // message.
    if (!ContaReceberAberta(chave)) return CarregaResString(kTextoContaBaixada);
    // When the new form still generates a receivable, it is kept for Aplica to rewrite after the
    // save.
    if (!FormaGeraReceber(novaForma)) GravadorLancamento(banco_, OrigemPagamentoOS).Exclui(chave);
    return {};
}

QString PagamentosOrdemServico::AntesDeExcluir(const PagamentoOrdem& gravado) const {
    const QString chave = ChaveLigacao(gravado.intLan);
    if (!ContaReceberAberta(chave)) return CarregaResString(kTextoContaBaixada);
    // This runs even when the form never made a receivable; then there is no key match to delete.
    GravadorLancamento(banco_, OrigemPagamentoOS).Exclui(chave);
    return {};
}

QDate PagamentosOrdemServico::Vencimento(const QDate& entrada, int k, bool primeiraAVista) {
    // Example with entry on Jan 10: with primeiraAVista, k=1 is Jan 10 and k=2 is Feb 10; without
    // it, k=1 is Feb 10. QDate::addMonths clamps the day, so Jan 31 plus one month is the last day
    // of February.
    return entrada.addMonths(primeiraAVista ? k - 1 : k);
}

QString PagamentosOrdemServico::GeraParcelas(const QString& codigoOS, const QString& forma, int parcelas,
                                             bool primeiraAVista) const {
    // The guard is opened before any read, and the refusals below return before Confirma, so
    // nothing of the series is confirmed.
    GuardaTransacao guarda(banco_);
    const CabecalhoOrdem c = LeCabecalho(codigoOS);
    // Refused for a missing order, a net total of zero or below, or fewer than one installment.
    if (!c.existe || c.totalLiquido <= Dinheiro() || parcelas < 1) return CarregaResString(kTextoSemValorParcelar);
    const bool geraReceber = FormaGeraReceber(forma);
    const int maximo = MaximoDeParcelas(c.totalLiquido, parcelas);
    // When the total allows fewer installments than asked, the refusal carries that maximum.
    if (maximo < parcelas) return RecusaParcelas(maximo);
    // One amount per installment, read by index k-1 below.
    const QList<Dinheiro> valores = DivideEmParcelas(c.totalLiquido, parcelas);
    // One writer for the series' receivables; each Seq is reserved and counted saved in one step,
    // since this transaction stores its row.
    GravadorLancamento receber(banco_, OrigemPagamentoOS);
    for (int k = 1; k <= parcelas; ++k) {
        // Seq and intLan start at 0 and are filled below before any use.
        PagamentoOrdem p{codigoOS, 0, forma, Vencimento(c.dataEntrada, k, primeiraAVista), valores.at(k - 1), 0};
        // The Seq is reserved per order before the insert, so both the insertion lookup and
        // NumeroConta see it.
        p.seq =
            ProximoSequencialConfirmado(banco_, kTabelaPagamentos, QStringLiteral("Seq"), 0, 1, {codigoOS})
                .toInt();
        p.intLan = Insere(p);
        // Every receivable uses the header read once for the series, with novo true since its row
        // was just inserted.
        if (geraReceber) GravaReceber(receber, p, c, true);
    }
    // Reached only after every installment and receivable has been written.
    guarda.Confirma();
    return {};
}

} // namespace zorv
