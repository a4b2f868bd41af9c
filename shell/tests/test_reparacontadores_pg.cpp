// The counters the repair rebuilds, row by row, for every kind of counted column: a number
// counted within a text parent key (with and without a mask of nines), a whole-table number,
// a text counted by its numeric value ("10" above "9"), keys wider than the mask, parents
// that differ only in letter case, and on SQLite the rows its checks let through when they are
// switched off (parents longer than a counter key, a parent stored as bytes, fractions and
// numbers too large for plain digits).
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "DBox.h"
#include "RecordsetTeste.h"
#include "ReparacaoBanco.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// One SQL statement and the values bound to its placeholders, in order.
struct Comando {
    const char* sql;
    QVariantList valores;
};

// A database-filling script, the table whose counters are read, and the rows expected there.
// soSQLite cases are skipped on PostgreSQL.
struct CasoReparo {
    const char* nome;
    bool soSQLite;
    QList<Comando> dados;
    QString tabela;
    QStringList esperado; // chave|valor|anterior|estacao|identificacao|pendentes
};

const QString kLonga100 = QString(100, QLatin1Char('x'));
const QString kLonga120 = QString(120, QLatin1Char('x'));
const QString kLonga101 = QString(100, QLatin1Char('y')) + QLatin1Char('1');
const QString kLonga102 = QString(100, QLatin1Char('y')) + QStringLiteral("22");
// The expected counter for this parent is its first 100 QString units, as kEmojis.left(100) takes
// them.
const QString kEmojis = QString::fromUtf8("\xF0\x9F\x9A\x97").repeated(60);

// One insert per service-order code, each code bound rather than spliced, so codes such as O'BRIEN
// need no escaping.
QList<Comando> Ordens(const QStringList& codigos) {
    QList<Comando> r;
    for (const QString& c : codigos)
        r.append({"INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)", {c}});
    return r;
}

// One insert per (order, Seq) pair; Seq is a QVariant so fractions and very large numbers can be
// bound as they are.
QList<Comando> Itens(const QList<QPair<QString, QVariant>>& itens) {
    QList<Comando> r;
    for (const auto& [os, seq] : itens)
        r.append({"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, ?)", {os, seq}});
    return r;
}

// Builds one expected row in the quoted form Contadores reads. A null key becomes the bare word
// NULL, while the last four columns are always empty text and 0. For example, Linha("00000001",
// "007") gives '00000001'|'007'|''|''|''|0. Single quotes inside the key must already be doubled
// by the caller, as "O''BRIEN" is.
QString Linha(const QString& chave, const QString& valor) {
    const QString c = chave.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + chave + QLatin1Char('\'');
    return QStringLiteral("%1|'%2'|''|''|''|0").arg(c, valor);
}

// Built once on first call. In the first case, order 00000003 holds Seq 1234 and 0 and is expected
// as 234, three digits of its mask; the empty parent is expected as a NULL key; abc and ABD keep
// separate counters.
const QList<CasoReparo>& Casos() {
    static const QList<CasoReparo> casos{
        {"ItensPorOrdemComMascaraDeNoves",
         false,
         Ordens({"00000001", "00000002", "O'BRIEN", "", "abc", "ABD", "00000003"}) +
             Itens({{"00000001", 1},
                    {"00000001", 7},
                    {"00000002", 3},
                    {"O'BRIEN", 12},
                    {"", 4},
                    {"abc", 2},
                    {"ABD", 9},
                    {"00000003", 1234},
                    {"00000003", 0}}),
         QStringLiteral("Itens da os"),
         {Linha(QString(), "004"), Linha("00000001", "007"), Linha("00000002", "003"),
          Linha("00000003", "234"), Linha("ABD", "009"), Linha("O''BRIEN", "012"), Linha("abc", "002")}},
        {"NumeroSemMascaraPorContaReceber",
         false,
         {{"INSERT INTO \"Contas a receber\" (\"Código conta receber\") VALUES ('00000001'), ('00000002')",
           {}},
          {"INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\") VALUES (?, ?)",
           {"00000001", 7}},
          {"INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\") VALUES (?, ?)",
           {"00000001", 12}},
          {"INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\") VALUES (?, ?)",
           {"00000002", 1}}},
         QStringLiteral("Dados da baixa cr"),
         {Linha("00000001", "12"), Linha("00000002", "1")}},
        {"NumeroDaTabelaInteira",
         false,
         {{"INSERT INTO \"Saídas avulsas\" (\"Id\") VALUES (5), (40), (-3)", {}}},
         QStringLiteral("Saídas avulsas"),
         {Linha(" ", "40")}},
        {"TextoContadoPeloValorNumerico",
         false,
         {{"INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES ('9'), ('10'), ('00000003')", {}}},
         QStringLiteral("Clientes"),
         {Linha(" ", "10")}},
        {"TextoContadoPorChavePai",
         false,
         {{"INSERT INTO \"Nota de entrada\" (\"Código da entrada\") VALUES ('00000001'), ('00000002')", {}},
          {"INSERT INTO \"Pagamentos da entrada\" (\"Código da entrada\", \"Parcela\") VALUES ('00000001', "
           "'9'), "
           "('00000001', '10'), ('00000002', '02')",
           {}}},
         QStringLiteral("Pagamentos da entrada"),
         {Linha("00000001", "10"), Linha("00000002", "2")}},
        // Rows only a database written with its checks off holds: a parent cut to the counter's
        // hundred characters shares its counter with the parent that is that cut already, and
        // parents that differ in letter case only share one.
        {"ChavesPaiForaDoEsquema",
         true,
         {{"PRAGMA foreign_keys = OFF", {}},
          {"PRAGMA ignore_check_constraints = ON", {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, 3)", {kLonga100}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, 8)", {kLonga120}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, 5)", {kLonga101}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, 2)", {kLonga102}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, 6)", {kEmojis}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (X'3737', 4)", {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('00000001', 1)", {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('caixa', 5), ('CAIXA', 2)", {}},
          {"PRAGMA ignore_check_constraints = OFF", {}},
          {"PRAGMA foreign_keys = ON", {}}},
         QStringLiteral("Itens da os"),
         {Linha("00000001", "001"), Linha("77", "004"), Linha("caixa", "005"), Linha(kLonga100, "008"),
          Linha(QString(100, QLatin1Char('y')), "005"), Linha(kEmojis.left(100), "006")}},
        {"ValoresQueNaoSaoDigitosSimples",
         true,
         {{"INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001'), ('00000002'), "
           "('00000003')",
           {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('00000001', 2.5), ('00000001', "
           "1)",
           {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('00000002', 1000000000000000)",
           {}},
          {"INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('00000003', -5)", {}}},
         QStringLiteral("Itens da os"),
         {Linha("00000001", "2,5"), Linha("00000002", "+15"), Linha("00000003", "0-5")}},
    };
    return casos;
}

// Each case builds its own BancoDeTeste, so the fixture holds only the error numbers shown.
class ReparoContadores : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        // Errors are collected without showing or closing any window.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros&) { erros.append(DBox::Instancia().NumErro()); };
    }
    // Cleared so later suites never write into this fixture's destroyed list.
    void TearDown() override { DBox::Instancia().ExibeJanela = nullptr; }

    // Every column of the table's counters, each value as the engine quotes it, sorted.
    static QStringList Contadores(BancoDeTeste& b, const QString& tabela) {
        // SQLite's quote and PostgreSQL's quote_nullable both render text in single quotes with
        // inner quotes doubled, and NULL as the bare word NULL. This is how the two engines give
        // identical strings.
        const QString q =
            b.Tipo() == Motor::SQLite ? QStringLiteral("quote") : QStringLiteral("quote_nullable");
        QString campos;
        // Appends quote("column") || '|' || for each of the five text columns, leaving
        // SYS~Pendentes last.
        for (const char* c :
             {"SYS~Chave", "SYS~Valor", "SYS~ValorAnterior", "SYS~Estacao", "SYS~Identificacao"})
            campos += QStringLiteral("%1(\"%2\") || '|' || ").arg(q, QLatin1String(c));
        // Pendentes is cast to text, with NULL turned into the word NULL; the table name is bound,
        // not spliced.
        QStringList r = b.Coluna(QStringLiteral("SELECT ") + campos +
                                     QStringLiteral("COALESCE(CAST(\"SYS~Pendentes\" AS TEXT), 'NULL') FROM "
                                                    "\"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ?"),
                                 {tabela});
        // Sorted so the comparison does not depend on the rows' storage order.
        r.sort();
        return r;
    }

    QList<long> erros;
};

TEST_P(ReparoContadores, CadaTipoDeChaveGravaOsContadoresDeSempre) {
    // A comma decimal separator makes the fraction 2.5 expected as "2,5".
    ctx().g_sep_decimal = QStringLiteral(",");
    for (const CasoReparo& c : Casos()) {
        SCOPED_TRACE(c.nome);
        if (c.soSQLite && GetParam() != Motor::SQLite) continue;
        // A fresh database per case, so no counter from an earlier case can stop this one's
        // rebuild.
        BancoDeTeste b(GetParam());
        for (const Comando& d : c.dados)
            b.Sql(QString::fromUtf8(d.sql), d.valores);
        // A successful rebuild is expected to return an empty list.
        EXPECT_TRUE(ReconstroiContadores(b.Banco()).isEmpty());
        // Sorted the same way Contadores sorts, so the two lists compare element by element.
        QStringList esperado = c.esperado;
        esperado.sort();
        EXPECT_EQ(Contadores(b, c.tabela), esperado);
    }
    // Checked once after all cases: no case may raise the error window.
    EXPECT_TRUE(erros.isEmpty());
}

// A counter already in the table stops the rebuild of that table: it reports the failure and
// leaves the rows as they were.
TEST_P(ReparoContadores, ContadorJaGravadoFazORefazerFalharSemDeixarNada) {
    BancoDeTeste b(GetParam());
    for (const Comando& d : Ordens({"00000001", "00000002"}) + Itens({{"00000001", 3}, {"00000002", 4}}))
        b.Sql(QString::fromUtf8(d.sql), d.valores);
    // A counter for parent 00000002 written before the rebuild, whose value 001 is below the
    // stored Seq 4.
    b.Sql(QStringLiteral(
        "INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", \"SYS~Valor\") "
        "VALUES ('Itens da os', 'Seq', '00000002', '001')"));
    GDataBase& banco = b.Banco();
    // ArrumaSequencia runs inside an explicit transaction here, returning false. It raises exactly
    // one error. The counter table still holds only the row written above, with no counter for
    // 00000001 and no new value for 00000002.
    banco.BeginTrans();
    EXPECT_FALSE(ArrumaSequencia(banco, QStringLiteral("Itens da os"), QStringLiteral("Seq"),
                                 {QStringLiteral("Código da os")}));
    banco.CommitTrans();
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(Contadores(b, QStringLiteral("Itens da os")), QStringList{Linha("00000002", "001")});
}

INSTANTIATE_TEST_SUITE_P(Motores, ReparoContadores, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
