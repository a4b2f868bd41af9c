// Texts written through a kept insert come back as they were written, on both engines: empty,
// Null, accented, beyond the basic plane, at the column's width, and on SQLite one holding a
// zero character, which keeps what follows it.
#include <gtest/gtest.h>

#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Each engine gets its own fixture run with a fresh BancoDeTeste, so keys 1 to 7 never collide
// with an earlier run; PostgreSQL runs are skipped when TemPostgreSQL() is false.
class TextosGravados : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        b = std::make_unique<BancoDeTeste>(GetParam());
    }
    std::unique_ptr<BancoDeTeste> b;
};

TEST_P(TextosGravados, VoltamComoForamEscritos) {
    struct Caso {
        const char* codigo;
        QString nome;
        // Marks a case that runs only on SQLite; the loop skips it on any other engine.
        bool soSQLite;
    };
    // Case 7 passes an explicit length of 12 (5 for "antes", 1 for the zero, 6 for "depois"), so
    // the string keeps the zero instead of ending at it.
    const QList<Caso> casos{
        {"1", QStringLiteral(""), false},
        {"2", QString(), false},
        {"3", QStringLiteral("PEÇA ÁGUA São João"), false},
        {"4", QString::fromUtf8("\xF0\x9F\x9A\x97 carro"), false},
        {"5", QString(50, QLatin1Char('x')), false},
        {"6", QStringLiteral("O'BRIEN \"A\" \\ %_"), false},
        {"7", QString::fromUtf16(u"antes\u0000depois", 12), true},
    };
    GDataBase& banco = b->Banco();
    for (const Caso& c : casos) {
        if (c.soSQLite && GetParam() != Motor::SQLite) continue;
        SCOPED_TRACE(c.codigo);
        // The insert quotes names with brackets and the select with double quotes, so both
        // spellings must reach the same column.
        banco.Execute(
            QStringLiteral("INSERT INTO [Clientes] ([Código do cliente], [Nome do cliente]) VALUES (?, ?)"),
            {QString::fromLatin1(c.codigo), c.nome});
        QSqlQuery q = banco.Execute(
            QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = ?"),
            {QString::fromLatin1(c.codigo)}, true);
        ASSERT_TRUE(q.next());
        // Checked apart from the text: an empty string and a Null both give an empty toString(),
        // so only isNull() tells case 1 from case 2.
        EXPECT_EQ(q.value(0).isNull(), c.nome.isNull());
        EXPECT_EQ(q.value(0).toString(), c.nome);
    }
    // Lengths are UTF-8 bytes, not characters: case 3 has 18 characters, four of them (Ç, Á, ã, ã)
    // two bytes long, giving 22; case 4 is a 4-byte character plus " carro" giving 10; case 7
    // keeps its zero byte, giving 12.
    if (GetParam() == Motor::SQLite)
        EXPECT_EQ(b->Coluna(QStringLiteral("SELECT typeof(\"Nome do cliente\") || ':' || "
                                           "length(CAST(\"Nome do cliente\" AS BLOB)) FROM \"Clientes\" "
                                           "ORDER BY \"Código do cliente\"")),
                  (QStringList{"text:0", "<null>", "text:22", "text:10", "text:50", "text:16", "text:12"}));
}

INSTANTIATE_TEST_SUITE_P(Motores, TextosGravados, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
