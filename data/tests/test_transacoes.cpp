// Transactions, their events, nesting, the guard, and a writer killed mid-transaction.
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <csignal>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"
#include "GuardaTransacao.h"

using namespace zorv;

namespace {

// Records the events of a database as "<name>:<event>".
class Registro {
public:
    // Adds one lambda per signal of the database's BdTrans, each tagged with the name read now;
    // calling it twice on one database adds a second set of connections, and each event is then
    // recorded twice.
    void Observa(GDataBase* b) {
        const QString n = b->Name();
        GBdTrans* t = b->BdTrans();
        QObject::connect(t, &GBdTrans::BeforeBeginTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":BeforeBegin")); });
        QObject::connect(t, &GBdTrans::AfterBeginTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":AfterBegin")); });
        QObject::connect(t, &GBdTrans::BeforeCommitTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":BeforeCommit")); });
        QObject::connect(t, &GBdTrans::AfterCommitTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":AfterCommit")); });
        QObject::connect(t, &GBdTrans::BeforeRollBackTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":BeforeRollBack")); });
        QObject::connect(t, &GBdTrans::AfterRollBackTrans,
                         [this, n] { eventos.append(n + QStringLiteral(":AfterRollBack")); });
    }
    // Filled in the order the signals fire; tests compare the whole list, so order and repeats
    // both count.
    QStringList eventos;
};

class Transacoes : public ::testing::Test {
protected:
    // Observa comes after OpenConnection because BdTrans is null on a closed database, as the
    // refused-step test shows, so there would be nothing to connect to.
    void SetUp() override {
        teste::UsaEstrutura(casa_.Dir());
        banco_ = teste::BancoSQLite(conexao_, casa_.Dir());
        banco_->OpenConnection(true);
        registro_.Observa(banco_);
    }
    QStringList Textos() {
        return teste::Coluna(
            banco_->Execute(QStringLiteral("SELECT \"Texto\" FROM \"Notas\" ORDER BY \"Texto\"")));
    }
    void Nota(GDataBase* b, const char* texto) {
        b->Execute(QStringLiteral("INSERT INTO \"Notas\" (\"Texto\") VALUES (?)"), {QLatin1String(texto)});
    }
    // A second database, "AUXILIAR", in a file of its own.
    GDataBase* Auxiliar() {
        // Observed like DADOS, so connection-wide steps append its events too, after those of
        // DADOS.
        GDataBase* b = teste::BancoSQLite(conexao_, casa_.Dir(), QStringLiteral("AUXILIAR.db"),
                                          QStringLiteral("AUXILIAR"));
        b->OpenConnection(true);
        registro_.Observa(b);
        return b;
    }
    GDataBase* Lote() { return banco_; }
    QStringList Lotes(GDataBase* b) {
        return teste::Coluna(b->Execute(QStringLiteral("SELECT \"Texto\" FROM \"Lote\" ORDER BY \"Item\"")));
    }
    // Every row goes into batch 1 with the item as its number, so inserting the same item twice
    // raises the duplicate-key error the guard test expects.
    void Linha(GDataBase* b, int item) {
        b->Execute(QStringLiteral("INSERT INTO \"Lote\" (\"Lote\", \"Item\", \"Texto\") VALUES (1, ?, ?)"),
                   {item, QStringLiteral("item %1").arg(item)});
    }

    // Declared first so it is destroyed last, after conexao_ has let go of the files in its
    // directory.
    teste::CasaTemporaria casa_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
    Registro registro_;
};

TEST_F(Transacoes, EventsComeBeforeAndAfterEachStep) {
    // One begin and commit, then one begin and rollback: each step fires its Before event, then
    // its After event, giving the eight entries below.
    banco_->BeginTrans();
    EXPECT_EQ(banco_->TransactionCount(), 1);
    banco_->CommitTrans();
    banco_->BeginTrans();
    banco_->RollBackTrans();
    EXPECT_EQ(banco_->TransactionCount(), 0);
    EXPECT_EQ(registro_.eventos, (QStringList{"DADOS:BeforeBegin", "DADOS:AfterBegin", "DADOS:BeforeCommit",
                                              "DADOS:AfterCommit", "DADOS:BeforeBegin", "DADOS:AfterBegin",
                                              "DADOS:BeforeRollBack", "DADOS:AfterRollBack"}));
}

TEST_F(Transacoes, DeeperLevelsAreSavepoints) {
    banco_->BeginTrans();
    Linha(banco_, 1);
    // A second begin while one is open counts 2; the inner rollback drops item 2 only, and the
    // later inner commit keeps item 3 inside the outer transaction.
    banco_->BeginTrans();
    EXPECT_EQ(banco_->TransactionCount(), 2);
    Linha(banco_, 2);
    banco_->RollBackTrans();
    banco_->BeginTrans();
    Linha(banco_, 3);
    banco_->CommitTrans();
    EXPECT_EQ(banco_->TransactionCount(), 1);
    banco_->CommitTrans();
    EXPECT_EQ(Lotes(banco_), (QStringList{"item 1", "item 3"}));

    banco_->BeginTrans();
    // The inner commit only ends its level, so item 4 still depends on the outer transaction.
    banco_->BeginTrans();
    Linha(banco_, 4);
    banco_->CommitTrans();
    banco_->RollBackTrans();
    EXPECT_EQ(Lotes(banco_), (QStringList{"item 1", "item 3"}))
        << "the outer rollback undoes the committed inner level";
}

TEST_F(Transacoes, RefusedStepRaisesAfterItsBeforeEventAndKeepsTheCount) {
    // With no transaction open, each step fires its Before event, raises kErroSemTransacao, and
    // fires no After event.
    EXPECT_EQ(teste::NumeroDoErro([&] { banco_->CommitTrans(); }), kErroSemTransacao);
    EXPECT_EQ(teste::NumeroDoErro([&] { banco_->RollBackTrans(); }), kErroSemTransacao);
    EXPECT_EQ(banco_->TransactionCount(), 0);
    EXPECT_EQ(registro_.eventos, (QStringList{"DADOS:BeforeCommit", "DADOS:BeforeRollBack"}));

    // A begin the engine refuses (another connection holds the write lock) raises too.
    GConnection outra;
    // A second connection to the same file; its open transaction holds the write lock that makes
    // banco_'s begin fail.
    GDataBase* b = teste::BancoSQLite(outra, casa_.Dir());
    b->OpenConnection();
    b->BeginTrans();
    registro_.eventos.clear();
    EXPECT_EQ(teste::NumeroDoErro([&] { banco_->BeginTrans(); }), kErroBloqueio);
    EXPECT_EQ(banco_->TransactionCount(), 0);
    EXPECT_EQ(registro_.eventos, QStringList{"DADOS:BeforeBegin"});
    b->RollBackTrans();

    banco_->CloseConnection();
    EXPECT_EQ(banco_->BdTrans(), nullptr);
    // After CloseConnection there is no BdTrans, so the begin raises error 91 instead of reaching
    // the engine.
    EXPECT_EQ(teste::NumeroDoErro([&] { banco_->BeginTrans(); }), 91)
        << "a closed database has no event source";
}

TEST_F(Transacoes, ConnectionWideStepsRunOnEveryDatabaseInOrder) {
    GDataBase* aux = Auxiliar();
    conexao_.BeginTrans();
    Nota(aux, "desfeita");
    conexao_.RollBackTrans();
    conexao_.BeginTrans();
    Nota(aux, "gravada");
    conexao_.CommitTrans();
    EXPECT_EQ(teste::Coluna(aux->Execute(QStringLiteral("SELECT \"Texto\" FROM \"Notas\""))),
              QStringList{"gravada"});
    // For each step the expected events run DADOS Before, DADOS After, AUXILIAR Before, AUXILIAR
    // After; with "Begin" the first entry becomes "DADOS:BeforeBegin". Four steps give 16 entries.
    const QStringList passo = {"DADOS:Before%1", "DADOS:After%1", "AUXILIAR:Before%1", "AUXILIAR:After%1"};
    QStringList esperado;
    for (const char* p : {"Begin", "RollBack", "Begin", "Commit"})
        for (const QString& e : passo)
            esperado.append(e.arg(QLatin1String(p)));
    EXPECT_EQ(registro_.eventos, esperado);
}

TEST_F(Transacoes, ConnectionWideFailuresAreRaisedNotSwallowed) {
    GDataBase* aux = Auxiliar();
    // A begin that fails on the second database undoes the first and raises.
    GConnection outra;
    // Opens AUXILIAR.db on another connection and holds its write lock, so the connection-wide
    // begin succeeds on DADOS and then fails on AUXILIAR.
    GDataBase* trava =
        teste::BancoSQLite(outra, casa_.Dir(), QStringLiteral("AUXILIAR.db"), QStringLiteral("AUXILIAR"));
    trava->OpenConnection();
    trava->BeginTrans();
    EXPECT_EQ(teste::NumeroDoErro([&] { conexao_.BeginTrans(); }), kErroBloqueio);
    EXPECT_EQ(banco_->TransactionCount(), 0);
    EXPECT_EQ(aux->TransactionCount(), 0);
    // The DADOS level already begun is rolled back, which its AfterRollBack event shows.
    EXPECT_TRUE(registro_.eventos.contains(QStringLiteral("DADOS:AfterRollBack")));
    trava->RollBackTrans();

    // A commit refused by the first database still commits the second, then raises.
    aux->BeginTrans();
    Nota(aux, "confirmada");
    EXPECT_EQ(teste::NumeroDoErro([&] { conexao_.CommitTrans(); }), kErroSemTransacao);
    EXPECT_EQ(aux->TransactionCount(), 0);
    EXPECT_EQ(teste::Coluna(trava->Execute(QStringLiteral("SELECT \"Texto\" FROM \"Notas\""))),
              QStringList{"confirmada"});

    // A rollback reaches every database before it raises.
    aux->BeginTrans();
    Nota(aux, "desfeita");
    EXPECT_EQ(teste::NumeroDoErro([&] { conexao_.RollBackTrans(); }), kErroSemTransacao);
    EXPECT_EQ(aux->TransactionCount(), 0);
    EXPECT_EQ(teste::Coluna(trava->Execute(QStringLiteral("SELECT \"Texto\" FROM \"Notas\""))),
              QStringList{"confirmada"});
}

TEST_F(Transacoes, GuardRollsBackUnlessConfirmed) {
    {
        // Leaving the scope without Confirma rolls back, so item 1 is gone and the count is back
        // to 0.
        GuardaTransacao guarda(conexao_);
        Linha(banco_, 1);
    }
    EXPECT_EQ(banco_->TransactionCount(), 0);
    EXPECT_EQ(Lotes(banco_), QStringList());
    try {
        // The second insert of item 2 throws before Confirma; the guard's destructor runs while
        // the exception unwinds and undoes the first insert too.
        GuardaTransacao guarda(*banco_);
        Linha(banco_, 2);
        Linha(banco_, 2);
        guarda.Confirma();
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), kErroChaveDuplicada);
    }
    EXPECT_EQ(Lotes(banco_), QStringList());
    {
        GuardaTransacao guarda(conexao_);
        Linha(banco_, 3);
        guarda.Confirma();
        // After Confirma the guard is no longer active, so its destructor leaves the committed
        // item 3 alone.
        EXPECT_FALSE(guarda.Ativa());
    }
    EXPECT_EQ(Lotes(banco_), QStringList{"item 3"});
    EXPECT_EQ(banco_->TransactionCount(), 0);
}

// A writer killed at any moment leaves a sound file in which each transaction is whole or
// absent, and every transaction it reported committed is there.
TEST_F(Transacoes, WriterKilledMidTransactionLeavesAllOrNothing) {
    // The writer program is looked for in the test binary's own directory.
    const QString escritor = QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_data_escritor");
    ASSERT_TRUE(QFileInfo::exists(escritor));
    // Closed so that only the writer process touches DADOS.db during each round.
    banco_->CloseConnection();
    int confirmados = 0;
    for (int rodada = 0; rodada < 30; ++rodada) {
        SCOPED_TRACE(rodada);
        QProcess p;
        p.start(escritor, {casa_.Dir(), ctx().ArquivoEstrutura, QStringLiteral("DADOS.db")});
        ASSERT_TRUE(p.waitForStarted());
        // Kill after a random number of begun batches, while the last one is being written.
        const int alvo = 1 + int(QRandomGenerator::global()->bounded(3));
        int iniciados = 0;
        QByteArray saida;
        // Reads output until alvo "inicio " lines have appeared; each read may wait up to 30
        // seconds, and a timeout fails with the writer's stderr.
        while (iniciados < alvo) {
            ASSERT_TRUE(p.waitForReadyRead(30000)) << p.readAllStandardError().toStdString();
            saida += p.readAllStandardOutput();
            iniciados = int(saida.count("inicio "));
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished();
        saida += p.readAllStandardOutput();
        // The file survives from round to round, so confirmados keeps the highest "ok N" reported
        // so far.
        for (const QByteArray& linha : saida.split('\n'))
            if (linha.startsWith("ok ")) confirmados = std::max(confirmados, linha.mid(3).toInt());

        GConnection verifica;
        GDataBase* b = teste::BancoSQLite(verifica, casa_.Dir());
        b->OpenConnection();
        EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("PRAGMA integrity_check"), true)),
                  QStringList{"ok"});
        // Groups each batch's rows with its Espelho row: a whole batch has 50 rows and Itens 50; a
        // partial batch would show fewer rows or a Null Itens.
        QSqlQuery q = b->Execute(QStringLiteral(
            "SELECT l.\"Lote\", count(*), e.\"Itens\" FROM \"Lote\" l "
            "LEFT JOIN \"Espelho\" e ON e.\"Lote\" = l.\"Lote\" GROUP BY l.\"Lote\", e.\"Itens\""));
        int lotes = 0, maior = 0;
        while (q.next()) {
            ++lotes;
            maior = std::max(maior, q.value(0).toInt());
            EXPECT_EQ(q.value(1).toInt(), 50) << "batch " << q.value(0).toInt();
            EXPECT_EQ(q.value(2).toInt(), 50) << "batch " << q.value(0).toInt();
        }
        // Batches are numbered from 1, so the count of batches equals the highest number only if
        // none is missing.
        EXPECT_EQ(lotes, maior) << "batches are numbered without gaps";
        EXPECT_GE(maior, confirmados) << "a reported commit is durable";
    }
}

} // namespace
