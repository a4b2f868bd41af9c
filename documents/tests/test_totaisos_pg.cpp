// The totals job: every order rebuilt from its items' line amounts in one transaction, on
// SQLite and PostgreSQL; a missing order or part, or a lock past its retries, leaves every
// total as it was.
#include <QDate>
#include <QPointer>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "OrdemServicoTeste.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "SegundaEstacao.h"
#include "TotaisOrdemServico.h"
#include "frmFrm00651.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Each test runs once per engine on a fresh database with four orders whose stored totals are
// wrong.
class TotaisOS : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        PreparaCenario(B());
        // 1: a PEÇA of 30,00 and a SERVIÇO of 50,00, no discount; 2: the same, 10 %; 3: 5,00 off;
        // 4: no items. Stored totals and subtotals are wrong on purpose.
        const QList<std::tuple<QString, bool, double>> ordens = {
            {"00000001", false, 0}, {"00000002", true, 10}, {"00000003", false, 5}, {"00000004", false, 0}};
        for (const auto& [codigo, perc, desconto] : ordens) {
            InsereOrdem(B(), codigo, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("JOSÉ"),
                        QDate(2024, 1, 31), perc, desconto);
            // 7/8/9 can't come from the items, so a total still at those values was left
            // untouched.
            SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total peças\" = 7, \"Valor total\" = "
                                          "8, \"Valor total liq\" = 9 WHERE \"Código da os\" = ?"),
                      {codigo});
            // Order 00000004 keeps no items, so a rebuild gives it 0/0/0.
            if (codigo == "00000004") continue;
            // The stored subtotals 1 and 2 are wrong on purpose; a correct rebuild uses 2 x 15 =
            // 30 and 1 x 50 = 50.
            Item(codigo, 1, "00000002", 2, 15, 1);
            Item(codigo, 2, "00000003", 1, 50, 2);
        }
        // Waits between lock retries go through this counting clock; TearDown removes it so other
        // tests do not see it.
        DefineRelogioEspera(&relogio_);
    }
    void TearDown() override { DefineRelogioEspera(nullptr); }
    GDataBase& B() { return b_->Banco(); }
    void Item(const QString& os, int seq, const char* peca, double q, double p, double subtotal) {
        SqlNativo(B(),
                  QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", "
                                 "\"Quantidade\", \"Valor unitário\", \"Subtotal\") VALUES (?, ?, ?, ?, ?, ?)"),
                  {os, seq, QString::fromUtf8(peca), q, p, subtotal});
    }
    // Rows the relations of ZORV.XML would refuse, as an old database may hold them.
    void ItemOrfao(const QString& os, const char* peca) {
        // SemRelacoes lets the insert through even when the item's order or part does not exist.
        SemRelacoes(B(), [&] { Item(os, 1, peca, 1, 1, 1); });
    }
    // Each order's "parts/total/net", ordered by code.
    QStringList Totais() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Valor total peças\", \"Valor total\", \"Valor total liq\" FROM "
                                                 "\"Ordem de serviço\" ORDER BY \"Código da os\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2/%3").arg(q.value(0).toDouble()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
        return r;
    }

    std::unique_ptr<BancoDeTeste> b_;
    RelogioContado relogio_;
};

// The stored 7/8/9 of all four orders, expected after any failed run.
const QStringList kAntes = {"7/8/9", "7/8/9", "7/8/9", "7/8/9"};

} // namespace

TEST_P(TotaisOS, ReconstroiDasLinhasENaoDoSubtotal) {
    EXPECT_EQ(RecalculoTotaisOS(B()).Executa(), RecalculoTotaisOS::Resultado::Concluido);
    // Parts 30, total 30 + 50 = 80; net 80, then 80 less 10 % = 72, then 80 - 5 = 75; the empty
    // order gives 0/0/0.
    EXPECT_EQ(Totais(), (QStringList{"30/80/80", "30/80/72", "30/80/75", "0/0/0"}));
}

TEST_P(TotaisOS, OrdemOuPecaAusenteNaoMudaNada) {
    ItemOrfao(QStringLiteral("00000009"), "00000002");
    // An item of a missing order stops the whole run; no order's totals change.
    EXPECT_EQ(RecalculoTotaisOS(B()).Executa(), RecalculoTotaisOS::Resultado::OrdemAusente);
    EXPECT_EQ(Totais(), kAntes);
    // The first orphan is removed so the next run reaches the part check.
    SqlNativo(B(), QStringLiteral("DELETE FROM \"Itens da os\" WHERE \"Código da os\" = '00000009'"));
    ItemOrfao(QStringLiteral("00000004"), "00000077");
    EXPECT_EQ(RecalculoTotaisOS(B()).Executa(), RecalculoTotaisOS::Resultado::PecaAusente);
    EXPECT_EQ(Totais(), kAntes);
    // No transaction is left open after the failed runs.
    EXPECT_EQ(B().TransactionCount(), 0);
}

TEST_P(TotaisOS, BloqueioAlemDasRepeticoesFalhaEDesfazTudo) {
    GDataBase& outra = b_->OutraConexao();
    // The other connection's uncommitted update holds a lock on order 3 until it rolls back.
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Km atual\" = 5 WHERE \"Código da os\" = '00000003'"),
                  true)
        .finish();
    // The run gives up with error 3218 after ten waits and rolls back.
    EXPECT_EQ(NumeroDoErro([&] { RecalculoTotaisOS(B()).Executa(); }), 3218);
    EXPECT_EQ(relogio_.esperas, 10);
    EXPECT_EQ(B().TransactionCount(), 0);
    outra.RollBackTrans();
    EXPECT_EQ(Totais(), kAntes);
    // Released at the third wait: the run goes on and commits.
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Km atual\" = 5 WHERE \"Código da os\" = '00000003'"),
                  true)
        .finish();
    relogio_.esperas = 0;
    // aoEsperar gets the wait's count; at the third wait the lock is released and the run then
    // finishes.
    relogio_.aoEsperar = [&](int n) {
        if (n == 3) outra.RollBackTrans();
    };
    EXPECT_EQ(RecalculoTotaisOS(B()).Executa(), RecalculoTotaisOS::Resultado::Concluido);
    EXPECT_EQ(Totais(), (QStringList{"30/80/80", "30/80/72", "30/80/75", "0/0/0"}));
}

TEST_P(TotaisOS, TarefaMostraSuasMensagensEFecha) {
    // The job's form uses the application connection, so it is pointed at the test database.
    DefineConexaoAplicacao(&b_->Conexao());
    QStringList mensagens;
    // Every message box is answered OK, and its text is kept for the check at the end.
    DefineRespostaCaixa([&](const QString& texto, int, const QString&) {
        mensagens << texto;
        return int(RESPOSTA_OK);
    });
    // The job closes itself at its end, whether it succeeded or failed.
    for (const bool falha : {false, true}) {
        if (falha) ItemOrfao(QStringLiteral("00000004"), "00000077");
        // QPointer turns null once the form is deleted, which is how its self-closing is checked.
        QPointer<frmFrm00651> tarefa = new frmFrm00651;
        EXPECT_EQ(tarefa->windowTitle(), CarregaResString(25330));
        tarefa->ProssegueExecucao();
        // vgCancelou is set only by the failed run, which the orphan part causes.
        EXPECT_EQ(tarefa->vgCancelou, falha);
        // Runs the deferred deletion the job posted when it finished.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(tarefa.isNull());
    }
    // The first run shows the success message; the second shows the missing-part message.
    EXPECT_EQ(mensagens, (QStringList{CarregaResString(25332), "Peças ou serviços não cadastrado"}));
    DefineRespostaCaixa({});
    DefineConexaoAplicacao(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Motores, TotaisOS, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
