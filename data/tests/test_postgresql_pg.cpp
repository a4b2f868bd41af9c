// A PostgreSQL database made from the schema, on the tests' private server.
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlError>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"

using namespace zorv;

namespace {

// Runs statements on the server's maintenance database, outside the code under test.
QStringList Manutencao(const QString& sql, const QString& banco = QStringLiteral("postgres")) {
    // The database handle and the query live in the inner block, so they are gone before
    // removeDatabase, which expects no copy of the connection to remain.
    QStringList r;
    {
        // A fixed connection name, used once per call and removed at the end. The server is
        // reached through the path in ZORV_PG_SOCKET given as the host name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("manutencao"));
        db.setHostName(qEnvironmentVariable("ZORV_PG_SOCKET"));
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(banco);
        // Failures are thrown as std::runtime_error rather than reported to the test, so a broken
        // server stops the test at once.
        if (!db.open()) throw std::runtime_error(db.lastError().text().toStdString());
        QSqlQuery q(db);
        if (!q.exec(sql)) throw std::runtime_error(q.lastError().text().toStdString());
        // Only the first column of each row is kept.
        while (q.next())
            r.append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("manutencao"));
    return r;
}

// Each test works on its own database, named from the test's name in lower case and the process
// id, so concurrent runs on one server keep apart.
class PostgreSQL : public ::testing::Test {
protected:
    void SetUp() override {
        // When skipped, nomeBanco_ stays empty, and TearDown, which still runs, drops nothing.
        if (qEnvironmentVariableIsEmpty("ZORV_PG_SOCKET")) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        teste::UsaEstrutura(casa_.Dir());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        nomeBanco_ = QStringLiteral("zorv_%1_%2")
                         .arg(QString::fromLatin1(info->name()).toLower())
                         .arg(QCoreApplication::applicationPid());
    }
    void TearDown() override {
        // The program's connections are cleared before the drop; WITH (FORCE) ends any session
        // still left on the database.
        conexao_.Clear();
        outra_.Clear();
        if (!nomeBanco_.isEmpty())
            Manutencao(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(nomeBanco_));
    }
    // Novo only builds the object; Criado opens it with creation allowed, and Segunda opens an
    // existing database without creating it.
    GDataBase* Novo(GConnection& c) { return teste::BancoPostgreSQL(c, nomeBanco_); }
    GDataBase* Criado() {
        GDataBase* b = Novo(conexao_);
        b->OpenConnection(true);
        return b;
    }
    GDataBase* Segunda() {
        GDataBase* b = Novo(outra_);
        b->OpenConnection();
        return b;
    }
    bool Existe() const {
        return !Manutencao(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(nomeBanco_))
                    .isEmpty();
    }

    teste::CasaTemporaria casa_;
    GConnection conexao_;
    GConnection outra_;
    QString nomeBanco_;
};

// Opening without the flag reports kErroBancoAusente and leaves no database behind. Opening with
// it creates the database along with the citext extension.
TEST_F(PostgreSQL, MissingDatabaseIsReportedAndCreatedOnlyWhenAsked) {
    GDataBase* b = Novo(conexao_);
    EXPECT_EQ(teste::NumeroDoErro([&] { b->OpenConnection(); }), kErroBancoAusente);
    EXPECT_FALSE(Existe());
    b->OpenConnection(true);
    EXPECT_TRUE(b->Conectado());
    EXPECT_TRUE(Existe());
    EXPECT_EQ(teste::Coluna(
                  b->Execute(QStringLiteral("SELECT extname FROM pg_extension WHERE extname = 'citext'"))),
              QStringList{"citext"});
}

// An empty database counts as missing and is filled when creation is asked. Once it holds any
// table it is opened as it stands, even with one table dropped, and CreateDatabase refuses it.
TEST_F(PostgreSQL, ExistingDatabaseIsNeverBuiltOverButAnEmptyOneIsFilled) {
    Manutencao(QStringLiteral("CREATE DATABASE \"%1\"").arg(nomeBanco_));
    GDataBase* b = Novo(conexao_);
    EXPECT_EQ(teste::NumeroDoErro([&] { b->OpenConnection(); }), kErroBancoAusente)
        << "a database without tables";
    b->OpenConnection(true);
    EXPECT_EQ(b->Tables().Count(), 5);
    EXPECT_EQ(teste::NumeroDoErro([&] { b->CreateDatabase(); }), kErroBancoExiste);
    b->CloseConnection();
    Manutencao(QStringLiteral("DROP TABLE \"Espelho\""), nomeBanco_);
    GDataBase* c = Segunda();
    EXPECT_TRUE(c->Conectado()) << "a database with tables is opened as it is, never created over";
    EXPECT_EQ(teste::NumeroDoErro([&] { c->CreateDatabase(); }), kErroBancoExiste);
}

// Text columns become citext, dates timestamp(0), logical values smallint, images bytea, and money
// numeric(19,4).
TEST_F(PostgreSQL, CatalogueHoldsTheWholeSchema) {
    GDataBase* b = Criado();
    teste::VerificaCatalogoDoSchema(b);
    EXPECT_EQ(b->ConsultasNaoCriadas(), QStringList{QStringLiteral("Pedidos do mês")});
    const teste::Catalogo c = teste::LeCatalogo(b);
    const QMap<QString, QString>& clientes = c.colunas[QStringLiteral("Clientes")];
    EXPECT_EQ(clientes[QStringLiteral("Código")], QStringLiteral("integer"));
    EXPECT_EQ(clientes[QStringLiteral("Nome")], QStringLiteral("citext"));
    EXPECT_EQ(clientes[QStringLiteral("Nascimento")], QStringLiteral("timestamp(0) without time zone"));
    EXPECT_EQ(clientes[QStringLiteral("Ativo")], QStringLiteral("smallint"));
    EXPECT_EQ(clientes[QStringLiteral("Foto")], QStringLiteral("bytea"));
    // Money keeps 4 places whatever its mask shows (SQLite keeps the mask's NUMERIC(10,2)).
    EXPECT_EQ(clientes[QStringLiteral("Limite")], QStringLiteral("numeric(19,4)"));
    EXPECT_EQ(c.colunas[QStringLiteral("Pedidos")][QStringLiteral("F_B274A200")], QStringLiteral("citext"));
    // citext keeps the size of the structure file as a check: a longer text is "field too small".
    EXPECT_EQ(teste::NumeroDoErro([&] {
                  b->Execute(teste::kInsereCliente,
                             {1, QString(41, QLatin1Char('x')), QVariant(), 0, QVariant(), 0, QString()});
              }),
              kErroCampoPequeno);
    // Forty characters is the size in the structure file, so this row fits where the 41-character
    // one was refused.
    b->Execute(teste::kInsereCliente,
               {1, QString(40, QLatin1Char('x')), QVariant(), 0, QVariant(), 0, QString()});
}

TEST_F(PostgreSQL, RowReadsBackTheSameThroughAnotherConnection) {
    GDataBase* escrita = Criado();
    teste::VerificaIdaEVolta(escrita, Segunda());
}

TEST_F(PostgreSQL, TextIgnoresCaseForAccentedLettersToo) {
    teste::VerificaTextoSemCaixa(Criado());
}

TEST_F(PostgreSQL, FunctionsOfTheProgramStatements) {
    teste::VerificaFuncoes(Criado());
}

TEST_F(PostgreSQL, KeysReferencesAndCascades) {
    teste::VerificaChavesERelacoes(Criado());
}

TEST_F(PostgreSQL, RowsOfAWriteReachTheCallerAndTheTransactionCommits) {
    teste::VerificaEscritaComRetornoNaTransacao(Criado());
}

TEST_F(PostgreSQL, FailedStatementLeavesTheTransactionUsable) {
    teste::VerificaFalhaDentroDaTransacao(Criado());
}

TEST_F(PostgreSQL, HeldLockComesBackAsRetryableError) {
    GDataBase* a = Criado();
    teste::VerificaBloqueio(a, Segunda());
}

// The inner rollback undoes only item 2. Item 3 is kept by its inner commit and then the outer
// one, leaving items 1 and 3 and no open transaction.
TEST_F(PostgreSQL, NestedTransactionsAreSavepoints) {
    GDataBase* b = Criado();
    const auto insere = [&](int item) {
        b->Execute(QStringLiteral("INSERT INTO \"Lote\" (\"Lote\", \"Item\") VALUES (1, ?)"), {item});
    };
    b->BeginTrans();
    insere(1);
    b->BeginTrans();
    insere(2);
    b->RollBackTrans();
    b->BeginTrans();
    insere(3);
    b->CommitTrans();
    b->CommitTrans();
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT \"Item\" FROM \"Lote\" ORDER BY 1"))),
              (QStringList{"1", "3"}));
    EXPECT_EQ(b->TransactionCount(), 0);
}

TEST_F(PostgreSQL, AdapterMakesRelationsAndQueriesAfterTheCopy) {
    GDataBase* b = Novo(conexao_);
    b->SetAdapting(true);
    b->OpenConnection(true);
    teste::VerificaAdaptacao(b);
}

// Had the settings been pasted into a connection string, the password's separators would switch to
// the postgres database; current_database shows the test's own.
TEST_F(PostgreSQL, SettingsAreGivenToTheDriverNotPasted) {
    GDataBase* b = Novo(conexao_);
    // A password holding separators and another database's name stays one value.
    b->SetPassword(QStringLiteral("x' dbname=postgres;Database=postgres"));
    b->OpenConnection(true);
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT current_database()"))),
              QStringList{nomeBanco_});
}

// Fifty rows are inserted and 26 deleted, leaving 25. A successful repair returns an empty
// message, leaves the connection open and loses no row.
TEST_F(PostgreSQL, RepairKeepsEveryRow) {
    GDataBase* b = Criado();
    for (int i = 1; i <= 50; ++i)
        b->Execute(QStringLiteral("INSERT INTO \"Lote\" (\"Lote\", \"Item\") VALUES (1, ?)"), {i});
    b->Execute(QStringLiteral("DELETE FROM \"Lote\" WHERE \"Item\" > 25"));
    EXPECT_EQ(b->ReparaBD(), QString());
    EXPECT_TRUE(b->Conectado());
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT count(*) FROM \"Lote\""))), QStringList{"25"});
}

// Uses the full structure file in the temporary directory; saved queries that could not become
// views are printed, not failed.
TEST_F(PostgreSQL, EveryTableOfZorvXmlIsCreated) {
    ctx().ArquivoEstrutura = casa_.Arquivo(QStringLiteral("ZORV.XML"));
    ASSERT_TRUE(QFileInfo::exists(ctx().ArquivoEstrutura));
    GDataBase* b = Criado();
    EXPECT_GT(b->Tables().Count(), 20);
    teste::VerificaCatalogoDoSchema(b);
    if (!b->ConsultasNaoCriadas().isEmpty())
        std::cout << "saved queries not made as views: "
                  << b->ConsultasNaoCriadas().join(QStringLiteral("; ")).toStdString() << std::endl;
}

} // namespace
