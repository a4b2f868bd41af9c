// An SQLite database made from the schema, and the behaviour the program relies on.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ArquivosBanco.h"
#include "CasaTemporaria.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"

using namespace zorv;

namespace {

// Each test gets a temporary directory holding the test structure file. Novo builds a database on
// the given connection without opening it, and Criado opens conexao_'s database with creation
// allowed.
class SQLite : public ::testing::Test {
protected:
    void SetUp() override { teste::UsaEstrutura(casa_.Dir()); }
    GDataBase* Novo(GConnection& c) { return teste::BancoSQLite(c, casa_.Dir()); }
    // A database created and opened.
    GDataBase* Criado() {
        GDataBase* b = Novo(conexao_);
        b->OpenConnection(true);
        return b;
    }
    QString Arquivo() const { return casa_.Arquivo(QStringLiteral("DADOS.db")); }

    teste::CasaTemporaria casa_;
    GConnection conexao_;
};

TEST_F(SQLite, MissingFileIsReportedAndCreatedOnlyWhenAsked) {
    GDataBase* b = Novo(conexao_);
    // Opening without creation allowed raises kErroBancoAusente.
    EXPECT_EQ(teste::NumeroDoErro([&] { b->OpenConnection(); }), kErroBancoAusente);
    EXPECT_TRUE(ArquivoAusente(Arquivo())) << "opening never creates the file";
    EXPECT_FALSE(b->Conectado());
    b->OpenConnection(true);
    EXPECT_TRUE(b->Conectado());
    EXPECT_FALSE(ArquivoAusente(Arquivo()));
    EXPECT_EQ(QDir(casa_.Dir()).entryList({QStringLiteral("*.novo-*")}, QDir::Files), QStringList())
        << "no building file is left";
    // A created database is left in WAL journal mode with foreign keys enforced.
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("PRAGMA journal_mode"), true)), QStringList{"wal"});
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("PRAGMA foreign_keys"), true)), QStringList{"1"});
}

TEST_F(SQLite, CatalogueHoldsTheWholeSchema) {
    GDataBase* b = Criado();
    teste::VerificaCatalogoDoSchema(b);
    EXPECT_EQ(b->ConsultasNaoCriadas(), QStringList{QStringLiteral("Pedidos do mês")});
}

TEST_F(SQLite, DeclaredTypesCarryTheStructureFileTypeAndSize) {
    const teste::Catalogo c = teste::LeCatalogo(Criado());
    const QMap<QString, QString>& clientes = c.colunas[QStringLiteral("Clientes")];
    EXPECT_EQ(clientes[QStringLiteral("Código")], QStringLiteral("integer"));
    EXPECT_EQ(clientes[QStringLiteral("Nome")], QStringLiteral("varchar(40)"));
    EXPECT_EQ(clientes[QStringLiteral("Nascimento")], QStringLiteral("timestamp"));
    EXPECT_EQ(clientes[QStringLiteral("Ativo")], QStringLiteral("smallint"));
    EXPECT_EQ(clientes[QStringLiteral("Foto")], QStringLiteral("blob"));
    EXPECT_EQ(clientes[QStringLiteral("Limite")], QStringLiteral("numeric(10,2)"));
    const QMap<QString, QString>& pedidos = c.colunas[QStringLiteral("Pedidos")];
    EXPECT_EQ(pedidos[QStringLiteral("Valor total")], QStringLiteral("numeric(12,2)"));
    // The column is found under its shortened name.
    EXPECT_EQ(pedidos[QStringLiteral("F_B274A200")], QStringLiteral("text")) << "a long name is shortened";
    EXPECT_EQ(c.colunas[QStringLiteral("Veiculos")][QStringLiteral("Seq")], QStringLiteral("integer"));
}

TEST_F(SQLite, IndexesKeepTheirOrderAndUniqueness) {
    GDataBase* b = Criado();
    // Indexes are named as table~index. Rows with key = 1 list the key columns in order with their
    // desc flag: Código do cliente ascending, then Número descending.
    QSqlQuery q = b->Execute(
        QStringLiteral("SELECT name, \"desc\" FROM pragma_index_xinfo('Pedidos~Por cliente') WHERE key = 1"),
        true);
    QStringList colunas;
    while (q.next())
        colunas.append(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString());
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("Código do cliente/0"), QStringLiteral("Número/1")}));
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT \"unique\" FROM pragma_index_list('Clientes') "
                                                      "WHERE name = 'Clientes~Nome'"),
                                       true)),
              QStringList{"1"});
}

TEST_F(SQLite, CreationNeverReplacesAnExistingPathAndLeavesNothingOnFailure) {
    // A file with text in it stands where the database would go. Creation must refuse it and leave
    // its bytes unchanged.
    teste::GravaArquivo(Arquivo(), "não é um banco");
    GDataBase* b = Novo(conexao_);
    EXPECT_EQ(teste::NumeroDoErro([&] { b->CreateDatabase(); }), kErroBancoExiste);
    QFile f(Arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("não é um banco"));
    // Opening an existing file that is not a database fails without offering creation.
    const long erro = teste::NumeroDoErro([&] { b->OpenConnection(true); });
    EXPECT_NE(erro, 0);
    EXPECT_NE(erro, kErroBancoAusente);

    GConnection outra;
    GDataBase* link =
        teste::BancoSQLite(outra, casa_.Dir(), QStringLiteral("LINK.db"), QStringLiteral("DADOS"));
    // The link points at a target that does not exist. The checks below prove that neither open
    // nor create follows it to make that target.
    QFile::link(casa_.Arquivo(QStringLiteral("alvo-inexistente.db")),
                casa_.Arquivo(QStringLiteral("LINK.db")));
    // A dangling link is not a missing file: opening fails without creating anything.
    const long erroLink = teste::NumeroDoErro([&] { link->OpenConnection(true); });
    EXPECT_NE(erroLink, 0);
    EXPECT_NE(erroLink, kErroBancoAusente);
    EXPECT_EQ(teste::NumeroDoErro([&] { link->CreateDatabase(); }), kErroBancoExiste);
    EXPECT_FALSE(QFileInfo::exists(casa_.Arquivo(QStringLiteral("alvo-inexistente.db"))));

    // The directory listing is taken before and after the failed open. An equal listing shows that
    // a path under missing folders creates nothing.
    const QStringList antes =
        QDir(casa_.Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    GConnection terceira;
    GDataBase* semPasta = teste::BancoSQLite(terceira, casa_.Dir() + QStringLiteral("nao/existe/"));
    EXPECT_EQ(teste::NumeroDoErro([&] { semPasta->OpenConnection(true); }), kErroCaminhoInvalido);
    EXPECT_EQ(QDir(casa_.Dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), antes);
}

TEST_F(SQLite, RowReadsBackTheSameThroughAnotherConnection) {
    GDataBase* escrita = Criado();
    GConnection outra;
    // The reading side opens without creation, so it reaches the file the writing connection made.
    GDataBase* leitura = Novo(outra);
    leitura->OpenConnection();
    teste::VerificaIdaEVolta(escrita, leitura);
}

TEST_F(SQLite, TextIgnoresCaseForAccentedLettersToo) {
    teste::VerificaTextoSemCaixa(Criado());
}

TEST_F(SQLite, FunctionsOfTheProgramStatements) {
    teste::VerificaFuncoes(Criado());
}

TEST_F(SQLite, KeysReferencesAndCascades) {
    teste::VerificaChavesERelacoes(Criado());
}

TEST_F(SQLite, RowsOfAWriteReachTheCallerAndTheTransactionCommits) {
    teste::VerificaEscritaComRetornoNaTransacao(Criado());
}

TEST_F(SQLite, FailedStatementLeavesTheTransactionUsable) {
    teste::VerificaFalhaDentroDaTransacao(Criado());
}

TEST_F(SQLite, HeldLockComesBackAsRetryableError) {
    GDataBase* a = Criado();
    GConnection outra;
    GDataBase* b = Novo(outra);
    b->OpenConnection();
    teste::VerificaBloqueio(a, b);
}

TEST_F(SQLite, AdapterMakesRelationsAndQueriesAfterTheCopy) {
    GDataBase* b = Novo(conexao_);
    b->SetAdapting(true);
    b->OpenConnection(true);
    teste::VerificaAdaptacao(b);
}

// Backslash escapes make % and _ literal. ÇÃO matches %ção, so case is ignored for accented
// letters. An empty text matches %. The result comes back as "1" or "0".
TEST_F(SQLite, LikeHonoursEscapeAndWildcardsOnly) {
    GDataBase* b = Criado();
    struct Caso {
        const char* texto;
        const char* padrao;
        bool casa;
    } casos[] = {{"100%", "100\\%", true}, {"1000", "100\\%", false}, {"a_b", "a\\_b", true},
                 {"axb", "a\\_b", false},  {"ÇÃO", "%ção", true},     {"", "%", true},
                 {"abc", "a%c%", true},    {"abc", "a%d", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"),
                                           {QString::fromUtf8(c.texto), QString::fromUtf8(c.padrao)})),
                  QStringList{c.casa ? "1" : "0"})
            << c.texto << " LIKE " << c.padrao;
}

} // namespace

namespace {

TEST_F(SQLite, FunctionErrorsBecomeStatementErrorsAndUnknownQuotedNamesFail) {
    GDataBase* b = Criado();
    // Val overflows, CStr of an infinite value and money past its range raise inside the function:
    // the statement fails with the function's own error, its number that of the program (6, whose
    // message the error box has in Portuguese), instead of the exception crossing SQLite.
    const struct {
        const char* sql;
        const char* descricao;
    } casos[] = {{"SELECT iif('1e999', 1, 2)", "Val: Overflow"},
                 {"SELECT cstr(9e999)", "CStr: Overflow"},
                 {"SELECT val('1e999')", "Val: Overflow"},
                 {"SELECT arredonda_dinheiro(1e300)", "Dinheiro: Overflow"}};
    for (const auto& c : casos) {
        try {
            b->Execute(QString::fromUtf8(c.sql), true);
            ADD_FAILURE() << c.sql << " ran";
        } catch (const GErro& e) {
            EXPECT_EQ(e.Numero(), 6) << c.sql;
            EXPECT_EQ(e.Descricao(), QString::fromUtf8(c.descricao)) << c.sql;
        }
    }
    EXPECT_THROW(b->Execute(QStringLiteral("SELECT \"Coluna que nao existe\" FROM Clientes"), true), GErro);
    // The engine's own message quoting a typed name shaped as the program's errors is not taken
    // for one of them.
    try {
        b->Execute(QStringLiteral("SELECT \"Val (6): Overflow\" FROM Clientes"), true);
        ADD_FAILURE() << "an unknown name ran";
    } catch (const GErro& e) {
        // Only the number is checked, and it must differ from 6.
        EXPECT_NE(e.Numero(), 6) << e.Descricao().toStdString();
    }
}

} // namespace
