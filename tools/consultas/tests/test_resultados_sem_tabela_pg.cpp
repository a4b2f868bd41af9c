// A stored query's results window whose table went away behind it, dropped from another
// station: its re-read fails, and bringing it to the front again shows no count and says why
// once, instead of the failure escaping the main window.
#include <QLabel>
#include <QPlainTextEdit>

#include "BarraFerramentas.h"
#include "FiltroPelaMaoTeste.h"
#include "GBotao.h"
#include "JanelaConsultasTeste.h"
#include "RoteiroModal.h"
#include "frmBrowse.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ResultadosSemTabela : public JanelaConsultasTeste {
protected:
    // Ctrl+F6, where the keyboard is, until the window is the one in use.
    void VaiPara(frmBrowse* alvo) {
        for (int i = 0; i < 3 && janela->FormAtivoWidget() != alvo; ++i) {
            QApplication::setActiveWindow(janela.get());
            QWidget* teclado = QApplication::focusWidget();
            QTest::keyClick(teclado ? teclado : janela.get(), Qt::Key_F6, Qt::ControlModifier);
            Processa();
        }
        ASSERT_EQ(janela->FormAtivoWidget(), alvo);
    }
    // The counter as a person reads it: its text while it shows.
    QString Contagem() const {
        QLabel* c = janela->Barra()->Contador();
        return c->isVisible() ? c->text() : QString();
    }
};

} // namespace

TEST_P(ResultadosSemTabela, VoltarAJanelaMostraAFalhaUmaVezSemContagem) {
    for (const char* cor : {"AZUL", "VERDE"})
        Sql(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"),
            {QString::fromLatin1(cor)});
    Grava("Cores", "SELECT [Descrição da cor] FROM Cor");
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    for (const char* nome : {"Cores", "Cidades"}) {
        frmSeleQueries* lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), QString::fromLatin1(nome));
        Clica(lista->botOk());
    }
    auto* cidades = dynamic_cast<frmBrowse*>(janela->FormAtivoWidget());
    ASSERT_NE(cidades, nullptr);
    frmBrowse* cores = nullptr;
    for (frmBrowse* b : janela->findChildren<frmBrowse*>())
        if (b != cidades) cores = b;
    ASSERT_NE(cores, nullptr);
    VaiPara(cores);
    EXPECT_EQ(Contagem(), QStringLiteral("2 Reg"));

    QStringList caixasErro; // each error box: its message, then its details
    DBox::Instancia().ExibeJanela = [&](frmMsgErros& caixa) {
        caixasErro << caixa.labMsg->text() + u'\n' + caixa.txtDetalhes->toPlainText();
        caixa.close();
    };
    Sql(GetParam() == Motor::SQLite ? QStringLiteral("DROP TABLE \"Cor\"")
                                    : QStringLiteral("DROP TABLE \"Cor\" CASCADE"));
    // Its filter reads the rows again: the failure is the filter's to say.
    RoteiroModal roteiro;
    roteiro.Quando<frmFiltra>(QStringLiteral("filtro"), [](frmFiltra* d) {
        PreencheFiltro(d, QStringLiteral("Descri"), QStringLiteral("L"), QStringLiteral("AZUL"));
    });
    Clica(janela->Barra()->Botao(CmdFiltra));
    EXPECT_TRUE(roteiro.Faltam().isEmpty()) << roteiro.Faltam().join(u',').toStdString();
    ASSERT_EQ(caixasErro.size(), 1);
    caixasErro.clear();

    // Away and back: the window counts nothing and says why, once, in the program's words
    // with the engine's in the details.
    VaiPara(cidades);
    EXPECT_EQ(Contagem(), QStringLiteral("3 Reg"));
    VaiPara(cores);
    EXPECT_EQ(Contagem(), QString());
    EXPECT_FALSE(janela->Acao(CmdSeguinte)->isEnabled()) << "no rows to move through";
    ASSERT_EQ(caixasErro.size(), 1);
    const QString mensagem = caixasErro[0].section(u'\n', 0, 0);
    EXPECT_EQ(mensagem, CarregaResString(27005));
    EXPECT_TRUE(caixasErro[0].section(u'\n', 1).contains(QStringLiteral("Cor")))
        << caixasErro[0].toStdString();
    VaiPara(cidades);
    VaiPara(cores);
    EXPECT_EQ(Contagem(), QString());
    EXPECT_EQ(caixasErro.size(), 1) << caixasErro.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, ResultadosSemTabela, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
