// Two workstations apply items to the same order and take the same part at once, through the
// rules and the bounded retry: the second waits the first out, and no update is lost.
#include <QDate>
#include <gtest/gtest.h>

#include "GuardaTransacao.h"
#include "ItensOrdemServico.h"
#include "OrdemServicoTeste.h"
#include "RecordsetTeste.h"
#include "RepeticaoPasso.h"
#include "SegundaEstacao.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ConcorrenciaOS : public ::testing::TestWithParam<Motor> {};

qint64 Aplica(GDataBase& b, int seq, double q) {
    ItensOrdemServico regras(b);
    ItemOS item{QStringLiteral("00000001"), seq, QStringLiteral("00000002"), {}, QuantidadeMilesimos(q),
                   Dinheiro::DeDouble(80), 0};
    item.intLan = regras.Insere(item);
    regras.Aplica(item, true);
    return item.intLan;
}

} // namespace

TEST_P(ConcorrenciaOS, DuasEstacoesNaMesmaOrdemENaMesmaPeca) {
    if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
    BancoDeTeste b(GetParam());
    GDataBase& a = b.Banco();
    PreparaCenario(a);
    InsereOrdem(a, QStringLiteral("00000001"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ"), QDate(2024, 1, 31), true, 10);
    GDataBase& outra = b.OutraConexao();
    RelogioContado relogio;
    DefineRelogioEspera(&relogio);

    // The first workstation holds its row's transaction; the second meets the lock, waits, and
    // finds the first committed at its first wait.
    a.BeginTrans();
    Aplica(a, 1, 2);
    relogio.aoEsperar = [&](int n) {
        if (n == 1) a.CommitTrans();
    };
    RepeticaoPasso repeticao(&outra);
    repeticao.Executa([&] { Aplica(outra, 2, 3); });
    DefineRelogioEspera(nullptr);
    // Waited out by the retry, or by the key counter's own wait when the counter row is what
    // the first holds.
    EXPECT_GE(relogio.esperas, 1);
    EXPECT_EQ(a.TransactionCount(), 0);

    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = "
                                        "'00000002'"))
                  .toDouble(),
              5);
    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT \"Saídas\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = "
                                        "'00000002'"))
                  .toDouble(),
              5);
    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT \"Valor total\" FROM \"Ordem de serviço\"")).toDouble(), 400);
    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT \"Valor total peças\" FROM \"Ordem de serviço\"")).toDouble(), 400);
    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT \"Valor total liq\" FROM \"Ordem de serviço\"")).toDouble(), 360);
    EXPECT_EQ(UmValor(a, QStringLiteral("SELECT COUNT(*) FROM \"Movimentação do estoque\"")).toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Motores, ConcorrenciaOS, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
