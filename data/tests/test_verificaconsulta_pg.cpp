#include <QFile>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"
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
        verifica = std::make_unique<VerificaConsulta>(bd->Banco(), [](const QString& tabela) {
            // The group may not view the payables.
            return tabela.compare(QStringLiteral("Contas a pagar"), Qt::CaseInsensitive) != 0;
        });
    }
    QStringList Estado() {
        return bd->Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\"")) +
               bd->Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Contas a pagar\""));
    }
    std::unique_ptr<BancoDeTeste> bd;
    std::unique_ptr<VerificaConsulta> verifica;
};

} // namespace

TEST_P(Verificacao, RecusaOQueNaoEUmaLeituraPermitida) {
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
        const auto r = verifica->Verifica(QString::fromUtf8(sql));
        EXPECT_FALSE(r.Aceita) << sql;
        EXPECT_FALSE(r.Motivo.isEmpty()) << sql;
        EXPECT_FALSE(verifica->AbreTeste(QString::fromUtf8(sql)).Aceita) << sql;
    }
    EXPECT_EQ(Estado(), antes);
}

TEST_P(Verificacao, AceitaLeiturasEDizAsTabelas) {
    struct Caso {
        const char* sql;
        QStringList tabelas;
    };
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
        t.sort();
        EXPECT_EQ(t, c.tabelas) << c.sql;
        r = verifica->AbreTeste(QString::fromUtf8(c.sql));
        EXPECT_TRUE(r.Aceita) << c.sql << ": " << r.Motivo.toStdString();
    }
}

TEST_P(Verificacao, ColunaSemGrupoNoPostgreSQLDa3122) {
    const auto r = verifica->AbreTeste(
        QStringLiteral("SELECT Clientes.Cidade, COUNT(*) FROM Clientes GROUP BY Clientes.Uf"));
    if (GetParam() == Motor::PostgreSQL) {
        EXPECT_FALSE(r.Aceita);
        EXPECT_EQ(r.Erro, 3122);
    } else {
        EXPECT_TRUE(r.Aceita) << r.Motivo.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Verificacao, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
