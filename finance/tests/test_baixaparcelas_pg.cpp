// The settlement of several receivables at once and the row rule under it, on SQLite and
// PostgreSQL: the worked examples, the mended change, credits passed over, the later last
// settlement kept, a reversal reopening an account, and two stations settling one account.
#include <QDate>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "BaixaContaReceber.h"
#include "BaixaParcelas.h"
#include "ContasOrdemServico.h"
#include "GuardaTransacao.h"
#include "MotorBanco.h"
#include "OrdemServicoTeste.h"
#include "RecordsetTeste.h"
#include "TipoColuna.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Checks BaixaParcelas on its own and against a real database on SQLite and PostgreSQL. The first
// test feeds BaixaParcelas::Reparte a table of requests and debts and compares each row it
// returns, and its change, with pipe-joined text. The Baixas fixture builds a fresh BancoDeTeste
// per engine in SetUp, with two customers and four open accounts. Its helpers insert accounts
// (Conta), read one account's status, debt and last settlement date (Estado), dump every
// settlement row (Linhas) and build requests dated 2013-03-20 paid in DINHEIRO (Pedido). Each test
// calls Executa or the BaixaContaReceber rule and then compares those texts.
Dinheiro D(double v) {
    return Dinheiro::DeDouble(v);
}

struct CasoReparte {
    const char* nome;
    double total, juros, desconto;
    std::vector<double> dividas;
    // each row as "account|interest|discount|paid|debt before"
    QStringList linhas;
    double troco;
};

// Builds the same "account|interest|discount|paid|debt before" text that CasoReparte::linhas
// holds. QString::number drops trailing zeros, so 4.00 prints as "4" and 98.42 as "98.42".
QString Linha(const LinhaBaixa& l) {
    return QStringList{l.conta, QString::number(l.juros.ParaDouble()),
                       QString::number(l.descontos.ParaDouble()), QString::number(l.pago.ParaDouble()),
                       QString::number(l.dividaAntes.ParaDouble())}
        .join(u'|');
}

// In every expected row, paid − interest + discount is what the row takes off the debt. In the
// first case A gives 98.42 − 2.36 + 3.94 = 100 and B gives 151.58 − 3.64 + 6.06 = 154 of 200.
// Interest rows add up to 6, discounts to 10 and payments to 250.
TEST(BaixaParcelasReparte, ExemplosECorrecoes) {
    const CasoReparte casos[] = {
        {"exemplo: falta dinheiro em B",
         250,
         6,
         10,
         {100, 200},
         {"A|2.36|3.94|98.42|100", "B|3.64|6.06|151.58|200"},
         0},
        // The change example as mended: the interest paid is booked whole and the row takes
        // what was handed over less the change.
        {"troco", 150, 4, 0, {100}, {"A|4|0|104|100"}, 46},
        {"exato", 306, 6, 0, {100, 200}, {"A|2|0|102|100", "B|4|0|204|200"}, 0},
        {"nada para as dívidas", 5, 6, 0, {100}, {}, 0},
        {"crédito não se gasta duas vezes", 100, 0, 0, {-30, 100}, {"B|0|0|100|100"}, 0},
        {"dívida zero passada", 150, 0, 0, {0, 100}, {"B|0|0|100|100"}, 50},
        // Three equal shares of 10,00: the last takes the cent the rounding left.
        {"resto do arredondamento",
         310,
         10,
         0,
         {100, 100, 100},
         {"A|3.33|0|103.33|100", "B|3.33|0|103.33|100", "C|3.34|0|103.34|100"},
         0},
    };
    // Debts are named by position, so a case may hold at most three debts.
    const QStringList nomes{"A", "B", "C"};
    for (const CasoReparte& c : casos) {
        PedidoBaixa p;
        p.total = D(c.total);
        p.juros = D(c.juros);
        p.desconto = D(c.desconto);
        std::vector<Dinheiro> dividas;
        // Debts reach Reparte as a separate vector in the same order as p.contas, not through any
        // database.
        for (size_t i = 0; i < c.dividas.size(); ++i) {
            p.contas << nomes[int(i)];
            dividas.push_back(D(c.dividas[i]));
        }
        const ResultadoBaixa r = BaixaParcelas::Reparte(p, dividas);
        QStringList linhas;
        for (const LinhaBaixa& l : r.linhas)
            linhas << Linha(l);
        // The lists are compared whole, so row order and row count both matter. A skipped debt,
        // such as the −30 credit or the 0 debt, must leave no row at all.
        EXPECT_EQ(linhas, c.linhas) << c.nome;
        EXPECT_EQ(r.troco, D(c.troco)) << c.nome;
    }
}

class Baixas : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // Only the PostgreSQL run is skipped when no server answers; SQLite always runs.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        InsereCliente(B(), QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"));
        InsereCliente(B(), QStringLiteral("00000002"), QStringLiteral("MARIA"));
        // Accounts 1 to 3 belong to customer 00000001 with debts 100, 200 and 300. Account 4
        // belongs to 00000002 with 50. Conta sets both "Valor" and "Dívida da conta" to the debt.
        Conta("00000001", "00000001", "2013-03-01", 100);
        Conta("00000002", "00000001", "2013-03-05", 200);
        Conta("00000003", "00000001", "2013-03-09", 300);
        Conta("00000004", "00000002", "2013-03-01", 50);
    }
    GDataBase& B() { return b_->Banco(); }
    // Defaults give an open account with a null last settlement. The due date gets a midnight time
    // appended before it is stored.
    void Conta(const char* codigo, const char* cliente, const char* vencimento, double divida,
               const char* situacao = "ABERTO", const QVariant& ultima = QVariant()) {
        SqlNativo(B(),
                  QStringLiteral(
                      "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", "
                      "\"Situação da conta\", \"Data vencimento\", \"Valor\", \"Dívida da conta\", \"Data "
                      "última baixa\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {codigo, cliente, situacao, QString::fromLatin1(vencimento) + " 00:00:00", divida, divida,
                   ultima});
    }
    // "status|debt|last settlement" of an account.
    QString Estado(const QString& codigo) {
        QSqlQuery q = B().Execute(
            QStringLiteral("SELECT \"Situação da conta\", \"Dívida da conta\", \"Data última "
                           "baixa\" FROM \"Contas a receber\" WHERE \"Código conta receber\" = ?"),
            {codigo}, true);
        if (!q.next()) return {};
        // The date goes through the engine's ValorDoBanco as TIPO_DATA. A null date yields empty
        // text, so "ABERTO|300|" means an account that was never settled. The whole function
        // returns an empty string when the code is not found.
        const auto d = DataDoVariant(B().MotorDoBanco().ValorDoBanco(q.value(2), TIPO_DATA));
        return q.value(0).toString() + u'|' + QString::number(q.value(1).toDouble()) + u'|' +
               (d ? d->TextoData() : QString());
    }
    QStringList Linhas() {
        QSqlQuery q =
            B().Execute(QStringLiteral("SELECT \"Código conta receber\", \"Lançamento\", \"Juros\", "
                                       "\"Descontos\", \"Valor pago\", \"Vr dívida antes\", \"Forma de pg "
                                       "cr\" FROM \"Dados da baixa cr\" ORDER BY 1, 2"),
                        {}, true);
        QStringList r;
        while (q.next()) {
            QStringList l;
            // Columns 2 to 5 (interest, discounts, paid, debt before) are printed as numbers so
            // trailing zeros drop. The code, entry number and payment form are printed as text.
            for (int i = 0; i < 7; ++i)
                l << (i >= 2 && i <= 5 ? QString::number(q.value(i).toDouble()) : q.value(i).toString());
            r << l.join(u'|');
        }
        return r;
    }
    PedidoBaixa Pedido(double total, double juros, double desconto, QStringList contas,
                       const QString& cliente = QStringLiteral("00000001")) {
        // The braces fill PedidoBaixa in member order: customer, date, form, discount, interest,
        // total, accounts. That order is the reverse of this helper's total, juros, desconto
        // parameters.
        return {cliente, QDate(2013, 3, 20), QStringLiteral("DINHEIRO"), D(desconto), D(juros), D(total),
                contas};
    }

    std::unique_ptr<BancoDeTeste> b_;
};
INSTANTIATE_TEST_SUITE_P(Motores, Baixas, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });

// Account 00000004 belongs to MARIA, so only the first two accounts get rows. Account 1 drops by
// 100 and becomes RECEBIDO with debt 0. Account 2 drops by 154 and stays ABERTO at 46. Both rows
// are entry 1, and each last settlement date is the request date.
TEST_P(Baixas, ExemploDaBaixaEmLote) {
    const ResultadoBaixa r =
        BaixaParcelas(B()).Executa(Pedido(250, 6, 10, {"00000001", "00000002", "00000004"}));
    EXPECT_EQ(r.troco, Dinheiro());
    EXPECT_EQ(Linhas(), (QStringList{"00000001|1|2.36|3.94|98.42|100|DINHEIRO",
                                     "00000002|1|3.64|6.06|151.58|200|DINHEIRO"}));
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0|2013-03-20");
    EXPECT_EQ(Estado("00000002"), "ABERTO|46|2013-03-20");
    EXPECT_EQ(Estado("00000003"), "ABERTO|300|");
    // Another customer's account named in the list is not this customer's to settle.
    EXPECT_EQ(Estado("00000004"), "ABERTO|50|");
    // A second settlement numbers the account's next row.
    BaixaParcelas(B()).Executa(Pedido(46, 0, 0, {"00000002"}));
    EXPECT_EQ(Linhas().last(), "00000002|2|0|0|46|46|DINHEIRO");
    EXPECT_EQ(Estado("00000002"), "RECEBIDO|0|2013-03-20");
}

// The stored last settlement, 2013-04-01, is later than the request date 2013-03-20, so it stays.
// Devolve of 40 then turns debt 0 into 40 and status back to ABERTO, keeping the date.
TEST_P(Baixas, DataPosteriorFicaEDevolucaoReabre) {
    SqlNativo(B(), QStringLiteral(
                       "UPDATE \"Contas a receber\" SET \"Data última baixa\" = '2013-04-01 00:00:00' WHERE "
                       "\"Código conta receber\" = '00000001'"));
    BaixaParcelas(B()).Executa(Pedido(100, 0, 0, {"00000001"}));
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0|2013-04-01");
    // Each rule call runs inside a GuardaTransacao and becomes permanent only through Confirma.
    const BaixaContaReceber regra(B());
    {
        GuardaTransacao g(B());
        regra.Devolve(QStringLiteral("00000001"), D(40));
        g.Confirma();
    }
    EXPECT_EQ(Estado("00000001"), "ABERTO|40|2013-04-01");
    SqlNativo(B(), QStringLiteral("UPDATE \"Contas a receber\" SET \"Situação da conta\" = 'PREJUIZO' WHERE "
                                  "\"Código conta receber\" = '00000002'"));
    {
        GuardaTransacao g(B());
        regra.Devolve(QStringLiteral("00000002"), D(10));
        regra.Aplica(QStringLiteral("00000003"), D(350), QDate(2013, 3, 1));
        g.Confirma();
    }
    // On a PREJUIZO account, Devolve raises the debt from 200 to 210 without touching the status
    // or the empty date.
    EXPECT_EQ(Estado("00000002"), "PREJUIZO|210|");
    // Paying more than the debt leaves a credit and the status as it was.
    EXPECT_EQ(Estado("00000003"), "ABERTO|-50|2013-03-01");
}

// A row already holding entry 1 for 00000002 makes that account's insert clash after 00000001's
// row has been written. A nonzero error number is expected. Afterwards account 1 is untouched,
// only the pre-inserted row is left and "SYS~Sequencial" has no rows.
TEST_P(Baixas, FalhaNoMeioDesfazTudo) {
    // The second row's insert is refused by the key: nothing of the first stays either.
    SqlNativo(B(),
              QStringLiteral("INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", "
                             "\"Valor pago\") VALUES ('00000002', 1, 0)"));
    EXPECT_NE(NumeroDoErro([&] {
                  BaixaParcelas(B()).Executa(Pedido(300, 0, 0, {"00000001", "00000002"}));
              }),
              0);
    EXPECT_EQ(Estado("00000001"), "ABERTO|100|");
    EXPECT_EQ(Linhas().size(), 1);
    EXPECT_EQ(UmValor(B(), QStringLiteral("SELECT Count(*) FROM \"SYS~Sequencial\"")).toInt(), 0);
}

// The other connection reads 100, then this one settles 50, leaving 50. The other then writes
// entry 9 for 30 and applies 30, leaving 20. Its date 2013-03-10 is earlier than 2013-03-20, so
// the last settlement stays 2013-03-20.
TEST_P(Baixas, DuasEstacoesNaMesmaContaNaoPerdemBaixa) {
    GDataBase& outra = b_->OutraConexao();
    // The other station's grid showed the account at 100,00; meanwhile this station's dialog
    // settles 50,00 of it; then the other station's row of 30,00 is saved.
    EXPECT_EQ(BaixaContaReceber(outra).Divida(QStringLiteral("00000001")), D(100));
    BaixaParcelas(B()).Executa(Pedido(50, 0, 0, {"00000001"}));
    {
        GuardaTransacao g(outra);
        SqlNativo(outra, QStringLiteral(
                             "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", "
                             "\"Valor pago\", \"Juros\", \"Descontos\") VALUES ('00000001', 9, 30, 0, 0)"));
        BaixaContaReceber(outra).Aplica(QStringLiteral("00000001"), D(30), QDate(2013, 3, 10));
        g.Confirma();
    }
    EXPECT_EQ(Estado("00000001"), "ABERTO|20|2013-03-20");
    // The rows sum to 50 + 30 = 80 taken off, and 100 − 80 matches the stored debt of 20.
    const double pago =
        UmValor(B(), QStringLiteral("SELECT SUM(\"Valor pago\" - \"Juros\" + \"Descontos\") FROM "
                                    "\"Dados da baixa cr\""))
            .toDouble();
    EXPECT_EQ(100 - pago, 20) << "the debt is what the rows leave of it";
    // The dialog then settles the rest as it stands now.
    BaixaParcelas(B()).Executa(Pedido(20, 0, 0, {"00000001"}));
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0|2013-03-20");
}

} // namespace
