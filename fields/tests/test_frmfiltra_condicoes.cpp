// What a filter or an order read back from ZORV.INI must be before it may run: conditions over
// the window's own columns, with the known operators and literals.
#include <QString>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"
#include "GRecordSet.h"
#include "frmFiltraCondicoes.h"

using namespace zorv;

namespace {

// Each case builds a frmFiltraCondicoes from the columns that ColunasDe takes from a recordset
// and, when given, from the window's statement, then checks FiltroValido or OrdemValida against a
// table of texts. Accepted filters use the window's own columns, bracketed or not, and in any
// letter case. They join conditions with AND and OR and use the operators the dialog writes, with
// quoted strings, decimals, Is Null and CDate literals. Refused texts include bare expressions,
// extra statements, comments, unknown or excluded columns, unquoted or unclosed values,
// subqueries, exponents and dangling joins. An order is a comma list of columns, each optionally
// ASC or DESC once.
class Condicoes : public ::testing::Test {
protected:
    void SetUp() override {
        pecas.SetDataBase(&banco.Banco());
        pecas.SetSource(QStringLiteral("Peças ou serviços"));
        // The recordset is opened once here; the two tests that use it pass an empty statement to
        // ColunasDe.
        pecas.OpenRecordSet();
    }
    teste::BancoDeTeste banco{teste::Motor::SQLite};
    GRecordSet pecas;
};

TEST_F(Condicoes, FiltroSoComColunasDaJanelaOperadoresELiterais) {
    const frmFiltraCondicoes c(frmFiltraCondicoes::ColunasDe(&pecas, QString()));
    const struct {
        const char* filtro;
        bool valido;
    } casos[] = {
        {"", true},
        {"(Descrição = 'ANA' OR Tipo = 'X') AND ([Preço de venda] > 30)", true},
        {"Tipo = 'X'", true},
        {"(descrição LIKE 'ab*')", true},
        {"(Descrição = 'D''AVILA')", true},
        {"([Preço de venda] >= 1.5) AND (Inativo = -1) OR ([Código da peça] <> '00000001')", true},
        {"([Preço de venda] Is Null) AND (Tipo Is Not Null)", true},
        {"((Tipo = 'X'))", true},
        {"([Código da peça] = CDate('31/01/2013'))", true},
        {"1=1", false},
        {"(Tipo = 'X'); DELETE FROM Clientes", false},
        {"(Tipo = 'X') OR 1=1", false},
        {"(Tipo = 'a') -- x", false},
        {"(Tipo = 'X' OR Senha = 'y')", false},
        {"(Tipos = 'X')", false},
        {"(Foto Is Null)", false},
        {"(Tipo = X)", false},
        {"(Tipo = 'X)", false},
        {"(Tipo = 'X'))", false},
        {"(Tipo = (SELECT Nome FROM Clientes))", false},
        {"(Tipo = 1e5)", false},
        {"(Tipo Is 'X')", false},
        {"(Tipo = 'X' AND)", false},
    };
    // Each failing case is reported with its own text.
    for (const auto& caso : casos)
        EXPECT_EQ(c.FiltroValido(QString::fromUtf8(caso.filtro)), caso.valido) << caso.filtro;

    // Nesting beyond any the dialog writes is refused, not followed.
    const QString fundo = QString(200, u'(') + QStringLiteral("Tipo = 'X'") + QString(200, u')');
    EXPECT_FALSE(c.FiltroValido(fundo));
    EXPECT_TRUE(c.FiltroValido(QString(10, u'(') + QStringLiteral("Tipo = 'X'") + QString(10, u')')));
}

TEST_F(Condicoes, OrdemSoComColunasDaJanela) {
    // Lowercase "asc" is accepted. A doubled DESC, a trailing comma, a column number and a column
    // the window lacks are refused.
    const frmFiltraCondicoes c(frmFiltraCondicoes::ColunasDe(&pecas, QString()));
    const struct {
        const char* ordem;
        bool valida;
    } casos[] = {
        {"", true},
        {"Tipo", true},
        {"Descrição DESC, [Preço de venda], [Código da peça] asc", true},
        {"Tipo; DROP TABLE Clientes", false},
        {"(SELECT 1)", false},
        {"Tipo DESC DESC", false},
        {"Tipo,", false},
        {"1", false},
        {"Senha", false},
    };
    // Each failing order is reported with its text.
    for (const auto& caso : casos)
        EXPECT_EQ(c.OrdemValida(QString::fromUtf8(caso.ordem)), caso.valida) << caso.ordem;
}

// A column that the window's statement renames is named by its alias or by what the dialog
// writes for it: the expression behind the alias.
TEST_F(Condicoes, ApelidoDaConsultaValePelaExpressao) {
    const QString sql =
        QStringLiteral("SELECT [Descrição] AS Nome, [Preço de venda] AS Preco FROM [Peças ou serviços]");
    GRecordSet consulta;
    consulta.SetDataBase(&banco.Banco());
    QString s = sql;
    consulta.OpenRecordSet(s);
    // The statement is passed together with the recordset, so the aliases Nome and Preco are
    // linked to the columns behind them.
    const frmFiltraCondicoes c(frmFiltraCondicoes::ColunasDe(&consulta, sql));
    // Both the expression behind an alias, [Preço de venda], and the alias Nome are accepted as
    // column names.
    EXPECT_TRUE(c.FiltroValido(QStringLiteral("([Preço de venda] > 3) AND (Nome = 'A')")));
    // The same holds in an order: the expression behind Nome is accepted.
    EXPECT_TRUE(c.OrdemValida(QStringLiteral("[Descrição] DESC")));
    EXPECT_FALSE(c.FiltroValido(QStringLiteral("(Tipo = 'X')"))) << "a column the window does not show";
}

} // namespace
