/*
 * Exercises the stock classes on each engine. Estoque moves and restores a part's Entradas, Saídas
 * and Estoque atual. SaldoEstoque fills each movement's Saldo anterior and Saldo in key order
 * within its part. MovimentoAvulso turns a loose entry or exit row into one movement under a
 * Cod~lan. PecaServico keeps the initial-stock movement and says whether a part is in use. Each
 * test starts from the database SetUp builds. Colunas strings read "entradas saídas atual".
 */
#pragma once
// The stock columns and the running balance, on the engine the including file picks.
#include "BancoEstoque.h"
#include "GuardaTransacao.h"
#include "PecaServico.h"
#include "SaldoEstoque.h"

namespace zorv::teste {

using EstoqueColunas = BancoEstoque;

TEST_P(EstoqueColunas, EntryAndExitMoveTheirCountingColumnAndTheBalanceAndGoBackExactly) {
    // Starts at 10 in, 6 out, 4 on hand. An entry of 2.5 gives 12.5 6 6.5; an exit of 2.5 then
    // gives 12.5 8.5 4.
    InserePeca("00000001", "PEÇA", 0, 10, 6, 4);
    Estoque e(Banco());
    e.Movimenta("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "12.5 6 6.5");
    e.Movimenta("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "12.5 8.5 4");
    // Devolve takes each move back from its own column, returning to 10 6 4.
    e.Devolve("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(2.5));
    e.Devolve("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(2.5));
    EXPECT_EQ(Colunas("00000001"), "10 6 4");
    // Thousandths are kept exactly through many moves.
    for (int i = 0; i < 10; ++i)
        e.Movimenta("00000001", SentidoEstoque::Entrada, Quantidade::DeDouble(0.001));
    // Ten entries of 0.001 add 0.01 to both Entradas and Atual: 10 → 10.01 and 4 → 4.01.
    EXPECT_EQ(Colunas("00000001"), "10.01 6 4.01");
}

TEST_P(EstoqueColunas, AMissingPartFailsAsNoCurrentRecordAndNullColumnsCountAsZero) {
    Estoque e(Banco());
    // No row has code 00000099, so both the move and the recalculation fail with error 3021.
    EXPECT_EQ(NumeroDoErro([&] { e.Movimenta("00000099", SentidoEstoque::Entrada, Quantidade::DeDouble(1)); }), 3021);
    EXPECT_EQ(NumeroDoErro([&] { e.RecalculaAtual("00000099"); }), 3021);
    b->Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Estoque inicial\", \"Entradas\", \"Saídas\", "
           "\"Estoque atual\") VALUES ('00000002', 5, NULL, NULL, NULL)");
    // Null Entradas and Saídas count as 0, so Atual = 5 + 0 − 0 = 5. The exit of 1.25 then leaves
    // Entradas 0, Saídas 1.25 and Atual 3.75.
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
        // The first transaction holds the part's row after its entry. The other connection's exit,
        // in its own transaction, fails with 3218 and leaves without Confirma.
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
    // After the first commit, the retry moves from the row as it stands: Entradas 10 + 2 = 12,
    // Saídas 3, Atual 10 + 2 − 3 = 9.
    GuardaTransacao t2(outra);
    Estoque(outra).Movimenta("00000001", SentidoEstoque::Saida, Quantidade::DeDouble(3));
    t2.Confirma();
    EXPECT_EQ(Colunas("00000001"), "12 3 9");
}

using SaldoMovimentos = BancoEstoque;

// Rows inserted out of key order, a part whose rows straddle the chunks, a row without a part,
// stale balances, and types that are not exactly "ENTRADA" (they subtract).
TEST_P(SaldoMovimentos, EveryMovementCarriesItsRunningBalanceWithinItsPartAndASecondRunChangesNothing) {
    // Part 1's columns are set apart from its movements; the check at the end shows the balance
    // job leaves them alone.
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
    // Each part starts at 0, not at its Estoque inicial. Part 3: Id 1 entry 2 gives 0>2; Id 2 with
    // type "" subtracts 1.5, giving 2>0.5. Part 1: Id 3 gives 0>5 over the stale 99s, then 5>8 and
    // 8>6. Part 2: 0>10.125, then 10.125>9.125; Id 8 typed "entrada" subtracts 0.5, giving 8.625.
    // Id 6, with no part, stands alone at 0>4.
    const QStringList esperado = {"1:0>2", "2:2>0.5", "3:0>5", "4:0>10.125", "5:5>8",
                                  "6:0>4", "7:10.125>9.125", "8:9.125>8.625", "9:8>6"};
    // Chunks of 2 and 3 split a part's rows across reads; 4000 takes all of them at once.
    for (const int lote : {2, 3, 4000}) {
        SCOPED_TRACE(lote);
        // Rows 1, 5 and 8 are made stale again on each pass, so every chunk size must repair them.
        b->Sql("UPDATE \"Movimentação do estoque\" SET \"Saldo\" = 99 WHERE \"Id\" IN (1, 5, 8)");
        GuardaTransacao t(Banco());
        SaldoEstoque(Banco(), lote).Recalcula();
        t.Confirma();
        EXPECT_EQ(linhas(), esperado);
        // A second run over correct rows returns 0.
        EXPECT_EQ(SaldoEstoque(Banco(), lote).Recalcula(), 0);
        EXPECT_EQ(linhas(), esperado);
    }
    EXPECT_EQ(Colunas("00000001"), "3 2 6") << "the parts' columns are the job's to leave alone";
}


using MovimentosAvulsos = BancoEstoque;

TEST_P(MovimentosAvulsos, AnEntryAndAnExitMoveTheirColumnsAndWriteOneMovementUnderTheirLinkKey) {
    InserePeca("00000001", "SERVIÇO", 0, 10, 6, 4); // any type moves
    const LinhaAvulsa entrada = InsereAvulsa(kEntradaAvulsa, 1, "00000001", 2.5);
    // Aplica returns the part's description, the same text the exit later stores in its own row.
    EXPECT_EQ(MovimentoAvulso(Banco(), kEntradaAvulsa).Aplica(entrada), "PEÇA 00000001");
    EXPECT_EQ(Colunas("00000001"), "12.5 6 6.5");
    const LinhaAvulsa saida = InsereAvulsa(kSaidaAvulsa, 1, "00000001", 2.5);
    MovimentoAvulso(Banco(), kSaidaAvulsa).Aplica(saida);
    EXPECT_EQ(Colunas("00000001"), "12.5 8.5 4");
    // Each Cod~lan is the loose row's Int~lan, padded to 8 digits, between the table's prefix (633
    // entries, 634 exits) and "-001-000".
    const QString lan = QStringLiteral("%1").arg(entrada.intLan, 8, 10, QLatin1Char('0'));
    const QString lanSaida = QStringLiteral("%1").arg(saida.intLan, 8, 10, QLatin1Char('0'));
    EXPECT_EQ(Movimentos(), QStringList({"1|633-" + lan + "-001-000|ENTRADA|ENT. AVULSA MOT.: AJUSTE|00000001|2.5|2013-05-31",
                                         "2|634-" + lanSaida + "-001-000|SAÍDA|SAÍDA AVULSA MOT.: AJUSTE|00000001|2.5|2013-05-31"}));
    EXPECT_EQ(b->Coluna("SELECT \"Descrição\" FROM \"Saídas avulsas\""), QStringList{"PEÇA 00000001"});
}

TEST_P(MovimentosAvulsos, AnEditTakesTheOldValuesBackAndRewritesTheSameMovement) {
    InserePeca("00000001", "PEÇA", 0, 10, 0, 10);
    InserePeca("00000002", "PEÇA", 0, 0, 0, 0);
    MovimentoAvulso entradas(Banco(), kEntradaAvulsa);
    LinhaAvulsa e = InsereAvulsa(kEntradaAvulsa, 1, "00000001", 5);
    entradas.Aplica(e);
    // 5 becomes 3 on the same part.
    entradas.Desfaz(e, false);
    e.quantidade = Quantidade::DeDouble(3);
    entradas.Aplica(e);
    EXPECT_EQ(Colunas("00000001"), "13 0 13");
    // An exit of 4 moves from part 1 to part 2.
    MovimentoAvulso saidas(Banco(), kSaidaAvulsa);
    LinhaAvulsa s = InsereAvulsa(kSaidaAvulsa, 1, "00000001", 4);
    saidas.Aplica(s);
    EXPECT_EQ(Colunas("00000001"), "13 4 9");
    // Moving the exit of 4 to part 2 restores part 1 to 13 0 13 and gives part 2 Saídas 4, Atual 0
    // − 4 = −4.
    saidas.Desfaz(s, false);
    s.peca = "00000002";
    saidas.Aplica(s);
    EXPECT_EQ(Colunas("00000001"), "13 0 13");
    EXPECT_EQ(Colunas("00000002"), "0 4 -4");
    // Still two movements: the edits rewrote Ids 1 and 2 rather than adding rows.
    const QStringList m = Movimentos();
    ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].startsWith("1|633-") && m[0].contains("|00000001|3|")) << m[0].toStdString();
    EXPECT_TRUE(m[1].startsWith("2|634-") && m[1].contains("|00000002|4|")) << m[1].toStdString();
    // The delete takes the exit back and its movement goes.
    saidas.Desfaz(s, true);
    EXPECT_EQ(Colunas("00000002"), "0 0 0");
    EXPECT_EQ(Movimentos().size(), 1);
}

TEST_P(MovimentosAvulsos, ARowWhoseMovementVanishedGetsAFreshOneAndItsDeleteDeletesNone) {
    InserePeca("00000001", "PEÇA", 0, 0, 0, 0);
    MovimentoAvulso entradas(Banco(), kEntradaAvulsa);
    const LinhaAvulsa e = InsereAvulsa(kEntradaAvulsa, 1, "00000001", 1);
    entradas.Aplica(e);
    b->Sql("DELETE FROM \"Movimentação do estoque\"");
    // With its movement gone, the edit's Aplica writes a fresh one. Id 1 was already taken from
    // the counter, so it gets Id 2.
    entradas.Desfaz(e, false);
    entradas.Aplica(e);
    ASSERT_EQ(Movimentos().size(), 1);
    EXPECT_TRUE(Movimentos()[0].startsWith("2|")) << "a new Id from the counter";
    b->Sql("DELETE FROM \"Movimentação do estoque\"");
    // The delete still takes the quantity back from the columns, even with no movement left to
    // remove.
    entradas.Desfaz(e, true);
    EXPECT_EQ(Colunas("00000001"), "0 0 0");
}

TEST_P(MovimentosAvulsos, TheDescriptionIsCutByCharacters) {
    // The entry prefix "ENT. AVULSA MOT.: " is 18 characters; with 32 characters of motive the
    // total is 50, though Ç takes more than one byte.
    const QString motivo = QString(38, QChar(u'Ç')) + "AB"; // 40 characters, more bytes
    EXPECT_EQ(MovimentoAvulso::DescricaoMovimento(kEntradaAvulsa, motivo), "ENT. AVULSA MOT.: " + motivo.left(32));
    EXPECT_EQ(MovimentoAvulso::DescricaoMovimento(kEntradaAvulsa, motivo).size(), 50);
    EXPECT_EQ(MovimentoAvulso::DescricaoMovimento(kSaidaAvulsa, motivo).size(), 49);
    // It fits its column on both engines.
    InserePeca("00000001", "PEÇA", 0, 0, 0, 0);
    // The stored description equals the computed one, so the 50-character column keeps it whole on
    // either engine.
    MovimentoAvulso(Banco(), kEntradaAvulsa).Aplica(InsereAvulsa(kEntradaAvulsa, 1, "00000001", 1, motivo.left(50)));
    EXPECT_EQ(b->Coluna("SELECT \"Descrição\" FROM \"Movimentação do estoque\""),
              QStringList{"ENT. AVULSA MOT.: " + motivo.left(32)});
}

using EstoqueInicial = BancoEstoque;

// Initial 5, in 3, out 1: GravaSalvamento returns 5 + 3 − 1 = 7 over the stale 0. The movement's
// key is 308, the part's Int~lan padded to 8, and -001-000.
TEST_P(EstoqueInicial, APartsSaveKeepsItsOneInitialMovementDatedThatDayAndRecomputesTheBalance) {
    InserePeca("00000001", "PEÇA", 5, 3, 1, 0);
    const qint64 lan = b->Coluna("SELECT \"Int~lan\" FROM \"Peças ou serviços\"").value(0).toLongLong();
    const QString chave = QStringLiteral("308-%1-001-000").arg(lan, 8, 10, QLatin1Char('0'));
    PecaServico p(Banco());
    EXPECT_EQ(p.GravaSalvamento("00000001", lan, Quantidade::DeDouble(5), QVariant::fromValue(Dia(2013, 5, 31))).ParaDouble(), 7);
    EXPECT_EQ(Movimentos(), QStringList{"1|" + chave + "|ENTRADA|ESTOQUE INICIAL|00000001|5|2013-05-31"});
    // A second save with a new day rewrites the same movement (still Id 1) with that date.
    p.GravaSalvamento("00000001", lan, Quantidade::DeDouble(5), QVariant::fromValue(Dia(2013, 6, 1)));
    EXPECT_EQ(Movimentos(), QStringList{"1|" + chave + "|ENTRADA|ESTOQUE INICIAL|00000001|5|2013-06-01"});
    EXPECT_FALSE(p.EmUso("00000001", lan)) << "its own initial entry does not hold the part";
    p.ExcluiEstoqueInicial(lan);
    EXPECT_TRUE(Movimentos().isEmpty());
    // Without initial stock: no movement, the balance still recomputed.
    InserePeca("00000002", "PEÇA", 0, 2, 0, 99);
    // An empty initial quantity writes no movement, yet Atual is recomputed: 0 + 2 − 0 = 2 over
    // the stale 99.
    EXPECT_EQ(p.GravaSalvamento("00000002", lan + 1, Quantidade(), QVariant::fromValue(Dia(2013, 5, 31))).ParaDouble(), 2);
    EXPECT_TRUE(Movimentos().isEmpty());
}

TEST_P(EstoqueInicial, APartIsInUseWhileAnyDocumentOrAnotherMovementNamesIt) {
    InserePeca("00000001", "PEÇA", 0, 0, 0, 0);
    // The three documents give each item row a parent under code 00000001.
    b->Sql("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001')");
    b->Sql("INSERT INTO \"Orçamento\" (\"Código do orçamento\") VALUES ('00000001')");
    b->Sql("INSERT INTO \"Nota de entrada\" (\"Código da entrada\") VALUES ('00000001')");
    PecaServico p(Banco());
    const struct {
        const char* tabela;
        const char* colunas;
    } casos[] = {
        {"Itens da os", "(\"Código da os\", \"Seq\", \"Código da peça\") VALUES ('00000001', 1, ?)"},
        {"Itens do orçamento", "(\"Código do orçamento\", \"Seq\", \"Código da peça\") VALUES ('00000001', 1, ?)"},
        {"Itens da nota de entrada", "(\"Código da entrada\", \"Item\", \"Código da peça\") VALUES ('00000001', 1, ?)"},
        {"Entradas avulsas", "(\"Id\", \"Código da peça\") VALUES (1, ?)"},
        {"Saídas avulsas", "(\"Id\", \"Código da peça\") VALUES (1, ?)"},
        {"Movimentação do estoque", "(\"Id\", \"Cod~lan\", \"Código da peça\") VALUES (1, '571-00000001-001-000', ?)"},
        {"Movimentação do estoque", "(\"Id\", \"Código da peça\") VALUES (1, ?)"},
    };
    // For each table, one row naming part 00000001 marks it in use while 00000002 stays free. Rows
    // include a movement keyed 571 and one with no key. The delete clears the table for the next
    // case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_FALSE(p.EmUso("00000001", 1));
        b->Sql(QStringLiteral("INSERT INTO \"%1\" %2").arg(QString::fromUtf8(c.tabela), QString::fromUtf8(c.colunas)),
               {"00000001"});
        EXPECT_TRUE(p.EmUso("00000001", 1));
        EXPECT_FALSE(p.EmUso("00000002", 1));
        b->Sql(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromUtf8(c.tabela)));
    }
}

} // namespace zorv::teste
