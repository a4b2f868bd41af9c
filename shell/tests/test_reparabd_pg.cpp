// The repair as the main window runs it, on both engines: the adapter's marker asks for it
// once, the counters come back from the keys in use, and another workstation on the
// database stops it with message 130 before anything is compacted or rebuilt.
#include <QCoreApplication>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConfiguracaoBanco.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstruturaTeste.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "ReparacaoBanco.h"
#include "Sessao.h"
#include "frmMsgErros.h"
#include "modZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Reparo : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // A PostgreSQL run needs the socket named by the environment variable, so without it the
        // test is skipped, not failed.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ASSERT_TRUE(AbreArquivoRecursos());
        ConfiguracaoBanco& cfg = sessao().Banco;
        if (GetParam() == Motor::SQLite) {
            LeConfiguracaoBanco(BANCO_SQLITE, cfg);
            cfg.Tipo = BANCO_SQLITE;
            // The SQLite database goes in the temporary directory held by the fixture's own
            // member, so it lasts exactly as long as the test.
            cfg.Diretorio = casa.Dir();
        } else {
            LeConfiguracaoBanco(BANCO_POSTGRESQL, cfg);
            cfg.Tipo = BANCO_POSTGRESQL;
            // Each PostgreSQL test gets a database of its own: "rep_" plus the first 16 of the
            // UUID's 32 hex digits, so runs never share counters or markers.
            cfg.Nome = QStringLiteral("rep_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
            cfg.Servidor = qEnvironmentVariable("ZORV_PG_SOCKET");
            cfg.Usuario = QStringLiteral("postgres");
        }
        // Every box is recorded in caixas; a yes/no box (low three style bits equal to
        // CAIXA_SIM_NAO) gets the test's current resposta, any other style is answered OK.
        DefineRespostaCaixa([this](const QString& t, int estilo, const QString&) {
            caixas << t;
            return (estilo & 7) == CAIXA_SIM_NAO ? resposta : int(RESPOSTA_OK);
        });
        // The error window is never shown: its error number goes into erros and the window is
        // closed at once.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << DBox::Instancia().NumErro();
            j.close();
        };
        ASSERT_TRUE(AbreBancoDados(false));
        // Boxes raised while opening the database are dropped, so each test compares only its own.
        caixas.clear();
    }
    void TearDown() override {
        // The second workstation's connection is cleared before the session ends.
        outra.Clear();
        FinalizaSessao();
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
    }
    GDataBase& Banco() { return *sessao().Conexao.Item(1); }
    void Sql(const QString& sql, const QVariantList& v = {}) { Banco().Execute(sql, v, true).finish(); }
    // Each counter row is read as table|key|value and sorted by that text, so the expected lists
    // do not depend on the order the repair writes them.
    QStringList Contadores() {
        return Coluna(Banco().Execute(QStringLiteral("SELECT \"SYS~Tabela\" || '|' || \"SYS~Chave\" || '|' || "
                                                     "\"SYS~Valor\" FROM \"SYS~Sequencial\" ORDER BY 1"),
                                      true));
    }
    // The marker row has empty field, key and value; the client, order and item rows give the
    // repair counters to rebuild. For example, the item with Seq 2 under order 00000003 should
    // come back as "Itens da os|00000003|002".
    void Marcador() {
        Sql(QStringLiteral("INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", "
                           "\"SYS~Valor\") VALUES ('SYS~BD~Radevado', '', '', '')"));
        Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES ('00000012')"));
        Sql(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000003')"));
        Sql(QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES ('00000003', 2)"));
    }

    CasaTemporaria casa;
    GConnection outra;
    QStringList caixas;
    QList<long> erros;
    int resposta = RESPOSTA_SIM;
};

// Refusing the first box leaves only the marker, and VerificaMarcaAdaptador still returns true.
// Accepting it shows box 37 as well, and the database is open again afterwards.
TEST_P(Reparo, MarcadorDoAdaptadorPedeOReparoUmaVez) {
    Marcador();
    resposta = RESPOSTA_NAO;
    EXPECT_TRUE(VerificaMarcaAdaptador());
    EXPECT_EQ(caixas, QStringList{CarregaResString(36)});
    EXPECT_EQ(Contadores(), QStringList{"SYS~BD~Radevado||"}) << "refused: nothing done";

    caixas.clear();
    resposta = RESPOSTA_SIM;
    EXPECT_TRUE(VerificaMarcaAdaptador());
    EXPECT_EQ(caixas, (QStringList{CarregaResString(36), CarregaResString(37)}));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(Banco().Conectado());
    // Whole-table counters use a single space as key. Text codes come back as their numeric value
    // ('00000012' gives 12), while the item sequence keeps a three-digit width.
    EXPECT_EQ(Contadores(), (QStringList{"Clientes| |12", "Itens da os|00000003|002", "Ordem de serviço| |3"}))
        << Contadores().join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(VerificaMarcaAdaptador()) << "the marker is gone";
}

// A second connection to the same database is opened under the name DADOS with the session's own
// settings. That other workstation makes ReparaBD answer box 36 with box 130, and nothing is
// rebuilt.
TEST_P(Reparo, OutraEstacaoConectadaRecusaComMensagem130) {
    Marcador();
    GDataBase* segunda = outra.Add(QStringLiteral("DADOS"));
    AplicaConfiguracao(sessao().Banco, *segunda);
    segunda->OpenConnection();
    ReparaBD();
    EXPECT_EQ(caixas, (QStringList{CarregaResString(36), CarregaResString(130)}));
    ASSERT_TRUE(sessao().Conexao.Item(1) && Banco().Conectado()) << "the database is open again";
    EXPECT_EQ(Contadores(), QStringList{"SYS~BD~Radevado||"}) << "no counter was rebuilt";
}

INSTANTIATE_TEST_SUITE_P(Motores, Reparo, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
