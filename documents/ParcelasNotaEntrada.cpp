/*
 * Links incoming-invoice installments to payables of origin OrigemParcelaNota, keyed by each
 * installment's Int~lan, following the same order of calls as the service-order payments. The
 * installment number is text, and the form-existence check is delegated to PagamentosOrdemServico.
 * Openness is judged only on the payable's own columns. Valida checks full rows only. GravaPagar
 * takes the description prefix, so the grid path and the series path label payables differently.
 */
#include "ParcelasNotaEntrada.h"

#include <QSqlQuery>

#include "ChaveLancamento.h"
#include "DatasDoBanco.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "GuardaTransacao.h"
#include "MotorBanco.h"
#include "PagamentosOrdemServico.h"
#include "RecordsetEscrita.h"
#include "Recursos.h"
#include "Sequencial.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Resource ids of the refusal texts, loaded through CarregaResString.
constexpr int kTextoSemValorGerar = 13042;
constexpr int kTextoContaPaga = 13043;
// The grid prefix has two blanks before the number and the generator prefix has one. Aplica uses
// the first and GeraParcelas the second.
const QString kDescricaoGrade = QStringLiteral("Nº DA NOTA:  ");
const QString kDescricaoGerar = QStringLiteral("Nº DA NOTA: ");

} // namespace

// ContaPagarAberta matches the payable on this key in [Cod~lan] of Contas a pagar.
QString ParcelasNotaEntrada::ChaveLigacao(qint64 intLan) {
    return ChaveLancamento(OrigemParcelaNota, intLan);
}

CabecalhoNota ParcelasNotaEntrada::LeNota(const QString& codigoEntrada) const {
    CabecalhoNota c;
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Código do fornecedor], [Nome fantasia/nome], [Nº da nota], Data, "
                                                "[Total da nota] FROM [Nota de entrada] WHERE [Código da entrada] = ?"),
                                 {codigoEntrada});
    // An unknown invoice answers existe false, which GeraParcelas refuses.
    if (!q.next()) return c;
    // Values go in field order: entry code, supplier code, supplier name, invoice number, date
    // through DataDoBanco, total, and existe.
    return {codigoEntrada,           q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            DataDoBanco(banco_, q.value(3)), DinheiroDe(q.value(4)), true};
}

bool ParcelasNotaEntrada::FormaExiste(const QString& forma) const {
    // Reads the same Formas de pagamento table that the service-order payments use.
    return PagamentosOrdemServico(banco_).FormaExiste(forma);
}

bool ParcelasNotaEntrada::FormaGeraPagar(const QString& forma) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Gerar contas a pagar] FROM [Formas de pagamento] WHERE "
                                                "[Descrição da forma] = ?"),
                                 {forma});
    // A form that is not found counts as generating no payable.
    return q.next() && q.value(0).toInt() != 0;
}

bool ParcelasNotaEntrada::ContaPagarAberta(const QString& chave) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Situação pg], [Data da baixa], [Valor pago] FROM [Contas a pagar] "
                                                "WHERE [Cod~lan] = ?"),
                                 {chave});
    // Answering true lets callers edit or delete rows whose form never made a payable.
    if (!q.next()) return true;
    // Example: status "ABERTO", no payment date and Valor pago 0.00 is open, while Valor pago
    // 10.00 is not. No settlement table is counted here.
    return q.value(0).toString().trimmed().compare(QStringLiteral("ABERTO"), Qt::CaseInsensitive) == 0 &&
           q.value(1).isNull() && DinheiroDe(q.value(2)) == Dinheiro();
}

RecusaLinha ParcelasNotaEntrada::Valida(const ParcelaNota& p, int coluna) const {
    // Any single-column check passes; every check runs only on the full row.
    if (coluna != -1) return {};
    // Existence comes first, so a blank form is reported at column 0 unless a blank description is
    // registered.
    if (!FormaExiste(p.forma)) return {QStringLiteral("Formas de pagamento não cadastrado"), 0};
    if (p.forma.trimmed().isEmpty()) return {QStringLiteral("Descrição da forma não pode ser vazio!"), 1};
    if (!p.vencimento.isValid()) return {QStringLiteral("Data vencimento não pode ser vazio!"), 2};
    if (p.valor <= Dinheiro()) return {QStringLiteral("Valor inválido!"), 3};
    return {};
}

qint64 ParcelasNotaEntrada::Insere(const ParcelaNota& p) const {
    // Inserts directly and takes the Int~lan from the insertion's result through IntLanInserido,
    // without a lookup by entry and installment.
    RecordsetEscrita escrita(banco_, QString::fromUtf8(kTabela));
    return IntLanInserido(escrita.Insere({{QStringLiteral("Código da entrada"), p.codigoEntrada},
                                        {QStringLiteral("Parcela"), p.parcela},
                                        {QStringLiteral("Descrição da forma"), p.forma},
                                        {QStringLiteral("Data vencimento"), ValorDeData(p.vencimento)},
                                        {QStringLiteral("Valor"), p.valor.ParaDouble()}}));
}

void ParcelasNotaEntrada::GravaPagar(GravadorLancamento& pagar, const ParcelaNota& p, const CabecalhoNota& c,
                                     const QString& descricao, bool novo) const {
    pagar.Grava(
        ChaveLigacao(p.intLan),
        [&](ColunasLancamento& r) {
            // The installment text is used as is: entry "000045" with installment "3" gives
            // "000045/3".
            r.SetFieldValue(QStringLiteral("Número conta pagar"), p.codigoEntrada + u'/' + p.parcela);
            // Only the columns listed here are written; Data da baixa and Valor pago are not set
            // by this call.
            r.SetFieldValue(QStringLiteral("Situação pg"), QStringLiteral("ABERTO"));
            r.SetFieldValue(QStringLiteral("Código do fornecedor"), c.fornecedor);
            r.SetFieldValue(QStringLiteral("Nome fantasia/nome"), c.nomeFornecedor);
            // The prefix is followed directly by the invoice number from the header.
            r.SetFieldValue(QStringLiteral("Descrição da conta"), descricao + c.numero);
            // The issue date is the invoice date; only the due date comes from the installment.
            r.SetFieldValue(QStringLiteral("Data emissão"), ValorDeData(c.data));
            r.SetFieldValue(QStringLiteral("Data vencimento"), ValorDeData(p.vencimento));
            r.SetFieldValue(QStringLiteral("Valor"), p.valor.ParaDouble());
        },
        novo);
}

void ParcelasNotaEntrada::Aplica(const ParcelaNota& p, bool novo) const {
    // Nothing is deleted here; a payable from an earlier form is removed in AntesDeEditar.
    if (!FormaGeraPagar(p.forma)) return;
    GravadorLancamento pagar(banco_, OrigemParcelaNota);
    GravaPagar(pagar, p, LeNota(p.codigoEntrada), kDescricaoGrade, novo);
}

QString ParcelasNotaEntrada::AntesDeEditar(const ParcelaNota& gravado, const QString& novaForma) const {
    const QString chave = ChaveLigacao(gravado.intLan);
    // The check comes before any delete, so a paid payable stays and the caller gets the message.
    if (!ContaPagarAberta(chave)) return CarregaResString(kTextoContaPaga);
    // When the new form still generates a payable, it is kept for Aplica to rewrite after the
    // save.
    if (!FormaGeraPagar(novaForma)) GravadorLancamento(banco_, OrigemParcelaNota).Exclui(chave);
    return {};
}

QString ParcelasNotaEntrada::AntesDeExcluir(const ParcelaNota& gravado) const {
    const QString chave = ChaveLigacao(gravado.intLan);
    if (!ContaPagarAberta(chave)) return CarregaResString(kTextoContaPaga);
    // This runs even when the form never made a payable; then there is no key match to delete.
    GravadorLancamento(banco_, OrigemParcelaNota).Exclui(chave);
    return {};
}

QString ParcelasNotaEntrada::GeraParcelas(const QString& codigoEntrada, const QString& forma, int parcelas,
                                          bool primeiraAVista) const {
    // The refusals below return before Confirma, so nothing of the series is confirmed.
    GuardaTransacao guarda(banco_);
    const CabecalhoNota c = LeNota(codigoEntrada);
    // Refused for a missing invoice, a total of zero or below, or fewer than one installment.
    if (!c.existe || c.total <= Dinheiro() || parcelas < 1) return CarregaResString(kTextoSemValorGerar);
    const bool geraPagar = FormaGeraPagar(forma);
    const int maximo = MaximoDeParcelas(c.total, parcelas);
    // When the total allows fewer installments than asked, the refusal carries that maximum.
    if (maximo < parcelas) return RecusaParcelas(maximo);
    const QList<Dinheiro> valores = DivideEmParcelas(c.total, parcelas);
    const QString tabela = QString::fromUtf8(kTabela);
    // One writer for the series' payables; each installment's number is reserved and counted saved
    // in one step, since this transaction stores its row.
    GravadorLancamento pagar(banco_, OrigemParcelaNota);
    for (int k = 1; k <= parcelas; ++k) {
        // The installment text stays empty until reserved below. The due date reuses the
        // service-order month stepping.
        ParcelaNota p{codigoEntrada, {}, forma, PagamentosOrdemServico::Vencimento(c.data, k, primeiraAVista),
                      valores.at(k - 1), 0};
        // The installment number is reserved per invoice as text before the insert, so
        // GravaPagar's account number can use it.
        p.parcela = ProximoSequencialConfirmado(banco_, tabela, QStringLiteral("Parcela"), QVariant(), 1,
                                                {codigoEntrada})
                        .toString();
        p.intLan = Insere(p);
        // Every payable uses the one-blank prefix and the invoice header read once, with novo
        // true.
        if (geraPagar) GravaPagar(pagar, p, c, kDescricaoGerar, true);
    }
    // Reached only after every installment and payable has been written.
    guarda.Confirma();
    return {};
}

} // namespace zorv
