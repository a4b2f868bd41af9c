// A payment's receivable of origin 600 and the installment series, on SQLite and PostgreSQL.
#include <QDate>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GuardaTransacao.h"
#include "MotorBanco.h"
#include "OrdemServicoTeste.h"
#include "PagamentosOrdemServico.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelogioFixo.h"
#include "TipoColuna.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Code of the service order that SetUp inserts for customer 00000001, JOSÉ DA SILVA, dated
// 2024-01-31; every helper works on it.
const QString kOS = QStringLiteral("00000123");

class PagamentosOS : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // As in the invoice suite, a skipped PostgreSQL run leaves b_ null.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        PreparaCenario(B());
        InsereOrdem(B(), kOS, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"),
                    QDate(2024, 1, 31));
        // Total and net are both 100; GeraParcelas splits the net ("Valor total liq"), as the
        // zero-net case shows.
        SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total\" = 100, \"Valor total liq\" = 100"));
    }
    GDataBase& B() { return b_->Banco(); }

    // Saves payment seq due 2024-03-10 in one transaction: Insere returns its intLan, then Aplica
    // with true makes the receivable the form calls for.
    PagamentoOrdem NovoPagamento(int seq, const QString& forma, double valor) {
        PagamentosOrdemServico regras(B());
        PagamentoOrdem p{kOS, seq, forma, QDate(2024, 3, 10), Dinheiro::DeDouble(valor), 0};
        GuardaTransacao g(B());
        p.intLan = regras.Insere(p);
        regras.Aplica(p, true);
        g.Confirma();
        return p;
    }
    // Unlike the invoice helper, the UPDATE also writes the due date, as VbDate date-time text.
    QString Edita(const PagamentoOrdem& gravado, PagamentoOrdem novo) {
        PagamentosOrdemServico regras(B());
        GuardaTransacao g(B());
        // A refusal returns before the UPDATE and without Confirma.
        const QString recusa = regras.AntesDeEditar(gravado, novo.forma);
        if (!recusa.isEmpty()) return recusa;
        SqlNativo(B(),
                  QStringLiteral("UPDATE \"Pagamentos\" SET \"Descrição da forma\" = ?, \"Valor\" = ?, \"Data "
                                 "vencimento\" = ? WHERE \"Código da os\" = ? AND \"Seq\" = ?"),
                  {novo.forma, novo.valor.ParaDouble(), VbDate::DeData(novo.vencimento).TextoDataHora(), kOS, novo.seq});
        regras.Aplica(novo, false);
        g.Confirma();
        return {};
    }
    // The refusal check comes first, then the row is deleted; no rules call follows.
    QString Exclui(const PagamentoOrdem& gravado) {
        PagamentosOrdemServico regras(B());
        GuardaTransacao g(B());
        const QString recusa = regras.AntesDeExcluir(gravado);
        if (!recusa.isEmpty()) return recusa;
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Pagamentos\" WHERE \"Código da os\" = ? AND \"Seq\" = ?"),
                  {kOS, gravado.seq});
        g.Confirma();
        return {};
    }
    // Turns a value as stored by either engine into a "yyyy-mm-dd" day through the engine's own
    // conversion; a value that is not a date gives empty text.
    QString Data(const QVariant& v) {
        const auto d = DataDoVariant(B().MotorDoBanco().ValorDoBanco(v, TIPO_DATA));
        return d ? d->TextoData() : QString();
    }
    // Each receivable as "code|number|status|customer|name|description|issued|due|value|debt|key".
    QStringList Receber() {
        QSqlQuery q = B().Execute(
            QStringLiteral("SELECT \"Código conta receber\", \"Número conta receber\", \"Situação da conta\", \"Código "
                           "do cliente\", \"Nome do cliente\", \"Descrição da conta\", \"Data emissão\", \"Data "
                           "vencimento\", \"Valor\", \"Dívida da conta\", \"Cod~lan\" FROM \"Contas a receber\" ORDER BY "
                           "\"Código conta receber\""),
            {}, true);
        QStringList r;
        // The value and the debt are printed as numbers, so 40.0 reads as 40.
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                             q.value(4).toString(), q.value(5).toString(), Data(q.value(6)), Data(q.value(7)),
                             QString::number(q.value(8).toDouble()), QString::number(q.value(9).toDouble()),
                             q.value(10).toString()}
                     .join(QLatin1Char('|'));
        return r;
    }
    QStringList Pagamentos() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Seq\", \"Descrição da forma\", \"Data vencimento\", \"Valor\" "
                                                 "FROM \"Pagamentos\" ORDER BY \"Seq\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4").arg(q.value(0).toInt()).arg(q.value(1).toString(), Data(q.value(2)),
                                                   QString::number(q.value(3).toDouble()));
        return r;
    }

    std::unique_ptr<BancoDeTeste> b_;
    RelogioFixo relogio_{QDateTime(QDate(2024, 2, 10), QTime(9, 30))};
};

} // namespace

// Payment Seq 2, BOLETO, 40: receivable 00000001, numbered OS/Seq with two digits, open, with a
// debt equal to its value, issued on the order's date.
TEST_P(PagamentosOS, ContaAReceberSegueAChaveDaForma) {
    const PagamentoOrdem p = NovoPagamento(2, QStringLiteral("BOLETO"), 40);
    const QString chave = PagamentosOrdemServico::ChaveLigacao(p.intLan);
    EXPECT_EQ(Receber(), QStringList{"00000001|00000123/02|ABERTO|00000001|JOSÉ DA SILVA|O.S. Nº 00000123|2024-01-31|"
                                     "2024-03-10|40|40|" + chave});
    // A value of 45 and a due date of 2024-04-01 update that same receivable under the same key,
    // with value and debt changed together.
    PagamentoOrdem novo = p;
    novo.valor = Dinheiro::DeDouble(45);
    novo.vencimento = QDate(2024, 4, 1);
    EXPECT_EQ(Edita(p, novo), "");
    EXPECT_EQ(Receber(), QStringList{"00000001|00000123/02|ABERTO|00000001|JOSÉ DA SILVA|O.S. Nº 00000123|2024-01-31|"
                                     "2024-04-01|45|45|" + chave});
    // A form without receivables takes it away; back again, a new one with a new code.
    PagamentoOrdem dinheiro = novo;
    dinheiro.forma = QStringLiteral("DINHEIRO");
    EXPECT_EQ(Edita(novo, dinheiro), "");
    EXPECT_TRUE(Receber().isEmpty());
    EXPECT_EQ(Edita(dinheiro, novo), "");
    ASSERT_EQ(Receber().size(), 1);
    EXPECT_TRUE(Receber().first().startsWith("00000002|"));
    // Deleting the payment removes its receivable, and a DINHEIRO payment makes none.
    EXPECT_EQ(Exclui(novo), "");
    EXPECT_TRUE(Receber().isEmpty());
    NovoPagamento(3, QStringLiteral("DINHEIRO"), 10);
    EXPECT_TRUE(Receber().isEmpty());
    // A Seq beyond two digits is printed whole, so 100 gives "/100".
    EXPECT_EQ(PagamentosOrdemServico::NumeroConta(kOS, 100), "00000123/100");
}

// Four signs of a settled receivable each block edit and delete: status RECEBIDO, a debt of 10
// below the value of 40, a last settle date, or a row in the settle details.
TEST_P(PagamentosOS, ContaJaBaixadaRecusaEdicaoEExclusao) {
    const QString recusa = CarregaResString(12300);
    ASSERT_FALSE(recusa.isEmpty());
    const char* const baixas[] = {
        "UPDATE \"Contas a receber\" SET \"Situação da conta\" = 'RECEBIDO'",
        "UPDATE \"Contas a receber\" SET \"Dívida da conta\" = 10",
        "UPDATE \"Contas a receber\" SET \"Data última baixa\" = '2024-02-01 00:00:00'",
        "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Valor pago\") "
        "SELECT \"Código conta receber\", 1, 0 FROM \"Contas a receber\"",
    };
    int seq = 0;
    for (const char* baixa : baixas) {
        SCOPED_TRACE(baixa);
        const PagamentoOrdem p = NovoPagamento(++seq, QStringLiteral("BOLETO"), 40);
        // The replace only changes the date statement, so that date is written as a bare day.
        SqlNativo(B(), QString::fromUtf8(baixa).replace("2024-02-01 00:00:00", "2024-02-01"));
        const QStringList antes = Receber();
        PagamentoOrdem novo = p;
        novo.valor = Dinheiro::DeDouble(50);
        EXPECT_EQ(Edita(p, novo), recusa);
        EXPECT_EQ(Exclui(p), recusa);
        EXPECT_EQ(Receber(), antes);
        // The receivable under the payment's key is not reported as open.
        EXPECT_FALSE(PagamentosOrdemServico(B()).ContaReceberAberta(PagamentosOrdemServico::ChaveLigacao(p.intLan)));
        // Settle rows are deleted first, then receivables, so each round starts with none.
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Dados da baixa cr\""));
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Contas a receber\""));
    }
}

// A net of 100 in 3 gives 33.33, 33.33 and 33.34; the months keep the order's day 31 or fall on
// the last day of the month, 02-29 and 04-30.
TEST_P(PagamentosOS, ParcelasMantemODiaOuCaemNoUltimoESomamOLiquido) {
    PagamentosOrdemServico regras(B());
    EXPECT_EQ(regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 3, false), "");
    EXPECT_EQ(Pagamentos(), (QStringList{"1|BOLETO|2024-02-29|33.33", "2|BOLETO|2024-03-31|33.33",
                                         "3|BOLETO|2024-04-30|33.34"}));
    const QStringList r = Receber();
    ASSERT_EQ(r.size(), 3);
    // For the third receivable the debt equals the value, and only the key's "600-" prefix is
    // checked.
    EXPECT_TRUE(r[2].startsWith("00000003|00000123/03|ABERTO|00000001|JOSÉ DA SILVA|O.S. Nº 00000123|2024-01-31|"
                                "2024-04-30|33.34|33.34|600-"))
        << r[2].toStdString();
    // A second series goes on from the last Seq; the first installment due at once.
    EXPECT_EQ(regras.GeraParcelas(kOS, QStringLiteral("DINHEIRO"), 2, true), "");
    // 100 in 2 gives 50 each; DINHEIRO makes no receivable, so there are still 3.
    EXPECT_EQ(Pagamentos().mid(3), (QStringList{"4|DINHEIRO|2024-01-31|50", "5|DINHEIRO|2024-02-29|50"}));
    EXPECT_EQ(Receber().size(), 3);
    // No Seq reservation is left pending once the series is done.
    EXPECT_EQ(UmValor(B(), QStringLiteral("SELECT \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = 'Pagamentos'"))
                  .toInt(),
              0);
}

TEST_P(PagamentosOS, ParcelasRecusadasSemLiquidoPositivoEDesfeitasNaFalha) {
    PagamentosOrdemServico regras(B());
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total liq\" = 0"));
    // A zero net and an unknown order both get the same refusal, and nothing is written.
    EXPECT_EQ(regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 3, false), CarregaResString(12301));
    EXPECT_EQ(regras.GeraParcelas(QStringLiteral("00000999"), QStringLiteral("BOLETO"), 3, false), CarregaResString(12301));
    EXPECT_TRUE(Pagamentos().isEmpty());
    // A failing receivable rolls the whole series back, its Seq reservations included.
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total liq\" = 100"));
    // Code 00000003 is taken in advance, so the series' third receivable clashes after the first
    // two are made.
    SqlNativo(B(), QStringLiteral("INSERT INTO \"Contas a receber\" (\"Código conta receber\") VALUES ('00000003')"));
    EXPECT_NE(NumeroDoErro([&] { regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 3, false); }), 0);
    // The failed series leaves no payment and only the pre-inserted receivable.
    EXPECT_TRUE(Pagamentos().isEmpty());
    EXPECT_EQ(Receber().size(), 1);
}

// Series after series on one rules object: another workstation changes and deletes receivables and
// a payment between them, one series fails half way, and every receivable is written once, under
// its own payment's key, with the counters each step leaves.
TEST_P(PagamentosOS, SeriesRefeitasGravamCadaContaUmaVezSobASuaChave) {
    // The same rules object serves every series that follows.
    PagamentosOrdemServico regras(B());
    // Reads a table's counter from the sequence table as "value/previous value/pending".
    const auto contador = [&](const QString& tabela) {
        return UmValor(
                   B(),
                   QStringLiteral(
                       "SELECT \"SYS~Valor\" || '/' || \"SYS~ValorAnterior\" || '/' || "
                       "CAST(\"SYS~Pendentes\" AS TEXT) FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ?"),
                   {tabela})
            .toString();
    };
    // Each payment's Seq and the code, value and number of the receivable under its key ("-" when none).
    const auto ligadas = [&] {
        QSqlQuery q = B().Execute(
            QStringLiteral("SELECT \"Seq\", \"Int~lan\" FROM \"Pagamentos\" ORDER BY \"Seq\""), {}, true);
        QStringList r;
        while (q.next()) {
            QSqlQuery c = B().Execute(
                QStringLiteral("SELECT \"Código conta receber\", \"Valor\", \"Número conta receber\" "
                               "FROM \"Contas a receber\" WHERE \"Cod~lan\" = ?"),
                {PagamentosOrdemServico::ChaveLigacao(q.value(1).toLongLong())}, true);
            QString conta = QStringLiteral("-");
            if (c.next()) {
                conta = QStringLiteral("%1 %2 %3")
                            .arg(c.value(0).toString(), QString::number(c.value(1).toDouble()),
                                 c.value(2).toString());
                EXPECT_FALSE(c.next()) << "one receivable per key";
            }
            r << QString::number(q.value(0).toInt()) + u':' + conta;
        }
        return r;
    };

    // A fresh series of 3 links Seq 1 to 3 with receivables 00000001 to 00000003, numbered with
    // the Seq.
    ASSERT_EQ(regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 3, false), "");
    EXPECT_EQ(ligadas(), (QStringList{"1:00000001 33.33 00000123/01", "2:00000002 33.33 00000123/02",
                                      "3:00000003 33.34 00000123/03"}));
    // Another workstation: receivable 2 changed, receivable 1 deleted, payment 3 deleted with its
    // receivable left behind.
    SqlNativo(
        B(),
        QStringLiteral(
            "UPDATE \"Contas a receber\" SET \"Valor\" = 30 WHERE \"Código conta receber\" = '00000002'"));
    SqlNativo(B(),
              QStringLiteral("DELETE FROM \"Contas a receber\" WHERE \"Código conta receber\" = '00000001'"));
    SqlNativo(B(), QStringLiteral("DELETE FROM \"Pagamentos\" WHERE \"Seq\" = 3"));
    // Two more payments: Seq 4 and 5 at 50 each, because the net of 100 is split again in full;
    // payment 1 gets no new receivable, receivable 2 keeps 30, and codes go on at 00000004.
    ASSERT_EQ(regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 2, false), "");
    EXPECT_EQ(ligadas(), (QStringList{"1:-", "2:00000002 30 00000123/02", "4:00000004 50 00000123/04",
                                      "5:00000005 50 00000123/05"}));
    // The receivable left by payment 3 is kept whole, linked or not (its number may have come back).
    EXPECT_EQ(UmValor(B(), QStringLiteral(
                               "SELECT \"Valor\" FROM \"Contas a receber\" WHERE \"Código conta receber\" = "
                               "'00000003'"))
                  .toDouble(),
              33.34);
    // Both counters end at their last issued value, with the previous one just below it and
    // nothing pending.
    EXPECT_EQ(contador(QStringLiteral("Contas a receber")), "00000005/00000004/0");
    EXPECT_EQ(contador(QStringLiteral("Pagamentos")), "5/4/0");

    // A series whose second receivable fails leaves nothing of itself, counters included.
    SqlNativo(B(), QStringLiteral(
                       "INSERT INTO \"Contas a receber\" (\"Código conta receber\") VALUES ('00000007')"));
    // Code 00000007 is taken, so a series that would use 00000006 and 00000007 fails at its second
    // receivable.
    const QStringList antes = ligadas();
    EXPECT_NE(NumeroDoErro([&] { regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 2, false); }), 0);
    EXPECT_EQ(ligadas(), antes);
    // The counters are unchanged, so the numbers of the failed series are issued again by the next
    // one.
    EXPECT_EQ(contador(QStringLiteral("Contas a receber")), "00000005/00000004/0");
    EXPECT_EQ(contador(QStringLiteral("Pagamentos")), "5/4/0");
    SqlNativo(B(),
              QStringLiteral("DELETE FROM \"Contas a receber\" WHERE \"Código conta receber\" = '00000007'"));
    // With the clash gone and the first installment due at once, the series gets Seq 6 and 7 and
    // receivables 00000006 and 00000007, the numbers the failed series had tried to use.
    ASSERT_EQ(regras.GeraParcelas(kOS, QStringLiteral("BOLETO"), 2, true), "");
    EXPECT_EQ(ligadas().mid(4), (QStringList{"6:00000006 50 00000123/06", "7:00000007 50 00000123/07"}));
    EXPECT_EQ(contador(QStringLiteral("Contas a receber")), "00000007/00000006/0");
}

// The suite runs on both engines, with each case named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, PagamentosOS, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
