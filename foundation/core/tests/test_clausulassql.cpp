/*
 * Pins down how the SQL text helpers read and rewrite statements: cutting out a clause, rebuilding
 * a statement with one clause replaced, bracketing names, expanding select-list aliases, locating
 * each SELECT and each set-operator member, and wrapping a query in an outer SELECT when its rows
 * are grouped, limited or compound. Every case treats text in quotes, brackets and comments as
 * opaque, so a keyword, comma or parenthesis inside them never counts. The fixture resets the
 * shared context's SQL word list before each test, so every case starts from the default words.
 */
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "ClausulasSQL.h"
#include "Contexto.h"

using namespace zorv;

namespace {

class ClausulasSQLTeste : public ::testing::Test {
protected:
    // Restores the default word list in the shared context, so whatever earlier code left there
    // does not change how these cases are read.
    void SetUp() override { ctx().g_palavras_sql = PalavrasSQLPadrao(); }
};

// One extraction case: n is one of the SQL_ clause constants, semLimite asks for the clause
// without its row limit, and esperado is the exact text expected.
struct CasoClausula {
    const char* sql;
    int n;
    bool semLimite;
    const char* esperado;
};

} // namespace

TEST_F(ClausulasSQLTeste, ClausulaSQLCortaCadaClausula) {
    // Runs of blanks and line breaks outside quotes are collapsed, and a blank before a comma is
    // moved after it. Double-quoted names come back in brackets. Text with no keyword counts as a
    // FROM. An UPDATE's table is read as its SELECT part, and a DELETE has none. semLimite strips
    // a leading TOP n [PERCENT] and only a trailing "AND ROWNUM <= number", never one followed by
    // more expression or inside a quoted text.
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
    // The trace names the statement and the clause number, since many cases share one statement.
    for (const CasoClausula& c : casos)
        EXPECT_EQ(ClausulaSQL(QString::fromUtf8(c.sql), c.n, c.semLimite), QString::fromUtf8(c.esperado))
            << c.sql << " / " << c.n;
}

TEST_F(ClausulasSQLTeste, TrocaClausulaSQLReconstroiUmaClausulaPorLinha) {
    // A replacement case: the clause numbered n gets the text novo, and esperado is the whole
    // statement rebuilt.
    struct Caso {
        const char* sql;
        int n;
        const char* novo;
        const char* esperado;
    };
    // The rebuilt statement puts each clause on a line of its own, ending " \r\n". The new text is
    // trimmed, and an empty one drops the clause. A TOP stays in the select list, while a trailing
    // ROWNUM condition is left out. A DELETE keeps an empty select part after its keyword. A
    // parenthesized FROM has its parentheses on lines of their own.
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
    // The statement mixes TOP, a bracketed name with a blank, a join in parentheses, a quoted run
    // of blanks, GROUP BY and HAVING, so reading back checks that the line-per-clause layout loses
    // none of them.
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
    // ponto true keeps a dotted name as one name, so the whole of it is bracketed. With false,
    // each part around the dot gets brackets only if it holds a blank or a sign such as ~, / or -.
    // A name already in brackets is kept, and a lone "]" is left as it is.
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
    // An alias is read in both the "alias = expression" form and the "expression AS alias" form,
    // in any case of AS. An AS after the table in FROM names no item. A plain column written with
    // its table is replaced by that qualified name. A bracketed reference, a longer word that
    // contains the alias, or a name no item has is left untouched.
    const Caso casos[] = {
        {"Total > 10", "SELECT Total = Preco * Qtd FROM t", "Preco * Qtd > 10"},
        {"[Valor total] > 5", "SELECT Valor * 2 AS [Valor total] FROM t", "Valor * 2 > 5"},
        {"Situacao = 'x'", "SELECT IIf(a > 1, 'x', 'y') as Situacao, b FROM t", "IIf(a > 1, 'x', 'y') = 'x'"},
        {"y = 1", "SELECT x AS y FROM t AS u", "x = 1"},
        // Over a grouped, DISTINCT or limited query the filter goes on a SELECT of its rows,
        // which know the alias as a column's name.
        {"[Valor total] > 5", "SELECT a, Sum(Valor) AS [Valor total] FROM t GROUP BY a", "[Valor total] > 5"},
        {"y = 1", "SELECT TOP 10 x AS y FROM t", "y = 1"},
        {"y = 1", "SELECT DISTINCT x AS y FROM t", "y = 1"},
        {"y = 1", "SELECT x AS y FROM t LIMIT 3 OFFSET 1", "y = 1"},
        {"c > 3", "SELECT a + 1 AS b, b * 2 AS c FROM t", "a + 1 * 2 > 3"},
        {"Nome", "SELECT Clientes.Codigo, Clientes.Nome FROM Clientes", "Clientes.Nome"},
        {"Sobrenome = 1", "SELECT x AS Nome FROM t", "Sobrenome = 1"},
        {"[Nome] = 1", "SELECT x AS Nome FROM t", "[Nome] = 1"},
        {"x = 1", "SELECT a FROM t", "x = 1"},
        // An item whose expression holds its own alias, and two items naming each other:
        // each is used once and the expansion ends.
        {"Nome = 'x'", "SELECT T.Nome AS Nome FROM T", "T.Nome = 'x'"},
        {"a = 1", "SELECT b AS a, a AS b FROM t", "a = 1"},
        // An alias is named only at the expression's own level: not in a sub-select it holds or
        // brings in with another alias's expression, not as part of a qualified name or a text.
        {"qtd > 1", "SELECT Cidade AS Modelo, (SELECT COUNT(*) FROM v WHERE Modelo = 'UNO') AS qtd FROM c",
         "(SELECT COUNT(*) FROM v WHERE Modelo = 'UNO') > 1"},
        {"x IN (SELECT Modelo FROM v WHERE Modelo = 'UNO') OR (Modelo = 'X')",
         "SELECT Cidade AS Modelo FROM c",
         "x IN (SELECT Modelo FROM v WHERE Modelo = 'UNO') OR (Cidade = 'X')"},
        {"m = 1", "SELECT q.n AS m, c.Cidade AS n FROM c, q", "q.n = 1"},
        {"'y' = y", "SELECT x AS y FROM t", "'y' = x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExpandeApelido(QString::fromUtf8(c.expressao), QString::fromUtf8(c.sql)),
                  QString::fromUtf8(c.esperado))
            << c.sql;
}

// Every SELECT of a text is a scope of its own, read from its place in the text as given: a
// sub-select under IN or EXISTS, a derived table and each member of a UNION apart from the
// SELECT around them, with the stretches of its select list, FROM and WHERE.
TEST_F(ClausulasSQLTeste, SelectsSQLLeCadaSelectNoSeuLugar) {
    struct Select {
        // Index, within the vector returned, of the SELECT that holds this one, or -1 at the top
        // level.
        int dono;
        const char* lista;
        const char* origem; // nullptr: no FROM
        const char* onde;   // nullptr: no WHERE
    };
    struct Caso {
        const char* texto;
        std::vector<Select> selects;
    };
    // SELECTs come in the order their text starts, so an outer one comes before its sub-selects.
    // In the EXISTS case the innermost is owned by index 1, not by the top. The members of a UNION
    // both sit at -1. The WHERE stops before a trailing ORDER BY but keeps a comment that ends the
    // text.
    const Caso casos[] = {
        {"SELECT a AS x FROM t WHERE x IN (SELECT b FROM u WHERE c = 1) AND (x > 2) ORDER BY 1",
         {{-1, "a AS x", "t", "x IN (SELECT b FROM u WHERE c = 1) AND (x > 2)"}, {0, "b", "u", "c = 1"}}},
        {"SELECT c.n AS x FROM t AS c, (SELECT Uf, COUNT(*) AS n FROM t GROUP BY Uf) AS q WHERE n > 1",
         {{-1, "c.n AS x", "t AS c, (SELECT Uf, COUNT(*) AS n FROM t GROUP BY Uf) AS q", "n > 1"},
          {0, "Uf, COUNT(*) AS n", "t", nullptr}}},
        {"SELECT a FROM t WHERE EXISTS ( SELECT * FROM u WHERE u.k = t.k AND b IN (SELECT b FROM v))",
         {{-1, "a", "t", "EXISTS ( SELECT * FROM u WHERE u.k = t.k AND b IN (SELECT b FROM v))"},
          {0, "*", "u", "u.k = t.k AND b IN (SELECT b FROM v)"},
          {1, "b", "v", nullptr}}},
        {"SELECT a AS r FROM t WHERE r = 1 UNION ALL SELECT b AS r FROM u WHERE r = 2 ORDER BY 1",
         {{-1, "a AS r", "t", "r = 1"}, {-1, "b AS r", "u", "r = 2"}}},
        {"(SELECT a FROM t) UNION (SELECT b FROM u INNER JOIN v ON u.k = v.k WHERE b > 0 GROUP BY b)",
         {{-1, "a", "t", nullptr}, {-1, "b", "u INNER JOIN v ON u.k = v.k", "b > 0"}}},
        // Line breaks and runs of blanks are the text's own; a keyword in a text or a name is none.
        {"SELECT a,\r\n  'x FROM y'  AS [WHERE]\r\nFROM   t\r\nWHERE  a = 'WHERE'  ",
         {{-1, "a,\r\n  'x FROM y'  AS [WHERE]", "t", "a = 'WHERE'"}}},
        // An expression holds SELECTs of its own only in parentheses.
        {"x IN (SELECT y FROM z WHERE w = 1) OR v = 2", {{-1, "y", "z", "w = 1"}}},
        {"UPDATE t SET a = 1 WHERE b = 2", {}},
        {"SELECT a FROM t WHERE b = 1 -- c", {{-1, "a", "t", "b = 1 -- c"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const std::vector<SelectSQL> selects = SelectsSQL(texto);
        ASSERT_EQ(selects.size(), c.selects.size());
        const auto trecho = [&texto](const FaixaSQL& f) {
            // A stretch that starts below 0 is absent and shows as "-". Any other is cut from the
            // text and trimmed, so expected texts need no surrounding blanks.
            return f.Inicio < 0 ? QStringLiteral("-") : texto.mid(f.Inicio, f.Fim - f.Inicio).trimmed();
        };
        for (size_t i = 0; i < selects.size(); ++i) {
            const Select& e = c.selects[i];
            EXPECT_EQ(selects[i].Dono, e.dono) << i;
            EXPECT_EQ(trecho(selects[i].Lista), QString::fromUtf8(e.lista)) << i;
            EXPECT_EQ(trecho(selects[i].Origem), e.origem ? QString::fromUtf8(e.origem) : QStringLiteral("-"))
                << i;
            EXPECT_EQ(trecho(selects[i].Onde), e.onde ? QString::fromUtf8(e.onde) : QStringLiteral("-")) << i;
            // Asked for the position where a select list starts, SelectEm must name that SELECT
            // itself, not any SELECT that holds it.
            EXPECT_EQ(SelectEm(selects, selects[i].Lista.Inicio), int(i));
            EXPECT_LE(selects[i].Texto.Fim, texto.size());
        }
    }
}

// The top level of a statement, read once for every routine: the set operators outside texts,
// names, comments and parentheses split it into members; the ORDER BY and LIMIT after the last
// member of a query are the whole's.
TEST_F(ClausulasSQLTeste, MembrosSQLSeparaNosOperadoresDoTopo) {
    struct Caso {
        const char* sql;
        // The operator that comes before each member, empty for the first, and that member's text.
        std::vector<std::pair<const char*, const char*>> membros; // operator, text
    };
    // A trailing ORDER BY or LIMIT belongs to the whole and is missing from the last member, while
    // a member in parentheses keeps its own. A lowercase "union all" is given back as "UNION ALL".
    // After an INSERT the ORDER BY stays with its last member, as the statement is no query.
    const Caso casos[] = {
        {"SELECT a FROM t", {{"", "SELECT a FROM t"}}},
        {"SELECT a FROM t UNION SELECT b FROM u", {{"", "SELECT a FROM t"}, {"UNION", "SELECT b FROM u"}}},
        {"SELECT a FROM t union all SELECT b FROM u WHERE c = 1 ORDER BY 1 DESC",
         {{"", "SELECT a FROM t"}, {"UNION ALL", "SELECT b FROM u WHERE c = 1"}}},
        {"SELECT a FROM t INTERSECT SELECT b FROM u EXCEPT SELECT c FROM v LIMIT 2",
         {{"", "SELECT a FROM t"}, {"INTERSECT", "SELECT b FROM u"}, {"EXCEPT", "SELECT c FROM v"}}},
        {"(SELECT a FROM t LIMIT 1) UNION (SELECT b FROM u) ORDER BY 1",
         {{"", "(SELECT a FROM t LIMIT 1)"}, {"UNION", "(SELECT b FROM u)"}}},
        // Not the statement's own operators: inside a sub-query, a text, a name or a comment, or
        // a longer word.
        {"SELECT a FROM t WHERE a IN (SELECT b FROM u UNION SELECT c FROM v)",
         {{"", "SELECT a FROM t WHERE a IN (SELECT b FROM u UNION SELECT c FROM v)"}}},
        {"SELECT 'x UNION y' AS [UNION z], \"EXCEPT\" FROM tUNION /* UNION */ WHERE b = 1",
         {{"", "SELECT 'x UNION y' AS [UNION z], \"EXCEPT\" FROM tUNION /* UNION */ WHERE b = 1"}}},
        // Any statement: an INSERT stays in front of its first SELECT.
        {"INSERT INTO x SELECT a FROM t UNION SELECT b FROM u ORDER BY 1",
         {{"", "INSERT INTO x SELECT a FROM t"}, {"UNION", "SELECT b FROM u ORDER BY 1"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const std::vector<MembroSQL> membros = MembrosSQL(QString::fromUtf8(c.sql));
        ASSERT_EQ(membros.size(), c.membros.size());
        for (size_t i = 0; i < membros.size(); ++i) {
            EXPECT_EQ(membros[i].Operador, QString::fromUtf8(c.membros[i].first));
            EXPECT_EQ(membros[i].Texto, QString::fromUtf8(c.membros[i].second));
        }
        // Compound means more than one member in a query. The INSERT case has two members but is
        // not compound, and the test singles it out by its first letter.
        EXPECT_EQ(ConsultaComposta(QString::fromUtf8(c.sql)), c.membros.size() > 1 && c.sql[0] != 'I');
    }
}

// A compound query's clauses: ORDER BY and LIMIT of the whole, no other; an OFFSET is part of the
// row limit, and a row limit is read at the top level only.
TEST_F(ClausulasSQLTeste, ClausulasDaConsultaCompostaSaoAsDoTodo) {
    // A UNION whose second member has a WHERE of its own, followed by an ORDER BY of the whole.
    const QString uniao = QStringLiteral("SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT "
                                         "Cidade, Uf FROM Clientes WHERE Uf = 'RJ' "
                                         "ORDER BY 1");
    // WHERE, SELECT and FROM belong to each member, so the compound statement as a whole has none
    // of them. Only its ORDER BY, "1", is read.
    EXPECT_EQ(ClausulaSQL(uniao, SQL_WHERE), QString());
    EXPECT_EQ(ClausulaSQL(uniao, SQL_ORDER_BY), QStringLiteral("1"));
    EXPECT_EQ(ClausulaSQL(uniao, SQL_SELECT), QString());
    EXPECT_EQ(ClausulaSQL(uniao, SQL_FROM), QString());
    // The LIMIT clause carries its OFFSET, always written after the count. An OFFSET alone reads
    // as "ALL OFFSET 1", and an ORDER BY stops before an OFFSET. The ORDER BY and LIMIT inside a
    // member in parentheses, or inside a sub-query, are not the statement's.
    const CasoClausula casos[] = {
        {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 DESC LIMIT 3 OFFSET 1", SQL_ORDER_BY, false,
         "1 DESC"},
        {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 DESC LIMIT 3 OFFSET 1", SQL_LIMIT, false,
         "3 OFFSET 1"},
        {"(SELECT a FROM t ORDER BY a LIMIT 1) UNION SELECT b FROM u", SQL_ORDER_BY, false, ""},
        {"SELECT Cidade FROM Clientes ORDER BY 1 OFFSET 1", SQL_ORDER_BY, false, "1"},
        {"SELECT Cidade FROM Clientes ORDER BY 1 OFFSET 1", SQL_LIMIT, false, "ALL OFFSET 1"},
        {"SELECT Cidade FROM Clientes OFFSET 1 LIMIT 2", SQL_LIMIT, false, "2 OFFSET 1"},
        {"SELECT Cidade FROM Clientes LIMIT 1 OFFSET 2", SQL_LIMIT, false, "1 OFFSET 2"},
        {"SELECT Cidade FROM Clientes WHERE Uf IN (SELECT Uf FROM t LIMIT 1)", SQL_LIMIT, false, ""},
    };
    for (const CasoClausula& c : casos)
        EXPECT_EQ(ClausulaSQL(QString::fromUtf8(c.sql), c.n, c.semLimite), QString::fromUtf8(c.esperado))
            << c.sql << " / " << c.n;
    // A row limit is a top-level LIMIT, a TOP even after DISTINCT, an OFFSET alone, or the LIMIT
    // of a compound query. A TOP inside a sub-query, inside a name or a quoted text, or as part of
    // a longer word such as TOPO does not count.
    const std::pair<const char*, bool> limites[] = {
        {"SELECT Cidade FROM Clientes LIMIT 2", true},
        {"SELECT TOP 2 Cidade FROM Clientes", true},
        {"SELECT DISTINCT TOP 2 Cidade FROM Clientes", true},
        {"SELECT Cidade FROM Clientes ORDER BY 1 OFFSET 1", true},
        {"SELECT a FROM t UNION SELECT b FROM u LIMIT 1", true},
        {"SELECT Cidade FROM Clientes WHERE Uf IN (SELECT TOP 1 Uf FROM t)", false},
        {"SELECT Cidade AS [LIMIT 2] FROM Clientes WHERE x = ' TOP 2'", false},
        {"SELECT TOPO FROM Clientes", false},
    };
    for (const auto& [sql, limite] : limites)
        EXPECT_EQ(LimiteSQL(QString::fromUtf8(sql)), limite) << sql;
}

// A WHERE or an ORDER BY put into a query changes its rows when they are not its FROM's own or a
// limit picks them: a filter goes over them, the query keeping its own WHERE; into any other,
// next to its own.
TEST_F(ClausulasSQLTeste, FiltroVaiSobreAsLinhasQueAClausulaMudaria) {
    struct Caso {
        // porFora is what ClausulasPorFora should say. filtro is what FiltroSobreSQL gives for the
        // filter " n > 1 ", whose surrounding blanks are dropped.
        const char* sql;
        bool porFora;
        const char* filtro; // FiltroSobreSQL with "n > 1"
    };
    // A plain query, or an UPDATE, has its own WHERE joined to the filter as "(own) And (filter)".
    // An ORDER BY, a window function or a grouped or limited sub-query does not move the clauses
    // outside. GROUP BY, HAVING, an aggregate with no GROUP BY, DISTINCT, TOP, LIMIT, OFFSET or
    // UNION does, and then the filter stands alone while the query keeps its own WHERE inside.
    const Caso casos[] = {
        {"SELECT a, b FROM t WHERE c = 1", false, "(c = 1) And (n > 1)"},
        {"SELECT u.a FROM t AS u ORDER BY 1", false, "n > 1"},
        {"SELECT a, Max(b, c) AS m, COUNT(*) OVER (PARTITION BY a) AS k FROM t", false, "n > 1"},
        {"SELECT a FROM t WHERE b IN (SELECT COUNT(*) FROM u GROUP BY c LIMIT 1)", false,
         "(b IN (SELECT COUNT(*) FROM u GROUP BY c LIMIT 1)) And (n > 1)"},
        {"Clientes", false, "n > 1"},
        {"UPDATE t SET a = 1 WHERE b = 2", false, "(b = 2) And (n > 1)"},
        {"SELECT a, COUNT(*) AS n FROM t WHERE c = 1 GROUP BY a", true, "n > 1"},
        {"SELECT a FROM t WHERE c = 1 GROUP BY a HAVING Sum(b) > 0", true, "n > 1"},
        {"SELECT COUNT(*) AS n FROM t WHERE c = 1", true, "n > 1"},
        {"SELECT DISTINCT a AS n FROM t WHERE c = 1", true, "n > 1"},
        {"SELECT TOP 3 a AS n FROM t WHERE c = 1", true, "n > 1"},
        {"SELECT a AS n FROM t WHERE c = 1 ORDER BY a LIMIT 2 OFFSET 1", true, "n > 1"},
        {"SELECT a AS n FROM t WHERE c = 1 OFFSET 1", true, "n > 1"},
        {"SELECT a AS n FROM t WHERE c = 1 UNION SELECT b FROM u", true, "n > 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ClausulasPorFora(QString::fromUtf8(c.sql)), c.porFora);
        EXPECT_EQ(FiltroSobreSQL(QString::fromUtf8(c.sql), QStringLiteral(" n > 1 ")),
                  QString::fromUtf8(c.filtro));
    }
    // With no filter, a plain query's own WHERE comes back as it is.
    EXPECT_EQ(FiltroSobreSQL(QStringLiteral("SELECT a FROM t WHERE c = 1"), QString()),
              QStringLiteral("c = 1"));
    // The DISTINCT query keeps its own WHERE inside, so no filter at all is left to put over its
    // rows.
    EXPECT_EQ(FiltroSobreSQL(QStringLiteral("SELECT DISTINCT a FROM t WHERE c = 1"), QString()), QString());
}

// Putting a clause into a compound query: the whole's ORDER BY and LIMIT take their place
// after the last member; any other clause goes on a SELECT of the whole's rows.
TEST_F(ClausulasSQLTeste, TrocaClausulaSQLNaConsultaComposta) {
    const QString uniao = QStringLiteral("SELECT a FROM t UNION SELECT b FROM u WHERE c = 1 ORDER BY 1");
    // The whole's ORDER BY is replaced after the last member, and an empty text drops it.
    EXPECT_EQ(
        TrocaClausulaSQL(uniao, SQL_ORDER_BY, QStringLiteral("1 DESC")),
        QStringLiteral("SELECT a FROM t \r\nUNION \r\nSELECT b FROM u WHERE c = 1 \r\nORDER BY 1 DESC \r\n"));
    EXPECT_EQ(TrocaClausulaSQL(uniao, SQL_ORDER_BY, QString()),
              QStringLiteral("SELECT a FROM t \r\nUNION \r\nSELECT b FROM u WHERE c = 1 \r\n"));
    // An empty WHERE on a compound query changes only the line layout, since the members keep
    // their own WHERE.
    EXPECT_EQ(
        TrocaClausulaSQL(uniao, SQL_WHERE, QString()),
        QStringLiteral("SELECT a FROM t \r\nUNION \r\nSELECT b FROM u WHERE c = 1 \r\nORDER BY 1 \r\n"));
    // A real WHERE wraps the union as a FROM of "SELECT *", with the filter and the whole's order
    // outside, so the result is no longer compound.
    const QString filtrada = TrocaClausulaSQL(uniao, SQL_WHERE, QStringLiteral("a > 2"));
    EXPECT_EQ(ClausulaSQL(filtrada, SQL_WHERE), QStringLiteral("a > 2"));
    EXPECT_EQ(ClausulaSQL(filtrada, SQL_ORDER_BY), QStringLiteral("1"));
    EXPECT_EQ(ClausulaSQL(filtrada, SQL_SELECT), QStringLiteral("*"));
    EXPECT_FALSE(ConsultaComposta(filtrada));
    // The FROM is "(union) AS alias". section up to the last ')' drops the alias, and mid(1) drops
    // the opening '(', which leaves just the union to split again.
    const std::vector<MembroSQL> dentro =
        MembrosSQL(ClausulaSQL(filtrada, SQL_FROM).section(u')', 0, -2).mid(1));
    ASSERT_EQ(dentro.size(), 2u);
    EXPECT_EQ(dentro[1].Texto, QStringLiteral("SELECT b FROM u WHERE c = 1"));
}

// A filter, an order, a select list or a row limit over a compound query go on a SELECT of its
// rows; its own order goes there as positions or names of its columns, and its own limit picks
// the rows before what the caller asks for.
TEST_F(ClausulasSQLTeste, EnvolveSQLPoeAsClausulasSobreAsLinhasDoTodo) {
    struct Caso {
        // selecao is a select list to put in place, top is a row count (-1 for none), and where
        // and ordem are the caller's clauses.
        const char* sql;
        const char* selecao;
        int top;
        const char* where;
        const char* ordem;
        const char* esperado; // blanks and line breaks collapsed; empty: nothing to put around it
    };
    // A query that is not grouped, limited or compound gets nothing, since the caller can set its
    // clauses directly. Its own ORDER BY goes outside only when it names output columns, so "a
    // DESC" is copied and "COUNT(*), b" is not. An order the caller gives replaces it. An order by
    // a column's expression becomes that column's position, matched whatever the case. When the
    // whole has a LIMIT, two layers are built: the inner one keeps its order and limit, and the
    // outer one applies the caller's filter and TOP and repeats the order by position.
    const Caso casos[] = {
        {"SELECT a FROM t", "", -1, "x = 1", "a", ""},
        {"SELECT u.a, COUNT(*) OVER (PARTITION BY b) FROM t AS u", "", 5, "x = 1", "a", ""},
        // A grouped, DISTINCT or limited query stays whole under the caller's filter and order;
        // without an order of the caller, its own goes over its rows where its columns say it.
        {"SELECT TOP 2 a FROM t", "", -1, "x = 1", "a",
         "SELECT * FROM ( SELECT TOP 2 a FROM t ) AS zorv_linhas WHERE x = 1 ORDER BY a"},
        {"SELECT a, COUNT(*) AS n FROM t WHERE b = 1 GROUP BY a ORDER BY a DESC", "", -1, "n > 1", "",
         "SELECT * FROM ( SELECT a, COUNT(*) AS n FROM t WHERE b = 1 GROUP BY a ORDER BY a DESC ) AS "
         "zorv_linhas WHERE n > 1 ORDER BY a DESC"},
        {"SELECT a, COUNT(*) AS n FROM t GROUP BY a ORDER BY COUNT(*), b", "", -1, "n > 1", "",
         "SELECT * FROM ( SELECT a, COUNT(*) AS n FROM t GROUP BY a ORDER BY COUNT(*), b ) AS zorv_linhas "
         "WHERE n > 1"},
        {"SELECT DISTINCT a FROM t ORDER BY a LIMIT 2 OFFSET 1", "", 3, "", "a DESC",
         "SELECT TOP 3 * FROM ( SELECT DISTINCT a FROM t ORDER BY a LIMIT 2 OFFSET 1 ) AS zorv_linhas "
         "ORDER BY a DESC"},
        {"SELECT Sum(b) AS s FROM t", "COUNT(*)", -1, "s > 0", "",
         "SELECT COUNT(*) FROM ( SELECT Sum(b) AS s FROM t ) AS zorv_linhas WHERE s > 0"},
        // A select list or a limit alone replaces the query's own.
        {"SELECT a, COUNT(*) AS n FROM t GROUP BY a", "a", 2, "", "", ""},
        {"SELECT TOP 2 a FROM t", "", 5, "", "", ""},
        {"SELECT a FROM t UNION SELECT b FROM u", "", -1, "", "", ""},
        {"SELECT a FROM t UNION SELECT b FROM u", "", -1, "a = 1", "",
         "SELECT * FROM ( SELECT a FROM t UNION SELECT b FROM u ) AS zorv_linhas WHERE a = 1"},
        {"SELECT a AS r FROM t UNION SELECT b FROM u ORDER BY r DESC", "", -1, "", "",
         "SELECT * FROM ( SELECT a AS r FROM t UNION SELECT b FROM u ) AS zorv_linhas ORDER BY r DESC"},
        {"SELECT a AS r FROM t UNION SELECT b FROM u ORDER BY r DESC", "", -1, "r > 1", "",
         "SELECT * FROM ( SELECT a AS r FROM t UNION SELECT b FROM u ) AS zorv_linhas WHERE r > 1 ORDER BY r "
         "DESC"},
        {"SELECT a AS r FROM t UNION SELECT b FROM u ORDER BY r DESC", "", -1, "", "1",
         "SELECT * FROM ( SELECT a AS r FROM t UNION SELECT b FROM u ) AS zorv_linhas ORDER BY 1"},
        // SQLite's order by a column's own expression is the column's position outside.
        {"SELECT t.a, [b c] + 1 FROM t EXCEPT SELECT b, c FROM u ORDER BY T.A, [B C] + 1 NULLS LAST", "", -1,
         "", "",
         "SELECT * FROM ( SELECT t.a, [b c] + 1 FROM t EXCEPT SELECT b, c FROM u ) AS zorv_linhas ORDER BY "
         "1, "
         "2 NULLS LAST"},
        {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 LIMIT 2", "", -1, "", "",
         "SELECT * FROM ( SELECT a FROM t UNION ALL SELECT b FROM u ) AS zorv_linhas ORDER BY 1 LIMIT 2"},
        {"SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY 1 LIMIT 2", "", 5, "a <> 'x, y'", "",
         "SELECT TOP 5 * FROM ( SELECT * FROM ( SELECT a FROM t UNION ALL SELECT b FROM u ) AS zorv_linhas "
         "ORDER BY 1 LIMIT 2 ) AS zorv_linhas WHERE a <> 'x, y' ORDER BY 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const auto r = EnvolveSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.selecao), c.top,
                                  QString::fromUtf8(c.where), QString::fromUtf8(c.ordem));
        // An empty result stands for nothing returned, and simplified collapses the line layout so
        // that only the words are compared.
        EXPECT_EQ(r ? r->simplified() : QString(), QString::fromUtf8(c.esperado));
    }
}

// The store's older saves took the first WHERE at the top level out of a compound query,
// whatever member it stood in: put back where the keyword reading puts it, the statement is
// the one typed. What the store saves now puts back alike.
TEST_F(ClausulasSQLTeste, JuntaClausulasSQLDevolveOQueFoiDigitado) {
    struct Caso {
        // The query text with its WHERE and ORDER BY kept apart, and the statement expected once
        // they are joined back.
        const char* sql;
        const char* where;
        const char* ordem;
        const char* esperado;
    };
    // The WHERE goes right after the first FROM, before any GROUP BY, with its text as given, even
    // when that text runs on into another member of a union. The ORDER BY goes at the end, and an
    // empty part adds nothing.
    const Caso casos[] = {
        {"SELECT a FROM t", "", "", "SELECT a FROM t"},
        {"SELECT a FROM t", "x = 1", "a DESC", "SELECT a FROM t WHERE x = 1 ORDER BY a DESC"},
        {"SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf FROM Clientes", "Uf = 'RJ'",
         "1",
         "SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf FROM Clientes WHERE Uf = "
         "'RJ' "
         "ORDER BY 1"},
        {"SELECT a FROM t GROUP BY a", "x = 1 UNION SELECT b FROM u", "",
         "SELECT a FROM t WHERE x = 1 UNION SELECT b FROM u GROUP BY a"},
        {"SELECT a FROM t UNION SELECT b FROM u WHERE c = 1", "", "1",
         "SELECT a FROM t UNION SELECT b FROM u WHERE c = 1 ORDER BY 1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(JuntaClausulasSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.where),
                                    QString::fromUtf8(c.ordem))
                      .simplified(),
                  QString::fromUtf8(c.esperado))
            << c.sql;
}

TEST_F(ClausulasSQLTeste, ItensSQLSoNasVirgulasDoTopo) {
    // Commas inside parentheses, quotes, brackets, double quotes or comments do not split, and
    // doubled quotes stay inside their text. Each item is trimmed, so the line break after a
    // trailing comment is dropped. An empty list gives no items.
    const std::pair<const char*, QStringList> casos[] = {
        {"", {}},
        {"a", {"a"}},
        {" a , b DESC ", {"a", "b DESC"}},
        {"IIf(Cidade = 'RIO, RJ', 0, 1) DESC, 1", {"IIf(Cidade = 'RIO, RJ', 0, 1) DESC", "1"}},
        {"(SELECT COUNT(*) FROM t WHERE a IN (1, 2)) DESC, [a, b], \"c,d\"",
         {"(SELECT COUNT(*) FROM t WHERE a IN (1, 2)) DESC", "[a, b]", "\"c,d\""}},
        {"a /* b, c */, d -- e, f\r\n", {"a /* b, c */", "d -- e, f"}},
        {"'it''s, here', x", {"'it''s, here'", "x"}},
    };
    for (const auto& [lista, itens] : casos)
        EXPECT_EQ(ItensSQL(QString::fromUtf8(lista)), itens) << lista;
}

TEST_F(ClausulasSQLTeste, PalavrasSQLContaOsArgumentosDeCadaChamada) {
    // A call's argument count comes from its top-level commas: COUNT(*) counts as 1, NOW() as 0,
    // and a comma quoted inside IIf does not count. Depois is the word that follows a call, and
    // words are given back uppercased. Nothing inside the bracketed alias is read.
    const std::vector<PalavraSQL> p =
        PalavrasSQL(QStringLiteral("DISTINCT Max(Cidade, Uf), min( a ), COUNT(*) OVER (x), NOW(), "
                                   "Sum(IIf(a, 'b, c', d)) AS [MAX(x, y)]"));
    QStringList lidas;
    for (const PalavraSQL& w : p)
        lidas << w.Palavra +
                     (w.Chamada ? QStringLiteral("/%1/%2").arg(w.Argumentos).arg(w.Depois) : QString());
    EXPECT_EQ(lidas, (QStringList{"DISTINCT", "MAX/2/", "MIN/1/", "COUNT/1/OVER", "OVER/1/", "NOW/0/",
                                  "SUM/1/AS", "AS"}));
}

TEST_F(ClausulasSQLTeste, TabelaDoFromSQLComOuSemApelido) {
    // Only a lone table with an optional alias is read, either plain or after AS, with its quotes
    // or brackets removed. With no alias, the alias is the table's own name. A list, a join, a
    // sub-query, an AS with nothing after it and an empty text all give two empty names.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"Clientes", "Clientes", "Clientes"},
        {"Clientes c", "Clientes", "c"},
        {"Clientes AS c", "Clientes", "c"},
        {" [Contas a pagar]  as  [x y] ", "Contas a pagar", "x y"},
        {"\"Clientes\" \"c\"", "Clientes", "c"},
        {"Cod~lan", "Cod~lan", "Cod~lan"},
        {"Clientes, Cor", "", ""},
        {"Clientes c INNER JOIN Cor d ON 1 = 1", "", ""},
        {"(SELECT * FROM Cor) AS c", "", ""},
        {"Clientes AS", "", ""},
        {"", "", ""},
    };
    for (const auto& [from, tabela, apelido] : casos) {
        const TabelaComApelido t = TabelaDoFromSQL(QString::fromUtf8(from));
        EXPECT_EQ(t.Tabela, QString::fromUtf8(tabela)) << from;
        EXPECT_EQ(t.Apelido, QString::fromUtf8(apelido)) << from;
    }
}

TEST_F(ClausulasSQLTeste, ItensDaSelecaoSemLimiteNemDistinct) {
    // TOP n, TOP n PERCENT, DISTINCT, DISTINCTROW in any case and ALL are stripped before
    // splitting, but DISTINCTX is an ordinary item.
    const std::pair<const char*, QStringList> casos[] = {
        {"a, b AS c", {"a", "b AS c"}},       {"TOP 5 a, b", {"a", "b"}},
        {"TOP 10 PERCENT a", {"a"}},          {"DISTINCT Uf AS r", {"Uf AS r"}},
        {"distinctrow TOP 2 a", {"a"}},       {"ALL a", {"a"}},
        {"DISTINCTX, a", {"DISTINCTX", "a"}}, {"*", {"*"}},
    };
    for (const auto& [lista, itens] : casos)
        EXPECT_EQ(ItensDaSelecaoSQL(QString::fromUtf8(lista)), itens) << lista;
    // Over DISTINCTROW rows the filter runs outside, where r is a column's name, so the alias is
    // kept.
    EXPECT_EQ(ExpandeApelido(QStringLiteral("r <> 'RJ'"),
                             QStringLiteral("SELECT DISTINCTROW Uf AS r FROM Clientes")),
              QStringLiteral("r <> 'RJ'"));
    // In a union the alias is not expanded, because which member's expression r would mean is not
    // settled.
    EXPECT_EQ(ExpandeApelido(QStringLiteral("r <> 'RJ'"),
                             QStringLiteral("SELECT Uf AS r FROM t UNION SELECT Cidade FROM t")),
              QStringLiteral("r <> 'RJ'"));
}

TEST_F(ClausulasSQLTeste, LikeDigitadoLeOPorcentoDoPadraoComoQualquerSequencia) {
    // Without ESCAPE, a literal pattern right after LIKE has each '%' turned into '*', and only
    // that first literal changes. For example, "'C' || '%'" keeps its second '%'. A pattern that
    // starts with a column or a parenthesis is left alone. An ESCAPE anywhere after the whole
    // pattern expression keeps that pattern as typed, while other LIKEs in the statement are still
    // rewritten.
    const std::pair<const char*, const char*> casos[] = {
        {"SELECT Cidade FROM Clientes WHERE Cidade LIKE 'C%'",
         "SELECT Cidade FROM Clientes WHERE Cidade LIKE 'C*'"},
        {"SELECT a FROM t WHERE a not like '%A%%' AND b LIKE'%'",
         "SELECT a FROM t WHERE a not like '*A**' AND b LIKE'*'"},
        {"SELECT a FROM t WHERE a LIKE\r\n\t'%x''s%'", "SELECT a FROM t WHERE a LIKE\r\n\t'*x''s*'"},
        // Each member of a union and a sub-query alike.
        {"SELECT a FROM t WHERE b = 'RJ' UNION SELECT a FROM t WHERE a LIKE 'C%'",
         "SELECT a FROM t WHERE b = 'RJ' UNION SELECT a FROM t WHERE a LIKE 'C*'"},
        {"SELECT a FROM t WHERE k IN (SELECT k FROM u WHERE p LIKE 'AB%')",
         "SELECT a FROM t WHERE k IN (SELECT k FROM u WHERE p LIKE 'AB*')"},
        // With ESCAPE the pattern is the engine's as typed: "%" any run, the escaped one plain.
        {"SELECT a FROM t WHERE a LIKE '%10!%%' ESCAPE '!'", nullptr},
        {"SELECT a FROM t WHERE a LIKE '%10!%' escape\r\n'!' OR b LIKE 'x%'",
         "SELECT a FROM t WHERE a LIKE '%10!%' escape\r\n'!' OR b LIKE 'x*'"},
        // The ESCAPE stands after the whole pattern, whatever expression it is.
        {"SELECT a FROM t WHERE a LIKE '%' || b ESCAPE '!' OR a LIKE ('%') ESCAPE '!'", nullptr},
        {"SELECT a FROM t WHERE a LIKE '%x' || f(b, '%') & [c] ESCAPE '!'", nullptr},
        {"SELECT a FROM t WHERE a LIKE '%' || 'AS' AND b LIKE 'C' || '%'",
         "SELECT a FROM t WHERE a LIKE '*' || 'AS' AND b LIKE 'C' || '%'"},
        {"SELECT a FROM t WHERE a LIKE '%' || b AND c ESCAPE",
         "SELECT a FROM t WHERE a LIKE '*' || b AND c ESCAPE"},
        // A "%" that is no LIKE pattern's.
        {"SELECT '50%' AS p, a FROM t WHERE a = '10%' OR a > '%'", nullptr},
        {"SELECT [Taxa LIKE] FROM t WHERE [Taxa LIKE] = '5%' AND x = 'LIKE' || '%'", nullptr},
        {"SELECT a FROM t WHERE ALIKE '5%' OR a LIKE (b || '%')", nullptr},
        {"SELECT a FROM t WHERE a LIKE b || '%'", nullptr},
        {"SELECT a FROM t WHERE a LIKE 'C*'", nullptr},
    };
    // A null expected text means the statement must come back unchanged.
    for (const auto& [sql, esperado] : casos)
        EXPECT_EQ(LikeDigitadoSQL(QString::fromUtf8(sql)), QString::fromUtf8(esperado ? esperado : sql))
            << sql;
}
