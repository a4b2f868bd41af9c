// The program's own structure file, ZORV.XML, on SQLite.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "EstruturaTeste.h"

using namespace zorv;

namespace {

TEST(EstruturaReal, EveryTableOfZorvXmlIsCreatedOnSqlite) {
    teste::CasaTemporaria casa;
    ASSERT_TRUE(QFileInfo::exists(ctx().ArquivoEstrutura)) << "the build copies ZORV.XML beside the programs";
    GConnection conexao;
    GDataBase* b = teste::BancoSQLite(conexao, casa.Dir());
    b->OpenConnection(true);
    EXPECT_GT(b->Tables().Count(), 20);
    ASSERT_NE(b->Tables().Item("Movimentação do estoque"), nullptr);
    ASSERT_NE(b->Tables().Item("SYS~Sequencial"), nullptr);
    teste::VerificaCatalogoDoSchema(b);
    // A fresh connection to the created file loads the same schema and opens without asking.
    GConnection outra;
    GDataBase* c = teste::BancoSQLite(outra, casa.Dir());
    c->OpenConnection();
    EXPECT_EQ(c->Tables().Count(), b->Tables().Count());
    if (!b->ConsultasNaoCriadas().isEmpty())
        std::cout << "saved queries not made as views: "
                  << b->ConsultasNaoCriadas().join(QStringLiteral("; ")).toStdString() << std::endl;
}

} // namespace
