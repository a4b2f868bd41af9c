/*
 * Tests VerificaConsulta on SQLite and PostgreSQL: Verifica judges a query's text, AbreTeste also
 * runs it on the check's own connection, and Le reads through that connection and throws GErro
 * when the statement is refused. Each parameterized test starts from a BancoDeTeste holding one
 * client, ANA, and a verifier whose permission callback denies only "Contas a pagar". Refusals are
 * checked both by their verdict and by comparing the data before and after, so a statement that
 * was refused but still ran would be caught. Later tests cover engine errors worded in Portuguese,
 * time limits and cancellation through an EsperaLeitura, a connection whose own settings hold
 * without the text check, and a PostgreSQL login that cannot create the read role.
 */
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

#include "AtaquesConsulta.h"
#include "CasaTemporaria.h"
#include "ErrosBanco.h"
#include "GErro.h"
#include "MotorPostgreSQL.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "VerificaConsulta.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Verificacao : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        bd = std::make_unique<BancoDeTeste>(GetParam());
        bd->Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") "
                               "VALUES ('00000001', 'ANA')"));
        // The callback gets a table name and answers whether it may be read; the comparison
        // ignores case, so "contas a pagar" is denied as well.
        verifica = std::make_unique<VerificaConsulta>(bd->Banco(), [](const QString& tabela) {
            // The group may not view the payables.
            return tabela.compare(QStringLiteral("Contas a pagar"), Qt::CaseInsensitive) != 0;
        });
    }
    // Client names followed by the count of payables, so an insert, update or delete in either
    // table changes the result.
    QStringList Estado() {
        return bd->Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\"")) +
               bd->Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Contas a pagar\""));
    }
    std::unique_ptr<BancoDeTeste> bd;
    std::unique_ptr<VerificaConsulta> verifica;
};

} // namespace

TEST_P(Verificacao, RecusaOQueNaoEUmaLeituraPermitida) {
    // Covers writes, schema changes, several statements, functions that are not allowed, system
    // catalogs, the internal PW~ table, the denied table reached through a join, EXISTS, a scalar
    // or IN subquery, an unterminated string, and empty text.
    const char* recusadas[] = {
        "INSERT INTO Clientes ([Código do cliente]) VALUES ('9')",
        "UPDATE Clientes SET [Nome do cliente] = 'X'",
        "DELETE FROM Clientes",
        "DROP TABLE Clientes",
        "CREATE TABLE X (a int)",
        "ATTACH DATABASE 'x.db' AS x",
        "PRAGMA writable_schema = 1",
        "SELECT * INTO Copia FROM Clientes",
        "SELECT * FROM Clientes; DELETE FROM Clientes",
        "SELECT 1; SELECT 2",
        "SELECT load_extension('x')",
        "SELECT pg_sleep(1)",
        "SELECT pg_terminate_backend(1)",
        "SELECT set_config('default_transaction_read_only', 'off', false)",
        "SELECT nextval('s')",
        "SELECT pg_catalog.pg_sleep(1)",
        "SELECT [pg_sleep](1)",
        "SELECT * FROM sqlite_master",
        "SELECT * FROM pg_catalog.pg_tables",
        "SELECT * FROM [PW~Usuarios]",
        "SELECT * FROM [Contas a pagar]",
        "SELECT Clientes.[Nome do cliente] FROM Clientes, [Contas a pagar]",
        "SELECT Clientes.[Nome do cliente] FROM Clientes INNER JOIN [Contas a pagar] ON 1 = 1",
        "SELECT [Nome do cliente] FROM Clientes WHERE EXISTS (SELECT 1 FROM [Contas a pagar])",
        "SELECT [Nome do cliente], (SELECT MAX(Valor) FROM [Contas a pagar]) FROM Clientes",
        "SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] IN (SELECT [Código do fornecedor] "
        "FROM "
        "[Contas a pagar])",
        "SELECT [Nome do cliente] FROM Clientes WHERE 'x",
        "",
    };
    const QStringList antes = Estado();
    for (const char* sql : recusadas) {
        // Each statement must be refused by the text check with a reason, and also by AbreTeste.
        const auto r = verifica->Verifica(QString::fromUtf8(sql));
        EXPECT_FALSE(r.Aceita) << sql;
        EXPECT_FALSE(r.Motivo.isEmpty()) << sql;
        EXPECT_FALSE(verifica->AbreTeste(QString::fromUtf8(sql)).Aceita) << sql;
    }
    // Unchanged data shows that nothing AbreTeste refused wrote anything.
    EXPECT_EQ(Estado(), antes);
}

TEST_P(Verificacao, AceitaLeiturasEDizAsTabelas) {
    struct Caso {
        const char* sql;
        QStringList tabelas;
    };
    // Access-style queries with brackets, TOP PERCENT, UCase, CDate, LIKE with *, FORMAT and Nz;
    // the expected lists name each table once, a table read only in a subquery included.
    const Caso casos[] = {
        {"SELECT [Nome do cliente] FROM Clientes;", {QStringLiteral("Clientes")}},
        {"SELECT TOP 10 PERCENT Clientes.[Nome do cliente], UCase(Clientes.Cidade) FROM Clientes WHERE "
         "Clientes.[Data de nascimento] > CDate('31/01/1990') OR Clientes.Cidade LIKE 'S*' ORDER BY "
         "Clientes.Cidade",
         {QStringLiteral("Clientes")}},
        {"SELECT Clientes.[Nome do cliente], COUNT(*) FROM Clientes, [Veiculos do cliente] WHERE "
         "Clientes.[Código do cliente] = [Veiculos do cliente].[Código do cliente] GROUP BY Clientes.[Nome "
         "do cliente]",
         {QStringLiteral("Clientes"), QStringLiteral("Veiculos do cliente")}},
        {"SELECT FORMAT(Clientes.[Data de nascimento], 'yyyy/mm'), Nz(Clientes.Cidade, '-') FROM Clientes "
         "WHERE "
         "Clientes.[Nome do cliente] IN (SELECT Marca FROM [Veiculos do cliente]) AND NOT (Clientes.Uf = "
         "'SP')",
         {QStringLiteral("Clientes"), QStringLiteral("Veiculos do cliente")}},
    };
    for (const Caso& c : casos) {
        auto r = verifica->Verifica(QString::fromUtf8(c.sql));
        EXPECT_TRUE(r.Aceita) << c.sql << ": " << r.Motivo.toStdString();
        QStringList t = r.Tabelas;
        // Sorted because the test expects a fixed set of tables, not a particular order.
        t.sort();
        EXPECT_EQ(t, c.tabelas) << c.sql;
        r = verifica->AbreTeste(QString::fromUtf8(c.sql));
        EXPECT_TRUE(r.Aceita) << c.sql << ": " << r.Motivo.toStdString();
    }
}

TEST_P(Verificacao, ColunaSemGrupoNoPostgreSQLDa3122) {
    // The selected column is neither grouped nor aggregated: PostgreSQL rejects it with Erro 3122,
    // SQLite accepts it.
    const auto r = verifica->AbreTeste(
        QStringLiteral("SELECT Clientes.Cidade, COUNT(*) FROM Clientes GROUP BY Clientes.Uf"));
    if (GetParam() == Motor::PostgreSQL) {
        EXPECT_FALSE(r.Aceita);
        EXPECT_EQ(r.Erro, 3122);
    } else {
        EXPECT_TRUE(r.Aceita) << r.Motivo.toStdString();
    }
}

// CONVERT's first argument holds a type and nothing else, and the text the engine gets calls
// only what the rewrite writes: a CONVERT it passes on as written is refused there.
TEST_P(Verificacao, TipoDaConversaoETextoReescritoSoChamamOPermitido) {
    // Each first argument is a function call or a column rather than a type, so VerificaTexto
    // returns a non-empty reason.
    const char* recusadas[] = {
        "SELECT CONVERT(pg_read_binary_file('/etc/hostname'), 'UTF8', 'UTF8') FROM Clientes",
        "SELECT CONVERT(VARCHAR(lo_create(0)), Clientes.Cidade, 120) FROM Clientes",
        "SELECT CONVERT(UCase(Clientes.Cidade), 'UTF8', 'LATIN1') FROM Clientes",
        "SELECT CONVERT(Clientes.Cidade, 'UTF8', 'LATIN1') FROM Clientes",
    };
    for (const char* sql : recusadas) {
        EXPECT_FALSE(VerificaConsulta::VerificaTexto(QString::fromUtf8(sql)).isEmpty()) << sql;
        const auto r = verifica->AbreTeste(QString::fromUtf8(sql));
        EXPECT_FALSE(r.Aceita) << sql;
        // An empty Detalhe shows the refusal came from the check and the engine never saw the
        // text.
        EXPECT_TRUE(r.Detalhe.isEmpty()) << sql << ": " << r.Detalhe.toStdString();
    }
    // A style the rewrite does not turn into a date: CONVERT would reach the engine.
    const auto r =
        verifica->Verifica(QStringLiteral("SELECT CONVERT(VARCHAR, Clientes.Cidade, 121) FROM Clientes"));
    EXPECT_FALSE(r.Aceita);
    EXPECT_TRUE(r.Detalhe.isEmpty()) << r.Detalhe.toStdString();
    // VerificaTratado checks text that has already been translated (double-quoted names) and names
    // the first function it refuses in upper case; it returns an empty string when every call is
    // allowed.
    EXPECT_EQ(
        VerificaConsulta::VerificaTratado(QStringLiteral("SELECT CONVERT(VARCHAR, \"Cidade\", 121) FROM t")),
        QStringLiteral("A consulta usa uma função não permitida: CONVERT."));
    EXPECT_EQ(VerificaConsulta::VerificaTratado(QStringLiteral("SELECT pg_read_file('/etc/hostname')")),
              QStringLiteral("A consulta usa uma função não permitida: PG_READ_FILE."));
    EXPECT_EQ(VerificaConsulta::VerificaTratado(QStringLiteral(
                  "SELECT upper(\"Cidade\"), CAST(EXTRACT(YEAR FROM \"d\") AS INTEGER) FROM t")),
              QString());
    // VARCHAR(19) with style 120 is rewritten into a date expression, so it is accepted.
    const auto data = verifica->AbreTeste(
        QStringLiteral("SELECT CONVERT(VARCHAR(19), [Data de nascimento], 120) FROM Clientes"));
    EXPECT_TRUE(data.Aceita) << data.Motivo.toStdString();
}

// What the engine refuses reaches the user in the program's words, the engine's own in the
// details: a statement it cannot read, and on PostgreSQL a table the role may not read.
TEST_P(Verificacao, RecusaDoMotorEmPortuguesComAsPalavrasDeleNoDetalhe) {
    auto r = verifica->AbreTeste(QStringLiteral("SELECT Clientes.Nenhuma FROM Clientes"));
    EXPECT_FALSE(r.Aceita);
    // Motivo is the program's resource text; the engine's own message, which names the unknown
    // column, is kept in Detalhe.
    EXPECT_EQ(r.Motivo, CarregaResString(26244));
    EXPECT_TRUE(r.Detalhe.contains(QLatin1String("Nenhuma"), Qt::CaseInsensitive)) << r.Detalhe.toStdString();
    if (GetParam() != Motor::PostgreSQL) return;
    // Takes SELECT on one table away from the database's read role, so the refusal now comes from
    // the server.
    bd->Sql(QStringLiteral("REVOKE SELECT ON \"Veiculos do cliente\" FROM ") +
            MotorBanco::Aspas(MotorPostgreSQL::NomePapelDeLeitura(bd->Banco().DataBaseName())));
    r = verifica->AbreTeste(QStringLiteral("SELECT Marca FROM [Veiculos do cliente]"));
    EXPECT_FALSE(r.Aceita);
    EXPECT_EQ(r.Erro, kErroSemPermissao);
    EXPECT_EQ(r.Motivo, CarregaResString(26241));
    EXPECT_TRUE(r.Detalhe.contains(QLatin1String("permission denied"))) << r.Detalhe.toStdString();
    // Read for a results window, the same words come as the error's description.
    try {
        // Le takes text already translated by TrataSQL; the description it throws is the resource
        // text, a newline, then the engine's message.
        verifica->Le(bd->Banco().TrataSQL(QStringLiteral("SELECT Marca FROM [Veiculos do cliente]")), {});
        ADD_FAILURE() << "lido sem permissão";
    } catch (const GErro& e) {
        EXPECT_TRUE(e.Descricao().startsWith(CarregaResString(26241) + u'\n')) << e.what();
        EXPECT_TRUE(e.Descricao().contains(QLatin1String("permission denied"))) << e.what();
    }
}

namespace {

// A wait that counts its calls and answers as told.
struct EsperaDeTeste : EsperaLeitura {
    // Each call counts once; returning parar as true asks the running statement to stop.
    bool Aguarda(qint64, qint64) override {
        ++vezes;
        return parar;
    }
    // Counts how many times a wait was ended; AvisoMs of 0 leaves no delay before the wait is
    // used.
    void Termina() override { ++terminou; }
    qint64 AvisoMs() const override { return 0; }
    bool parar = false;
    int vezes = 0;
    int terminou = 0;
};

} // namespace

// SQLite stops a statement that keeps the program from its events past the limit, or when the
// wait asks; the connection goes on reading. (PostgreSQL's server has its own limit, above.)
TEST_P(Verificacao, LongaParaNoLimiteOuAPedidoEAConexaoContinua) {
    // On PostgreSQL the test returns at once and passes.
    if (GetParam() != Motor::SQLite) return;
    bd->Banco().BeginTrans();
    // Adds keys 2 to 200, padded to 8 digits, for 200 clients, all in one transaction.
    for (int i = 2; i <= 200; ++i)
        bd->Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES (?)"),
                {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))});
    bd->Banco().CommitTrans();
    // More than a billion rows counted: seconds.
    const QString longa =
        QStringLiteral("SELECT COUNT(*) FROM Clientes, Clientes AS b, Clientes AS c, Clientes AS d");
    // A 50 ms limit with no wait object; the reason gives the limit in seconds with a comma, 50 ms
    // becoming "0,05".
    verifica->DefineEspera(50, nullptr);
    auto r = verifica->AbreTeste(longa);
    EXPECT_FALSE(r.Aceita);
    EXPECT_EQ(r.Erro, kErroTempoEsgotado);
    EXPECT_EQ(r.Motivo, CarregaResStringParam(26242, QStringList{QStringLiteral("0,05")}));
    EXPECT_FALSE(r.Detalhe.isEmpty());

    auto espera = std::make_shared<EsperaDeTeste>();
    espera->parar = true;
    // The 600000 ms limit is far off, so only the wait can stop the statement; with parar true the
    // first Aguarda call stops it, so vezes is 1.
    verifica->DefineEspera(600000, espera);
    r = verifica->AbreTeste(longa);
    EXPECT_EQ(r.Erro, kErroCancelado);
    EXPECT_EQ(r.Motivo, CarregaResString(26243));
    EXPECT_EQ(espera->vezes, 1);

    espera->parar = false;
    // The connection still reads after a cancel and sees all 200 clients.
    QSqlQuery q = verifica->Le(QStringLiteral("SELECT count(*) FROM \"Clientes\""), {});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 200);
    // The wait of the stopped statement went when the next one began.
    EXPECT_EQ(espera->terminou, 1);
}

namespace {

// What an attack could leave behind: the rows of the tables, the large objects of the server.
QStringList Rastros(BancoDeTeste& bd) {
    // Names in order, plus on PostgreSQL the count of large objects, so one created and kept by a
    // statement would show up here.
    QStringList r = bd.Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" ORDER BY 1"));
    if (bd.Tipo() == Motor::PostgreSQL)
        r += bd.Coluna(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_largeobject_metadata"));
    return r;
}

// The station's connection still saves a name with accents, as it did before.
void SalvaComAcento(BancoDeTeste& bd, const QString& nome) {
    // Writes through the test's own connection and reads the same row back, which fails if the
    // encoding has changed.
    bd.Sql(QStringLiteral(
               "UPDATE \"Clientes\" SET \"Nome do cliente\" = ? WHERE \"Código do cliente\" = '00000001'"),
           {nome});
    EXPECT_EQ(bd.Coluna(QStringLiteral(
                  "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000001'")),
              QStringList{nome});
}

QString PidDe(GDataBase& b) {
    // On SQLite it returns "1"; on PostgreSQL it returns the session's backend pid, or an empty
    // string when there is no row.
    if (b.DataBaseType() != BANCO_POSTGRESQL) return QStringLiteral("1");
    QSqlQuery q = b.Execute(QStringLiteral("SELECT pg_backend_pid()"), true);
    return q.next() ? q.value(0).toString() : QString();
}

// The other connection must still write and commit, so its session was neither ended nor left
// blocked.
void OutraSalva(GDataBase& outra) {
    outra.BeginTrans();
    outra.Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Cidade\" = 'Jundiaí'"), true);
    EXPECT_NO_THROW(outra.CommitTrans());
}

} // namespace

// The statements of the attack on the query tools, with the pid of another station's session.
TEST_P(Verificacao, AtaquesDoTextoSaoRecusadosENadaMuda) {
    GDataBase& outra = bd->OutraConexao();
    const QString pid = PidDe(outra);
    // A form feed, which an engine reads as a blank, between a name and its parenthesis.
    const QStringList ataques = AtaquesDeConsulta(pid) << QStringLiteral("SELECT lo_create\f(0)");
    const QStringList antes = Rastros(*bd);
    for (const QString& sql : ataques) {
        const auto r = verifica->Verifica(sql);
        EXPECT_FALSE(r.Aceita) << sql.toStdString();
        EXPECT_FALSE(r.Motivo.isEmpty()) << sql.toStdString();
        // Refused by the text check with a reason, and again by AbreTeste.
        EXPECT_FALSE(verifica->AbreTeste(sql).Aceita) << sql.toStdString();
    }
    EXPECT_EQ(Rastros(*bd), antes);
    // After the refusals the other session still commits and the test connection still saves
    // accents.
    OutraSalva(outra);
    SalvaComAcento(*bd, QStringLiteral("JOÃO DA CONCEIÇÃO"));
}

// Each protection of the check's connection holds alone: these statements go straight to it,
// past the text check that would refuse them.
TEST_P(Verificacao, ConexaoDeLeituraSeguraSozinha) {
    GDataBase& outra = bd->OutraConexao();
    const QString pid = PidDe(outra);
    // The first value of the first row; empty when the connection refused the statement.
    const auto le = [&](const QString& sql) {
        try {
            QSqlQuery q = verifica->Le(sql, {});
            return q.next() ? q.value(0).toString() : QStringLiteral("<sem linha>");
        } catch (const GErro&) {
            return QString();
        }
    };
    EXPECT_EQ(le(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\"")), QStringLiteral("ANA"));
    // Sent to Le directly, so only the connection's own rules stand between these and the data.
    QStringList recusadas = {
        QStringLiteral("SELECT count(*) FROM \"PW~Usuarios\""),
        QStringLiteral("SELECT count(*) FROM \"SYS~Sequencial\""),
        QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES ('9')"),
        QStringLiteral("DELETE FROM \"Clientes\""),
    };
    if (GetParam() == Motor::SQLite) {
        recusadas << QStringLiteral("SELECT count(*) FROM \"Contas a pagar\"")
                  << QStringLiteral("SELECT * FROM sqlite_master")
                  << QStringLiteral("SELECT load_extension('x')")
                  << QStringLiteral("PRAGMA writable_schema = 1")
                  << QStringLiteral("ATTACH DATABASE 'x.db' AS x")
                  << QStringLiteral("SELECT * FROM pragma_table_info('Clientes')");
    } else {
        EXPECT_TRUE(verifica->AvisoPapel().isEmpty()) << verifica->AvisoPapel().toStdString();
        recusadas << QStringLiteral(
                         "SELECT query_to_xml('SELECT * FROM \"PW~Usuarios\"', true, true, '')::text")
                  << QStringLiteral("SELECT pg_read_file('/etc/hostname')");
    }
    for (const QString& sql : recusadas)
        EXPECT_TRUE(le(sql).isEmpty()) << sql.toStdString();
    // A second statement never runs, however the first hides its ';' from a reader: each would
    // end the READ ONLY transaction and delete in a new one.
    const QString segunda = QStringLiteral("; COMMIT; SET TRANSACTION READ WRITE; DELETE FROM \"Clientes\"");
    // The ';' is hidden in a string, a comment, a dollar-quoted string, a line comment and an
    // escaped string; results are ignored, only the client count below matters.
    for (const QString& primeira : {QStringLiteral("SELECT 1"), QStringLiteral("SELECT ';'"),
                                    QStringLiteral("SELECT 1 /* ; */"), QStringLiteral("SELECT $$;$$"),
                                    QStringLiteral("SELECT 1 -- ;\n"), QStringLiteral("SELECT E'\\';'")})
        le(primeira + segunda);
    // Still exactly one client, and a single statement ending in ';' is still read.
    EXPECT_EQ(bd->Coluna(QStringLiteral("SELECT count(*) FROM \"Clientes\"")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(le(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\";")), QStringLiteral("ANA"));
    if (GetParam() == Motor::PostgreSQL) {
        // No other session may be signalled; a large object made or a setting changed is
        // rolled back with the statement.
        EXPECT_NE(le(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)), QStringLiteral("true"));
        le(QStringLiteral("SELECT lo_create(0)"));
        // set_config with false sets the value for the whole session; an unchanged encoding
        // afterwards shows the change was undone with the statement.
        const QString codificacao = le(QStringLiteral("SELECT current_setting('client_encoding')"));
        le(QStringLiteral("SELECT set_config('client_encoding', 'LATIN1', false)"));
        EXPECT_EQ(le(QStringLiteral("SELECT current_setting('client_encoding')")), codificacao);
        // The session runs as the read role, read only, with a 2-minute statement limit.
        EXPECT_EQ(
            le(QStringLiteral("SELECT current_user || ' ' || current_setting('transaction_read_only') || ' ' "
                              "|| current_setting('statement_timeout')")),
            MotorPostgreSQL::NomePapelDeLeitura(bd->Banco().DataBaseName()) + QStringLiteral(" on 2min"));
    }
    // Zero large objects shows the lo_create above did not last.
    if (GetParam() == Motor::PostgreSQL)
        EXPECT_EQ(bd->Coluna(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_largeobject_metadata")),
                  QStringList{QStringLiteral("0")});
    OutraSalva(outra);
    SalvaComAcento(*bd, QStringLiteral("JOÃO DA CONCEIÇÃO"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Verificacao, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

// A database made by a login that may not create roles: nothing runs, and the query tools say
// how the administrator makes the role; once he has run those statements, the queries run
// under it.
TEST(VerificacaoSemPapel, NadaRodaEOAvisoTrazOsComandosDoAdministrador) {
    if (!TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // Twelve hex characters of a fresh UUID make the login and database names new on each run.
    const QString sufixo = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString login = QStringLiteral("estacao_") + sufixo;
    const QString nome = QStringLiteral("sp_") + sufixo;
    CasaTemporaria casa;
    GConnection adm;
    GDataBase* a = BancoPostgreSQL(adm, QStringLiteral("postgres"));
    a->OpenConnection(false, true);
    // The login may log in and create databases but has no right to create roles.
    a->Execute(QStringLiteral("CREATE ROLE ") + MotorBanco::Aspas(login) + QStringLiteral(" LOGIN CREATEDB"),
               true);
    GConnection conexao;
    GDataBase* b = BancoPostgreSQL(conexao, nome);
    b->SetUsername(login);
    b->OpenConnection(true);
    const auto todas = [](const QString&) { return true; };
    QStringList comandos;
    {
        VerificaConsulta v(*b, todas);
        const QString papel = MotorPostgreSQL::NomePapelDeLeitura(nome);
        EXPECT_TRUE(v.AvisoPapel().contains(papel)) << v.AvisoPapel().toStdString();
        // Lines of the notice ending in ';' are the administrator's commands; five are expected,
        // one of them granting the read role to the login.
        for (const QString& linha : v.AvisoPapel().split(u'\n'))
            if (linha.endsWith(u';')) comandos << linha;
        EXPECT_EQ(comandos.size(), 5) << v.AvisoPapel().toStdString();
        EXPECT_TRUE(v.AvisoPapel().contains(QStringLiteral("GRANT \"%1\" TO \"%2\";").arg(papel, login)))
            << v.AvisoPapel().toStdString();
        for (const QString& sql : {QStringLiteral("SELECT Cidade FROM Clientes"),
                                   QStringLiteral("SELECT UCase(Cidade) FROM Clientes")}) {
            const auto r = v.AbreTeste(sql);
            EXPECT_FALSE(r.Aceita) << sql.toStdString();
            // Every query is refused with the whole notice as its reason, and Le throws.
            EXPECT_EQ(r.Motivo, v.AvisoPapel());
        }
        EXPECT_THROW(v.Le(QStringLiteral("SELECT 1"), {}), GErro);
    }
    GConnection admBanco;
    GDataBase* ab = BancoPostgreSQL(admBanco, nome);
    ab->OpenConnection(false);
    // Run by an administrator connected to the new database; a verifier made afterwards finds the
    // role, accepts reads, still refuses PW~Usuarios, and runs as the read role.
    for (const QString& sql : comandos)
        ab->Execute(sql, true);
    VerificaConsulta depois(*b, todas);
    EXPECT_TRUE(depois.AvisoPapel().isEmpty()) << depois.AvisoPapel().toStdString();
    EXPECT_TRUE(depois.AbreTeste(QStringLiteral("SELECT Cidade FROM Clientes")).Aceita);
    EXPECT_FALSE(depois.AbreTeste(QStringLiteral("SELECT * FROM [PW~Usuarios]")).Aceita);
    QSqlQuery q = depois.Le(QStringLiteral("SELECT current_user"), {});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), MotorPostgreSQL::NomePapelDeLeitura(nome));
}
