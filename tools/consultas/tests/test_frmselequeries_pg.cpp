#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "GBotao.h"
#include "GListV.h"
#include "JanelaConsultasTeste.h"
#include "MotorPostgreSQL.h"
#include "frmBrowse.h"
#include "frmMontaSQL.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class SeleQueries : public JanelaConsultasTeste {
protected:
    int Navegadores() const { return int(janela->findChildren<frmBrowse*>().size()); }
};

} // namespace

TEST_P(SeleQueries, ListaSoOQueOUsuarioPodeVerEExecutar) {
    Grava("A", "SELECT [Nome do cliente] FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]");
    Grava("B", "SELECT Cidade FROM Clientes", "*TODOS*");
    Grava("De outro", "SELECT Cidade FROM Clientes", "MARIA");
    Grava("C", "SELECT [Nome do cliente], Cidade FROM Clientes");
    Grava("Pagar", "SELECT Valor FROM [Contas a pagar]");
    Grava("Junta", "SELECT Clientes.Cidade FROM Clientes, [Contas a pagar]");
    Grava("Sub~nome", "SELECT Cidade FROM Clientes");
    // Written by hand into the shared file.
    ConteudoIni ini;
    QByteArray bytes;
    ASSERT_TRUE(LeArquivoIni(sessao().g_arq_consultas, bytes));
    ini = ConteudoIni(bytes);
    const int n = int(ArmazemConsultas::Entradas(ini).size()) + 1;
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Nome da consulta %1").arg(n),
              QStringLiteral("Apaga"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("SQL %1.1").arg(n),
              QStringLiteral("SELECT 1 FROM Clientes; DELETE FROM Clientes"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Usuário %1").arg(n), QStringLiteral("*TODOS*"));
    ASSERT_TRUE(GravaArquivoIni(sessao().g_arq_consultas, ini.Bytes()));

    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(Nomes(lista->lstConsultas()),
              (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(lista->lstConsultas()->currentItem()->text(), QStringLiteral("C"));
    EXPECT_TRUE(lista->botOk()->Enabled());
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(lista->parentWidget())->mdiArea(), Area());

    // Running opens one more browse window each time, whose grid shows the statement's rows.
    for (int vez = 1; vez <= 2; ++vez) {
        if (vez == 2) lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
        Clica(lista->botOk());
        EXPECT_EQ(Navegadores(), vez);
        EXPECT_EQ(janela->findChild<frmSeleQueries*>(), nullptr) << "the list closes after a run";
    }
    frmBrowse* browse = janela->findChildren<frmBrowse*>().last();
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(browse->parentWidget())->mdiArea(), Area());
    ASSERT_EQ(browse->grdBrowse()->ListCount(), 2);
    EXPECT_EQ(browse->grdBrowse()->ColumnValue(1, QStringLiteral("Nome do cliente")).toString(),
              QStringLiteral("ANA"));
    EXPECT_EQ(browse->grdBrowse()->ColumnValue(2, QStringLiteral("Nome do cliente")).toString(),
              QStringLiteral("BRUNO"));
    EXPECT_EQ(Coluna(banco->TrataSQL(QStringLiteral(
                  "SELECT [Nome do cliente] FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]"))),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
}

TEST_P(SeleQueries, ApagarEConstruir) {
    Grava("A", "SELECT Cidade FROM Clientes");
    Grava("B", "SELECT Uf FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);

    // A name another station deleted after the list was filled runs and deletes nothing.
    ASSERT_EQ(Armazem().Apaga(QStringLiteral("A")), ArmazemConsultas::Resultado::Ok);
    ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
    caixas.clear();
    Clica(lista->botOk());
    EXPECT_EQ(Navegadores(), 0);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.first().contains(CarregaResString(7070)));
    EXPECT_EQ(Nomes(lista->lstConsultas()), QStringList{QStringLiteral("B")});

    // Building from the selected query and saving under a new name selects the new name.
    QTimer::singleShot(0, [this] {
        auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        // The modal builder takes the focus of the screen, as it does for a user.
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
        EXPECT_TRUE(m->isActiveWindow());
        m->cboNomeQuery->setFocus();
        m->cboNomeQuery->lineEdit()->selectAll();
        QTest::keyClicks(m->cboNomeQuery->lineEdit(), QStringLiteral("Nova"));
        QTest::keyClick(m->cboNomeQuery->lineEdit(), Qt::Key_Tab);
        ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
        Clica(m->botGrava);
        Clica(m->botRetorna);
    });
    Clica(lista->botConstroi());
    EXPECT_EQ(Nomes(lista->lstConsultas()), (QStringList{QStringLiteral("Nova"), QStringLiteral("B")}))
        << caixas.join(u'\n').toStdString();
    EXPECT_EQ(lista->lstConsultas()->currentItem()->text(), QStringLiteral("Nova"));
    const auto nova = Armazem().Procura(QStringLiteral("Nova"));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->Sql, QStringLiteral("SELECT Clientes.Cidade FROM Clientes"));

    // Deleting every visible query leaves nothing to run or delete.
    respostas = {RESPOSTA_NAO};
    Clica(lista->botDel());
    EXPECT_EQ(lista->lstConsultas()->count(), 2);
    for (int i = 0; i < 2; ++i) {
        respostas = {RESPOSTA_SIM};
        Clica(lista->botDel());
    }
    EXPECT_EQ(lista->lstConsultas()->count(), 0);
    EXPECT_FALSE(lista->botOk()->Enabled());
    EXPECT_FALSE(lista->botDel()->Enabled());
    EXPECT_TRUE(Armazem().Entradas().empty());
    QTest::keyClick(lista->lstConsultas(), Qt::Key_Escape);
    Processa();
    EXPECT_EQ(janela->findChild<frmSeleQueries*>(), nullptr);
}

// Without the query tools' role the list says so, and the queries still run with the other
// protections; with it, nothing is said.
TEST_P(SeleQueries, SemPapelDeLeituraAvisa) {
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    EXPECT_FALSE(lista->labAviso()->isVisible());
    Clica(lista->botRetorna());
    if (GetParam() == Motor::SQLite) return;
    const QString papel = MotorBanco::Aspas(MotorPostgreSQL::NomePapelDeLeitura(nomeBanco));
    Sql(QStringLiteral("DROP OWNED BY ") + papel);
    Sql(QStringLiteral("DROP ROLE ") + papel);
    lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->labAviso()->isVisible());
    EXPECT_EQ(lista->labAviso()->text(),
              CarregaResStringParam(26220, QStringList{MotorPostgreSQL::NomePapelDeLeitura(nomeBanco)}));
    ClicaItem(lista->lstConsultas(), QStringLiteral("Cidades"));
    Clica(lista->botOk());
    ASSERT_EQ(Navegadores(), 1);
    EXPECT_EQ(janela->findChild<frmBrowse*>()->grdBrowse()->ListCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Motores, SeleQueries, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
