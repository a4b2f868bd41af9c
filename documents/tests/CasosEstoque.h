#pragma once
// The stock columns and the running balance, on the engine the including file picks.
#include "BancoEstoque.h"
#include "GuardaTransacao.h"
#include "SaldoEstoque.h"

namespace zorv::teste {

using EstoqueColunas = BancoEstoque;

TEST_P(EstoqueColunas, EntryAndExitMoveTheirCountingColumnAndTheBalanceAndGoBackExactly) {
    InserePeca("00000001", "PEÇA", 0, 10, 6, 4);
    Estoque e(Banco());
    e.Movimenta("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "12.5 6 6.5");
    e.Movimenta("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "12.5 8.5 4");
    e.Devolve("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(2.5));
    e.Devolve("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "10 6 4");
    // Thousandths are kept exactly through many moves.
    for (int i = 0; i < 10; ++i)
        e.Movimenta("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(0.001));
    EXPECT_EQ(Colunas("00000001"), "10.01 6 4.01");
}

TEST_P(EstoqueColunas, AMissingPartFailsAsNoCurrentRecordAndNullColumnsCountAsZero) {
    Estoque e(Banco());
    EXPECT_EQ(NumeroDoErro([&] { e.Movimenta("00000099", SentidoEstoque::Entrada, Quantidade::DeDouble(1)); }), 3021);
    EXPECT_EQ(NumeroDoErro([&] { e.RecalculaAtual("00000099"); }), 3021);
    b->Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Estoque inicial\", \"Entradas\", \"Saídas\", "
           "\"Estoque atual\") VALUES ('00000002', 5, NULL, NULL, NULL)");
    EXPECT_EQ(e.RecalculaAtual("00000002").ParaDouble(), 5);
    e.Movimenta("00000002", SentidoEstoque::Saida, Quantidade::DeDouble(1.25));
    EXPECT_EQ(Colunas("00000002"), "0 1.25 3.75");
}

// Another workstation moving the same part while this one holds it: it meets the lock,
// waits it out and moves from the row as it then stands.
TEST_P(EstoqueColunas, TwoConnectionsMovingOnePartLoseNoUpdate) {
    InserePeca("00000001", "PEÇA", 0, 10, 0, 10);
    GDataBase& outra = b->OutraConexao();
    {
        GuardaTransacao t(Banco());
        Estoque(Banco()).Movimenta("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(2));
        EXPECT_EQ(NumeroDoErro([&] {
                      GuardaTransacao t2(outra);
                      Estoque(outra).Movimenta("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(3));
                      t2.Confirma();
                  }),
                  3218);
        t.Confirma();
    }
    GuardaTransacao t2(outra);
    Estoque(outra).Movimenta("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(3));
    t2.Confirma();
    EXPECT_EQ(Colunas("00000001"), "12 3 9");
}

using SaldoMovimentos = BancoEstoque;

// Rows inserted out of key order, a part whose rows straddle the chunks, a row without a part,
// stale balances, and types that are not exactly "ENTRADA" (they subtract).
TEST_P(SaldoMovimentos, EveryMovementCarriesItsRunningBalanceWithinItsPartAndASecondRunChangesNothing) {
    InserePeca("00000001", "PEÇA", 5, 3, 2, 6);
    InsereMovimento(7, "00000002", "SAÍDA", 1);
    InsereMovimento(3, "00000001", "ENTRADA", 5, 99, 99);
    InsereMovimento(9, "00000001", "SAÍDA", 2);
    InsereMovimento(4, "00000002", "ENTRADA", 10.125);
    InsereMovimento(5, "00000001", "ENTRADA", 3);
    InsereMovimento(6, QVariant(), "ENTRADA", 4);
    InsereMovimento(8, "00000002", "entrada", 0.5);
    InsereMovimento(2, "00000003", "", 1.5);
    InsereMovimento(1, "00000003", "ENTRADA", 2, 0, 2);
    const QString sql = "SELECT \"Id\", \"Saldo anterior\", \"Saldo\" FROM \"Movimentação do estoque\" ORDER BY \"Id\"";
    const auto linhas = [&] {
        QStringList r;
        QSqlQuery q = Banco().Execute(sql, true);
        while (q.next())
            r << QStringLiteral("%1:%2>%3")
                     .arg(q.value(0).toInt())
                     .arg(QuantidadeDe(q.value(1)).ParaDouble())
                     .arg(QuantidadeDe(q.value(2)).ParaDouble());
        return r;
    };
    const QStringList esperado = {"1:0>2", "2:2>0.5", "3:0>5", "4:0>10.125", "5:5>8",
                                  "6:0>4", "7:10.125>9.125", "8:9.125>8.625", "9:8>6"};
    for (const int lote : {2, 3, 4000}) {
        SCOPED_TRACE(lote);
        b->Sql("UPDATE \"Movimentação do estoque\" SET \"Saldo\" = 99 WHERE \"Id\" IN (1, 5, 8)");
        GuardaTransacao t(Banco());
        SaldoEstoque(Banco(), lote).Recalcula();
        t.Confirma();
        EXPECT_EQ(linhas(), esperado);
        EXPECT_EQ(SaldoEstoque(Banco(), lote).Recalcula(), 0);
        EXPECT_EQ(linhas(), esperado);
    }
    EXPECT_EQ(Colunas("00000001"), "3 2 6") << "the parts' columns are the job's to leave alone";
}

} // namespace zorv::teste
