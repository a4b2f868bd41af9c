#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "ClausulasSQL.h"
#include "Contexto.h"

using namespace zorv;

namespace {

class ClausulasSQLTeste : public ::testing::Test {
protected:
    void SetUp() override { ctx().g_palavras_sql = PalavrasSQLPadrao(); }
};

struct CasoClausula {
    const char* sql;
    int n;
    bool semLimite;
    const char* esperado;
};

} // namespace

TEST_F(ClausulasSQLTeste, ClausulaSQLCortaCadaClausula) {
    const CasoClausula casos[] = {
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", SQL_SELECT, false, "a, b"},
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", SQL_FROM, false, "t"},
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", SQL_WHERE, false, "x = 1"},
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", SQL_ORDER_BY, false, "a"},
        {"SELECT a, b FROM t WHERE x = 1 ORDER BY a", SQL_GROUP_BY, false, ""},
        {"select a from t where x=1 order by a", SQL_WHERE, false, "x=1"},
        {"SELECT * FROM t WHERE a IN (SELECT b FROM u WHERE c = 1) ORDER BY a", SQL_WHERE, false,
         "a IN (SELECT b FROM u WHERE c = 1)"},
        {"SELECT [a FROM b] FROM t", SQL_FROM, false, "t"},
        {"SELECT * FROM t LEFT JOIN u ON t.a = u.a WHERE x = 1", SQL_LEFT_JOIN, false, "u"},
        {"SELECT * FROM t LEFT JOIN u ON t.a = u.a WHERE x = 1", SQL_ON, false, "t.a = u.a"},
        {"SELECT * FROM t WHERE n = 'a   b'", SQL_WHERE, false, "n = 'a   b'"},
        {"SELECT * FROM t WHERE x   =   1", SQL_WHERE, false, "x = 1"},
        {"SELECT * FROM t WHERE x \r\n= 1", SQL_WHERE, false, "x  = 1"},
        {"SELECT a ,\r\n   b\r\nFROM t", SQL_SELECT, false, "a, b"},
        {"Clientes", SQL_FROM, false, "Clientes"},
        {"", SQL_FROM, false, ""},
        {"UPDATE t SET a = 1", SQL_FROM, false, ""},
        {"UPDATE t SET a = 1", SQL_SELECT, false, "t"},
        {"UPDATE t SET a = 1", SQL_SET, false, "a = 1"},
        {"DELETE FROM t WHERE x = 1", SQL_SELECT, false, ""},
        {"DELETE FROM t WHERE x = 1", SQL_FROM, false, "t"},
        {"SELECT TOP 10 PERCENT a FROM t", SQL_SELECT, true, "a"},
        {"SELECT TOP 10 PERCENT a FROM t", SQL_SELECT, false, "TOP 10 PERCENT a"},
        {"SELECT 1 AS Um, a FROM t", SQL_SELECT, true, "1 AS Um, a"},
        {"SELECT * FROM t WHERE a = 1 AND ROWNUM <= 100", SQL_WHERE, true, "a = 1"},
        {"SELECT * FROM t WHERE a = 1 AND ROWNUM <= 100", SQL_WHERE, false, "a = 1 AND ROWNUM <= 100"},
        {"SELECT * FROM t WHERE a = 1 AND ROWNUM <= 100 + b", SQL_WHERE, true, "a = 1 AND ROWNUM <= 100 + b"},
        {"SELECT * FROM t WHERE \"Nome do cliente\" = 'O\"Brien'", SQL_WHERE, false,
         "[Nome do cliente] = 'O\"Brien'"},
        // An empty clause stays empty instead of taking the next keyword's text.
        {"SELECT * FROM t WHERE ORDER BY a", SQL_WHERE, false, ""},
        // Keywords, brackets and blanks inside texts, names and comments are not the statement's.
        {"SELECT a FROM t WHERE x <> 'b'';DELETE FROM t'", SQL_SELECT, false, "a"},
        {"SELECT a FROM t WHERE x <> 'b'';DELETE FROM t'", SQL_FROM, false, "t"},
        {"SELECT a FROM t WHERE x <> 'b'';DELETE FROM t'", SQL_WHERE, false, "x <> 'b'';DELETE FROM t'"},
        {"SELECT ' WHERE x' AS w FROM t ORDER BY w", SQL_WHERE, false, ""},
        {"SELECT ' WHERE x' AS w FROM t ORDER BY w", SQL_ORDER_BY, false, "w"},
        {"SELECT a FROM t WHERE b = 'x ORDER BY a'", SQL_ORDER_BY, false, ""},
        {"SELECT \"a FROM b\" FROM t", SQL_FROM, false, "t"},
        {"SELECT a FROM t /* WHERE x */ WHERE y = ')' ORDER BY a", SQL_WHERE, false, "y = ')'"},
        {"SELECT a -- FROM u\r\nFROM t", SQL_FROM, false, "t"},
        {"SELECT a FROM t WHERE n = 'a ,b(\r\n)  c'", SQL_WHERE, false, "n = 'a ,b(\r\n)  c'"},
        {"SELECT [O'Neil  x] FROM t", SQL_SELECT, false, "[O'Neil  x]"},
        {"SELECT * FROM t WHERE \"a\"\"b\" = 'x \"y\"'", SQL_WHERE, false, "[a\"b] = 'x \"y\"'"},
        {"SELECT * FROM t WHERE a = 'ROWNUM <= 5'", SQL_WHERE, true, "a = 'ROWNUM <= 5'"},
    };
    for (const CasoClausula& c : casos)
        EXPECT_EQ(ClausulaSQL(QString::fromUtf8(c.sql), c.n, c.semLimite), QString::fromUtf8(c.esperado))
            << c.sql << " / " << c.n;
}

TEST_F(ClausulasSQLTeste, TrocaClausulaSQLReconstroiUmaClausulaPorLinha) {
    struct Caso {
        const char* sql;
        int n;
        const char* novo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SELECT TOP 5 a FROM t WHERE x = 1", SQL_WHERE, "y = 2",
         "SELECT TOP 5 a \r\nFROM t \r\nWHERE y = 2 \r\n"},
        {"SELECT TOP 10 PERCENT a FROM t", SQL_ORDER_BY, " a ",
         "SELECT TOP 10 PERCENT a \r\nFROM t \r\nORDER BY a \r\n"},
        {"SELECT a FROM t WHERE x = 1 ORDER BY a", SQL_WHERE, "", "SELECT a \r\nFROM t \r\nORDER BY a \r\n"},
        {"SELECT a FROM t WHERE x = 1 AND ROWNUM <= 10", SQL_ORDER_BY, "a",
         "SELECT a \r\nFROM t \r\nWHERE x = 1 \r\nORDER BY a \r\n"},
        {"UPDATE t SET a = 1 WHERE x = 2", SQL_WHERE, "x = 3", "UPDATE t \r\nSET a = 1 \r\nWHERE x = 3 \r\n"},
        {"DELETE FROM t WHERE x = 1", SQL_WHERE, "y = 2", "DELETE  \r\nFROM t \r\nWHERE y = 2 \r\n"},
        {"DELETE\r\nFROM t WHERE x = 1", SQL_WHERE, "y = 2", "DELETE  \r\nFROM t \r\nWHERE y = 2 \r\n"},
        {"SELECT * FROM (t INNER JOIN u ON t.k = u.k) WHERE x = 1", SQL_ORDER_BY, "x",
         "SELECT * \r\nFROM \r\n(\r\nt INNER JOIN u ON t.k = u.k\r\n) \r\nWHERE x = 1 \r\nORDER BY x \r\n"},
        {"SELECT a FROM t WHERE x = 'DELETE FROM u'", SQL_ORDER_BY, "a",
         "SELECT a \r\nFROM t \r\nWHERE x = 'DELETE FROM u' \r\nORDER BY a \r\n"},
        // Joins of different kinds stay in the order written, and a clause added goes after them.
        {"SELECT c.a FROM t c INNER JOIN t d ON d.k = c.k LEFT JOIN t e ON e.k = d.k WHERE c.x = 1",
         SQL_WHERE, "",
         "SELECT c.a \r\nFROM t c \r\nINNER JOIN t d \r\nON d.k = c.k \r\nLEFT JOIN t e ON e.k = d.k \r\n"},
        {"SELECT c.a FROM t c RIGHT JOIN t d ON d.k = c.k INNER JOIN t e ON e.k = d.k ORDER BY c.a",
         SQL_WHERE, "c.x = 1",
         "SELECT c.a \r\nFROM t c \r\nRIGHT JOIN t d \r\nON d.k = c.k \r\nINNER JOIN t e ON e.k = d.k "
         "\r\nWHERE c.x = 1 \r\nORDER BY c.a \r\n"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TrocaClausulaSQL(QString::fromUtf8(c.sql), c.n, QString::fromUtf8(c.novo)),
                  QString::fromUtf8(c.esperado))
            << c.sql;
}

TEST_F(ClausulasSQLTeste, TrocaClausulaSQLReleSuaPropriaSaida) {
    const QString sql = QStringLiteral("SELECT TOP 3 a, [b c] FROM (t INNER JOIN u ON t.k = u.k) "
                                       "WHERE n = 'x  y' GROUP BY a HAVING Count(*) > 1 ORDER BY a");
    const QString nova = TrocaClausulaSQL(sql, SQL_ORDER_BY, QStringLiteral("[b c] DESC"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_SELECT), QStringLiteral("TOP 3 a, [b c]"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_FROM), QStringLiteral("(t INNER JOIN u ON t.k = u.k)"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_WHERE), QStringLiteral("n = 'x  y'"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_GROUP_BY), QStringLiteral("a"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_HAVING), QStringLiteral("Count(*) > 1"));
    EXPECT_EQ(ClausulaSQL(nova, SQL_ORDER_BY), QStringLiteral("[b c] DESC"));
}

TEST_F(ClausulasSQLTeste, ColocaColchetesSoOndePrecisa) {
    struct Caso {
        const char* nome;
        bool ponto;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Cod~lan", false, "[Cod~lan]"},
        {"Clientes.Nome", false, "Clientes.Nome"},
        {"Clientes.Nome", true, "[Clientes.Nome]"},
        {"[Data de entrada]", false, "[Data de entrada]"},
        {"Tabela X.Campo Y", false, "[Tabela X].[Campo Y]"},
        {"Tabela X.Campo", false, "[Tabela X].Campo"},
        {"Mora/Multa", false, "[Mora/Multa]"},
        {"Home-page", false, "[Home-page]"},
        {"Nome", true, "Nome"},
        {"Data]", false, "Data]"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ColocaColchetes(QString::fromUtf8(c.nome), c.ponto), QString::fromUtf8(c.esperado))
            << c.nome;
}

TEST_F(ClausulasSQLTeste, ExpandeApelidoTrocaApelidosPelasExpressoes) {
    struct Caso {
        const char* expressao;
        const char* sql;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Total > 10", "SELECT Total = Preco * Qtd FROM t", "Preco * Qtd > 10"},
        {"[Valor total] > 5", "SELECT Sum(Valor) AS [Valor total] FROM t GROUP BY a", "Sum(Valor) > 5"},
        {"Situacao = 'x'", "SELECT IIf(a > 1, 'x', 'y') as Situacao, b FROM t", "IIf(a > 1, 'x', 'y') = 'x'"},
        {"y = 1", "SELECT TOP 10 x AS y FROM t", "x = 1"},
        {"c > 3", "SELECT a + 1 AS b, b * 2 AS c FROM t", "a + 1 * 2 > 3"},
        {"Nome", "SELECT Clientes.Codigo, Clientes.Nome FROM Clientes", "Clientes.Nome"},
        {"Sobrenome = 1", "SELECT x AS Nome FROM t", "Sobrenome = 1"},
        {"[Nome] = 1", "SELECT x AS Nome FROM t", "[Nome] = 1"},
        {"x = 1", "SELECT a FROM t", "x = 1"},
        // An item whose expression holds its own alias, and two items naming each other:
        // each is used once and the expansion ends.
        {"Nome = 'x'", "SELECT T.Nome AS Nome FROM T", "T.Nome = 'x'"},
        {"a = 1", "SELECT b AS a, a AS b FROM t", "a = 1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExpandeApelido(QString::fromUtf8(c.expressao), QString::fromUtf8(c.sql)),
                  QString::fromUtf8(c.esperado))
            << c.sql;
}
