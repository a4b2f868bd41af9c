// The run on PostgreSQL: the new structure built in a schema of its own and swapped with the
// database's own schema in one transaction.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "ApoioAdaptador.h"
#include "CasaTemporaria.h"
#include "MotorPostgreSQL.h"
#include "Radevacao.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Each test runs on its own throwaway PostgreSQL database and is skipped when ZORV_PG_SOCKET is
// empty; SetUp resets the shared radeva() state, and TearDown drops the database.
class RadevacaoPostgreSQL : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("ZORV_PG_SOCKET"))
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        AbreArquivoRecursos();
        CarregaTextosContexto();
        // The shared state is emptied before decisoes.estado points at it, so no run inherits the
        // previous test's state.
        radeva() = EstadoRadeva{};
        DecisoesPadrao(decisoes);
        decisoes.estado = &radeva();
    }
    // TearDown returns early when the socket is unset, as SetUp skipped. It connects to the
    // "postgres" maintenance database because a database cannot be dropped from a session on
    // itself. WITH (FORCE) ends any sessions still open on it.
    void TearDown() override {
        if (qEnvironmentVariableIsEmpty("ZORV_PG_SOCKET")) return;
        GConnection c;
        ConfiguracaoBanco manutencao = cfg;
        manutencao.Nome = QStringLiteral("postgres");
        GDataBase* b = c.Add(QStringLiteral("DADOS"));
        AplicaConfiguracao(manutencao, *b);
        b->OpenConnection(false, true);
        b->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + MotorBanco::Aspas(cfg.Nome) +
                       QStringLiteral(" WITH (FORCE)"),
                   true);
    }
    // The database name carries the test's word and the process id, e.g. "ok" with pid 4321 gives
    // zorv_adapta_ok_4321, so parallel runs never share one; CriaBancoAntigo then builds the old
    // structure in it.
    void Prepara(const char* nome) {
        cfg = ConfiguracaoPostgreSQL(QStringLiteral("zorv_adapta_%1_%2")
                                         .arg(QLatin1String(nome))
                                         .arg(QCoreApplication::applicationPid()));
        CriaBancoAntigo(casa.Dir(), {}, &cfg);
    }
    // Coluna opens a fresh connection for each query and returns the first column as text, NULL as
    // "<nulo>"; no rows gives an empty list.
    QStringList Coluna(const QString& sql) {
        GConnection c;
        GDataBase* b = c.Add(QStringLiteral("DADOS"));
        AplicaConfiguracao(cfg, *b);
        b->OpenConnection(false, false);
        QSqlQuery q = b->Execute(sql, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<nulo>") : q.value(0).toString());
        return r;
    }
    // Interrompe is handed to the run, which passes it each step's name; the failure test throws
    // from it to stop the copy.
    Radevacao::Resultado Executa(const std::function<void(const QString&)>& interrompe = {}) {
        Radevacao run(cfg, casa.Dir(), casa.Arquivo(QStringLiteral("ZORV.XML")), QStringLiteral("ZORV"),
                      radeva(), decisoes);
        run.Interrompe = interrompe;
        return run.Executa();
    }

    CasaTemporaria casa;
    ConfiguracaoBanco cfg;
    DecisoesTabela decisoes;
};

TEST_F(RadevacaoPostgreSQL, RowsMoveIntoTheNewStructureUnderTheOwnSchema) {
    Prepara("ok");
    ASSERT_EQ(Executa(), Radevacao::Resultado::Concluida)
        << decisoes.mensagens.join(QStringLiteral(" / ")).toStdString();
    // After the swap, the connection's schema is public again, now holding the new structure.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT current_schema()")), QStringList{QStringLiteral("public")});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1")),
              (QStringList{"AMARELO ÁGUA", "AZUL", "VERMELHO"}));
    // Text still compares without regard to case: the extension came along.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM \"Cor\" WHERE \"Descrição da cor\" = 'azul'")),
              QStringList{"1"});
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" ORDER BY \"Código do cliente\"")),
        (QStringList{"JOÃO D'ÁVILA", QString(50, QChar(0x00C9)), "ZÉ"}));
    // The mobile column widened to eleven digits, its stored numbers as they were, and one of
    // eleven digits taken.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Celular\" FROM \"Clientes\" ORDER BY \"Código do cliente\"")),
              (QStringList{"(19)9876-5432", "", "(11) 999-8888"}));
    // The widened Celular keeps a length check of at most 14 characters: "(19)98765-4321" is
    // 4+5+1+4 = 14.
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT count(*) FROM pg_constraint WHERE conrelid = '\"Clientes\"'::regclass "
                              "AND pg_get_constraintdef(oid) LIKE '%Celular%<= 14%'")),
        QStringList{"1"});
    // RETURNING makes the UPDATE yield the stored value, so Coluna can read back that the
    // 14-character number was accepted.
    EXPECT_EQ(
        Coluna(QStringLiteral("UPDATE \"Clientes\" SET \"Celular\" = '(19)98765-4321' WHERE \"Código do "
                              "cliente\" = '00000001' RETURNING \"Celular\"")),
        QStringList{"(19)98765-4321"});
    // The cast to text shows the exact four decimals kept by the copy.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Valor\"::text FROM \"Contas a receber\" ORDER BY 1")),
              (QStringList{"-9999999.9999", "1234.5678"}));
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"SYS~Tabela\" FROM \"SYS~Sequencial\"")),
              QStringList{"SYS~BD~Radevado"});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM \"PW~Usuarios\"")), QStringList{"1"});
    // The query tools' role reads the new business tables and none of the users' tables.
    const QString papel = MotorPostgreSQL::NomePapelDeLeitura(cfg.Nome);
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT has_table_privilege('%1', '\"Clientes\"', 'SELECT')::text || ' ' || "
                              "has_table_privilege('%1', '\"PW~Usuarios\"', 'SELECT')::text")
                   .arg(papel)),
        QStringList{"true false"});
    // The old structure kept aside; no work schema left.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM \"ANT\".\"Cores\"")), QStringList{"3"});
    // No schema whose name starts with zorv remains after a finished run.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'zorv%'")),
              QStringList{});
    // The run writes a log named after the database, with a .LOG extension, in the temporary
    // folder.
    EXPECT_TRUE(QFile::exists(
        casa.Arquivo(QStringLiteral("zorv_adapta_ok_%1.LOG").arg(QCoreApplication::applicationPid()))));

    // A second run keeps the first ANT under the next name.
    ASSERT_EQ(Executa(), Radevacao::Resultado::Concluida);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM \"ANT1\".\"Cores\"")), QStringList{"3"});
}

// The step "tabela:Clientes" throws mid-copy, and Executa reports Falhou instead of propagating
// the error.
TEST_F(RadevacaoPostgreSQL, AFailureMidCopyLeavesTheOldStructureInUse) {
    Prepara("falha");
    EXPECT_EQ(Executa([](const QString& passo) {
                  if (passo == QLatin1String("tabela:Clientes"))
                      throw GErro(3043, QStringLiteral("teste"), QStringLiteral("disco"));
              }),
              Radevacao::Resultado::Falhou);
    // The old "Cores" keeps its 3 rows and no "Cor" table exists anywhere. Neither the work schema
    // nor ANT was left behind.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM \"Cores\"")), QStringList{"3"});
    EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 'Cor'")),
              QStringList{"0"});
    EXPECT_EQ(Coluna(QStringLiteral(
                  "SELECT nspname FROM pg_namespace WHERE nspname LIKE 'zorv%' OR nspname = 'ANT'")),
              QStringList{});
}

} // namespace
