/*
 * Checks TraducaoConsulta in both directions against a small fixed schema and fixed Portuguese
 * labels. A fixture builds the translator from that schema, the default function table and the
 * label set. Each test then feeds in SQL clauses, whole statements or readable text and compares
 * the exact output. The cases cover quoted literals, brackets, FORMAT patterns, TOP, AND/OR,
 * unknown tables, flagged columns and tables, and text cut off before its closing mark.
 */
#include <gtest/gtest.h>

#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FuncoesSQL.h"
#include "Titulos.h"
#include "TraducaoConsulta.h"

using namespace zorv;

namespace {

// Held by reference; the 14 function names in Textos below line up with it by position.
const std::array<QString, 14>& kFuncoes = FuncoesSQLPadrao();

TextosTraducao Textos() {
    TextosTraducao t;
    // Twelve clause labels in clause order, so the WHERE slot holds "Onde:", as the expected text
    // in UmaLinhaPorClausula shows.
    const char* clausulas[] = {
        "Mostrar:", "Atribuir:", "Das tabelas:",  "Junção à esquerda:", "Junção à direita:", "Junção:",
        "Quando:",  "Onde:",     "Agrupado por:", "Com grupos onde:",   "Ordenado por:",     "Limite:"};
    for (int i = 0; i < 12; ++i)
        t.Clausulas[size_t(i)] = QString::fromUtf8(clausulas[i]);
    // Position 5 is Contagem and position 6 is Soma, which is what Count and SUM become in
    // ClausulasLegiveis.
    const char* funcoes[] = {
        "Dia",   "Mês",    "Ano",    "Data",   "Ano/mês",         "Contagem",  "Soma",
        "Média", "Mínimo", "Máximo", "Desvio", "Desvio amostral", "Variância", "Variância amostral"};
    for (int i = 0; i < 14; ++i)
        t.Funcoes[size_t(i)] = QString::fromUtf8(funcoes[i]);
    t.Primeiros = QStringLiteral("Os primeiros");
    t.E = QStringLiteral("E");
    t.Ou = QStringLiteral("Ou");
    return t;
}

// Three tables, each given as name, title, two flags and columns of name, title, a flag and a type
// number. In Pagar the column Segredo has its flag set, and the third table has both table flags
// set. TextoVoltaAoSQL expects both to be left untranslated, just like an unknown table.
EsquemaConsultas Esquema() {
    EsquemaConsultas e;
    e.Tabelas.push_back({QStringLiteral("Clientes"),
                         QStringLiteral("Clientes"),
                         false,
                         false,
                         {{QStringLiteral("Nome"), QStringLiteral("Nome"), false, 0},
                          {QStringLiteral("Nascimento"), QStringLiteral("Nascimento"), false, 2},
                          {QStringLiteral("Cidade"), QStringLiteral("Cidade"), false, 0}}});
    // A name with spaces and a title that differs from it: the SQL side uses [Contas a pagar] and
    // the readable side uses Pagar. Typed text gives the column as Valor da conta, which maps back
    // to [Valor].
    e.Tabelas.push_back({QStringLiteral("Contas a pagar"),
                         QStringLiteral("Pagar"),
                         false,
                         false,
                         {{QStringLiteral("Valor"), QStringLiteral("Valor da conta"), false, 1},
                          {QStringLiteral("Segredo"), QStringLiteral("Segredo"), true, 0}}});
    e.Tabelas.push_back({QStringLiteral("PW~Usuarios"),
                         QStringLiteral("Usuários"),
                         true,
                         true,
                         {{QStringLiteral("Senha"), QStringLiteral("Senha"), false, 0}}});
    return e;
}

class Traducao : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the default SQL words are in place for every call
    // made inside each test.
    void SetUp() override { ctx().g_palavras_sql = PalavrasSQLPadrao(); }
    // esquema is declared before t, so it is built first and t is constructed from a finished
    // schema.
    EsquemaConsultas esquema = Esquema();
    TraducaoConsulta t{esquema, kFuncoes, Textos()};
};

} // namespace

TEST_F(Traducao, ClausulasLegiveis) {
    // The readable column comes from TituloDoCampo(..., 3) and not from the schema title Valor da
    // conta, so the expectation is built the same way.
    const QString valor = TituloDoCampo(QStringLiteral("Valor"), 3);
    struct Caso {
        QString texto;
        int indice;
        QString legivel;
    };
    // Literals are copied untouched, even 'A.B AND OR' and a doubled quote as in 'D''Ávila'; only
    // the AND that follows becomes E. FORMAT turns into Data or Ano/mês depending on its pattern,
    // while 'hh:nn' keeps the name as written. 10.5 is not split at its dot. TOP n [PERCENT]
    // becomes the Primeiros text in upper case. An unknown table such as X or Apelido keeps its
    // name.
    const Caso casos[] = {
        {QStringLiteral("SUM([Contas a pagar].Valor)"), SQL_SELECT,
         QStringLiteral("Soma(Pagar->") + valor + u')'},
        {QStringLiteral("Clientes.Nome = 'Ana'"), SQL_WHERE, QStringLiteral("Clientes->Nome = 'Ana'")},
        {QStringLiteral("Clientes.Nome = 'A.B AND OR'"), SQL_WHERE,
         QStringLiteral("Clientes->Nome = 'A.B AND OR'")},
        {QStringLiteral("Clientes.Nome = 'D''Ávila' AND x = 1"), SQL_WHERE,
         QStringLiteral("Clientes->Nome = 'D''Ávila' E x = 1")},
        {QStringLiteral("FORMAT([Clientes].Nascimento, 'dd/mm/yyyy')"), SQL_SELECT,
         QStringLiteral("Data(Clientes->Nascimento, 'dd/mm/yyyy')")},
        {QStringLiteral("Format(Clientes.Nascimento, 'yyyy/mm')"), SQL_GROUP_BY,
         QStringLiteral("Ano/mês(Clientes->Nascimento, 'yyyy/mm')")},
        {QStringLiteral("Format(Clientes.Nascimento, 'hh:nn')"), SQL_SELECT,
         QStringLiteral("Format(Clientes->Nascimento, 'hh:nn')")},
        {QStringLiteral("Clientes.Nome > 10.5 OR Clientes.Cidade = 'X'"), SQL_WHERE,
         QStringLiteral("Clientes->Nome > 10.5 Ou Clientes->Cidade = 'X'")},
        {QStringLiteral("[Contas a pagar], Clientes"), SQL_FROM, QStringLiteral("Pagar, Clientes")},
        {QStringLiteral("Apelido, Clientes"), SQL_FROM, QStringLiteral("Apelido, Clientes")},
        {QStringLiteral("TOP 10 PERCENT Clientes.Nome"), SQL_SELECT,
         QStringLiteral("OS PRIMEIROS 10 % Clientes->Nome")},
        {QStringLiteral("TOP 5 Clientes.Nome"), SQL_SELECT, QStringLiteral("OS PRIMEIROS 5 Clientes->Nome")},
        {QStringLiteral("Count(X.Y) AS [Total], Percent"), SQL_SELECT,
         QStringLiteral("Contagem(X->") + TituloDoCampo(QStringLiteral("Y"), 3) +
             QStringLiteral(") AS [Total], Percent")},
        // Never balanced: the token runs to the end of the text and the walk stops there.
        {QStringLiteral("Clientes.Nome = [abc"), SQL_WHERE, QStringLiteral("Clientes->Nome = [abc")},
        {QStringLiteral("Clientes.Nome = 'abc"), SQL_WHERE, QStringLiteral("Clientes->Nome = 'abc")},
        {QStringLiteral("SUM((Clientes.Nome"), SQL_SELECT, QStringLiteral("Soma((Clientes->Nome")},
        {QStringLiteral("FORMAT(Clientes.Nome"), SQL_SELECT, QStringLiteral("FORMAT(Clientes->Nome")},
        {QStringLiteral("[a.b"), SQL_WHERE, QStringLiteral("a->") + TituloDoCampo(QStringLiteral("b"), 3)},
    };
    // The input goes into the failure message so that a failing case is named.
    for (const Caso& c : casos)
        EXPECT_EQ(t.TraduzSQLParaTexto(c.texto, c.indice), c.legivel) << c.texto.toStdString();
}

// Each CRLF-separated clause becomes its label, a space and the readable clause. The final CRLF of
// the input leaves no empty line at the end.
TEST_F(Traducao, UmaLinhaPorClausula) {
    EXPECT_EQ(t.TraduzCriterio(
                  QStringLiteral("SELECT Clientes.Nome\r\nFROM Clientes\r\nWHERE (Clientes.Nome = 'Ana' "
                                 "AND Clientes.Cidade = 'Rio')\r\n")),
              QStringLiteral("Mostrar: Clientes->Nome\r\nDas tabelas: Clientes\r\n"
                             "Onde: (Clientes->Nome = 'Ana' E Clientes->Cidade = 'Rio')"));
}

TEST_F(Traducao, TextoVoltaAoSQL) {
    struct Caso {
        const char* texto;
        const char* sql;
    };
    // Both the table's title and its bracketed name are accepted, a column's title maps back to
    // its name, and the output names are bracketed. A flagged column, a table with both flags set
    // and an unknown table are left exactly as typed.
    const Caso casos[] = {
        {"Pagar->Valor da conta", "[Contas a pagar].[Valor]"},
        {"[Contas a pagar]->Valor da conta * 2", "[Contas a pagar].[Valor] * 2"},
        {"Clientes->Nome + Clientes->Nascimento", "[Clientes].[Nome] + [Clientes].[Nascimento]"},
        {"Pagar->Segredo", "Pagar->Segredo"},
        {"Usuários->Senha", "Usuários->Senha"},
        {"Outra->Coisa", "Outra->Coisa"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(t.TraduzTextoParaSQL(QString::fromUtf8(c.texto)), QString::fromUtf8(c.sql)) << c.texto;
}
