// The stock balance job as its menu entry runs it, on SQLite and PostgreSQL: the running
// balances, the closing message, and a lock held by another workstation that fails the run
// after ten waits and leaves every balance as it was.
#include <QApplication>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "DBox.h"
#include "Recursos.h"
#include "RecordsetTeste.h"
#include "SegundaEstacao.h"
#include "frmFrm00636.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class TarefaSaldo : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        b = std::make_unique<BancoDeTeste>(GetParam());
        ASSERT_TRUE(AbreArquivoRecursos());
        GDataBase* banco = GetParam() == Motor::SQLite ? BancoSQLite(conexao, b->Casa().Dir())
                                                        : BancoPostgreSQL(conexao, b->Banco().DataBaseName());
        banco->OpenConnection();
        DefineConexaoAplicacao(&conexao);
        DefineRelogioEspera(&relogio);
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            mensagens << texto;
            return int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            janela.close();
        };
        const QList<QVariantList> linhas = {{1, "00000002", "ENTRADA", 4}, {2, "00000001", "ENTRADA", 5},
                                            {3, "00000001", "SAÍDA", 3},   {4, "00000002", "SAÍDA", 1.5},
                                            {5, "00000001", "ENTRADA", 0.25}};
        for (const QVariantList& l : linhas)
            b->Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", "
                   "\"Quantidade\", \"Saldo\") VALUES (?, ?, ?, ?, 7)",
                   l);
    }
    void TearDown() override {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        DefineRelogioEspera(nullptr);
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        b.reset();
        FechaArquivoRecursos();
    }
    bool Executa() {
        auto* form = new frmFrm00636;
        QPointer<frmFrm00636> vivo(form);
        form->ProssegueExecucao();
        const bool cancelou = form->vgCancelou;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(vivo.isNull()) << "the job unloads itself";
        return cancelou;
    }
    // "anterior>saldo" of every movement, by Id.
    QStringList Saldos() {
        QStringList r;
        QSqlQuery q = b->Banco().Execute(
            "SELECT \"Saldo anterior\", \"Saldo\" FROM \"Movimentação do estoque\" ORDER BY \"Id\"", true);
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("-") : QString::number(q.value(0).toDouble())) + u'>' +
                     QString::number(q.value(1).toDouble());
        return r;
    }

    std::unique_ptr<BancoDeTeste> b;
    GConnection conexao;
    RelogioContado relogio;
    QStringList mensagens;
    QList<long> erros;
};

TEST_P(TarefaSaldo, WritesTheRunningBalancesAndTellsSoAndASecondRunChangesNothing) {
    EXPECT_FALSE(Executa());
    EXPECT_EQ(mensagens, QStringList{CarregaResString(frmFrm00636::kConcluido)});
    const QStringList esperado = {"0>4", "0>5", "5>2", "4>2.5", "2>2.25"};
    EXPECT_EQ(Saldos(), esperado);
    EXPECT_FALSE(Executa());
    EXPECT_EQ(Saldos(), esperado);
    EXPECT_TRUE(erros.isEmpty());
}

TEST_P(TarefaSaldo, AnEmptyTableCommitsAndTellsSo) {
    b->Sql("DELETE FROM \"Movimentação do estoque\"");
    EXPECT_FALSE(Executa());
    EXPECT_EQ(mensagens.size(), 1);
}

TEST_P(TarefaSaldo, ALockHeldByAnotherWorkstationFailsTheRunAfterTenWaitsAndLeavesEveryBalance) {
    const QStringList antes = Saldos();
    GDataBase& outra = b->OutraConexao();
    outra.BeginTrans();
    // The last part's row: on PostgreSQL the pass has written the rows before it when it meets
    // the lock, and must roll them back too.
    outra.Execute("UPDATE \"Movimentação do estoque\" SET \"Descrição\" = 'X' WHERE \"Id\" = 4", true).finish();
    EXPECT_TRUE(Executa());
    EXPECT_EQ(relogio.esperas, 10);
    EXPECT_EQ(erros, QList<long>{3218});
    EXPECT_TRUE(mensagens.isEmpty()) << "no closing message after a failure";
    outra.RollBackTrans();
    EXPECT_EQ(Saldos(), antes);
    EXPECT_EQ(BancoAplicacao()->TransactionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, TarefaSaldo, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
