// The service order's rules over the connection, on SQLite and PostgreSQL: an item's stock,
// movement and totals; a payment's receivable; the installment series.
#include <QDate>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GuardaTransacao.h"
#include "ItensOrdemServico.h"
#include "OrdemServicoTeste.h"
#include "PagamentosOrdemServico.h"
#include "RecordsetTeste.h"
#include "RelogioFixo.h"
#include "MotorBanco.h"
#include "Recursos.h"
#include "TipoColuna.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Order code that SetUp inserts and that every item, movement description and total lookup in
// these tests refers to.
const QString kOS = QStringLiteral("00000001");

// Each test runs once per engine given to INSTANTIATE_TEST_SUITE_P, against a fresh BancoDeTeste
// built in SetUp.
class RegrasOS : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // Only the PostgreSQL instance can be skipped, when no server is reachable; the SQLite
        // instance always runs.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        // The scenario's stock is assumed by the expectations: part 00000001 starts at 3 units,
        // part 00000002 at 10, and 00000003 moves no stock.
        PreparaCenario(B());
        // The entry date 2024-01-31 is what a new item copies as its own "Data entrada", unlike
        // the movement date, which comes from the clock.
        InsereOrdem(B(), kOS, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"),
                    QDate(2024, 1, 31));
    }
    GDataBase& B() { return b_->Banco(); }

    // Reads the first value of a query as a double; a Null or missing row reads as 0.
    double Num(const QString& sql, const QVariantList& v = {}) { return UmValor(B(), sql, v).toDouble(); }
    double Estoque(const QString& peca) {
        return Num(QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?"), {peca});
    }
    double Saidas(const QString& peca) {
        return Num(QStringLiteral("SELECT \"Saídas\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?"), {peca});
    }
    // The column name is spliced into the SQL as a quoted identifier, and only the order code is
    // bound, so callers must pass an existing column name.
    double Total(const char* coluna) {
        return Num(QStringLiteral("SELECT \"%1\" FROM \"Ordem de serviço\" WHERE \"Código da os\" = ?")
                       .arg(QString::fromUtf8(coluna)),
                   {kOS});
    }
    // Renders each stock movement as "key|type|description|part|quantity" in Id order, so a test
    // can compare the whole table at once; QString::number prints a quantity of 3.0 as "3".
    QStringList Movimentos() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Cod~lan\", \"Tipo movimento\", \"Descrição\", \"Código da "
                                                 "peça\", \"Quantidade\" FROM \"Movimentação do estoque\" ORDER BY \"Id\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), QString::number(q.value(4).toDouble())}
                     .join(QLatin1Char('|'));
        return r;
    }
    // Goes through the engine's ValorDoBanco with TIPO_DATA so a date stored by SQLite and one
    // stored by PostgreSQL give the same "yyyy-mm-dd" text; an empty string when no date comes
    // back, as for a Null.
    QString Data(const QString& sql) {
        const auto d = DataDoVariant(B().MotorDoBanco().ValorDoBanco(UmValor(B(), sql), TIPO_DATA));
        return d ? d->TextoData() : QString();
    }

    // An item row as the grid writes it, then what its save does, in one transaction.
    ItemOS NovoItem(int seq, const QString& peca, double q, double p) {
        ItensOrdemServico regras(B());
        // Quantities are held in thousandths, so 3 units become 3000; intLan is filled in once
        // Insere has run.
        ItemOS item{kOS, seq, peca, QString(), QuantidadeMilesimos(q), Dinheiro::DeDouble(p), 0};
        GuardaTransacao g(B());
        // The value returned by Insere must be stored before Aplica, since ChaveLigacao(intLan) is
        // the key the item's stock movement is written under.
        item.intLan = regras.Insere(item);
        regras.Aplica(item, true);
        // Without Confirma the guard does not commit, which is what the failure test relies on to
        // find nothing written.
        g.Confirma();
        return item;
    }
    void EditaItem(const ItemOS& gravado, ItemOS novo) {
        ItensOrdemServico regras(B());
        GuardaTransacao g(B());
        // Desfaz runs on the stored version before the row is rewritten, so the old part and
        // quantity are given back before the new ones are taken.
        regras.Desfaz(gravado);
        SqlNativo(B(),
                  QStringLiteral("UPDATE \"Itens da os\" SET \"Código da peça\" = ?, \"Quantidade\" = ?, \"Valor "
                                 "unitário\" = ? WHERE \"Código da os\" = ? AND \"Seq\" = ?"),
                  {novo.codigoPeca, QuantidadeDouble(novo.quantidade), novo.preco.ParaDouble(), kOS, novo.seq});
        // false marks an edit: the item's existing movement is rewritten rather than a second one
        // added.
        regras.Aplica(novo, false);
        g.Confirma();
    }

    std::unique_ptr<BancoDeTeste> b_;
    // Fixed clock that stamps the movement date (2024-02-10); a test can move it by assigning
    // relogio_.agora.
    RelogioFixo relogio_{QDateTime(QDate(2024, 2, 10), QTime(9, 30))};
};

} // namespace

TEST_P(RegrasOS, EstoqueControladoRecusaOQueFaltaEBaixaOQueSai) {
    ItensOrdemServico regras(B());
    const ItemOS quatro{kOS, 1, QStringLiteral("00000001"), {}, 4000, Dinheiro::DeDouble(25), 0};
    // Four units of a part holding three; with no stored row passed, nothing of the row's own
    // counts as available.
    const RecusaLinha r = regras.Valida(quatro, nullptr, -1);
    EXPECT_EQ(r.mensagem, "Quantidade insuficiente no estoque!");
    // The focus goes to column 3, the quantity, whether the call was for the whole row (-1) or for
    // that column.
    EXPECT_EQ(r.coluna, 3);
    EXPECT_EQ(regras.Valida(quatro, nullptr, 3).mensagem, "Quantidade insuficiente no estoque!");

    const ItemOS tres = NovoItem(1, QStringLiteral("00000001"), 3, 25);
    // 3 - 3 = 0 left, with the three recorded as outgoing and one SAÍDA movement under the item's
    // key.
    EXPECT_EQ(Estoque("00000001"), 0);
    EXPECT_EQ(Saidas("00000001"), 3);
    EXPECT_EQ(Movimentos(), QStringList{ItensOrdemServico::ChaveLigacao(tres.intLan) +
                                        "|SAÍDA|O.S. Nº: 00000001|00000001|3"});
    EXPECT_EQ(Data(QStringLiteral("SELECT \"Data\" FROM \"Movimentação do estoque\"")),
              "2024-02-10");
    // 3 x 25 = 75 in each of the three totals, as the order has no discount.
    EXPECT_EQ(Total("Valor total peças"), 75);
    EXPECT_EQ(Total("Valor total"), 75);
    EXPECT_EQ(Total("Valor total liq"), 75);
    // The row completed: the part's description, its subtotal and the order's entry date.
    QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Descrição\", \"Subtotal\", \"Data entrada\" FROM \"Itens da os\""),
                              {}, true);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "FILTRO DE ÓLEO");
    EXPECT_EQ(q.value(1).toDouble(), 75);
    // The item's entry date is the order's 2024-01-31, not the clock's date.
    EXPECT_EQ(DataDoVariant(B().MotorDoBanco().ValorDoBanco(q.value(2), TIPO_DATA))->TextoData(), "2024-01-31");
}

TEST_P(RegrasOS, EditarSoOPrecoDaLinhaQueLevouOUltimoEstoqueEAceito) {
    ItensOrdemServico regras(B());
    const ItemOS gravado = NovoItem(1, QStringLiteral("00000001"), 3, 25);
    ItemOS novo = gravado;
    novo.preco = Dinheiro::DeDouble(30);
    // Passing the stored row counts its own three units as available, so repricing the line that
    // emptied the stock is accepted.
    EXPECT_TRUE(regras.Valida(novo, &gravado, -1).Aceita());
    // 4000 thousandths is four units, one more than the three the part held before this line took
    // them.
    novo.quantidade = 4000; // one more than the part ever had
    EXPECT_EQ(regras.Valida(novo, &gravado, -1).mensagem, "Quantidade insuficiente no estoque!");
    novo.quantidade = 3000;
    EditaItem(gravado, novo);
    EXPECT_EQ(Estoque("00000001"), 0);
    EXPECT_EQ(Saidas("00000001"), 3);
    // The stock is unchanged, the total is 3 x 30 = 90, and the edit rewrote the single movement
    // rather than adding one.
    EXPECT_EQ(Total("Valor total"), 90);
    EXPECT_EQ(Movimentos().size(), 1);
}

TEST_P(RegrasOS, SemControleOuServicoNadaSeRecusaNemMexeNoEstoque) {
    ItensOrdemServico regras(B());
    // Part 00000003 moves no stock: its count stays 0, its 5 x 50 = 250 goes to "Valor total" but
    // not to "Valor total peças", and a movement row is still written.
    const ItemOS servico = NovoItem(1, QStringLiteral("00000003"), 5, 50);
    EXPECT_EQ(Estoque("00000003"), 0);
    EXPECT_EQ(Saidas("00000003"), 0);
    EXPECT_EQ(Total("Valor total peças"), 0);
    EXPECT_EQ(Total("Valor total"), 250);
    EXPECT_EQ(Movimentos().size(), 1);

    // With stock control off, nine units of a part holding three are accepted, its stock stays at
    // 3, and the sale still writes a movement.
    DefineControleEstoque(B(), false);
    const ItemOS demais{kOS, 2, QStringLiteral("00000001"), {}, 9000, Dinheiro::DeDouble(25), 0};
    EXPECT_TRUE(regras.Valida(demais, nullptr, -1).Aceita());
    NovoItem(2, QStringLiteral("00000001"), 9, 25);
    EXPECT_EQ(Estoque("00000001"), 3);
    // Only the nine units at 25 count as parts: 9 x 25 = 225.
    EXPECT_EQ(Total("Valor total peças"), 225);
    EXPECT_EQ(Movimentos().size(), 2);
}

TEST_P(RegrasOS, ValidacaoNaOrdemDasRegras) {
    ItensOrdemServico regras(B());
    struct Caso {
        QString peca;
        double q, p;
        int coluna;
        const char* mensagem;
        int foco;
    };
    // Checks come in this order: unknown part (focus 0), empty code when editing column 1, zero
    // quantity (focus 3), zero price (focus 4); a zero price is not refused when the call is for
    // column 3, and ten units of part 00000002 fit its stock of 10.
    const Caso casos[] = {
        {"00000099", 1, 1, -1, "Peças ou serviços não cadastrado", 0},
        {"", 1, 1, 1, "Código da peça não pode ser vazio!", 1},
        {"00000002", 0, 1, -1, "Quantidade não pode ser vazio!", 3},
        {"00000002", 1, 0, -1, "Valor unitário inválido!", 4},
        {"00000002", 1, 0, 3, "", 0},
        {"00000002", 10, 1, -1, "", 0},
    };
    for (const Caso& c : casos) {
        const ItemOS i{kOS, 1, c.peca, {}, QuantidadeMilesimos(c.q), Dinheiro::DeDouble(c.p), 0};
        const RecusaLinha r = regras.Valida(i, nullptr, c.coluna);
        // An accepted row has an empty message and focus 0.
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.peca.toStdString() << " " << c.coluna;
        EXPECT_EQ(r.coluna, c.foco);
    }
}

TEST_P(RegrasOS, DescontoNoSubtotalENaoNosTotais) {
    // -1 makes the discount a percentage: 2 x 50 = 100 gives a subtotal of 90, a total of 100 and
    // a net of 90.
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Desc por perc\" = -1, \"Desconto\" = 10"));
    NovoItem(1, QStringLiteral("00000002"), 2, 50);
    EXPECT_EQ(Num(QStringLiteral("SELECT \"Subtotal\" FROM \"Itens da os\" WHERE \"Seq\" = 1")), 90);
    EXPECT_EQ(Total("Valor total"), 100);
    EXPECT_EQ(Total("Valor total liq"), 90);
    // With a flat 5 the new line's subtotal is 95, but the net is 200 - 5 = 195, taken from the
    // order's current discount and not from the subtotals 90 + 95 = 185.
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Desc por perc\" = 0, \"Desconto\" = 5"));
    NovoItem(2, QStringLiteral("00000002"), 2, 50);
    EXPECT_EQ(Num(QStringLiteral("SELECT \"Subtotal\" FROM \"Itens da os\" WHERE \"Seq\" = 2")), 95);
    EXPECT_EQ(Total("Valor total"), 200);
    EXPECT_EQ(Total("Valor total liq"), 195);
}

// The item takes the order's entry date as the order stores it, a time of day or a Null too.
TEST_P(RegrasOS, ItemLevaADataDaOrdemComoEstaGuardada) {
    struct Caso {
        const char* data; // the order's, nullptr for Null
        const char* dia;  // the item's, as a day
    } casos[] = {{"2024-01-31 00:00:00", "2024-01-31"}, {"2024-03-07 14:25:00", "2024-03-07"}, {nullptr, ""}};
    int seq = 0;
    for (const Caso& c : casos) {
        SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Data entrada\" = ?"),
                  {c.data ? QVariant(QString::fromLatin1(c.data)) : QVariant()});
        NovoItem(++seq, QStringLiteral("00000002"), 1, 50);
        // Compares stored values directly, so a match means the item got the order's value
        // exactly, time of day and Null included.
        EXPECT_EQ(Num(QStringLiteral(
                          "SELECT COUNT(*) FROM \"Itens da os\" i, \"Ordem de serviço\" o WHERE i.\"Seq\" = "
                          "? AND (i.\"Data entrada\" = o.\"Data entrada\" OR (i.\"Data entrada\" IS NULL "
                          "AND o.\"Data entrada\" IS NULL))"),
                      {seq}),
                  1)
            << (c.data ? c.data : "Null");
        // Read back as a day, the time of day drops out and a Null reads as an empty string.
        EXPECT_EQ(
            Data(QStringLiteral("SELECT \"Data entrada\" FROM \"Itens da os\" WHERE \"Seq\" = %1").arg(seq)),
            QString::fromLatin1(c.dia));
    }
}

TEST_P(RegrasOS, TrocarAPecaDevolveAAntigaELevaANovaNoMesmoMovimento) {
    const ItemOS gravado = NovoItem(1, QStringLiteral("00000001"), 2, 25);
    ItemOS novo = gravado;
    novo.codigoPeca = QStringLiteral("00000002");
    novo.preco = Dinheiro::DeDouble(80);
    // A later clock shows that the rewritten movement takes the date of the edit.
    relogio_.agora = QDateTime(QDate(2024, 2, 12), QTime(8, 0));
    EditaItem(gravado, novo);
    // The old part gets its two units back (3 in stock, 0 outgoing), the new one gives two (10 - 2
    // = 8), under the same movement key.
    EXPECT_EQ(Estoque("00000001"), 3);
    EXPECT_EQ(Saidas("00000001"), 0);
    EXPECT_EQ(Estoque("00000002"), 8);
    EXPECT_EQ(Movimentos(), QStringList{ItensOrdemServico::ChaveLigacao(gravado.intLan) +
                                        "|SAÍDA|O.S. Nº: 00000001|00000002|2"});
    EXPECT_EQ(Data(QStringLiteral("SELECT \"Data\" FROM \"Movimentação do estoque\"")),
              "2024-02-12");
    // Only the new part counts, at its new price: 2 x 80 = 160.
    EXPECT_EQ(Total("Valor total peças"), 160);
}

TEST_P(RegrasOS, ExcluirDevolveTudo) {
    const ItemOS a = NovoItem(1, QStringLiteral("00000001"), 2, 25);
    NovoItem(2, QStringLiteral("00000003"), 1, 50);
    ItensOrdemServico regras(B());
    {
        GuardaTransacao g(B());
        // Exclui runs before the row's delete, in one transaction, giving back the part's two
        // units and removing its movement.
        regras.Exclui(a);
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Itens da os\" WHERE \"Seq\" = 1"));
        g.Confirma();
    }
    EXPECT_EQ(Estoque("00000001"), 3);
    EXPECT_EQ(Saidas("00000001"), 0);
    EXPECT_EQ(Total("Valor total peças"), 0);
    // Only the service line of 50 is left, with its one movement.
    EXPECT_EQ(Total("Valor total"), 50);
    EXPECT_EQ(Movimentos().size(), 1);
}

TEST_P(RegrasOS, FalhaNaUltimaEscritaDeixaTudoComoEstava) {
    const ItemOS gravado = NovoItem(1, QStringLiteral("00000001"), 1, 25);
    // Each engine gets a trigger that aborts any update on the parts table, so the stock write
    // fails after the item row and movement have been written.
    if (GetParam() == Motor::SQLite) {
        SqlNativo(B(), QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON \"Peças ou serviços\" BEGIN "
                                      "SELECT RAISE(ABORT, 'falha forçada'); END"));
    } else {
        SqlNativo(B(), QStringLiteral("CREATE FUNCTION falha() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falha "
                                      "forçada'; END $$ LANGUAGE plpgsql"));
        SqlNativo(B(), QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON \"Peças ou serviços\" FOR EACH ROW "
                                      "EXECUTE FUNCTION falha()"));
    }
    ItemOS novo = gravado;
    novo.quantidade = 2000;
    // NumeroDoErro runs the step and yields a nonzero number for its failure; both the edit and
    // the new item fail at the stock write.
    EXPECT_NE(NumeroDoErro([&] { EditaItem(gravado, novo); }), 0);
    EXPECT_NE(NumeroDoErro([&] { NovoItem(2, QStringLiteral("00000002"), 1, 80); }), 0);
    // Everything is as after the first item: 3 - 1 = 2, the other part still at 10, a total of 25,
    // one movement and one item row.
    EXPECT_EQ(Estoque("00000001"), 2);
    EXPECT_EQ(Estoque("00000002"), 10);
    EXPECT_EQ(Total("Valor total"), 25);
    EXPECT_EQ(Movimentos(), QStringList{ItensOrdemServico::ChaveLigacao(gravado.intLan) +
                                        "|SAÍDA|O.S. Nº: 00000001|00000001|1"});
    EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM \"Itens da os\"")), 1);
}

TEST_P(RegrasOS, AtualizaDataItensEmUmaTransacao) {
    NovoItem(1, QStringLiteral("00000002"), 1, 80);
    NovoItem(2, QStringLiteral("00000003"), 1, 50);
    ItensOrdemServico(B()).AtualizaDataItens(kOS, QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 5))));
    // Equal MIN and MAX show that every item of the order got the new date.
    EXPECT_EQ(Data(QStringLiteral("SELECT MIN(\"Data entrada\") FROM \"Itens da os\"")), "2024-03-05");
    EXPECT_EQ(Data(QStringLiteral("SELECT MAX(\"Data entrada\") FROM \"Itens da os\"")), "2024-03-05");
}

// One rules object for a whole order, as an import or a long session uses it: each step in a
// transaction of its own, one rolled back, and the movements changed meanwhile by another
// workstation. What is stored is what a new object per step stores.
TEST_P(RegrasOS, UmObjetoParaAOrdemInteiraGravaOQueUmPorPassoGrava) {
    ItensOrdemServico regras(B());
    // The same rules object serves every step; confirma false lets the guard roll the step back.
    const auto novo = [&](int seq, const char* peca, double q, bool confirma) {
        ItemOS item{kOS, seq, QString::fromUtf8(peca), {}, QuantidadeMilesimos(q), Dinheiro::DeDouble(25), 0};
        GuardaTransacao g(B());
        item.intLan = regras.Insere(item);
        regras.Aplica(item, true);
        if (confirma) g.Confirma();
        return item;
    };
    const auto reaplica = [&](const ItemOS& gravado, const ItemOS& item) {
        GuardaTransacao g(B());
        regras.Desfaz(gravado);
        SqlNativo(B(), QStringLiteral("UPDATE \"Itens da os\" SET \"Quantidade\" = ? WHERE \"Seq\" = ?"),
                  {QuantidadeDouble(item.quantidade), item.seq});
        regras.Aplica(item, false);
        g.Confirma();
    };
    const auto movimentos = [&] {
        QStringList r;
        for (const QString& m : Movimentos())
            r << m.section(u'|', 0, 0).right(12) + u'|' + m.section(u'|', 2);
        return r;
    };
    const auto id = [&](const ItemOS& i) {
        return UmValor(B(), QStringLiteral("SELECT \"Id\" FROM \"Movimentação do estoque\" WHERE \"Cod~lan\" = ?"),
                       {ItensOrdemServico::ChaveLigacao(i.intLan)})
            .toString();
    };
    const auto sufixo = [](const ItemOS& i) { return ItensOrdemServico::ChaveLigacao(i.intLan).right(12); };

    ItemOS a = novo(1, "00000001", 1, true);
    const ItemOS b = novo(2, "00000001", 1, true); // the same part twice in the order
    // The rolled-back step leaves no movement and does not advance the Id counter, so the next
    // item gets Id 3.
    novo(3, "00000002", 2, false);                  // rolled back: no movement, no counter step
    const ItemOS c = novo(3, "00000002", 1, true);
    // Ids 1, 2 and 3, one per confirmed item, in order.
    EXPECT_EQ(id(a) + id(b) + id(c), "123");

    ItemOS maisUm = a; // the quantity changed: the movement already there is rewritten
    maisUm.quantidade = 2000;
    reaplica(a, maisUm);
    a = maisUm;
    {
        GuardaTransacao g(B());
        regras.Exclui(b);
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Itens da os\" WHERE \"Seq\" = 2"));
        g.Confirma();
    }
    // Another workstation deletes the movement of c: the rewrite adds it again, under a new Id.
    SqlNativo(B(), QStringLiteral("DELETE FROM \"Movimentação do estoque\" WHERE \"Cod~lan\" = ?"),
              {ItensOrdemServico::ChaveLigacao(c.intLan)});
    // The deleted movement is added again under Id 4, the counter's next value.
    reaplica(c, c);
    EXPECT_EQ(id(c), "4");
    // Another workstation changes it: the rewrite finds the row as it now is.
    SqlNativo(B(), QStringLiteral("UPDATE \"Movimentação do estoque\" SET \"Descrição\" = 'OUTRA' WHERE \"Cod~lan\" = ?"),
              {ItensOrdemServico::ChaveLigacao(c.intLan)});
    // The changed description is written back, as the expected list shows.
    reaplica(c, c);

    EXPECT_EQ(movimentos(), (QStringList{sufixo(a) + "|O.S. Nº: 00000001|00000001|2",
                                         sufixo(c) + "|O.S. Nº: 00000001|00000002|1"}));
    // Part 00000001: 3 - 2 = 1 with b's unit given back; part 00000002: 10 - 1 = 9; total (2 + 1)
    // x 25 = 75.
    EXPECT_EQ(Estoque("00000001"), 1);
    EXPECT_EQ(Saidas("00000001"), 2);
    EXPECT_EQ(Estoque("00000002"), 9);
    EXPECT_EQ(Saidas("00000002"), 1);
    EXPECT_EQ(Total("Valor total"), 75);
    // The counter stands at 4, the last Id handed out, with nothing in its pending column after
    // the rolled-back step.
    EXPECT_EQ(UmValor(B(), QStringLiteral("SELECT \"SYS~Valor\" || '/' || \"SYS~Pendentes\" FROM \"SYS~Sequencial\" "
                                          "WHERE \"SYS~Tabela\" = ?"),
                      {QStringLiteral("Movimentação do estoque")})
                  .toString(),
              "4/0");
}

// The engine's name from NomeMotor becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Motores, RegrasOS, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
