/*
 * Tests how the dialects made by CriaDialeto rewrite the program's SQL for each database kind: the
 * Jet kind, kinds that are only normalised, and the server kinds SQLite and PostgreSQL, together
 * with the caller's select, top, where and order clauses. Most tests are tables of input and
 * expected text, fed through Trata, which builds a fresh dialect each time over the fixed names of
 * NomesDoEsquema. Verifica compares each result. TrocaValores, TrataNull, ReservedKeywords,
 * PadraoDeData and NomesDialeto are also checked on their own. The last tests load a schema into
 * GDataBase objects and require that GDataBase::TrataSQL, whose rewrites are shared between
 * connections, always matches a fresh dialect's text as the kind, the schema and the context's SQL
 * words change.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "DialetoSQL.h"
#include "DialetoServidor.h"
#include "EstruturaTeste.h"
#include "GColumn.h"
#include "GErro.h"

using namespace zorv;

namespace {

// A statement with the caller's clauses, and what one database kind makes of it.
struct Caso {
    // Either a full statement or a bare table name. The traced cases show what top does: -1 keeps
    // the statement's own TOP, 0 drops it, and 5 replaces it. A non-empty select replaces the
    // statement's select list.
    const char* sql;
    const char* select;
    int top;
    const char* where;
    const char* order;
    const char* esperado;
};

// Names as the structure file spells them.
NomesDialeto NomesDoEsquema() {
    // Names are registered with the type the rewrites depend on (number, date, text or logical).
    // Table names are registered without one. The AdicionaColuna pairs tell the server dialects
    // which table has which column. The alias cases rely on this: Clientes has Cidade and Uf, and
    // Veiculos do cliente has Modelo.
    NomesDialeto n;
    n.Adiciona(QStringLiteral("Contas a pagar"));
    n.Adiciona(QStringLiteral("Clientes"));
    n.Adiciona(QStringLiteral("Valor"), TIPO_NUMERICO);
    n.Adiciona(QStringLiteral("Data vencimento"), TIPO_DATA);
    n.Adiciona(QStringLiteral("Hora entrada"), TIPO_DATA);
    n.Adiciona(QStringLiteral("Situação pg"), TIPO_TEXTO);
    n.Adiciona(QStringLiteral("Nome do cliente"), TIPO_TEXTO);
    n.Adiciona(QStringLiteral("Inativo"), TIPO_LOGICO);
    n.AdicionaColuna(QStringLiteral("Contas a pagar"), QStringLiteral("Situação pg"), TIPO_TEXTO, -1);
    n.AdicionaColuna(QStringLiteral("Contas a pagar"), QStringLiteral("Valor"), TIPO_NUMERICO, 4);
    n.AdicionaColuna(QStringLiteral("Contas a pagar"), QStringLiteral("Juros"), TIPO_NUMERICO, 4);
    n.AdicionaColuna(QStringLiteral("Clientes"), QStringLiteral("Cidade"), TIPO_TEXTO, -1);
    n.AdicionaColuna(QStringLiteral("Clientes"), QStringLiteral("Uf"), TIPO_TEXTO, -1);
    n.AdicionaColuna(QStringLiteral("Veiculos do cliente"), QStringLiteral("Modelo"), TIPO_TEXTO, -1);
    return n;
}

// Builds a new dialect on every call, so no state carries from one case to the next. The case's
// texts are read as UTF-8 because they hold accented names.
QString Trata(qint32 tipo, const Caso& c) {
    return CriaDialeto(tipo, NomesDoEsquema())
        ->TrataSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.select), c.top, QString::fromUtf8(c.where),
                   QString::fromUtf8(c.order));
}

// Shorthand for a statement with no caller clauses: empty select, where and order, and top -1.
QString Trata(qint32 tipo, const char* sql) {
    return Trata(tipo, Caso{sql, "", -1, "", "", ""});
}

// SCOPED_TRACE puts the input statement on any failure, since the expected texts differ only
// slightly from one another.
void Verifica(qint32 tipo, const std::vector<Caso>& casos) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Trata(tipo, c), QString::fromUtf8(c.esperado));
    }
}

} // namespace

TEST(DialetoJet, ExemplosDaReescrita) {
    // The traced cases show how the Jet kind rewrites. A bare table name becomes "SELECT * FROM
    // [name]" with the caller's WHERE and ORDER BY, each clause on a "\r\n" line. Names get
    // brackets, and DELETE gets "*". "= NULL" becomes "IS NULL" only in WHERE, and that includes b
    // = 'NULL'. "!" between names becomes ".". CONVERT(VARCHAR, literal, 120) becomes CDate, and
    // GETDATE() becomes DATE(). Nested sub-selects are indented one step deeper each. An
    // all-lower-case "select * from t" is returned unchanged.
    Verifica(BANCO_JET,
             {
                 {"Contas a pagar", "", -1, "[Situação pg] = 'ABERTO'", "[Data vencimento]",
                  "SELECT * \r\nFROM [Contas a pagar] \r\nWHERE [Situação pg] = 'ABERTO' \r\nORDER BY [Data "
                  "vencimento]"},
                 {"contas a pagar", "", -1, "", "", "SELECT * \r\nFROM [contas a pagar]"},
                 {"DELETE FROM [Pagamentos] WHERE [Seq] = 1", "", -1, "", "",
                  "DELETE * FROM [Pagamentos] WHERE [Seq] = 1"},
                 {"SELECT * FROM t WHERE a = NULL AND b = 'NULL'", "", -1, "", "",
                  "SELECT * \r\nFROM [t] \r\nWHERE [a] IS NULL AND [b] IS NULL"},
                 {"UPDATE t SET a = NULL WHERE b = NULL", "", -1, "", "",
                  "UPDATE [t] \r\nSET [a] = NULL \r\nWHERE [b] IS NULL"},
                 {"SELECT [Contas a pagar]!Valor, 'a!b' FROM [Contas a pagar]", "", -1, "", "",
                  "SELECT [Contas a pagar].[Valor], 'a!b' \r\nFROM [Contas a pagar]"},
                 {"SELECT * FROM t WHERE [Data vencimento] >= CONVERT(VARCHAR, '2013-01-31', 120) AND "
                  "x = CONVERT(VARCHAR, y, 103)",
                  "", -1, "", "",
                  "SELECT * \r\nFROM [t] \r\nWHERE [Data vencimento] >= CDate('2013-01-31') AND [x] = "
                  "CONVERT(VARCHAR, [y], 103)"},
                 {"SELECT COUNT(*), SUM(Valor), MAX(x), FORMAT(d, 'yyyy'), IIF(a = 1, 2, 3), NOW(), "
                  "DATEVALUE(z) FROM t "
                  "WHERE n = 'it''s' AND d = #01/31/2013# AND e = 007",
                  "", -1, "", "",
                  "SELECT COUNT(*), SUM([Valor]), MAX([x]), FORMAT([d], 'yyyy'), IIF([a] = 1, 2, 3), NOW(), "
                  "DATEVALUE([z]) "
                  "\r\nFROM [t] \r\nWHERE [n] = 'it''s' AND [d] = #01/31/2013# AND [e] = 007"},
                 {"SELECT a FROM t WHERE b = (SELECT MAX(b) FROM u)", "", -1, "", "",
                  "SELECT [a] \r\nFROM [t] \r\nWHERE [b] = ( SELECT MAX([b])\r\n FROM [u])"},
                 // The second sub-select met takes number 2 when it lies inside the first.
                 {"SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d IN (SELECT e FROM v)) AND f = (SELECT "
                  "g FROM w)",
                  "", -1, "", "",
                  "SELECT [a] \r\nFROM [t] \r\nWHERE [b] IN ( SELECT [c]\r\n FROM [u]\r\n WHERE [d] IN (  "
                  "SELECT [e]\r\n"
                  "  FROM [v])) AND [f] = (   SELECT [g]\r\n   FROM [w])"},
                 {"SELECT a FROM t UNION ALL SELECT b FROM u", "", -1, "", "",
                  "SELECT [a] \r\nFROM [t]\r\nUNION ALL\r\nSELECT [b] \r\nFROM [u]"},
                 {"select * from t", "", -1, "", "", "select * from t"},
                 {"SELECT a FROM t WHERE d = GETDATE()", "", -1, "", "",
                  "SELECT [a] \r\nFROM [t] \r\nWHERE [d] = DATE()"},
                 {"SELECT a FROM t WHERE (GETDATE())", "", -1, "", "",
                  "SELECT [a] \r\nFROM [t] \r\nWHERE (DATE())"},
                 {"SELECT TOP 10 a FROM t", "", 0, "", "", "SELECT [a] \r\nFROM [t]"},
                 {"SELECT TOP 10 a FROM t", "", 5, "", "", "SELECT TOP 5 [a] \r\nFROM [t]"},
                 {"SELECT TOP 10 a FROM t", "", -1, "", "", "SELECT TOP 10 [a] \r\nFROM [t]"},
                 {"SELECT TOP 10 a FROM t", "b, c", -1, "", "", "SELECT TOP 10 [b], [c] \r\nFROM [t]"},
                 {"INSERT INTO t (a) (SELECT b FROM u)", "", -1, "", "",
                  "INSERT INTO t (a)  SELECT [b]\r\n FROM [u]"},
             });
}

TEST(DialetoJet, NomesLongosComoNaCriacao) {
    // 30 characters stay; from 31 on the name is "F_" and the CRC-32 of its Windows-1252 bytes.
    Verifica(BANCO_JET, {
                            {"SELECT [Observação de entrega ao clien] FROM t", "", -1, "", "",
                             "SELECT [Observação de entrega ao clien] \r\nFROM [t]"},
                            {"SELECT [Observação de entrega ao client] FROM t", "", -1, "", "",
                             "SELECT [F_47D0A84C] \r\nFROM [t]"},
                            {"SELECT x FROM t WHERE [t.Observação de entrega ao client] = 1", "", -1, "", "",
                             "SELECT [x] \r\nFROM [t] \r\nWHERE [t.F_47D0A84C] = 1"},
                        });
    // The rewrite and GetFieldNameShort give the same short name, so a long column name is
    // shortened the same way in a query as by GetFieldNameShort.
    EXPECT_EQ(GetFieldNameShort(QStringLiteral("Observação de entrega ao client")),
              QStringLiteral("F_47D0A84C"));
}

TEST(DialetoJet, FalhasCorrigidas) {
    Verifica(
        BANCO_JET,
        {
            // "*" becomes "%" only inside LIKE's literal, never in a multiplication.
            {"SELECT a * 2 FROM t WHERE b LIKE 'x*y' AND c * 3 > 1", "", -1, "", "",
             "SELECT [a] * 2 \r\nFROM [t] \r\nWHERE [b] LIKE 'x%y' AND [c] * 3 > 1"},
            // UNION only as a word of its own, outside literals.
            {"SELECT a FROM tUNIONx WHERE b = 'x UNION y'", "", -1, "", "",
             "SELECT [a] \r\nFROM [tUNIONx] \r\nWHERE [b] = 'x UNION y'"},
            // A lower-case "all" still makes a UNION ALL.
            {"SELECT a FROM t union all SELECT b FROM u", "", -1, "", "",
             "SELECT [a] \r\nFROM [t]\r\nUNION ALL\r\nSELECT [b] \r\nFROM [u]"},
            // Keywords, GETDATE() and brackets inside a literal are text.
            {"SELECT * FROM t WHERE x = 'a FROM b (c' ORDER BY y", "", -1, "z = 'PEÇA ON LINE GETDATE() ['",
             "w", "SELECT * \r\nFROM [t] \r\nWHERE [z] = 'PEÇA ON LINE GETDATE() [' \r\nORDER BY [w]"},
            // "<=" and NULLIF are no "= NULL".
            {"SELECT * FROM t WHERE c <= NULL AND d = NULLIF(e, 0)", "", -1, "", "",
             "SELECT * \r\nFROM [t] \r\nWHERE [c] <= NULL AND [d] = NULLIF([e], 0)"},
        });
    // Both an unclosed bracket and an unclosed quote make the rewrite throw a GErro numbered 3075.
    // NumeroDoErro returns the number of the error thrown by the lambda.
    EXPECT_EQ(teste::NumeroDoErro([] { Trata(BANCO_JET, "SELECT * FROM [t WHERE x = 1"); }), 3075);
    EXPECT_EQ(teste::NumeroDoErro([] { Trata(BANCO_JET, "SELECT * FROM t WHERE x = 'aberto"); }), 3075);
}

TEST(DialetoSQL, OutrosTiposSoNormalizam) {
    // A kind without a rewrite of its own: tabs, GETDATE(), unions and sub-selects only.
    Verifica(BANCO_NAO_DEFINIDO,
             {
                 {"Contas a pagar", "x", 5, "[Valor] > 1", "[Valor]", "Contas a pagar"},
                 {"SELECT\ta FROM t WHERE d = GETDATE()", "", -1, "", "", "SELECT a FROM t WHERE d = DATE()"},
                 {"SELECT a FROM t WHERE b = (SELECT c FROM u) UNION SELECT d FROM v", "", -1, "", "",
                  "SELECT a FROM t WHERE b = ( SELECT c FROM u)\r\nUNION\r\nSELECT d FROM v"},
                 {"INSERT INTO x SELECT a FROM t UNION SELECT b FROM u", "", -1, "", "",
                  "INSERT INTO x SELECT a FROM t\r\nUNION\r\nSELECT b FROM u"},
             });
}

// The traced cases show that GETDATE() is replaced case-insensitively when a non-word character
// precedes it, as in "a = GETDATE()" or "(GETDATE())". It is left alone when letters run into it
// ("XGETDATE()") and when it starts the text.
TEST(DialetoSQL, TrocaValoresSoComoPalavra) {
    struct {
        const char* alvo;
        const char* esperado;
    } casos[] = {
        {"a = GETDATE()", "a = DATE()"}, {"(GETDATE())", "(DATE())"},
        {"GETDATE()", "GETDATE()"},      {"x=getdate()+getdate() ", "x=DATE()+DATE() "},
        {"XGETDATE()", "XGETDATE()"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(
            TrocaValores(QString::fromUtf8(c.alvo), QStringLiteral("GETDATE()"), QStringLiteral("DATE()")),
            QString::fromUtf8(c.esperado));
}

// Only a WHERE clause's "= NULL" outside literals changes. When it does, the text comes back with
// its clauses split onto "\r\n" lines and a trailing " \r\n".
TEST(DialetoSQL, TrataNullSoNaClausulaWhere) {
    EXPECT_EQ(TrataNull(QStringLiteral("UPDATE t SET a = NULL")), QStringLiteral("UPDATE t SET a = NULL"));
    EXPECT_EQ(TrataNull(QStringLiteral("SELECT * FROM t WHERE a = 'x = NULL'")),
              QStringLiteral("SELECT * FROM t WHERE a = 'x = NULL'"));
    EXPECT_EQ(TrataNull(QStringLiteral("SELECT * FROM t WHERE a = null")),
              QStringLiteral("SELECT * \r\nFROM t \r\nWHERE a IS NULL \r\n"));
}

// The list is delimited by '|' at both ends, so 420 bars mean 419 entries. "|VARCHAR|" appears
// twice.
TEST(DialetoSQL, ListaDePalavrasReservadas) {
    const QString lista = ReservedKeywords();
    EXPECT_TRUE(lista.startsWith(u'|'));
    EXPECT_TRUE(lista.endsWith(u'|'));
    EXPECT_EQ(lista.count(u'|'), 420);
    EXPECT_EQ(lista.count(QStringLiteral("|VARCHAR|")), 2);
    EXPECT_TRUE(lista.startsWith(QStringLiteral("|ADD|EXCEPT|PERCENT|")));
    EXPECT_TRUE(lista.endsWith(QStringLiteral("|DATEVALUE|CCUR|")));
}

// For both server kinds, names are double-quoted. The statement's TOP moves to a final LIMIT: the
// caller's top 5 gives LIMIT 5, top 0 gives no LIMIT, and top -1 with a new select list keeps
// LIMIT 10. The derived table's TOP 4000000 is dropped. Only PostgreSQL adds NULLS FIRST to
// ascending orders and NULLS LAST to DESC ones.
TEST(DialetoServidor, ClausulasDoChamadorELimite) {
    const std::vector<std::pair<qint32, std::vector<Caso>>> porTipo = {
        {BANCO_SQLITE,
         {
             {"Contas a pagar", "", -1, "[Situação pg] = 'ABERTO'", "[Data vencimento]",
              "SELECT * \r\nFROM \"Contas a pagar\" \r\nWHERE \"Situação pg\" = 'ABERTO' \r\nORDER BY \"Data "
              "vencimento\""},
             {"SELECT TOP 10 a FROM t", "", 5, "", "", "SELECT \"a\" \r\nFROM \"t\"\r\nLIMIT 5"},
             {"SELECT TOP 10 a FROM t", "", 0, "", "", "SELECT \"a\" \r\nFROM \"t\""},
             {"SELECT TOP 10 a FROM t", "b", -1, "", "", "SELECT \"b\" \r\nFROM \"t\"\r\nLIMIT 10"},
             {"SELECT * FROM (SELECT TOP 4000000 * FROM t ORDER BY a) AS TGR", "", 3, "x = 1", "y DESC",
              "SELECT * \r\nFROM \r\n(\r\n SELECT *\r\n FROM \"t\"\r\n ORDER BY \"a\"\r\n) AS \"TGR\" "
              "\r\nWHERE \"x\" = 1 "
              "\r\nORDER BY \"y\" DESC\r\nLIMIT 3"},
         }},
        {BANCO_POSTGRESQL,
         {
             {"Contas a pagar", "", -1, "[Situação pg] = 'ABERTO'", "[Data vencimento]",
              "SELECT * \r\nFROM \"Contas a pagar\" \r\nWHERE \"Situação pg\" = 'ABERTO' \r\nORDER BY \"Data "
              "vencimento\" "
              "NULLS FIRST"},
             {"SELECT TOP 10 a FROM t", "", 5, "", "", "SELECT \"a\" \r\nFROM \"t\"\r\nLIMIT 5"},
             {"SELECT TOP 10 a FROM t", "", 0, "", "", "SELECT \"a\" \r\nFROM \"t\""},
             {"SELECT TOP 10 a FROM t", "b", -1, "", "", "SELECT \"b\" \r\nFROM \"t\"\r\nLIMIT 10"},
             {"SELECT * FROM (SELECT TOP 4000000 * FROM t ORDER BY a) AS TGR", "", 3, "x = 1", "y DESC",
              "SELECT * \r\nFROM \r\n(\r\n SELECT *\r\n FROM \"t\"\r\n ORDER BY \"a\" NULLS FIRST\r\n) AS "
              "\"TGR\" \r\n"
              "WHERE \"x\" = 1 \r\nORDER BY \"y\" DESC NULLS LAST\r\nLIMIT 3"},
         }},
    };
    // The trace shows the kind's number, since the two kinds' tables look alike.
    for (const auto& [tipo, casos] : porTipo) {
        SCOPED_TRACE(tipo);
        Verifica(tipo, casos);
    }
}

// A WHERE handed by the caller (the recordset hands a statement's own so) is read as the
// statement's: an alias stands for its expression at its SELECT's level, parentheses that group
// conditions included, never inside a sub-select, which reads the columns of its own tables.
TEST(DialetoServidor, ApelidoSoNoWhereDoSeuSelect) {
    // In each case the outer Modelo is replaced by ("Cidade"), while the Modelo inside the
    // sub-select stays a column of Veiculos do cliente.
    const Caso casos[] = {
        {"SELECT Cidade AS Modelo FROM Clientes", "", -1,
         "(Modelo <> 'X') AND Uf IN (SELECT Uf FROM [Veiculos do cliente] WHERE Modelo = 'UNO')", "",
         "SELECT \"Cidade\" AS \"Modelo\" \r\nFROM \"Clientes\" \r\nWHERE ((\"Cidade\") <> 'X') AND \"Uf\" "
         "IN (SELECT "
         "\"Uf\" FROM \"Veiculos do cliente\" WHERE \"Modelo\" = 'UNO')"},
        {"SELECT Cidade AS Modelo FROM Clientes c", "", -1,
         "EXISTS (SELECT * FROM [Veiculos do cliente] v WHERE v.Uf = c.Uf AND Modelo = 'UNO') OR Modelo = "
         "'X'",
         "",
         "SELECT \"Cidade\" AS \"Modelo\" \r\nFROM \"Clientes\" \"c\" \r\nWHERE EXISTS (SELECT * FROM "
         "\"Veiculos do "
         "cliente\" \"v\" WHERE \"v\".\"Uf\" = \"c\".\"Uf\" AND \"Modelo\" = 'UNO') OR (\"Cidade\") = 'X'"},
    };
    // Both server kinds must give the same text here: neither case has an ORDER BY that PostgreSQL
    // would extend.
    for (const qint32 tipo : {BANCO_SQLITE, BANCO_POSTGRESQL})
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.where);
            EXPECT_EQ(Trata(tipo, c), QString::fromUtf8(c.esperado));
        }
}

TEST(DialetoServidor, ConstrucoesDoJet) {
    // One input statement, with what SQLite and PostgreSQL must each make of it.
    struct CasoMotor {
        const char* sql;
        const char* sqlite;
        const char* pg;
    };
    // Beyond the cases' own notes, the table shows these translations. A division gains "* 1.0",
    // so 10 / 3 keeps its decimals. IIf becomes CASE WHEN, "&" becomes "||" with both sides in
    // parentheses, and Nz becomes COALESCE. Mid and Left become substr. True becomes -1. Date
    // literals, #…# forms and CDate become the stored 'yyyy-mm-dd hh:mm:ss' text, which PostgreSQL
    // prefixes with TIMESTAMP. A time alone gets the date 1899-12-30.
    const CasoMotor casos[] = {
        {"DELETE * FROM [Pagamentos] WHERE [Seq] = 1", "DELETE FROM \"Pagamentos\" WHERE \"Seq\" = 1",
         "DELETE FROM \"Pagamentos\" WHERE \"Seq\" = 1"},
        // Names in the schema's spelling, whatever case the statement used.
        {"SELECT [contas a PAGAR]!valor FROM [CONTAS A PAGAR]",
         "SELECT \"Contas a pagar\".\"Valor\" FROM \"Contas a pagar\"",
         "SELECT \"Contas a pagar\".\"Valor\" FROM \"Contas a pagar\""},
        {"SELECT a * 2 FROM t WHERE b LIKE 'x*y' AND c * 3 > 1",
         "SELECT \"a\" * 2 FROM \"t\" WHERE \"b\" LIKE 'x%y' ESCAPE '\\' AND \"c\" * 3 > 1",
         "SELECT \"a\" * 2 FROM \"t\" WHERE \"b\" LIKE 'x%y' ESCAPE '\\' AND \"c\" * 3 > 1"},
        // A number column is compared as the same text on both engines.
        {"SELECT * FROM t WHERE [Valor] Like '12*'",
         "SELECT * FROM \"t\" WHERE \"Valor\" Like '12%' ESCAPE '\\'",
         "SELECT * FROM \"t\" WHERE CAST(trim_scale(\"Valor\") AS TEXT) Like '12%' ESCAPE '\\'"},
        // A typed backslash, "%" or "_" is a plain character of the pattern; only "*" matches any run.
        {"SELECT * FROM t WHERE b LIKE 'C:\\DOCS*' OR b LIKE '50%_*' OR b LIKE ? OR b LIKE 'a!%' ESCAPE '!'",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C:\\\\DOCS%' ESCAPE '\\' OR \"b\" LIKE '50\\%\\_%' ESCAPE "
         "'\\' OR "
         "\"b\" LIKE ? ESCAPE '\\' OR \"b\" LIKE 'a!%' ESCAPE '!'",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C:\\\\DOCS%' ESCAPE '\\' OR \"b\" LIKE '50\\%\\_%' ESCAPE "
         "'\\' OR "
         "\"b\" LIKE ? ESCAPE '\\' OR \"b\" LIKE 'a!%' ESCAPE '!'"},
        // A pattern with an ESCAPE of its own is the engine's, as typed: "*" is no wildcard there.
        {"SELECT * FROM t WHERE b LIKE '%!*%' ESCAPE '!' OR b LIKE '*' ESCAPE '!' "
         "OR b NOT LIKE 'x' || c ESCAPE '!'",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE '%!*%' ESCAPE '!' OR \"b\" LIKE '*' ESCAPE '!' "
         "OR \"b\" NOT LIKE 'x' || \"c\" ESCAPE '!'",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE '%!*%' ESCAPE '!' OR \"b\" LIKE '*' ESCAPE '!' "
         "OR \"b\" NOT LIKE 'x' || \"c\" ESCAPE '!'"},
        // The escape goes after the whole pattern; only its first literal is the program's.
        {"SELECT * FROM t WHERE b LIKE 'C' || '%' AND b LIKE '*' & UCase(c) AND b LIKE ? || t.c "
         "OR b LIKE '1*' + 1 ORDER BY b LIKE '50%*' || c",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C' || '%' ESCAPE '\\' "
         "AND \"b\" LIKE ('%') || (upper(\"c\")) ESCAPE '\\' AND \"b\" LIKE ? || \"t\".\"c\" ESCAPE '\\' "
         "OR \"b\" LIKE '1%' + 1 ESCAPE '\\' ORDER BY \"b\" LIKE '50\\%%' || \"c\" ESCAPE '\\'",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C' || '%' ESCAPE '\\' "
         "AND \"b\" LIKE ('%') || (upper(\"c\")) ESCAPE '\\' AND \"b\" LIKE ? || \"t\".\"c\" ESCAPE '\\' "
         "OR \"b\" LIKE '1%' + 1 ESCAPE '\\' ORDER BY \"b\" LIKE '50\\%%' || \"c\" ESCAPE '\\' NULLS FIRST"},
        // On SQLite every value written to a money column is rounded as the program rounds money.
        {"UPDATE [Contas a pagar] SET [Valor] = [Valor] + 0.1, Juros = IIf(Valor > 1, Valor / 3, Null), "
         "[Situação pg] = 'x' WHERE [Valor] = 0.3",
         "UPDATE \"Contas a pagar\" SET \"Valor\" = arredonda_dinheiro(\"Valor\" + 0.1), \"Juros\" = "
         "arredonda_dinheiro(CASE WHEN \"Valor\" > 1 THEN \"Valor\" * 1.0 / 3 ELSE Null END), \"Situação "
         "pg\" = 'x' "
         "WHERE \"Valor\" = 0.3",
         "UPDATE \"Contas a pagar\" SET \"Valor\" = \"Valor\" + 0.1, \"Juros\" = CASE WHEN \"Valor\" > 1 "
         "THEN "
         "\"Valor\" * 1.0 / 3 ELSE Null END, \"Situação pg\" = 'x' WHERE \"Valor\" = 0.3"},
        {"INSERT INTO [Contas a pagar] ([Situação pg], [Valor]) VALUES ('a', ?), ('b', 10 / 3)",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Valor\") VALUES ('a', arredonda_dinheiro(?)), "
         "('b', "
         "arredonda_dinheiro(10 * 1.0 / 3))",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Valor\") VALUES ('a', ?), ('b', 10 * 1.0 / 3)"},
        {"INSERT INTO [Contas a pagar] ([Situação pg], [Juros]) SELECT [Situação pg] & 'x', [Valor] / 7 AS j "
         "FROM [Contas a pagar]",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Juros\") SELECT (\"Situação pg\") || ('x'), "
         "arredonda_dinheiro(\"Valor\" * 1.0 / 7) AS \"j\" FROM \"Contas a pagar\"",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Juros\") SELECT (\"Situação pg\") || ('x'), "
         "\"Valor\" * 1.0 / 7 AS \"j\" FROM \"Contas a pagar\""},
        {"SELECT * FROM t WHERE a = NULL AND b = 'NULL'",
         "SELECT * FROM \"t\" WHERE \"a\" IS NULL AND \"b\" IS NULL",
         "SELECT * FROM \"t\" WHERE \"a\" IS NULL AND \"b\" IS NULL"},
        {"UPDATE t SET a = NULL WHERE Inativo = True", "UPDATE \"t\" SET \"a\" = NULL WHERE \"Inativo\" = -1",
         "UPDATE \"t\" SET \"a\" = NULL WHERE \"Inativo\" = -1"},
        // A select-list alias in the WHERE that no column of the table has stands for its
        // expression; a column's own name, a qualified name and a call stay.
        {"SELECT Valor AS v, [Situação pg] AS Juros, Valor * 2 AS [Dobro] FROM [Contas a pagar] WHERE "
         "([Situação pg] = 'A') And ([v] > 1 AND Juros = 0 AND Dobro < 10 AND t.v = 1)",
         "SELECT \"Valor\" AS \"v\", \"Situação pg\" AS \"Juros\", \"Valor\" * 2 AS \"Dobro\" FROM \"Contas "
         "a "
         "pagar\" WHERE (\"Situação pg\" = 'A') And ((\"Valor\") > 1 AND \"Juros\" = 0 AND (\"Valor\" * 2) < "
         "10 "
         "AND \"t\".\"v\" = 1)",
         "SELECT \"Valor\" AS \"v\", \"Situação pg\" AS \"Juros\", \"Valor\" * 2 AS \"Dobro\" FROM \"Contas "
         "a "
         "pagar\" WHERE (\"Situação pg\" = 'A') And ((\"Valor\") > 1 AND \"Juros\" = 0 AND (\"Valor\" * 2) < "
         "10 "
         "AND \"t\".\"v\" = 1)"},
        // An alias stands for its expression only where no table of its SELECT's FROM has a
        // column of that name: not where a derived table gives one (an item's alias, a column's
        // own name, what "*" reads), nor where a table's columns are not known.
        {"SELECT c.Cidade AS n FROM Clientes AS c, (SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf) AS q "
         "WHERE c.Uf = q.Uf AND n > 1",
         "SELECT \"c\".\"Cidade\" AS \"n\" FROM \"Clientes\" AS \"c\", ( SELECT \"Uf\", COUNT(*) AS \"n\" "
         "FROM "
         "\"Clientes\" GROUP BY \"Uf\") AS \"q\" WHERE \"c\".\"Uf\" = \"q\".\"Uf\" AND \"n\" > 1",
         "SELECT \"c\".\"Cidade\" AS \"n\" FROM \"Clientes\" AS \"c\", ( SELECT \"Uf\", COUNT(*) AS \"n\" "
         "FROM "
         "\"Clientes\" GROUP BY \"Uf\") AS \"q\" WHERE \"c\".\"Uf\" = \"q\".\"Uf\" AND \"n\" > 1"},
        {"SELECT c.Cidade AS Modelo FROM Clientes c, (SELECT * FROM [Veiculos do cliente]) v WHERE Modelo = "
         "'UNO'",
         "SELECT \"c\".\"Cidade\" AS \"Modelo\" FROM \"Clientes\" \"c\", ( SELECT * FROM \"Veiculos do "
         "cliente\") "
         "\"v\" WHERE \"Modelo\" = 'UNO'",
         "SELECT \"c\".\"Cidade\" AS \"Modelo\" FROM \"Clientes\" \"c\", ( SELECT * FROM \"Veiculos do "
         "cliente\") "
         "\"v\" WHERE \"Modelo\" = 'UNO'"},
        {"SELECT Cidade AS x FROM Clientes, t WHERE x = 1",
         "SELECT \"Cidade\" AS \"x\" FROM \"Clientes\", \"t\" WHERE \"x\" = 1",
         "SELECT \"Cidade\" AS \"x\" FROM \"Clientes\", \"t\" WHERE \"x\" = 1"},
        // After IS TRUE and FALSE are the truth values; a logical column tested so is a condition.
        {"SELECT * FROM t WHERE b LIKE 'C*' IS TRUE AND c IS NOT FALSE AND Inativo = True OR Inativo IS "
         "NOT TRUE",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C%' ESCAPE '\\' IS TRUE AND \"c\" IS NOT FALSE AND "
         "\"Inativo\" "
         "= -1 OR (\"Inativo\" <> 0) IS NOT TRUE",
         "SELECT * FROM \"t\" WHERE \"b\" LIKE 'C%' ESCAPE '\\' IS TRUE AND \"c\" IS NOT FALSE AND "
         "\"Inativo\" "
         "= -1 OR (\"Inativo\" <> 0) IS NOT TRUE"},
        // Date literals in the stored form; a 'yyyy-mm-dd' text only where it meets a date.
        {"SELECT * FROM t WHERE [Data vencimento] >= CONVERT(VARCHAR, '2013-05-01 00:00:00', 120) AND d = "
         "#01/31/2013# "
         "AND e = CDate('31/01/2013') AND [Hora entrada] = '10:30' AND [Situação pg] = '2013-01-31' AND "
         "Format([Data vencimento], 'yyyy-mm-dd') = '2013-01-31'",
         "SELECT * FROM \"t\" WHERE \"Data vencimento\" >= '2013-05-01 00:00:00' AND \"d\" = '2013-01-31 "
         "00:00:00' AND "
         "\"e\" = '2013-01-31 00:00:00' AND \"Hora entrada\" = '1899-12-30 10:30:00' AND \"Situação pg\" = "
         "'2013-01-31' "
         "AND strftime('%Y-%m-%d', \"Data vencimento\") = '2013-01-31'",
         "SELECT * FROM \"t\" WHERE \"Data vencimento\" >= TIMESTAMP '2013-05-01 00:00:00' AND \"d\" = "
         "TIMESTAMP "
         "'2013-01-31 00:00:00' AND \"e\" = TIMESTAMP '2013-01-31 00:00:00' AND \"Hora entrada\" = TIMESTAMP "
         "'1899-12-30 10:30:00' AND \"Situação pg\" = '2013-01-31' AND to_char(\"Data vencimento\", "
         "'YYYY-MM-DD') = '2013-01-31'"},
        {"SELECT * FROM t WHERE CONVERT(VARCHAR, [Data vencimento], 120) <= CONVERT(VARCHAR,'2013-05-31 "
         "00:00:00', 120)",
         "SELECT * FROM \"t\" WHERE datetime(\"Data vencimento\") <= '2013-05-31 00:00:00'",
         "SELECT * FROM \"t\" WHERE CAST(\"Data vencimento\" AS TIMESTAMP(0)) <= TIMESTAMP '2013-05-31 "
         "00:00:00'"},
        {"INSERT INTO [Contas a pagar] ([Situação pg], [Data vencimento], [Hora entrada]) VALUES "
         "('2013-01-31', "
         "'2013-01-31', '10:30:00')",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Data vencimento\", \"Hora entrada\") VALUES "
         "('2013-01-31', "
         "'2013-01-31 00:00:00', '1899-12-30 10:30:00')",
         "INSERT INTO \"Contas a pagar\" (\"Situação pg\", \"Data vencimento\", \"Hora entrada\") VALUES "
         "('2013-01-31', "
         "TIMESTAMP '2013-01-31 00:00:00', TIMESTAMP '1899-12-30 10:30:00')"},
        // Format of a literal: the stored form against a column, the pattern's text against Format.
        {"SELECT * FROM t WHERE [Hora entrada] = Format('10:30', 'hh:mm') AND "
         "Format([Data vencimento], 'yyyy-mm-dd') = Format('2013-01-31', 'yyyy-mm-dd')",
         "SELECT * FROM \"t\" WHERE \"Hora entrada\" = '1899-12-30 10:30:00' AND "
         "strftime('%Y-%m-%d', \"Data vencimento\") = '2013-01-31'",
         "SELECT * FROM \"t\" WHERE \"Hora entrada\" = TIMESTAMP '1899-12-30 10:30:00' AND "
         "to_char(\"Data vencimento\", 'YYYY-MM-DD') = '2013-01-31'"},
        {"SELECT Format('31/01/2013', 'yyyy-mm-dd') FROM t WHERE [Situação pg] = Format('2013-01-31', "
         "'dd/mm/yyyy')",
         "SELECT '2013-01-31' FROM \"t\" WHERE \"Situação pg\" = '31/01/2013'",
         "SELECT '2013-01-31' FROM \"t\" WHERE \"Situação pg\" = '31/01/2013'"},
        {"SELECT Format([Data vencimento], 'dd/mm/yyyy hh:mm:ss'), Year(d), NOW() FROM t WHERE d < GETDATE()",
         "SELECT strftime('%d/%m/%Y %H:%M:%S', \"Data vencimento\"), CAST(strftime('%Y', \"d\") AS INTEGER), "
         "datetime('now', 'localtime') FROM \"t\" WHERE \"d\" < datetime('now', 'localtime', 'start of day')",
         "SELECT to_char(\"Data vencimento\", 'DD/MM/YYYY HH24:MI:SS'), CAST(EXTRACT(YEAR FROM \"d\") AS "
         "INTEGER), "
         "LOCALTIMESTAMP(0) FROM \"t\" WHERE \"d\" < CAST(CURRENT_DATE AS TIMESTAMP(0))"},
        {"SELECT IIf([Inativo], 'S', 'N'), IIf(Valor > 1, 1, 0), Nz(a, 0), Mid(b, 2, 3), Left(b, 2), "
         "UCase(b) & "
         "[Valor] + 1 FROM t",
         "SELECT CASE WHEN (\"Inativo\") <> 0 THEN 'S' ELSE 'N' END, CASE WHEN \"Valor\" > 1 THEN 1 ELSE 0 "
         "END, "
         "COALESCE(\"a\", 0), substr(\"b\", 2, 3), substr(\"b\", 1, 2), (upper(\"b\")) || (\"Valor\" + 1) "
         "FROM \"t\"",
         "SELECT CASE WHEN (\"Inativo\") <> 0 THEN 'S' ELSE 'N' END, CASE WHEN \"Valor\" > 1 THEN 1 ELSE 0 "
         "END, "
         "COALESCE(\"a\", 0), substr(\"b\", 2, 3), substr(\"b\", 1, 2), (upper(\"b\")) || (\"Valor\" + 1) "
         "FROM \"t\""},
        // A logical column alone is a condition; a number meets a text column as text.
        {"SELECT * FROM t WHERE [Inativo] AND NOT t.Inativo OR ([Inativo]) AND [Nome do cliente] = 1 AND x = "
         "1",
         "SELECT * FROM \"t\" WHERE (\"Inativo\" <> 0) AND NOT (\"t\".\"Inativo\" <> 0) OR ((\"Inativo\" <> "
         "0)) AND "
         "\"Nome do cliente\" = '1' AND \"x\" = 1",
         "SELECT * FROM \"t\" WHERE (\"Inativo\" <> 0) AND NOT (\"t\".\"Inativo\" <> 0) OR ((\"Inativo\" <> "
         "0)) AND "
         "\"Nome do cliente\" = '1' AND \"x\" = 1"},
        // The aggregate bar's statement, with a division that keeps its decimals.
        {"SELECT SUM([Valor] * 1.0) As S_Valor, AVG([Valor]) As A_Valor FROM (SELECT * FROM [Contas a pagar] "
         "WHERE "
         "[Valor] / 2 > 1) TE",
         "SELECT SUM(\"Valor\" * 1.0) As \"S_Valor\", AVG(\"Valor\") As \"A_Valor\" FROM ( SELECT * FROM "
         "\"Contas a pagar\" WHERE \"Valor\" * 1.0 / 2 > 1) \"TE\"",
         "SELECT SUM(\"Valor\" * 1.0) As \"S_Valor\", AVG(\"Valor\") As \"A_Valor\" FROM ( SELECT * FROM "
         "\"Contas a pagar\" WHERE \"Valor\" * 1.0 / 2 > 1) \"TE\""},
        // A digit of another script outside a literal is a character of its own (it once
        // stopped the reading in its tracks).
        {"SELECT a FROM t WHERE x = '\u0663' OR y = \u0663",
         "SELECT \"a\" FROM \"t\" WHERE \"x\" = '\u0663' OR \"y\" = \u0663",
         "SELECT \"a\" FROM \"t\" WHERE \"x\" = '\u0663' OR \"y\" = \u0663"},
        // Bound parameters and literals pass as they are.
        {"SELECT a FROM t WHERE x = :p AND y = ? AND z = 'a:b [c'",
         "SELECT \"a\" FROM \"t\" WHERE \"x\" = :p AND \"y\" = ? AND \"z\" = 'a:b [c'",
         "SELECT \"a\" FROM \"t\" WHERE \"x\" = :p AND \"y\" = ? AND \"z\" = 'a:b [c'"},
    };
    // Each statement is checked on both kinds, with a separate trace for each.
    for (const CasoMotor& c : casos) {
        SCOPED_TRACE(c.sql);
        for (const auto& [tipo, esperado] :
             {std::pair{BANCO_SQLITE, c.sqlite}, std::pair{BANCO_POSTGRESQL, c.pg}}) {
            // Rewrites through Trata, with no caller clauses.
            const QString uma = Trata(tipo, c.sql);
            EXPECT_EQ(uma, QString::fromUtf8(esperado));
            // The recordset rewrites a rewritten statement again when it wraps it: nothing may change.
            EXPECT_EQ(CriaDialeto(tipo, NomesDoEsquema())->TrataSQL(uma), uma);
        }
    }
}

// The refusal quotes what the person typed as typed: texts, sub-selects and all.
TEST(DialetoServidor, RecusaOQueNaoSabeEscrever) {
    const struct {
        const char* sql;
        long erro;
        const char* citado; // in the refusal's words
    } casos[] = {
        {"SELECT Format(d, 'mmm/yyyy') FROM t", 3085, "'mmm/yyyy'"},
        {"SELECT Format(d, x) FROM t", 3085, "SELECT Format(d, x) FROM t"},
        {"SELECT * FROM t WHERE d = CDate('31/02/2013')", 3464, "'31/02/2013'"},
        {"SELECT * FROM [t WHERE x = 1", 3075, "[t WHERE x = 1"},
        {"SELECT * FROM t WHERE d = #13/45/2013#", 3075, "#13/45/2013#"},
        {"SELECT Format('%s', Nome) FROM t", 3085, "SELECT Format('%s', Nome) FROM t"},
        {"SELECT 'a%sb', Format(d, x) FROM t WHERE y = 'c''d'", 3085,
         "'a%sb', Format(d, x) FROM t WHERE y = 'c''d'"},
        {"SELECT Format(d, x), (SELECT 'z' FROM u WHERE v = 'w') FROM t", 3085,
         "(SELECT 'z' FROM u WHERE v = 'w')"},
        {"SELECT a FROM t WHERE b IN (SELECT Format(c, 'q') FROM u)", 3085, "'q'"},
        {"SELECT 'x' FROM t WHERE 'y' = 'y' AND d = #99/99/99#", 3075, "'x' FROM t WHERE 'y' = 'y'"},
    };
    // The same refusals are required from both server kinds.
    for (qint32 tipo : {BANCO_SQLITE, BANCO_POSTGRESQL})
        for (const auto& c : casos) {
            SCOPED_TRACE(c.sql);
            QString recusa;
            long erro = 0;
            try {
                // If nothing is thrown, erro stays 0 and recusa stays empty, so the case fails on
                // both checks.
                Trata(tipo, c.sql);
            } catch (const GErro& e) {
                erro = e.Numero();
                recusa = e.Descricao();
            }
            EXPECT_EQ(erro, c.erro);
            EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.citado))) << recusa.toStdString();
            // The description must never contain the private-use character U+E000.
            EXPECT_FALSE(recusa.contains(QChar(0xE000))) << recusa.toStdString();
        }
}

// The traced results show how PadraoDeData splits a Format pattern into fields, with each
// separator run becoming Texto. "mm" is read as the month between "yyyy-" and "-dd", but as
// minutes after "hh:" or before ":ss". Letters match in either case, and "NN" is also read as
// minutes.
TEST(DialetoServidor, PadraoDeDataDoFormat) {
    using C = DialetoServidor::CampoData;
    const auto campos = [](const char* padrao) {
        QList<C> r;
        for (const auto& p : DialetoServidor::PadraoDeData(QString::fromUtf8(padrao)))
            r.append(p.campo);
        return r;
    };
    EXPECT_EQ(campos("yyyy-mm-dd"), (QList<C>{C::Ano, C::Texto, C::Mes, C::Texto, C::Dia}));
    EXPECT_EQ(campos("hh:mm"), (QList<C>{C::Hora, C::Texto, C::Minuto}));
    EXPECT_EQ(campos("mm:ss"), (QList<C>{C::Minuto, C::Texto, C::Segundo}));
    EXPECT_EQ(campos("HH:NN:SS"), (QList<C>{C::Hora, C::Texto, C::Minuto, C::Texto, C::Segundo}));
}

// Grafia returns the first spelling registered for a name, whatever case it is asked in. An
// untyped and a typed entry of "Cor" still give one type, TIPO_TEXTO. "Código" and "CÓDIGO" count
// as one name with two types, so Tipo returns -1. A name never added is unknown, and Grafia
// returns it as given.
TEST(NomesDialeto, GrafiaDoEsquemaETipoSoQuandoUnico) {
    NomesDialeto n;
    n.Adiciona(QStringLiteral("Cor"));
    n.Adiciona(QStringLiteral("Cor"), TIPO_TEXTO);
    n.Adiciona(QStringLiteral("Código"), TIPO_TEXTO);
    n.Adiciona(QStringLiteral("CÓDIGO"), TIPO_NUMERICO);
    EXPECT_EQ(n.Grafia(QStringLiteral("cor")), QStringLiteral("Cor"));
    EXPECT_EQ(n.Tipo(QStringLiteral("COR")), TIPO_TEXTO);
    // The same name with two types has none: no rewrite may rely on it.
    EXPECT_EQ(n.Grafia(QStringLiteral("código")), QStringLiteral("Código"));
    EXPECT_EQ(n.Tipo(QStringLiteral("Código")), -1);
    EXPECT_FALSE(n.Conhece(QStringLiteral("TGR")));
    EXPECT_EQ(n.Grafia(QStringLiteral("TGR")), QStringLiteral("TGR"));
}

namespace {

// A database of the kind over the structure file the context names, not connected: its
// rewrites need only the kind and the schema.
std::unique_ptr<GDataBase> BancoSemConexao(qint32 tipo) {
    // Named DADOS, with the kind set and the context's schema loaded. No connection is ever
    // opened.
    auto b = std::make_unique<GDataBase>(QStringLiteral("DADOS"));
    b->SetDataBaseType(tipo);
    b->LoadSchemaXml();
    return b;
}

// What the kind's dialect makes of the request over the database's schema now, rewritten afresh.
QString Afresco(const GDataBase& b, const char* sql, const char* where = "") {
    // The reference: a new dialect built from the database's current kind and table names, asked
    // with no select, no top and no order.
    return CriaDialeto(b.DataBaseType(), NomesDialeto::DeTabelas(b.Tables()))
        ->TrataSQL(QString::fromUtf8(sql), {}, -1, QString::fromUtf8(where), {});
}

QString Reescrito(const GDataBase& b, const char* sql, const char* where = "") {
    // The shared path under test: the database's own TrataSQL, with the same arguments as Afresco.
    return b.TrataSQL(QString::fromUtf8(sql), {}, -1, QString::fromUtf8(where), {});
}

} // namespace

// Connections share their rewrites; none may get a text made for another kind, another schema
// or other SQL words.
TEST(ReescritaCompartilhada, CadaConexaoRecebeOTextoDoSeuTipoEsquemaEPalavras) {
    teste::CasaTemporaria casa;
    teste::UsaEstrutura(casa.Dir());
    const std::array<QString, 12> palavras = ctx().g_palavras_sql;
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    const char* sql =
        "SELECT [nome], ativo FROM clientes WHERE ativo = True AND [limite] > 10 ORDER BY [nome]";

    // Two kinds over one schema, asked in turn.
    const auto sqlite = BancoSemConexao(BANCO_SQLITE);
    const auto pg = BancoSemConexao(BANCO_POSTGRESQL);
    // The two kinds must give different texts; otherwise a rewrite handed to the wrong kind would
    // go unnoticed.
    const QString deSqlite = Afresco(*sqlite, sql), dePg = Afresco(*pg, sql);
    ASSERT_NE(deSqlite, dePg);
    // Two rounds, so that the second round is served by whatever the first round left shared
    // between the kinds.
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(Reescrito(*sqlite, sql), deSqlite);
        EXPECT_EQ(Reescrito(*pg, sql), dePg);
        // Brand-new databases of each kind must get the same texts as the existing ones.
        EXPECT_EQ(Reescrito(*BancoSemConexao(BANCO_POSTGRESQL), sql), dePg);
        EXPECT_EQ(Reescrito(*BancoSemConexao(BANCO_SQLITE), sql), deSqlite);
    }
    // The schema's spelling "Nome" replaces the statement's lower-case [nome].
    EXPECT_TRUE(deSqlite.contains(QStringLiteral("\"Nome\"")));

    // The schema spells the column otherwise: a database that reloads it, and a new one, get the
    // new spelling; one still on the old schema keeps the old.
    teste::UsaEstrutura(casa.Dir(),
                        QByteArray(teste::kEstruturaTeste)
                            .replace(R"(CAMPO NOME="Nome" TITULO)", R"(CAMPO NOME="NoMe" TITULO)"));
    // Created after the schema file changed, so this database holds the "NoMe" spelling from its
    // own load.
    const auto antigo = BancoSemConexao(BANCO_SQLITE);
    // Only this reload makes the existing SQLite database see the new spelling.
    sqlite->LoadSchemaXml();
    const QString novo = Afresco(*sqlite, sql);
    EXPECT_TRUE(novo.contains(QStringLiteral("\"NoMe\""))) << novo.toStdString();
    EXPECT_EQ(Reescrito(*sqlite, sql), novo);
    EXPECT_EQ(Reescrito(*BancoSemConexao(BANCO_SQLITE), sql), novo);
    // The original schema is put back. A database loaded now gets the old text, while antigo,
    // never reloaded, keeps the "NoMe" text.
    teste::UsaEstrutura(casa.Dir());
    const auto velho = BancoSemConexao(BANCO_SQLITE);
    EXPECT_EQ(Reescrito(*velho, sql), deSqlite);
    EXPECT_EQ(Reescrito(*antigo, sql), novo);

    // Other SQL words in the context: a new connection rewrites under them.
    const char* where = "[limite] > 20";
    // The reference with the default words, which a fresh database must match before the words
    // change.
    const QString comPadrao = Afresco(*velho, sql, where);
    EXPECT_EQ(Reescrito(*BancoSemConexao(BANCO_SQLITE), sql, where), comPadrao);
    // Changes only the WHERE word. comOutras is created after the change, and its reference must
    // differ from the default text.
    ctx().g_palavras_sql[SQL_WHERE] = QStringLiteral(" ONDE ");
    const auto comOutras = BancoSemConexao(BANCO_SQLITE);
    const QString esperado = Afresco(*comOutras, sql, where);
    EXPECT_NE(esperado, comPadrao);
    EXPECT_EQ(Reescrito(*comOutras, sql, where), esperado);
    ctx().g_palavras_sql = palavras;
}

// Many statements asked in turn, as a document's rules ask them item after item: the recent
// rewrites share few slots, and each text, with its clauses, still gets its own rewrite.
TEST(ReescritaCompartilhada, MuitosTextosEmTurnoRecebemCadaUmOSeu) {
    teste::CasaTemporaria casa;
    teste::UsaEstrutura(casa.Dir());
    const auto b = BancoSemConexao(BANCO_SQLITE);
    QStringList textos;
    QList<QString> esperados;
    // 100 statements that differ only in their number, each with its reference taken from a fresh
    // dialect.
    for (int i = 0; i < 100; ++i) {
        const QByteArray sql =
            QStringLiteral("SELECT [nome] FROM clientes WHERE [limite] > %1").arg(i).toUtf8();
        textos << QString::fromUtf8(sql);
        esperados << Afresco(*b, sql.constData());
    }
    const QString onde = QStringLiteral("[limite] < 5");
    const QString comOnde = Afresco(*b, textos.at(7).toUtf8().constData(), "[limite] < 5");
    ASSERT_NE(comOnde, esperados.at(7));
    // Forward, backward, and in strides that meet in the same slots.
    for (const int passo : {1, -1, 7, 32, 2}) {
        for (int k = 0; k < textos.size(); ++k) {
            // For a positive stride, the index is k times the stride, modulo 100. For the negative
            // stride, it counts down from 99.
            const int i = passo > 0 ? (k * passo) % int(textos.size()) : int(textos.size()) - 1 - k;
            EXPECT_EQ(b->TrataSQL(textos.at(i)), esperados.at(i)) << i << " passo " << passo;
            // Whenever index 7 comes up, the same text is also asked with the caller's WHERE,
            // interleaving both forms of statement 7 in the same slots.
            if (i == 7) EXPECT_EQ(b->TrataSQL(textos.at(7), {}, -1, onde, {}), comOnde);
        }
    }
}
