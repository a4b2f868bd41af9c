/*
 * Settles one accounts-payable row, wholly or partly, and computes the interest and fine a payment
 * date brings. Confere checks the typed dates, the payment form and the group's rights. Executa
 * runs Confere first, then, in one transaction, reads the account and, for a partial settlement,
 * inserts a new ABERTO account carrying the balance left. It updates the original only while that
 * row is still ABERTO. The free functions read a row into ContaPagar and derive interest, fine and
 * amount due from it.
 */
#include "EfetuaBaixa.h"

#include <QSqlQuery>

#include "GDataBase.h"
#include "GErro.h"
#include "GuardaTransacao.h"
#include "Numeros.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "VbDate.h"

namespace zorv {

const QString kSituacaoAberto = QStringLiteral("ABERTO");
// Pipe-separated list that the payment form must equal one entry of, case included.
const QString kFormasPagamento = QStringLiteral("DINHEIRO|CHEQUE|CHEQUE TERCEIROS|DÉBITO EM CONTA|CARTÃO");

namespace {

const QString kTabelaEfetuaBaixa = QStringLiteral("Contas a pagar");
const QString kCodigoEfetuaBaixa = QStringLiteral("Código conta pagar");
const QString kParcial = QStringLiteral("PARCIAL");
const QString kCheque = QStringLiteral("CHEQUE");
const QString kChequeTerceiros = QStringLiteral("CHEQUE TERCEIROS");
// Bits tested against the group's permission mask for [Contas a pagar].
constexpr int kDireitoIncluir = 4;
constexpr int kDireitoAlterar = 8;
constexpr qint64 kDezMilesimosPorCentavo = 100;

// Nothing typed: Null, or a blank text.
bool SemData(const QVariant& v) {
    return SemValor(v) || (!EhData(v) && v.toString().trimmed().isEmpty());
}

// Takes the value as a date when it already is one, else parses its text; Null, blank, unparsable
// or invalid dates give nullopt.
std::optional<QDate> DataDe(const QVariant& v) {
    if (SemData(v)) return std::nullopt;
    std::optional<VbDate> d = DataDoVariant(v);
    if (!d) d = VbDate::DeTexto(v.toString());
    if (!d || !d->Valida()) return std::nullopt;
    return d->Data();
}

Dinheiro DinheiroDeEfetuaBaixa(const QVariant& v) {
    return SemValor(v) ? Dinheiro() : Dinheiro::DeDouble(v.toDouble());
}

// n / d rounded half away from zero (d > 0).
qint64 DivideArredondando(__int128 n, __int128 d) {
    // Adding d to twice the magnitude before dividing by 2d rounds halves upward. Example: 5 / 2
    // gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
    const __int128 q = (n < 0 ? -n : n) * 2 + d;
    const __int128 r = q / (2 * d);
    return qint64(n < 0 ? -r : r);
}

// taxa × valor × vezes, exactly, in units of 10⁻⁸.
__int128 Percentual(Dinheiro taxa, Dinheiro valor, qint64 vezes) {
    return __int128(taxa.DezMilesimos()) * valor.DezMilesimos() * vezes;
}

bool TemDireito(int bit) {
    ServicosCadastro* s = Cadastro();
    // Without a registry service every right is granted; a GErro from the permission lookup denies
    // it.
    if (!s) return true;
    try {
        return (s->Permissao(kTabelaEfetuaBaixa, 0) & bit) != 0;
    } catch (const GErro&) {
        return false;
    }
}

QVariant Data(const QDate& d) {
    return QVariant::fromValue(VbDate::DeData(d));
}

} // namespace

std::optional<ContaPagar> LeContaPagar(GDataBase& banco, const QString& codigo) {
    QSqlQuery q = banco.Execute(
        QStringLiteral(
            "SELECT [Código conta pagar], [Número conta pagar], [Situação pg], [Código do fornecedor], "
            "[Nome fantasia/nome], [Descrição da conta], Valor, [Mora/multa], [Mora/multa em percentual], "
            "Juros, [Juros em percentual], [Data emissão], [Data vencimento] FROM [Contas a pagar] "
            "WHERE [Código conta pagar] = ?"),
        {codigo});
    if (!q.next()) return std::nullopt;
    const auto texto = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); };
    ContaPagar c;
    c.codigo = texto(0);
    c.numero = texto(1);
    c.situacao = texto(2);
    c.fornecedor = texto(3);
    c.nome = texto(4);
    c.descricao = texto(5);
    c.valor = DinheiroDeEfetuaBaixa(q.value(6));
    c.multa = DinheiroDeEfetuaBaixa(q.value(7));
    // Any nonzero stored value sets the flag; Executa writes -1 for set and 0 for clear.
    c.multaPercentual = !SemValor(q.value(8)) && q.value(8).toInt() != 0;
    c.juros = DinheiroDeEfetuaBaixa(q.value(9));
    c.jurosPercentual = !SemValor(q.value(10)) && q.value(10).toInt() != 0;
    // The dates are kept as stored so a partial settlement can copy them unchanged.
    c.emissao = q.value(11);
    c.vencimento = q.value(12);
    return c;
}

std::optional<Dinheiro> CalculaJuros(const ContaPagar& conta, const QDate& pagamento) {
    const std::optional<QDate> vencimento = DataDe(conta.vencimento);
    // A missing due date or an invalid payment date gives nullopt, not zero.
    if (!vencimento || !pagamento.isValid()) return std::nullopt;
    // Paying on or before the due date counts 0 days.
    const qint64 dias = *vencimento <= pagamento ? vencimento->daysTo(pagamento) : 0;
    // In cents: days × rate ÷ 100, or days × rate% × value ÷ 10⁸ (each in ten-thousandths).
    const qint64 centavos =
        conta.jurosPercentual
            ? DivideArredondando(Percentual(conta.juros, conta.valor, dias), 100000000)
            : DivideArredondando(__int128(conta.juros.DezMilesimos()) * dias, kDezMilesimosPorCentavo);
    // The whole-cent total goes back to ten-thousandths. Example: a 2% daily rate on 150.00 over 3
    // days is 20000 × 1500000 × 3 = 9e10, which ÷ 10⁸ is 900 cents, 9.00. A fixed 0.50 a day over
    // 3 days is 15000 ÷ 100 = 150 cents.
    return Dinheiro::DeDezMilesimos(centavos * kDezMilesimosPorCentavo);
}

Dinheiro CalculaMulta(const ContaPagar& conta, const QDate& pagamento) {
    const std::optional<QDate> vencimento = DataDe(conta.vencimento);
    // A fine applies only when payment falls strictly after the due date; otherwise, or without
    // either date, it is zero.
    if (!vencimento || !pagamento.isValid() || pagamento <= *vencimento) return {};
    // A fixed fine is returned as stored, without rounding to cents.
    if (!conta.multaPercentual) return conta.multa;
    // Rate × value is in 10⁻⁸, so dividing by 10⁶ leaves ten-thousandths rounded to the nearest
    // one, not to cents; 2% of 150.00 is 20000 × 1500000 ÷ 10⁶ = 30000, that is 3.00.
    return Dinheiro::DeDezMilesimos(DivideArredondando(Percentual(conta.multa, conta.valor, 1), 100 * 10000));
}

Dinheiro ValorDevido(const ContaPagar& conta, Dinheiro juros, Dinheiro outrasDespesas, Dinheiro desconto,
                     Dinheiro outrosCreditos) {
    return conta.valor + juros + outrasDespesas - desconto - outrosCreditos;
}

RecusaBaixa EfetuaBaixa::Confere(const DadosBaixa& d) {
    // Checks run in this order, and only the first failure is returned.
    if (SemData(d.dataPagamento)) return {QStringLiteral("Data PG não pode ser vazio!"), BxDataPg};
    if (!DataDe(d.dataPagamento)) return {QStringLiteral("Campo DATA PG ilegal!"), BxDataPg};
    if (!SemData(d.dataCheque) && !DataDe(d.dataCheque))
        return {QStringLiteral("Campo DATA CHEQUE ilegal!"), BxDataCheque};
    if (!kFormasPagamento.split(u'|').contains(d.forma))
        return {QStringLiteral("Forma de pagamento inválida: escolha uma das formas da lista."), BxForma};
    // Every settlement needs the alter right; only a partial one also needs the include right.
    if (!TemDireito(kDireitoAlterar))
        return {QStringLiteral("Seu grupo não tem permissão para alterar Contas a pagar.")};
    if (d.tipo == kParcial && !TemDireito(kDireitoIncluir))
        return {QStringLiteral(
            "Seu grupo não tem permissão para incluir em Contas a pagar; a baixa parcial cria uma "
            "nova conta.")};
    return {};
}

RecusaBaixa EfetuaBaixa::Executa(const DadosBaixa& d) {
    if (RecusaBaixa r = Confere(d); !r.Aceita()) return r;
    // Confere has already refused a date DataDe cannot read, so this dereference holds a value.
    const QVariant pagamento = Data(*DataDe(d.dataPagamento));
    const std::optional<QDate> dataCheque = DataDe(d.dataCheque);
    const bool parcial = d.tipo == kParcial;

    // Each return below that comes before Confirma leaves the guard unconfirmed, so the insert and
    // the reserved code go with the rest.
    GuardaTransacao transacao(banco_);
    const std::optional<ContaPagar> conta = LeContaPagar(banco_, d.codigo);
    if (!conta) return {QStringLiteral("Contas a pagar não cadastrado"), BxConta};
    if (conta->situacao != kSituacaoAberto)
        return {QStringLiteral("Esta conta a pagar não está em aberto (%1): não pode ser baixada.")
                    .arg(conta->situacao),
                BxConta};

    if (parcial) {
        // Example: value 500.00 with interest 10.00 and 200.00 paid leaves 310.00 for the new
        // account; paying 510.00 leaves 0 and is refused.
        const Dinheiro resto =
            ValorDevido(*conta, d.juros, d.outrasDespesas, d.desconto, d.outrosCreditos) - d.valorPago;
        if (resto <= Dinheiro())
            return {QStringLiteral(
                        "O valor pago quita a conta: não resta saldo para uma baixa parcial. Use a baixa "
                        "TOTAL."),
                    BxTipo};
        // Reserved inside the transaction: a rollback undoes the reservation with the rest.
        const QVariant chave =
            ProximoSequencial(banco_, kTabelaEfetuaBaixa, kCodigoEfetuaBaixa, QVariant(), 1, {});
        // The new row copies the original's number, supplier, texts, fine, interest and dates
        // under the new code, with the balance as Valor; the percent flags are stored as -1 or 0.
        banco_
            .Execute(QStringLiteral(
                         "INSERT INTO [Contas a pagar] ([Código conta pagar], [Número conta pagar], "
                         "[Situação pg], "
                         "[Código do fornecedor], [Nome fantasia/nome], [Descrição da conta], [Mora/multa], "
                         "[Mora/multa em percentual], Juros, [Juros em percentual], [Data emissão], "
                         "[Data vencimento], Valor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {chave, conta->numero, kSituacaoAberto, conta->fornecedor, conta->nome, conta->descricao,
                      conta->multa.ParaDouble(), qint16(conta->multaPercentual ? -1 : 0),
                      conta->juros.ParaDouble(), qint16(conta->jurosPercentual ? -1 : 0), conta->emissao,
                      conta->vencimento, resto.ParaDouble()})
            .finish();
    }
    // Optional callback, called only if set, after the read and any insert and before the update.
    if (antesDaAtualizacao) antesDaAtualizacao();

    QString sql = QStringLiteral(
        "UPDATE [Contas a pagar] SET [Situação pg] = ?, [Última ocorrência] = ?, [Data da baixa] = ?, "
        "[Valor pago] = ?, [Juros pagos] = ?, [Outras despesas] = ?, Descontos = ?, [Outros créditos] = ?, "
        "[Forma de pagamento cp] = ?");
    QVariantList valores{parcial ? QStringLiteral("PAGO PARCIAL") : QStringLiteral("PAGO"),
                         parcial ? QStringLiteral("BAIXA PARCIAL") : QStringLiteral("BAIXA TOTAL"),
                         pagamento,
                         d.valorPago.ParaDouble(),
                         d.juros.ParaDouble(),
                         d.outrasDespesas.ParaDouble(),
                         d.desconto.ParaDouble(),
                         d.outrosCreditos.ParaDouble(),
                         d.forma};
    // The other forms leave the row's cheque data as it was.
    if (d.forma == kCheque || d.forma == kChequeTerceiros) {
        sql += QStringLiteral(
            ", [Número do cheque] = ?, [Número do banco] = ?, Agência = ?, [Conta corrente] = ?, "
            "[Data do cheque] = ?");
        valores << d.cheque << d.banco << d.agencia << d.contaCorrente
                << (dataCheque ? Data(*dataCheque) : QVariant());
        // CHEQUE fills Favorecido and CHEQUE TERCEIROS fills Titular; a blank cheque date is
        // stored as Null.
        sql += d.forma == kCheque ? QStringLiteral(", Favorecido = ?") : QStringLiteral(", Titular = ?");
        valores << (d.forma == kCheque ? d.favorecido : d.titular);
    }
    // Matching on ABERTO as well means a row settled elsewhere after the read is left alone.
    sql += QStringLiteral(" WHERE [Código conta pagar] = ? AND [Situação pg] = ?");
    valores << d.codigo << kSituacaoAberto;
    qint32 linhas = 0;
    banco_.Execute(sql, valores, false, &linhas).finish();
    // Any count but 1 returns without Confirma, so a partial settlement's new account is not kept
    // either.
    if (linhas != 1)
        return {QStringLiteral(
                    "Esta conta a pagar foi baixada em outra estação enquanto esta baixa era feita. Nada "
                    "foi gravado."),
                BxConta};
    transacao.Confirma();
    return {};
}

} // namespace zorv
