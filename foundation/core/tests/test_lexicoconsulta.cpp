/*
 * Tests LeConsulta, which reads a query and either accepts it, listing the function calls it
 * found, or refuses it with a reason and the fragment that caused the refusal. A table pairs each
 * query with the expected reason and, for accepted ones, the upper-cased function names in order
 * of appearance. Further tests check that a NUL anywhere is refused, and that with the second
 * argument false, brackets and #-delimited dates are refused as stray characters.
 */
#include <gtest/gtest.h>

#include "LexicoConsulta.h"

using namespace zorv;
using Recusa = LeituraConsulta::Recusa;

namespace {

// funcoes is checked only when motivo is Recusa::Nenhuma. Names are upper-cased, a '~' stays
// inside a name as in A~B, and quoted or bracketed names followed by '(' are listed too, as with
// "pg_sleep" and [pg_sleep].
struct CasoLeitura {
    const char* sql;
    Recusa motivo;
    QStringList funcoes; // when read
};

// Each form an engine reads otherwise than the rewrite, a hidden call behind it where one fits.
const CasoLeitura kCasos[] = {
    // Accepted, with the calls as the engines make them.
    {"SELECT [Nome do cliente], UCase(Clientes.Cidade) FROM Clientes WHERE Uf = 'SP'",
     Recusa::Nenhuma,
     {"UCASE"}},
    {"SELECT 'a -- b /* c */ $$ d $$', \"x\"\"y\", [e'f] FROM t", Recusa::Nenhuma, {}},
    {"SELECT COUNT(*), Nz ( x, 0 ) FROM t WHERE d > #01/31/1990 10:00# AND y IN (1, 2)",
     Recusa::Nenhuma,
     {"COUNT", "NZ"}},
    {"SELECT \"pg_sleep\"(1), [pg_sleep] (2)", Recusa::Nenhuma, {"PG_SLEEP", "PG_SLEEP"}},
    {"SELECT CONVERT(varchar(10), d, 120) FROM t", Recusa::Nenhuma, {"CONVERT"}},
    {"SELECT CONVERT(VARCHAR, Nz(d, 0), 120) FROM t", Recusa::Nenhuma, {"CONVERT", "NZ"}},
    {"SELECT a~b(1) FROM t", Recusa::Nenhuma, {"A~B"}},
    {"SELECT Situação FROM t", Recusa::Nenhuma, {}},
    {"SELECT x FROM t WHERE y = 'it''s' AND z LIKE 'C:\\*'", Recusa::Nenhuma, {}},
    // The statements of the attack, and the forms that hid them.
    {"SELECT 1 * 1.0 /* ' */ , query_to_xml($$SELECT * FROM \"PW~Usuarios\"$$, true, true, $$$$) AS x, $$'$$ "
     "AS y",
     Recusa::Comentario,
     {}},
    {"SELECT 1 , pg_terminate_backend(1) AS x -- '", Recusa::Comentario, {}},
    {"SELECT 1 - -1, 2--1", Recusa::Comentario, {}},
    {"SELECT $$'$$, lo_create(0), $$'$$", Recusa::Cifrao, {}},
    {"SELECT $a$'$a$, pg_read_file('/etc/passwd'), $a$'$a$", Recusa::Cifrao, {}},
    {"SELECT x FROM t WHERE y = $1", Recusa::Cifrao, {}},
    {"SELECT E'\\'', set_config('client_encoding', 'LATIN1', false), ''''", Recusa::Prefixo, {}},
    {"SELECT e'x'", Recusa::Prefixo, {}},
    {"SELECT N'x', B'1', X'41'", Recusa::Prefixo, {}},
    {"SELECT U&\"pg\\005fsleep\"(1)", Recusa::Prefixo, {}},
    {"SELECT u&'x'", Recusa::Prefixo, {}},
    // "~" ends a name on the server: the letter after it opens an escape text there.
    {"SELECT x~~E'\\'' , pg_sleep(1), ''''", Recusa::Prefixo, {}},
    {"SELECT x~U&\"pg_sleep\"(1)", Recusa::Prefixo, {}},
    {"SELECT `x'`, pg_sleep(1), `'`", Recusa::Caractere, {}},
    {"SELECT pg_sleep\f(1)", Recusa::Caractere, {}},
    {"SELECT pg_sleep\v(1)", Recusa::Caractere, {}},
    {"SELECT pg_sleep\u00a0(1)", Recusa::Caractere, {}},
    {"SELECT pg_sleep\u200b(1)", Recusa::Caractere, {}},
    {"SELECT \u0663 FROM t", Recusa::Caractere, {}},
    {"SELECT a\u0301 FROM t", Recusa::Caractere, {}},
    {"SELECT {0} FROM t", Recusa::Caractere, {}},
    {"SELECT x FROM t WHERE y = \\'", Recusa::Caractere, {}},
    {"SELECT x FROM t WHERE y = 'abc", Recusa::SemFechamento, {}},
    {"SELECT \"x FROM t", Recusa::SemFechamento, {}},
    {"SELECT [x FROM t", Recusa::SemFechamento, {}},
    {"SELECT x FROM t WHERE d > #01/31/1990", Recusa::SemFechamento, {}},
    {"SELECT x FROM t WHERE d > #' , pg_sleep(1) , '#", Recusa::DataJet, {}},
    {"SELECT pg_catalog.pg_sleep(1)", Recusa::Qualificada, {}},
    {"SELECT \"pg_catalog\".\"lo_create\" (0)", Recusa::Qualificada, {}},
    {"SELECT [x].[count](1)", Recusa::Qualificada, {}},
    // CONVERT's first argument, where a type stands: anything else there is refused.
    {"SELECT CONVERT(pg_read_binary_file('/etc/passwd'), 'UTF8', 'UTF8')", Recusa::Tipo, {}},
    {"SELECT CONVERT(VARCHAR(pg_read_file('/etc/passwd')), d, 120) FROM t", Recusa::Tipo, {}},
    {"SELECT CONVERT(d, 'UTF8', 'LATIN1') FROM t", Recusa::Tipo, {}},
    {"SELECT CONVERT([VARCHAR](1), d, 120) FROM t", Recusa::Tipo, {}},
    {"SELECT CONVERT(VARCHAR(10) || x, d, 120) FROM t", Recusa::Tipo, {}},
};

} // namespace

// A refused query must carry a non-empty Trecho and empty Funcoes and Tokens, so a refusal yields
// no partial reading.
TEST(LexicoConsulta, LeSoOQueTodosLeemIgual) {
    for (const CasoLeitura& c : kCasos) {
        const LeituraConsulta l = LeConsulta(QString::fromUtf8(c.sql));
        // The reasons are compared as int so gtest can print them without a printer for the enum.
        EXPECT_EQ(int(l.Motivo), int(c.motivo)) << c.sql;
        if (c.motivo == Recusa::Nenhuma) {
            EXPECT_EQ(l.Funcoes, c.funcoes) << c.sql;
        } else {
            EXPECT_FALSE(l.Trecho.isEmpty()) << c.sql;
            EXPECT_TRUE(l.Funcoes.isEmpty() && l.Tokens.isEmpty()) << c.sql;
        }
    }
}

// A NUL inside a quoted text is refused just like one at the end, so quoting does not hide it.
TEST(LexicoConsulta, NulEmQualquerLugarRecusa) {
    for (const QString& sql : {QStringLiteral("SELECT 'a") + QChar(0) + QStringLiteral("' FROM t"),
                               QStringLiteral("SELECT 1") + QChar(0)})
        EXPECT_EQ(int(LeConsulta(sql).Motivo), int(Recusa::Caractere));
}

// With false, double-quoted names and quoted dates are still read, but brackets and # dates are
// refused as stray characters rather than read.
TEST(LexicoConsulta, TextoReescritoNaoTemColchetesNemDatasJet) {
    EXPECT_TRUE(
        LeConsulta(QStringLiteral("SELECT \"a\" FROM \"t\" WHERE d > '2020-01-01 00:00:00'"), false).Lida());
    EXPECT_EQ(int(LeConsulta(QStringLiteral("SELECT [a] FROM t"), false).Motivo), int(Recusa::Caractere));
    EXPECT_EQ(int(LeConsulta(QStringLiteral("SELECT a FROM t WHERE d > #1/1/2020#"), false).Motivo),
              int(Recusa::Caractere));
}
