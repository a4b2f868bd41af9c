// The quotation's line amounts and its import into a service order, on SQLite and PostgreSQL.
#include <QDate>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "DocumentosEntradaTeste.h"
#include "GuardaTransacao.h"
#include "ImportacaoOrcamento.h"
#include "ItensOrdemServico.h"
#include "RecordsetTeste.h"
#include "RegrasOrcamento.h"
#include "Recursos.h"
#include "RelogioFixo.h"
#include "SegundaEstacao.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Order, quotation and customer codes shared by the fixture and every test.
const QString kOS = QStringLiteral("00000123");
const QString kOrc = QStringLiteral("00000007");
const QString kCliente = QStringLiteral("00000001");

// Parameterised by engine; each test gets a fresh BancoDeTeste holding the scenario, one order
// with 10 % off, and a two-line quotation.
class Importacao : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // The PostgreSQL runs are skipped when no server is reachable.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        PreparaCenario(B());
        // 10 % off the order: the imported lines keep the quotation's amounts all the same.
        InsereOrdem(B(), kOS, QStringLiteral("ABC1234"), kCliente, QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 1, 31),
                    true, 10);
        // The quotation total 175 matches its two lines below: 3 × 25 + 2 × 50.
        InsereOrcamento(B(), kOrc, kCliente, 1, 175);
        InsereItemOrcamento(B(), kOrc, 1, QStringLiteral("00000001"), 3, 25);  // stock 3: all of it
        InsereItemOrcamento(B(), kOrc, 2, QStringLiteral("00000003"), 2, 50);  // a service, stock 0
        // Registers espera_ so that the lock test can count the waits and act on a given one;
        // TearDown unregisters it.
        DefineRelogioEspera(&espera_);
    }
    void TearDown() override { DefineRelogioEspera(nullptr); }
    GDataBase& B() { return b_->Banco(); }

    // Each order item as "seq|part|description|q|u|subtotal|entry date".
    QStringList ItensOS() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Seq\", \"Código da peça\", \"Descrição\", \"Quantidade\", "
                                                 "\"Valor unitário\", \"Subtotal\", \"Data entrada\" FROM \"Itens da os\" "
                                                 "ORDER BY \"Seq\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), q.value(2).toString())
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toDouble())
                     .arg(q.value(5).toDouble())
                     .arg(q.value(6).toString().left(10));
        return r;
    }
    // "Valor total peças/Valor total/Valor total liq".
    QString TotaisOS() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Valor total peças\", \"Valor total\", \"Valor total liq\" FROM "
                                                 "\"Ordem de serviço\" WHERE \"Código da os\" = ?"),
                                  {kOS}, true);
        // Gives an empty string when the order row is missing.
        return q.next() ? QStringLiteral("%1/%2/%3").arg(q.value(0).toDouble()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                        : QString();
    }
    QStringList Movimentos() {
        QSqlQuery q = B().Execute(QStringLiteral("SELECT \"Tipo movimento\", \"Descrição\", \"Código da peça\", \"Quantidade\", "
                                                 "\"Data\", \"Cod~lan\" FROM \"Movimentação do estoque\" ORDER BY \"Id\""),
                                  {}, true);
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                     .arg(q.value(3).toDouble())
                     .arg(q.value(4).toString().left(10), q.value(5).toString());
        return r;
    }
    // Gives "Saídas/Estoque atual" for one part, e.g. "3/0" once all three units have left.
    QString Estoque(const char* peca) {
        return QStringLiteral("%1/%2").arg(UmValor(B(), QStringLiteral("SELECT \"Saídas\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?"), {QString::fromUtf8(peca)}).toDouble())
            .arg(UmValor(B(), QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?"), {QString::fromUtf8(peca)}).toDouble());
    }
    int Situacao() {
        return UmValor(B(), QStringLiteral("SELECT \"Situação do orçameto\" FROM \"Orçamento\" WHERE \"Código do orçamento\" = ?"), {kOrc}).toInt();
    }
    // Everything an import may touch, to compare before and after a run that must leave nothing.
    QStringList Estado() {
        // Joins items, movements, totals, the stock of 00000001 and 00000002, and the situation
        // into one list, so a single equality shows that nothing changed.
        return ItensOS() + Movimentos() + QStringList{TotaisOS(), Estoque("00000001"), Estoque("00000002"), QString::number(Situacao())};
    }

    std::unique_ptr<BancoDeTeste> b_;
    // Fixes the clock; the movements written by an import carry this day, while the order lines
    // keep the order's date.
    RelogioFixo relogio_{QDateTime(QDate(2024, 2, 10), QTime(9, 30))};
    RelogioContado espera_;
};

} // namespace

TEST_P(Importacao, LinhasDoOrcamentoSomamETiramDoTotal) {
    RegrasOrcamento regras(B());
    // Quantity in thousandths: 2000 is 2 units, for Seq 3.
    ItemOrcamento linha{kOrc, 3, QStringLiteral("00000002"), 2000, Dinheiro::DeDouble(10)};
    // Mirrors a line save in one transaction: undo the old line's effect, replace the row, apply
    // the new line, commit.
    const auto grava = [&](const ItemOrcamento& i, const ItemOrcamento* antes) {
        GuardaTransacao g(B());
        if (antes) regras.Desfaz(*antes);
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Itens do orçamento\" WHERE \"Código do orçamento\" = ? AND \"Seq\" = 3"), {kOrc});
        SqlNativo(B(), QStringLiteral("INSERT INTO \"Itens do orçamento\" (\"Código do orçamento\", \"Seq\", \"Código da peça\", "
                                      "\"Quantidade\", \"Valor unitário\") VALUES (?, 3, ?, ?, ?)"),
                  {kOrc, i.codigoPeca, i.quantidade / 1000.0, i.unitario.ParaDouble()});
        regras.Aplica(i);
        g.Confirma();
    };
    const auto total = [&] {
        return UmValor(B(), QStringLiteral("SELECT \"Total\" FROM \"Orçamento\" WHERE \"Código do orçamento\" = ?"), {kOrc}).toDouble();
    };
    grava(linha, nullptr);
    // 175 + 2 × 10 = 195.
    EXPECT_DOUBLE_EQ(total(), 195);
    // The INSERT sets no description, so this value is filled in during grava.
    EXPECT_EQ(UmValor(B(), QStringLiteral("SELECT \"Descrição\" FROM \"Itens do orçamento\" WHERE \"Seq\" = 3")).toString(), "PASTILHA");
    // 2 x 10,00 to 3 x 10,00: exactly +10,00; then a half cent rounds to the even cent.
    ItemOrcamento tres = linha;
    tres.quantidade = 3000;
    grava(tres, &linha);
    // 195 − 20 + 30 = 205.
    EXPECT_DOUBLE_EQ(total(), 205);
    ItemOrcamento meio = tres;
    meio.quantidade = 1000;
    // 1 × 0,125 is a half cent and rounds to the even 0,12, so the total becomes 175,12.
    meio.unitario = Dinheiro::DeDouble(0.125);
    grava(meio, &tres);
    EXPECT_EQ(RegrasOrcamento::TotalLinha(meio), Dinheiro::DeDouble(0.12));
    EXPECT_DOUBLE_EQ(total(), 175.12);
    // Undoing the line removes its 0,12 again; quotation lines never move stock.
    regras.Desfaz(meio);
    EXPECT_DOUBLE_EQ(total(), 175);
    EXPECT_TRUE(Movimentos().isEmpty());

    // Each case gives code, quantity in thousandths, unit price, the expected message and the
    // column it points at; an empty message means the line is accepted.
    const struct {
        const char* peca;
        qint64 q;
        double u;
        const char* mensagem;
        int coluna;
    } casos[] = {
        {"00000099", 1000, 1, "Peças ou serviços não cadastrado", 0},
        {"", 1000, 1, "Peças ou serviços não cadastrado", 0},
        {"00000001", 0, 1, "Quantidade inválido!", 2},
        {"00000001", 1000, 0, "Valor unitário inválido!", 3},
        {"00000001", 1000, 1, "", 0},
    };
    for (const auto& c : casos) {
        const RecusaLinha r = regras.Valida({kOrc, 1, QString::fromUtf8(c.peca), c.q, Dinheiro::DeDouble(c.u)}, -1);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.peca;
        EXPECT_EQ(r.coluna, c.coluna) << c.mensagem;
    }
}

TEST_P(Importacao, ImportaComDescricaoDataLiquidoEEstoqueSoDePecas) {
    QStringList avisos;
    // The callback collects warnings; an import without trouble leaves the list empty.
    ASSERT_EQ(ImportacaoOrcamento(B()).Importa(kOrc, kOS, [&](const QString& m) { avisos << m; }),
              ImportacaoOrcamento::Resultado::Concluido);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
    // Subtotal is the quotation's line amount, not less the order's 10 %.
    EXPECT_EQ(ItensOS(), (QStringList{"1|00000001|FILTRO DE ÓLEO|3|25|75|2024-01-31", "2|00000003|MÃO DE OBRA|2|50|100|2024-01-31"}));
    // Parts 75, total 175, net 175 less 10 % = 157.5.
    EXPECT_EQ(TotaisOS(), "75/175/157.5");
    EXPECT_EQ(Estoque("00000001"), "3/0");
    EXPECT_EQ(Estoque("00000003"), "0/0");
    const QStringList m = Movimentos();
    ASSERT_EQ(m.size(), 2);
    const qint64 intLan = UmValor(B(), QStringLiteral("SELECT \"Int~lan\" FROM \"Itens da os\" WHERE \"Seq\" = 1")).toLongLong();
    // The movement is dated by the fixed clock and keyed with ChaveLigacao of the new item's
    // Int~lan, which lets the later delete find it.
    EXPECT_EQ(m[0], "SAÍDA|O.S. Nº: 00000123|00000001|3|2024-02-10|" + ItensOrdemServico::ChaveLigacao(intLan));
    EXPECT_EQ(Situacao(), 3);
    // Deleting the imported item in the order finds and removes its movement.
    {
        GuardaTransacao g(B());
        // Quantity 3000 is the 3 units that were imported.
        ItemOS gravado{kOS, 1, QStringLiteral("00000001"), {}, 3000, Dinheiro::DeDouble(25), intLan};
        ItensOrdemServico(B()).Exclui(gravado);
        g.Confirma();
    }
    EXPECT_EQ(Movimentos().size(), 1);
    // The exit is undone: Saídas back to 0 and the stock back to 3.
    EXPECT_EQ(Estoque("00000001"), "0/3");
}

TEST_P(Importacao, EstoqueInsuficientePulaSoOItemEServicoNuncaFalta) {
    // A fourth unit of a part whose stock was 3.
    InsereItemOrcamento(B(), kOrc, 3, QStringLiteral("00000001"), 1, 25); // one more than is left
    QStringList avisos;
    ASSERT_EQ(ImportacaoOrcamento(B()).Importa(kOrc, kOS, [&](const QString& m) { avisos << m; }),
              ImportacaoOrcamento::Resultado::Concluido);
    // Only that line is skipped, with one warning; the other two still go in.
    EXPECT_EQ(avisos, QStringList{"Estoque insuficiente, o produto 00000001 - FILTRO DE ÓLEO não pode ser importado."});
    EXPECT_EQ(ItensOS().size(), 2);
    // The skipped line moves no stock.
    EXPECT_EQ(Estoque("00000001"), "3/0");
    // Stock control off: everything goes and no stock moves.
    DefineControleEstoque(B(), false);
    const QString outro = QStringLiteral("00000008");
    InsereOrcamento(B(), outro, kCliente);
    InsereItemOrcamento(B(), outro, 1, QStringLiteral("00000001"), 5, 25);
    avisos.clear();
    ASSERT_EQ(ImportacaoOrcamento(B()).Importa(outro, kOS, [&](const QString& m) { avisos << m; }),
              ImportacaoOrcamento::Resultado::Concluido);
    EXPECT_TRUE(avisos.isEmpty());
    EXPECT_EQ(ItensOS().size(), 3);
    EXPECT_EQ(Estoque("00000001"), "3/0");
    // Parts 75 + 5 × 25 = 200; total 300; net 300 × 0.9 = 270.
    EXPECT_EQ(TotaisOS(), "200/300/270");
}

TEST_P(Importacao, PecaAusenteDesfazTudoEOrcamentoVazioSoMuda) {
    // Inserts a line whose part does not exist, outside the relational checks.
    SemRelacoes(B(), [&] { InsereItemOrcamento(B(), kOrc, 3, QStringLiteral("00000077"), 1, 1); });
    const QStringList antes = Estado();
    EXPECT_EQ(ImportacaoOrcamento(B()).Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::PecaAusente);
    // The failed import leaves no trace and no open transaction.
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(B().TransactionCount(), 0);
    const QString vazio = QStringLiteral("00000009");
    InsereOrcamento(B(), vazio, kCliente);
    // An empty quotation still ends Concluido and gets situation 3, with no items.
    EXPECT_EQ(ImportacaoOrcamento(B()).Importa(vazio, kOS), ImportacaoOrcamento::Resultado::Concluido);
    EXPECT_EQ(UmValor(B(), QStringLiteral("SELECT \"Situação do orçameto\" FROM \"Orçamento\" WHERE \"Código do orçamento\" = ?"), {vazio}).toInt(), 3);
    EXPECT_TRUE(ItensOS().isEmpty());
}

TEST_P(Importacao, OutroClienteReprovadoOuConvertidoRecusado) {
    // Must be non-empty, or the comparisons below could pass on two empty strings.
    const QString recusa = CarregaResString(13040);
    ASSERT_FALSE(recusa.isEmpty());
    ImportacaoOrcamento imp(B());
    EXPECT_EQ(imp.Valida(kOrc, kOS, kCliente), "");
    EXPECT_EQ(imp.Valida(QStringLiteral("00000099"), kOS, kCliente), "Orçamento não cadastrado");
    EXPECT_EQ(imp.Valida(kOrc, QStringLiteral("00000999"), kCliente), "Ordem de serviço não cadastrado");
    EXPECT_EQ(imp.Valida(kOrc, kOS, QStringLiteral("00000002")), recusa);
    // Quotations in situation 2 or 3 are refused by Valida and by Importa.
    for (int situacao : {2, 3}) {
        SqlNativo(B(), QStringLiteral("UPDATE \"Orçamento\" SET \"Situação do orçameto\" = ?"), {situacao});
        EXPECT_EQ(imp.Valida(kOrc, kOS, kCliente), recusa) << situacao;
        EXPECT_EQ(imp.Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::Recusado);
    }
    // The import itself reads the order's customer: another customer's quotation goes nowhere.
    SqlNativo(B(), QStringLiteral("UPDATE \"Orçamento\" SET \"Situação do orçameto\" = 0, \"Código do cliente\" = '00000002'"));
    // Importa checks the customer itself, so the mismatch is refused without a prior call to
    // Valida.
    EXPECT_EQ(imp.Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::Recusado);
    EXPECT_TRUE(ItensOS().isEmpty());
    // Imported once, never twice.
    SqlNativo(B(), QStringLiteral("UPDATE \"Orçamento\" SET \"Código do cliente\" = ?"), {kCliente});
    // The first import sets situation 3, so the second is refused and the item count stays at 2.
    EXPECT_EQ(imp.Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::Concluido);
    EXPECT_EQ(imp.Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::Recusado);
    EXPECT_EQ(ItensOS().size(), 2);
}

TEST_P(Importacao, BloqueioAlemDasRepeticoesFalhaSemDeixarNada) {
    const QStringList antes = Estado();
    GDataBase& outra = b_->OutraConexao();
    // The second connection updates the order inside an open transaction and holds that lock.
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Km atual\" = 5 WHERE \"Código da os\" = ?"), {kOS}, true)
        .finish();
    // After 10 counted waits the import gives up with error 3218, with no transaction left open
    // and the state unchanged.
    EXPECT_EQ(NumeroDoErro([&] { ImportacaoOrcamento(B()).Importa(kOrc, kOS); }), 3218);
    EXPECT_EQ(espera_.esperas, 10);
    EXPECT_EQ(B().TransactionCount(), 0);
    outra.RollBackTrans();
    EXPECT_EQ(Estado(), antes);
    // Released at the fourth wait: the import goes on and commits.
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Km atual\" = 5 WHERE \"Código da os\" = ?"), {kOS}, true)
        .finish();
    // The counter is reset, and the callback rolls back the other connection at the fourth wait,
    // which frees the lock so the import can finish.
    espera_.esperas = 0;
    espera_.aoEsperar = [&](int n) {
        if (n == 4) outra.RollBackTrans();
    };
    EXPECT_EQ(ImportacaoOrcamento(B()).Importa(kOrc, kOS), ImportacaoOrcamento::Resultado::Concluido);
    EXPECT_EQ(ItensOS().size(), 2);
}

// Each test name takes the engine's name from NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Importacao, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
