// The list of stored queries opened while the database server is down: it lists nothing, and says
// that the database cannot be reached instead of looking like a list with no queries.
#include <QPlainTextEdit>
#include <optional>

#include "GBotao.h"
#include "JanelaConsultasTeste.h"
#include "ServidorPgPrivado.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The test's own server, which it stops, under the database of the fixture.
class ListaSemBanco : public JanelaConsultasTeste {
protected:
    void SetUp() override {
        if (!TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        servidor.emplace();
        ASSERT_TRUE(servidor->Erro().isEmpty()) << servidor->Erro().toStdString();
        JanelaConsultasTeste::SetUp();
    }
    void TearDown() override {
        JanelaConsultasTeste::TearDown();
        servidor.reset();
    }

    std::optional<ServidorPgPrivado> servidor;
};

} // namespace

TEST_P(ListaSemBanco, ServidorParadoDizQueOBancoNaoPodeSerAlcancado) {
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(Nomes(lista->lstConsultas()), QStringList{QStringLiteral("Cidades")});
    EXPECT_FALSE(lista->txtAviso()->isVisible());
    Clica(lista->botRetorna());

    servidor->Para();
    lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(Nomes(lista->lstConsultas()).isEmpty());
    EXPECT_FALSE(lista->botOk()->Enabled());
    EXPECT_FALSE(lista->botDel()->Enabled());
    ASSERT_TRUE(lista->txtAviso()->isVisible());
    const QString aviso = lista->txtAviso()->toPlainText();
    // The program's words on the first line, the engine's after them.
    const QString dito = CarregaResString(27420).section(QStringLiteral("[1]"), 0, 0).trimmed();
    ASSERT_FALSE(dito.isEmpty());
    EXPECT_EQ(aviso.section(u'\n', 0, 0), dito);
    EXPECT_FALSE(aviso.section(u'\n', 1).trimmed().isEmpty()) << aviso.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, ListaSemBanco, ::testing::Values(Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
