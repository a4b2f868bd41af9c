// A lookup relation's condition names the source table as a form writes it: bare or in
// brackets, in any case; on SQLite and PostgreSQL the lookup column comes back filled.
#include <gtest/gtest.h>

#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const char* const kCondicoes[] = {
    "[Pagamentos].[Código da os] = [Ordem de serviço].[Código da os]",
    "Pagamentos.[Código da os] = [Ordem de serviço].[Código da os]",
    "[pagamentos].[Código da os]=[Ordem de serviço].[Código da os]",
    "(PAGAMENTOS.[Código da os] = [Ordem de serviço].[Código da os])",
    "\"Pagamentos\".\"Código da os\" = [Ordem de serviço].[Código da os]",
    // A literal that holds the name is a value, not a qualifier.
    "[Pagamentos].[Código da os] = [Ordem de serviço].[Código da os] AND "
    "[Ordem de serviço].[Nome do cliente] <> ' Pagamentos.x'",
};

class CondicaoDaRelacao : public ::testing::TestWithParam<std::tuple<Motor, const char*>> {};

} // namespace

TEST_P(CondicaoDaRelacao, NomeDaTabelaDeOrigemEmQualquerGrafia) {
    const auto [motor, condicao] = GetParam();
    if (motor == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
    BancoDeTeste b(motor);
    b.Sql("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Nome do cliente\") VALUES (?, ?)",
          {"00000001", "JOSÉ DA SILVA"});
    b.Sql("INSERT INTO \"Pagamentos\" (\"Código da os\", \"Seq\", \"Valor\", \"Int~lan\") VALUES (?, ?, ?, ?)",
          {"00000001", 1, 150.5, 1});
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Pagamentos");
    rs.AddRelation("Ordem de serviço", "", "Nome do cliente", "", "", QString::fromUtf8(condicao));
    rs.OpenRecordSet();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldValue("Nome do cliente_Ordem de serviço").toString(), "JOSÉ DA SILVA");
    EXPECT_EQ(rs.FieldValue("Valor").toDouble(), 150.5);
}

INSTANTIATE_TEST_SUITE_P(Recordset, CondicaoDaRelacao,
                         ::testing::Combine(::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                                            ::testing::ValuesIn(kCondicoes)));
