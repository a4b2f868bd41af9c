// A record form by the hand at the counter: what leaving a field does when the leaving is a click
// on a button, and when it is the form being closed.
#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListVLista.h"
#include "RecordForm.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class CadastroPelaMao : public BalcaoTeste {
protected:
    // The colours, open on a new record.
    RecordForm* Cores() {
        Menu("Menu_309(15)");
        return dynamic_cast<RecordForm*>(janela->FormAtivoWidget());
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, CadastroPelaMao, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// A colour typed, then one click on the toolbar's database information: leaving the field stores
// the colour and that same click opens the information.
TEST_P(CadastroPelaMao, CliqueQueDeixaOCampoQueGravaChegaAoBotao) {
    GBotao* info = janela->findChild<GBotao*>(QStringLiteral("botInfo"));
    ASSERT_NE(info, nullptr);
    const auto janelas = [this] { return janela->AreaMDI()->subWindowList().size(); };
    // Opened and closed once before: a button clicked before takes no release alone.
    Clica(info);
    ASSERT_EQ(janelas(), 1);
    janela->AreaMDI()->closeAllSubWindows();
    QApplication::processEvents();
    RecordForm* f = Cores();
    ASSERT_NE(f, nullptr);
    ClicaCampo(f->txtCampoTab(0));
    Escreve(QStringLiteral("PRATA"));
    CliqueDaPessoa(info);
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("PRATA")})
        << Todas().toStdString();
    EXPECT_EQ(janelas(), 2) << "one click opens the information";
}

// A new colour closed with nothing typed, by Esc or by the window's close button: the record is
// discarded when the close question is answered so, and the field's emptiness is never refused.
TEST_P(CadastroPelaMao, DescartarRegistroNovoVazioNaoValida) {
    for (const bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "Esc" : "close button");
        RecordForm* f = Cores();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        resposta = RESPOSTA_NAO;
        caixas.clear();
        mensagens.clear();
        if (pelaTecla)
            Tecla(Qt::Key_Escape);
        else
            FechaPeloTitulo(f);
        EXPECT_FALSE(Todas().contains(QStringLiteral("não pode ser vazio"))) << Todas().toStdString();
        EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Cor\""), QStringList{QStringLiteral("0")});
        resposta = RESPOSTA_OK;
    }
}

// A right-click on a row of the grid view opens the grid's pop-up menu where the pointer is.
TEST_P(CadastroPelaMao, CliqueDireitoNaLinhaAbreOMenuDaGrade) {
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    RecordForm* f = Cores();
    ASSERT_NE(f, nullptr);
    Comando(CmdCancela);
    Comando(CmdBrowse);
    ASSERT_TRUE(f->vgEmBrowse());
    GListVLista* lista = f->grdBrowse()->Lista();
    const QPoint p = lista->CentroCelula(0, 1);
    ASSERT_FALSE(p.isNull());
    QWidget* vista = lista->viewport();
    QTest::mouseMove(vista, p);
    QTest::mouseClick(vista, Qt::RightButton, {}, p);
    QApplication::processEvents();
    QMenu* menu = janela->MenuPropGrades();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_LE((menu->pos() - vista->mapToGlobal(p)).manhattanLength(), 2) << "where the pointer is";
    menu->hide();
}

} // namespace
