/*
 * Checks the query composer against SQLite and, where a server answers, PostgreSQL. For each
 * engine it compares the statement text built from choices made one at a time (a row limit,
 * groups, orders, filter rows, a join, a computed column) with the expected text, then runs that
 * text and compares the rows. SetUp gives every test a fresh test database with four customers and
 * two vehicles. Coluna toggles a column, Concatena adds a filter row, and Linhas runs the current
 * TextoSQL. The resource file stays open from SetUp until TearDown.
 */
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "ClausulasSQL.h"
#include "ComposicaoConsulta.h"
#include "EsquemaDoBanco.h"
#include "FuncoesSQL.h"
#include "GErro.h"
#include "RecordsetTeste.h"
#include "Recursos.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Composicao : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // The PostgreSQL instance is skipped, not failed, on a machine without a server;
        // GTEST_SKIP returns from SetUp, so nothing below it runs.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        bd = std::make_unique<BancoDeTeste>(GetParam());
        // Opened before the composer's texts are loaded from it below and closed again in
        // TearDown.
        AbreArquivoRecursos();
        esquema = EsquemaDoBanco(bd->Banco());
        traducao =
            std::make_unique<TraducaoConsulta>(esquema, FuncoesSQLPadrao(), TextosTraducao::DosRecursos());
        c = std::make_unique<ComposicaoConsulta>(esquema, *traducao, FuncoesSQLPadrao());
        // As a filter value this text becomes Is Null or Is Not Null on the date column, and '' on
        // a text column, as ValoresEscritosComoValores shows.
        c->TextoVazio = CarregaResString(145);
        c->TextoHoje = CarregaResString(146);
        // BRUNO's null birth date serves the Is Null cases, O'BRIEN's quote tests quote doubling,
        // and customers 1 and 3 own the two vehicles used by the join.
        const char* clientes[] = {
            "('00000001', 'ANA', '1990-01-31 00:00:00', 'SÃO PAULO', 'SP')",
            "('00000002', 'BRUNO', NULL, 'SANTOS', 'SP')",
            "('00000003', 'O''BRIEN', '1975-12-01 00:00:00', 'RIO', 'RJ')",
            "('00000004', 'CARLA', '2000-06-15 00:00:00', 'SALVADOR', 'BA')",
        };
        for (const char* v : clientes)
            bd->Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", "
                                   "\"Data de nascimento\", \"Cidade\", \"Uf\") VALUES ") +
                    QString::fromUtf8(v));
        bd->Sql(
            QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", "
                           "\"Marca\", \"Km\") VALUES ('00000001', 'ABC1234', 'FIAT', 1500), "
                           "('00000003', 'XYZ9876', 'VW', 80000)"));
    }
    void TearDown() override { FechaArquivoRecursos(); }

    const TabelaConsulta& Tabela(const char* nome) { return *esquema.Tabela(QString::fromUtf8(nome)); }
    void Coluna(const char* tabela, const char* coluna) {
        const TabelaConsulta& t = Tabela(tabela);
        c->AlternaColuna(t, t.IndiceColuna(QString::fromUtf8(coluna)));
    }
    // The rows of the composed statement as the database gives them, columns joined by " | ".
    QStringList Linhas() {
        // TextoSQL is in the composer's own form (brackets, TOP, CDate, "*" wildcards), so it goes
        // through the database's TrataSQL before Execute.
        QSqlQuery q = bd->Banco().Execute(bd->Banco().TrataSQL(c->TextoSQL), {}, true);
        QStringList r;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            r << l.join(QStringLiteral(" | "));
        }
        return r;
    }

    std::unique_ptr<BancoDeTeste> bd;
    EsquemaConsultas esquema;
    std::unique_ptr<TraducaoConsulta> traducao;
    std::unique_ptr<ComposicaoConsulta> c;
};

} // namespace

// Thirty percent of the four customers in name order is expected to give two rows, ANA and BRUNO
// (1.2 rounded up).
TEST_P(Composicao, LimiteEmPorcentagem) {
    c->Top = QStringLiteral("30");
    c->Percentual = true;
    Coluna("Clientes", "Nome do cliente");
    EXPECT_EQ(c->TextoSQL,
              QStringLiteral("SELECT TOP 30 PERCENT Clientes.[Nome do cliente]\r\nFROM Clientes\r\n"));
    // The order is added only after the first text check, so that text has no ORDER BY.
    c->AlternaOrdem(QStringLiteral("Clientes.[Nome do cliente]"), true, false);
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
    c->Percentual = false;
    c->Top = QStringLiteral("3");
    // Top and Percentual are changed directly; this call comes before TextoSQL is read, so the
    // check sees "TOP 3" without PERCENT.
    c->MontaSQL(12, QString());
    EXPECT_TRUE(c->TextoSQL.startsWith(QStringLiteral("SELECT TOP 3 Clientes.[Nome do cliente]\r\n")));
    EXPECT_EQ(Linhas().size(), 3);
}

TEST_P(Composicao, UltimaColunaSaiComTabelaOrdemGrupoEFiltro) {
    Coluna("Clientes", "Nome do cliente");
    Coluna("Clientes", "Uf");
    const QString nome = QStringLiteral("Clientes.[Nome do cliente]"), uf = QStringLiteral("Clientes.Uf");
    // GROUP BY and ORDER BY list their columns in the order they were added; the third argument of
    // AlternaOrdem set to true writes DESC.
    c->AlternaGrupo(uf, true);
    c->AlternaGrupo(nome, true);
    c->AlternaOrdem(uf, true, false);
    c->AlternaOrdem(nome, true, true);
    c->Concatena(nome, QStringLiteral("<>"), QStringLiteral("ANA"), std::nullopt, false);
    EXPECT_EQ(c->TextoSQL,
              QStringLiteral("SELECT Clientes.[Nome do cliente], Clientes.Uf\r\nFROM Clientes\r\n"
                             "WHERE (Clientes.[Nome do cliente] <> 'ANA')\r\n"
                             "GROUP BY Clientes.Uf, Clientes.[Nome do cliente]\r\n"
                             "ORDER BY Clientes.Uf, Clientes.[Nome do cliente] DESC\r\n"));
    // ANA is filtered out, and the three remaining groups come ordered by Uf: BA, RJ, SP.
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("CARLA | BA"), QStringLiteral("O'BRIEN | RJ"),
                                     QStringLiteral("BRUNO | SP")}));
    // The lists know what is grouped and ordered once rebuilt, as the window rebuilds them.
    c->MontaSQL(12, QString());
    int selecionados = 0;
    // Once the lists are rebuilt, the two ordered columns (Uf and the name) are the only ones
    // marked as selected.
    for (const auto& i : c->Ordem)
        selecionados += i.Selecionado;
    EXPECT_EQ(selecionados, 2);
    // Turning the name column off removes it from SELECT, GROUP BY and ORDER BY, and also removes
    // the WHERE row that named it.
    Coluna("Clientes", "Nome do cliente");
    EXPECT_EQ(c->TextoSQL, QStringLiteral("SELECT Clientes.Uf\r\nFROM Clientes\r\nGROUP BY Clientes.Uf\r\n"
                                          "ORDER BY Clientes.Uf\r\n"));
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("BA"), QStringLiteral("RJ"), QStringLiteral("SP")}));
    // With no column left the statement is empty and the composer is no longer active.
    Coluna("Clientes", "Uf");
    EXPECT_EQ(c->TextoSQL, QString());
    EXPECT_FALSE(c->Ativo());
}

TEST_P(Composicao, OrdemRetiradaEmTodasAsCopias) {
    // MontaSQL with a clause constant sets that clause's text as given.
    c->MontaSQL(SQL_SELECT, QStringLiteral("Clientes.Uf"));
    c->MontaSQL(SQL_FROM, QStringLiteral("Clientes"));
    c->MontaSQL(SQL_ORDER_BY, QStringLiteral("Clientes.Uf DESC, Clientes.Cidade, Clientes.Uf"));
    // Every copy of the name is removed, the DESC one included, leaving only Cidade.
    c->RetiraDaClausula(SQL_ORDER_BY, QStringLiteral("Clientes.Uf"));
    EXPECT_EQ(c->Clausula(SQL_ORDER_BY), QStringLiteral("Clientes.Cidade"));
}

TEST_P(Composicao, LinhasDeFiltroDoExemplo) {
    Coluna("Clientes", "Nome do cliente");
    const QString nome = QStringLiteral("Clientes.[Nome do cliente]"),
                  cidade = QStringLiteral("Clientes.Cidade");
    // With its last argument false a row joins with AND and opens its own parentheses; with true
    // it joins the previous row's group with OR. The "%" typed is written as "*".
    c->Concatena(nome, QStringLiteral("="), QStringLiteral("ANA"), std::nullopt, false);
    c->Concatena(cidade, QStringLiteral("LIKE"), QStringLiteral("S%"), std::nullopt, false);
    c->Concatena(cidade, QStringLiteral("="), QStringLiteral("RIO"), std::nullopt, true);
    EXPECT_EQ(c->Clausula(SQL_WHERE),
              QStringLiteral("(Clientes.[Nome do cliente] = 'ANA') AND "
                             "(Clientes.Cidade LIKE 'S*' OR Clientes.Cidade = 'RIO')"));
    // Only ANA passes: SÃO PAULO matches S*, and O'BRIEN lives in RIO but fails the name
    // condition.
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("ANA")});
    // An OR row after a row that does not end with ")" opens its own group.
    c->MontaSQL(SQL_WHERE, QStringLiteral("Clientes.Uf = 'RJ'"));
    c->Concatena(cidade, QStringLiteral("LIKE"), QStringLiteral("SAL%"), std::nullopt, true);
    EXPECT_EQ(c->Clausula(SQL_WHERE), QStringLiteral("Clientes.Uf = 'RJ' OR (Clientes.Cidade LIKE 'SAL*')"));
    // These are the RJ customer and the one whose city starts with SAL.
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("O'BRIEN"), QStringLiteral("CARLA")}));
}

TEST_P(Composicao, ValoresEscritosComoValores) {
    struct Caso {
        const char* campo;
        const char* operador;
        QString valor;
        const char* where;
        QStringList linhas;
    };
    const QString vazio = CarregaResString(145);
    const Caso casos[] = {
        {"Clientes.[Nome do cliente]",
         "=",
         QStringLiteral("O'BRIEN"),
         "(Clientes.[Nome do cliente] = 'O''BRIEN')",
         {QStringLiteral("O'BRIEN")}},
        {"Clientes.[Data de nascimento]",
         ">",
         QStringLiteral("31/12/1989"),
         "(Clientes.[Data de nascimento] > CDate('1989-12-31 00:00:00'))",
         {QStringLiteral("ANA"), QStringLiteral("CARLA")}},
        {"Clientes.[Data de nascimento]",
         "=",
         vazio,
         "(Clientes.[Data de nascimento] Is Null)",
         {QStringLiteral("BRUNO")}},
        {"Clientes.[Data de nascimento]",
         "<>",
         vazio,
         "(Clientes.[Data de nascimento] Is Not Null)",
         {QStringLiteral("ANA"), QStringLiteral("O'BRIEN"), QStringLiteral("CARLA")}},
        {"Clientes.Cidade", "=", vazio, "(Clientes.Cidade = '')", {}},
    };
    Coluna("Clientes", "Nome do cliente");
    // WHERE is cleared before each case so that conditions never pile up; both sides are sorted
    // because the statement has no ORDER BY.
    for (const Caso& k : casos) {
        c->MontaSQL(SQL_WHERE, QString());
        c->Concatena(QString::fromUtf8(k.campo), QString::fromUtf8(k.operador), k.valor, std::nullopt, false);
        EXPECT_EQ(c->Clausula(SQL_WHERE), QString::fromUtf8(k.where));
        QStringList linhas = Linhas();
        linhas.sort();
        QStringList esperadas = k.linhas;
        esperadas.sort();
        EXPECT_EQ(linhas, esperadas) << k.where;
    }
    // A number with a decimal comma, through the vehicle's kilometres.
    c->MontaSQL(SQL_WHERE, QString());
    c->MontaSQL(SQL_SELECT, QStringLiteral("[Veiculos do cliente].Marca"));
    c->MontaSQL(SQL_FROM, QStringLiteral("[Veiculos do cliente]"));
    // The value is read with "." for thousands and "," for decimals, giving 1600.5; only FIAT's
    // 1500 km is below it.
    c->Concatena(QStringLiteral("[Veiculos do cliente].Km"), QStringLiteral("<"), QStringLiteral("1.600,5"),
                 std::nullopt, false);
    EXPECT_EQ(c->Clausula(SQL_WHERE), QStringLiteral("([Veiculos do cliente].Km < 1600.5)"));
    EXPECT_EQ(Linhas(), QStringList{QStringLiteral("FIAT")});
    // What is not of the column's type adds no row.
    EXPECT_EQ(NumeroDoErro([&] {
                  c->Concatena(QStringLiteral("[Veiculos do cliente].Km"), QStringLiteral("<"),
                               QStringLiteral("1; DROP TABLE Clientes"), std::nullopt, false);
              }),
              13);
    c->MontaSQL(SQL_SELECT, QStringLiteral("Clientes.Cidade"));
    c->MontaSQL(SQL_FROM, QStringLiteral("Clientes"));
    const QString antes2 = c->TextoSQL;
    EXPECT_EQ(NumeroDoErro([&] {
                  c->Concatena(QStringLiteral("Clientes.[Data de nascimento]"), QStringLiteral("="),
                               QStringLiteral("x') OR 1=1 OR ('"), std::nullopt, false);
              }),
              13);
    // The refused date value leaves the whole statement unchanged, not just WHERE.
    EXPECT_EQ(c->TextoSQL, antes2);
}

TEST_P(Composicao, ColunaAvulsaEJuncao) {
    Coluna("Clientes", "Nome do cliente");
    Coluna("Veiculos do cliente", "Marca");
    // A join becomes possible once a column from a second table is chosen.
    EXPECT_TRUE(c->JuncaoPossivel);
    c->Juncao = true;
    // In join mode the value is empty and the fourth argument names the other table's column, so
    // the row compares two columns.
    c->Concatena(QStringLiteral("Clientes.[Código do cliente]"), QStringLiteral("="), QString(),
                 QStringLiteral("[Veiculos do cliente].[Código do cliente]"), false);
    EXPECT_EQ(c->Clausula(SQL_WHERE), QStringLiteral("(Clientes.[Código do cliente] = "
                                                     "[Veiculos do cliente].[Código do cliente])"));
    EXPECT_EQ(Linhas(), (QStringList{QStringLiteral("ANA | FIAT"), QStringLiteral("O'BRIEN | VW")}));
    // Join mode is turned off so that the grouping steps below do not add join rows.
    c->Juncao = false;
    // SUM of the kilometres per customer, the column typed in readable form.
    c->AlternaGrupo(QStringLiteral("Clientes.[Nome do cliente]"), true);
    c->AlternaGrupo(QStringLiteral("[Veiculos do cliente].Marca"), true);
    // The column is named in its readable form, table and column joined by "->", with the table's
    // accented title; it comes out as [Veiculos do cliente].[Km] under the given title.
    c->ColunaAvulsa(QStringLiteral("Veículos do cliente->Km"), 7, QStringLiteral("Total km"));
    EXPECT_EQ(c->Clausula(SQL_SELECT),
              QStringLiteral("Clientes.[Nome do cliente], [Veiculos do cliente].Marca, "
                             "SUM([Veiculos do cliente].[Km]) As [Total km]"));
    QStringList somas = Linhas();
    somas.sort();
    EXPECT_EQ(somas,
              (QStringList{QStringLiteral("ANA | FIAT | 1500"), QStringLiteral("O'BRIEN | VW | 80000")}));
    bool computado = false;
    // The computed expression also enters the Grupo list, not only the SELECT.
    for (const auto& i : c->Grupo)
        computado |= i.Expressao == QStringLiteral("SUM([Veiculos do cliente].[Km])");
    EXPECT_TRUE(computado);
    // Calling again with an empty title removes the computed column.
    c->ColunaAvulsa(QStringLiteral("Veículos do cliente->Km"), 7, QString());
    EXPECT_EQ(c->Clausula(SQL_SELECT),
              QStringLiteral("Clientes.[Nome do cliente], [Veiculos do cliente].Marca"));
}

// Each instance is named after its engine through NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Composicao, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
