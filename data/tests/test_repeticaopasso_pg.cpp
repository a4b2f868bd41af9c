// The dialogs' and jobs' bounded retry: a lock waits half a second, error 3197 runs the step
// again at once, each at most 10 times a pass; against a real lock held by a second
// connection on SQLite (a write transaction) and PostgreSQL (a row lock under lock_timeout).
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GDataBase.h"
#include "GErro.h"
#include "RecordsetTeste.h"
#include "RepeticaoPasso.h"
#include "SegundaEstacao.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Each test installs relogio as the wait clock before any retry runs, so the retries' waits are
// counted in it. TearDown sets it back to nullptr, so the clock is not left installed once the
// fixture that owns it is destroyed.
class Repeticao : public ::testing::Test {
protected:
    void SetUp() override { DefineRelogioEspera(&relogio); }
    void TearDown() override { DefineRelogioEspera(nullptr); }
    RelogioContado relogio;
};

// A step that fails with the given numbers, one a run, then succeeds.
struct PassoFalho {
    // erros holds the numbers still to be thrown, taken from the front one per run; once it is
    // empty, the run returns normally. vezes counts every run, whether it failed or not.
    QList<long> erros;
    int vezes = 0;
    void operator()() {
        ++vezes;
        if (!erros.isEmpty()) throw GErro(erros.takeFirst(), QStringLiteral("teste"), QStringLiteral("falha"));
    }
};

TEST_F(Repeticao, BloqueioEsperaMeioSegundoE3197RepeteNaHoraComContasSeparadas) {
    RepeticaoPasso r;
    PassoFalho p;
    // This gives twenty failures, alternating lock and 3197. If the two kinds shared one count, it
    // would pass 10 and the step would throw instead of succeeding.
    for (int i = 0; i < 10; ++i)
        p.erros << 3218 << 3197;
    r.Executa(std::ref(p));
    // There are 20 failed runs plus the one that succeeds.
    EXPECT_EQ(p.vezes, 21);
    EXPECT_EQ(r.Esperas(), 10);
    EXPECT_EQ(r.Imediatas(), 10);
    EXPECT_EQ(relogio.esperas, 10) << "only the locks waited";
    // Ten waits total 5000 ms, so each lock wait is 500 ms and a 3197 adds nothing.
    EXPECT_EQ(relogio.Milissegundos(), 5000);
}

TEST_F(Repeticao, ALimiteEPorPassagem) {
    struct Caso {
        long erro;
        int falhas;
        long esperado; // 0: succeeds
    } casos[] = {{3218, 10, 0}, {3218, 11, 3218}, {3197, 10, 0}, {3197, 11, 3197}, {3022, 1, 3022},
                 {-2147467259, 1, -2147467259}};
    for (const Caso& c : casos) {
        RepeticaoPasso r;
        PassoFalho p;
        for (int i = 0; i < c.falhas; ++i)
            p.erros << c.erro;
        EXPECT_EQ(NumeroDoErro([&] { r.Executa(std::ref(p)); }), c.esperado) << c.erro << " x" << c.falhas;
        // A passing case runs falhas + 1 times, e.g. {3218, 10} runs 11 times. A retryable error
        // past the limit stops at its 11th run, e.g. {3197, 11} runs 11 times and throws 3197. Any
        // other number is thrown after its first run, so 3022 runs once.
        const int esperado = c.esperado == 0 ? c.falhas + 1 : (c.erro == 3218 || c.erro == 3197 ? 11 : 1);
        EXPECT_EQ(p.vezes, esperado) << c.erro << " x" << c.falhas;
    }
    RepeticaoPasso r;
    PassoFalho p;
    for (int i = 0; i < 10; ++i)
        p.erros << 3218;
    r.Executa(std::ref(p));
    // The ten retries above used up this pass's allowance. NovaPassagem sets the count back to
    // zero, so the next 3218 is retried again.
    r.NovaPassagem();
    p.erros << 3218;
    EXPECT_EQ(NumeroDoErro([&] { r.Executa(std::ref(p)); }), 0) << "a new pass counts again from 0";
    p.erros.clear();
    // The count is 1 from the retry just made and is kept across Executa calls. Ten more failures
    // would make 11, past the limit, so 3218 escapes.
    for (int i = 0; i < 10; ++i)
        p.erros << 3218;
    EXPECT_EQ(NumeroDoErro([&] { r.Executa(std::ref(p)); }), 3218) << "without a new pass the count goes on";
}

class RepeticaoBanco : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        b = std::make_unique<BancoDeTeste>(GetParam());
        b->Sql("INSERT INTO \"Grupo\" (\"Descrição do grupo\") VALUES ('FREIOS')");
        DefineRelogioEspera(&relogio);
    }
    void TearDown() override { DefineRelogioEspera(nullptr); }
    std::unique_ptr<BancoDeTeste> b;
    RelogioContado relogio;
};

TEST_P(RepeticaoBanco, DesisteDepoisDeDezEsperasContraUmBloqueioReal) {
    // The second connection changes the FREIOS row inside a transaction that stays open until the
    // rollback at the end. That holds the lock the steps run into.
    GDataBase& outra = b->OutraConexao();
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Grupo\" SET \"Descrição do grupo\" = 'FREIO' WHERE \"Descrição do grupo\" = "
                                 "'FREIOS'"),
                  true)
        .finish();
    // SQLite refuses the write transaction itself; PostgreSQL the row, inside the caller's
    // transaction.
    const bool pg = GetParam() == Motor::PostgreSQL;
    GDataBase& banco = b->Banco();
    // On PostgreSQL the caller writes AZUL in its own transaction before retrying. The final check
    // shows that undoing each failed run keeps this earlier work.
    if (pg) {
        banco.BeginTrans();
        banco.Execute(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')"), true).finish();
    }
    RepeticaoPasso r(&banco);
    int vezes = 0;
    const long erro = NumeroDoErro([&] {
        r.Executa([&] {
            ++vezes;
            banco.Execute(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('VERDE')"), true).finish();
            banco.Execute(QStringLiteral("UPDATE \"Grupo\" SET \"Descrição do grupo\" = 'MOTOR' WHERE "
                                         "\"Descrição do grupo\" = 'FREIOS'"),
                          true)
                .finish();
        });
    });
    EXPECT_EQ(erro, 3218);
    // On SQLite the step's body is never reached, yet ten waits are still counted. On PostgreSQL
    // the body runs 11 times and fails on the UPDATE each time.
    EXPECT_EQ(vezes, pg ? 11 : 0) << "SQLite refuses the step's own write transaction";
    EXPECT_EQ(relogio.esperas, 10);
    EXPECT_EQ(banco.TransactionCount(), pg ? 1 : 0);
    EXPECT_EQ(b->Coluna("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1"), pg ? QStringList{"AZUL"} : QStringList{})
        << "each failed run was undone whole; the caller's transaction is still usable";
    outra.RollBackTrans();
    if (pg) banco.RollBackTrans();
}

// Each run inserts AZUL and the first two runs then throw: first a lock error, then 3197. If
// failed runs were not undone, the committed count would be 3 rather than 1.
TEST_P(RepeticaoBanco, PassoDeVariosComandosEDesfeitoAntesDeRepetir) {
    GDataBase& banco = b->Banco();
    banco.BeginTrans();
    RepeticaoPasso r(&banco);
    int vezes = 0;
    r.Executa([&] {
        banco.Execute(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')"), true).finish();
        if (++vezes < 3) throw GErro(vezes == 1 ? 3218 : 3197, QStringLiteral("teste"), QStringLiteral("falha"));
    });
    banco.CommitTrans();
    EXPECT_EQ(b->Coluna("SELECT count(*) FROM \"Cor\""), QStringList{"1"});
    EXPECT_EQ(r.Esperas(), 1);
    EXPECT_EQ(r.Imediatas(), 1);
}

// Each instance is named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, RepeticaoBanco, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
