// The stock balance job as its menu entry runs it, on SQLite and PostgreSQL: the running
// balances, the closing message, and a lock held by another workstation that fails the run
// after ten waits and leaves every balance as it was.
#include <QApplication>
#include <gtest/gtest.h>

#include "BancoFormTeste.h"
#include "frmFrm00636.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class TarefaSaldo : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        const QList<QVariantList> linhas = {{1, "00000002", "ENTRADA", 4}, {2, "00000001", "ENTRADA", 5},
                                            {3, "00000001", "SAÍDA", 3},   {4, "00000002", "SAÍDA", 1.5},
                                            {5, "00000001", "ENTRADA", 0.25}};
        for (const QVariantList& l : linhas)
            Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", "
                "\"Quantidade\", \"Saldo\") VALUES (?, ?, ?, ?, 7)",
                l);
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
        QSqlQuery q = banco->Execute(
            "SELECT \"Saldo anterior\", \"Saldo\" FROM \"Movimentação do estoque\" ORDER BY \"Id\"", true);
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("-") : QString::number(q.value(0).toDouble())) + u'>' +
                     QString::number(q.value(1).toDouble());
        return r;
    }
};

TEST_P(TarefaSaldo, WritesTheRunningBalancesAndTellsSoAndASecondRunChangesNothing) {
    EXPECT_FALSE(Executa());
    EXPECT_EQ(caixas, QStringList{QString::number(CAIXA_INFORMACAO) + u' ' + CarregaResString(frmFrm00636::kConcluido)});
    const QStringList esperado = {"0>4", "0>5", "5>2", "4>2.5", "2>2.25"};
    EXPECT_EQ(Saldos(), esperado);
    EXPECT_FALSE(Executa());
    EXPECT_EQ(Saldos(), esperado);
    EXPECT_TRUE(erros.isEmpty());
}

TEST_P(TarefaSaldo, AnEmptyTableCommitsAndTellsSo) {
    Sql("DELETE FROM \"Movimentação do estoque\"");
    EXPECT_FALSE(Executa());
    EXPECT_EQ(caixas.size(), 1);
}

TEST_P(TarefaSaldo, ALockHeldByAnotherWorkstationFailsTheRunAfterTenWaitsAndLeavesEveryBalance) {
    const QStringList antes = Saldos();
    GConnection segunda;
    GDataBase& outra = GetParam() == Motor::SQLite ? *BancoSQLite(segunda, casa.Dir(), nomeBanco)
                                                    : *BancoPostgreSQL(segunda, nomeBanco);
    outra.OpenConnection();
    outra.BeginTrans();
    // The last part's row: on PostgreSQL the pass has written the rows before it when it meets
    // the lock, and must roll them back too.
    outra.Execute("UPDATE \"Movimentação do estoque\" SET \"Descrição\" = 'X' WHERE \"Id\" = 4", true).finish();
    EXPECT_TRUE(Executa());
    EXPECT_EQ(relogio.esperas, 10);
    EXPECT_EQ(erros, QList<long>{3218});
    EXPECT_TRUE(caixas.isEmpty()) << "no closing message after a failure";
    outra.RollBackTrans();
    EXPECT_EQ(Saldos(), antes);
    EXPECT_EQ(BancoAplicacao()->TransactionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, TarefaSaldo, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

} // namespace
