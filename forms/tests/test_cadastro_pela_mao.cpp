// A record form by the hand at the counter: what leaving a field does when the leaving is a click
// on a button, and when it is the form being closed.
#include <functional>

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

// A colour typed into the grid view's new row, then one click on the toolbar's database
// information: leaving the row stores the colour, and that same click opens the information.
TEST_P(CadastroPelaMao, CliqueQueDeixaALinhaQueGravaChegaAoBotao) {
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
    Comando(CmdCancela);
    Comando(CmdBrowse);
    ASSERT_TRUE(f->vgEmBrowse());
    GListV* g = f->grdBrowse();
    ClicaCelula(g, g->ItemCount() - 1, 1);
    Escreve(QStringLiteral("PRATA"));
    CliqueDaPessoa(info);
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("PRATA")})
        << Todas().toStdString();
    EXPECT_EQ(janelas(), 2) << "one click opens the information";
}

// A new colour discarded, by Esc, by the window's close button or by the toolbar's Cancel: with
// nothing typed the field's emptiness is never refused (the close question answered No), and a
// colour typed and then cancelled is not stored.
TEST_P(CadastroPelaMao, DescartarRegistroNovoNaoValidaNemGrava) {
    struct Caso {
        const char* nome;
        const char* digitado;
        std::function<void(RecordForm*)> descarta;
    };
    const auto cancela = [this](RecordForm*) { Clica(janela->BotoesSalvaCancela().value(1)); };
    const Caso casos[] = {
        {"Esc", "", [](RecordForm*) { Tecla(Qt::Key_Escape); }},
        {"close button", "", [](RecordForm* f) { FechaPeloTitulo(f); }},
        {"toolbar's Cancel", "", cancela},
        {"typed, toolbar's Cancel", "PRATA", cancela},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        RecordForm* f = Cores();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        ClicaCampo(f->txtCampoTab(0));
        Escreve(QString::fromUtf8(c.digitado));
        resposta = RESPOSTA_NAO;
        caixas.clear();
        mensagens.clear();
        c.descarta(f);
        EXPECT_FALSE(Todas().contains(QStringLiteral("não pode ser vazio"))) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Cor\""), QStringList{QStringLiteral("0")});
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << Todas().toStdString();
        resposta = RESPOSTA_OK;
    }
}

// A right-click on a row of the grid view, on the current cell (under the grid's selection box)
// or on another row, opens the grid's pop-up menu where the pointer is.
TEST_P(CadastroPelaMao, CliqueDireitoNaLinhaAbreOMenuDaGrade) {
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL'), ('PRATA')");
    RecordForm* f = Cores();
    ASSERT_NE(f, nullptr);
    Comando(CmdCancela);
    Comando(CmdBrowse);
    ASSERT_TRUE(f->vgEmBrowse());
    GListVLista* lista = f->grdBrowse()->Lista();
    ClicaCelula(f->grdBrowse(), 0, 1);
    QMenu* menu = janela->MenuPropGrades();
    for (const int linha : {0, 1}) {
        SCOPED_TRACE(linha);
        // The widget a person's pointer meets there, the selection box over the current cell.
        QWidget* topo = lista->window();
        const QPoint ponto = lista->viewport()->mapTo(topo, lista->CentroCelula(linha, 1));
        QWidget* alvo = topo->childAt(ponto);
        ASSERT_NE(alvo, nullptr);
        const QPoint p = alvo->mapFrom(topo, ponto);
        QTest::mouseMove(alvo, p);
        QTest::mouseClick(alvo, Qt::RightButton, {}, p);
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << alvo->objectName().toStdString();
        EXPECT_LE((menu->pos() - alvo->mapToGlobal(p)).manhattanLength(), 2) << "where the pointer is";
        menu->hide();
    }
}

} // namespace
