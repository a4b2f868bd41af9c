// The header (picking, sorting, resizing and moving columns), the side bar (picking rows,
// row height), the caption's close button and the two pop-up menus.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

#include "CasaTemporaria.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVLista.h"
#include "RelogioFixo.h"
#include "GListVMenus.h"
#include "Recursos.h"
#include "test_glistvlista_fonte.h"

using namespace zorv;
using zorv::teste::FonteTeste;

namespace {

// Fixture: a 520 by 320 window holding a GListVLista fed by a FonteTeste; each test calls Monta
// first, which also fetches the header and side bar the helpers address.
class Cabecalho : public ::testing::Test {
protected:
    void SetUp() override {
        // Pins 15 twips per pixel so the divisions by 15, and by 30 for half a length, turn the
        // list's twips into exact pixels; TearDown sets it back to 0.
        FixaTwipsPorPixel(15);
        ASSERT_TRUE(AbreArquivoRecursos());
        janela = std::make_unique<QWidget>();
        janela->resize(520, 320);
        lista = new GListVLista(janela.get());
        lista->setGeometry(0, 0, 520, 320);
        fonte.lista = lista;
    }
    void TearDown() override {
        // The window goes before the resource file closes; the list, created with the window as
        // parent, goes with it.
        janela.reset();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // Four 80 px columns: two bound text ones, a bound type 1 one (right aligned) and an unbound
    // one. FullRowSelect off lets clicks pick cells; one pass of the event loop runs before the
    // header and side bar are fetched.
    void Monta(int linhas = 10) {
        fonte.AdicionaColuna(QStringLiteral("Nome"));
        fonte.AdicionaColuna(QStringLiteral("Cidade"));
        fonte.AdicionaColuna(QStringLiteral("Valor"), 1);
        fonte.AdicionaColuna(QStringLiteral("Obs"), 0, 80, false);
        fonte.linhas = linhas;
        lista->DefineFonte(&fonte);
        lista->Define(PropGrade::FullRowSelect, false);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        lista->setFocus();
        QApplication::processEvents();
        cab = lista->Cabecalho();
        barra = lista->BarraLateral();
    }
    // A point on a column's title, and on its right border, in the header's coordinates.
    QPoint Titulo(int c) const { return QPoint(int(lista->ColumnLeft(c) / 15) + 20, Faixa()); }
    // Borda lies on the column's right edge itself, while Titulo is 20 px in from its left edge.
    QPoint Borda(int c) const { return QPoint(int(lista->ColumnRight(c) / 15), Faixa()); }
    // Half of the caption bar height plus the full header height, from twips to pixels.
    int Faixa() const { return (lista->CaptionBarHeight() + lista->HeaderHeightFull()) / 30; }
    QPoint LinhaNaBarra(int linha) const { return QPoint(10, barra->TopoLinha(linha) + 5); }
    // Positions in the order the columns were added: {2, 3, 1, 4} means column 3 is shown first.
    QList<int> Posicoes() const {
        QList<int> p;
        for (const auto& c : fonte.colunas)
            p << c.v.Position;
        return p;
    }
    void Arrasta(QPoint de, QPoint para) {
        teste::Mouse(cab, QEvent::MouseButtonPress, de);
        teste::Mouse(cab, QEvent::MouseMove, QPoint((de.x() + para.x()) / 2, de.y()));
        teste::Mouse(cab, QEvent::MouseMove, para);
        teste::Mouse(cab, QEvent::MouseButtonRelease, para);
    }

    teste::CasaTemporaria casa;
    // The program clock, pinned: the click rules read its seconds of the day.
    teste::RelogioFixo relogio{QDateTime(QDate(2024, 3, 1), QTime(0, 0, 50))};
    FonteTeste fonte;
    std::unique_ptr<QWidget> janela;
    GListVLista* lista = nullptr;
    GListVCabecalho* cab = nullptr;
    GListVBarraLateral* barra = nullptr;
};

// A plain click picks one column and clears the current row and column; Shift adds, a plain click
// elsewhere replaces, and a second click on the only picked column clears.
TEST_F(Cabecalho, CliqueEscolheColunasECtrlOrdena) {
    Monta();
    teste::Clica(cab, Titulo(2));
    EXPECT_EQ(lista->SelectedCols(), QStringLiteral("|2|"));
    EXPECT_EQ(lista->Row(), -1);
    EXPECT_EQ(lista->Col(), -1);
    teste::Clica(cab, Titulo(3), Qt::ShiftModifier);
    EXPECT_EQ(lista->SelectedCols(), QStringLiteral("|2|3|"));
    teste::Clica(cab, Titulo(1));
    EXPECT_EQ(lista->SelectedCols(), QStringLiteral("|1|"));
    teste::Clica(cab, Titulo(1));
    EXPECT_EQ(lista->SelectedCols(), QString());

    // Ctrl on a bound column cycles its sort; on an unbound one it picks.
    teste::Clica(cab, Titulo(3), Qt::ControlModifier);
    EXPECT_EQ(fonte.ordens, (QList<QPair<int, int>>{{3, 99}}));
    teste::Clica(cab, Titulo(4), Qt::ControlModifier);
    EXPECT_EQ(fonte.ordens.size(), 1);
    EXPECT_EQ(lista->SelectedCols(), QStringLiteral("|4|"));

    lista->SelecionaItem(2);
    EXPECT_EQ(lista->SelectedCols(), QString());
}

// A 40 px drag of column 1's right border takes 80 px to 120 px, 1800 twips, and moves column 2's
// Left to 140 px; the list stays frozen while the border is held.
TEST_F(Cabecalho, ArrastarABordaMudaALargura) {
    Monta();
    const QPoint b = Borda(1);
    teste::Mouse(cab, QEvent::MouseButtonPress, b);
    EXPECT_TRUE(lista->Congelada());
    teste::Mouse(cab, QEvent::MouseMove, b + QPoint(40, 0));
    teste::Mouse(cab, QEvent::MouseButtonRelease, b + QPoint(40, 0));
    EXPECT_FALSE(lista->Congelada());
    EXPECT_EQ(lista->ColumnWidth(1), 120 * 15);
    EXPECT_EQ(fonte.colunas[1].v.Left, (20 + 120) * 15);

    // Dragged left of the column's own edge, the width stops at 0.
    relogio.Avanca(5);
    // The clock moved 5 s, so this press is not a second touch; the release at x 0 is left of
    // column 2's own left edge.
    teste::Mouse(cab, QEvent::MouseButtonPress, Borda(2));
    teste::Mouse(cab, QEvent::MouseButtonRelease, QPoint(0, Faixa()));
    EXPECT_EQ(lista->ColumnWidth(2), 0);
}

// Presses 0.4 s apart on the same border count as a second touch: the 150 px width returns to the
// initial 80 px at the press, and BorderDblClick holds until release, so the 60 px drag is
// ignored.
TEST_F(Cabecalho, SegundoToqueNaBordaRestauraALarguraInicial) {
    Monta();
    lista->SetColumnWidth(2, 150 * 15);
    relogio.agora = QDateTime(QDate(2024, 3, 1), QTime(0, 0, 10));
    teste::Mouse(cab, QEvent::MouseButtonPress, Borda(2));
    teste::Mouse(cab, QEvent::MouseButtonRelease, Borda(2));
    relogio.agora = QDateTime(QDate(2024, 3, 1), QTime(0, 0, 10, 400));
    teste::Mouse(cab, QEvent::MouseButtonPress, Borda(2));
    EXPECT_EQ(lista->ColumnWidth(2), 80 * 15);
    EXPECT_TRUE(cab->BorderDblClick());
    teste::Mouse(cab, QEvent::MouseButtonRelease, Borda(2) + QPoint(60, 0));
    EXPECT_EQ(lista->ColumnWidth(2), 80 * 15);
    EXPECT_FALSE(cab->BorderDblClick());
}

TEST_F(Cabecalho, MoverColunas) {
    struct Caso {
        const char* nome;
        int movida;
        int destino; // column whose left edge receives it; 0 = after the last
        QList<int> posicoes;
    };
    const Caso casos[] = {
        {"sobre si mesma", 2, 2, {1, 2, 3, 4}}, {"logo depois de si mesma", 2, 3, {1, 2, 3, 4}},
        {"para o início", 3, 1, {2, 3, 1, 4}},  {"depois da última", 1, 0, {4, 1, 2, 3}},
        {"para a direita", 1, 3, {2, 1, 3, 4}},
    };
    Monta();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (auto& col : fonte.colunas)
            col.v.Position = col.v.InitialPosition;
        lista->LayoutColumns();
        const QPoint de = Titulo(c.movida);
        // Destination 0 aims at column 4's right edge; para keeps the grab point's 20 px offset,
        // so the moved column's left edge meets alvo. E.g. 'para o início' puts column 3 before
        // column 1, giving columns 1, 2, 3 the positions 2, 3, 1.
        const int alvo = c.destino ? int(lista->ColumnLeft(c.destino) / 15) : int(lista->ColumnRight(4) / 15);
        const QPoint para(alvo + (de.x() - int(lista->ColumnLeft(c.movida) / 15)), de.y());
        teste::Mouse(cab, QEvent::MouseButtonPress, de);
        teste::Mouse(cab, QEvent::MouseMove, de + QPoint(5, 0));
        teste::Mouse(cab, QEvent::MouseMove, para);
        if (c.posicoes == QList<int>({1, 2, 3, 4}))
            EXPECT_EQ(cab->SeparadorDeDestino(), -1);
        else
            EXPECT_GE(cab->SeparadorDeDestino(), 0);
        teste::Mouse(cab, QEvent::MouseButtonRelease, para);
        EXPECT_EQ(Posicoes(), c.posicoes);
        EXPECT_EQ(cab->HeaderMouseState(), -1);
    }
}

// Options 0 to 3 are off for column 2 (type 0) and on for column 3 (type 1). Triggers act on the
// last prepared column, 3: option 0 sets its sum and reapplies the filter once; option 6 sends -1,
// then 0 once the direction is already -1 and the option shows checked.
TEST_F(Cabecalho, MenuDaColunaDeTexto) {
    Monta();
    GListVMenus* m = lista->Menus();
    m->PreparaMenuColuna(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(m->OpcaoColuna(i)->isEnabled()) << i;
    m->PreparaMenuColuna(3);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(m->OpcaoColuna(i)->isEnabled()) << i;

    m->OpcaoColuna(0)->trigger();
    EXPECT_TRUE(fonte.colunas[2].v.ShowSumCol);
    EXPECT_EQ(fonte.filtrosAplicados, 1);
    m->OpcaoColuna(6)->trigger();
    EXPECT_EQ(fonte.ordens.last(), qMakePair(3, -1));
    fonte.colunas[2].v.OrderDirection = -1;
    m->PreparaMenuColuna(3);
    EXPECT_TRUE(m->OpcaoColuna(6)->isChecked());
    m->OpcaoColuna(6)->trigger();
    EXPECT_EQ(fonte.ordens.last(), qMakePair(3, 0));
}

// Grid menu options flip appearance flags; turning the sum bar on also sets every column scalar to
// 0. SpecialPopupDisabled(6) disables special options 0, 2 and 4 but not 3.
TEST_F(Cabecalho, MenuDaGradeLigaBarrasEListras) {
    Monta();
    GListVMenus* m = lista->Menus();
    EXPECT_EQ(m->Opcao(2)->text(), QStringLiteral("Mostrar barra de filtro"));
    m->Opcao(2)->trigger();
    EXPECT_TRUE(lista->Aparencia().ShowFilterBar);
    EXPECT_TRUE(lista->BarraFiltro()->isVisible());
    m->Opcao(5)->trigger();
    EXPECT_TRUE(lista->Aparencia().ShowSumBar);
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("Scalar 0")));
    m->Opcao(3)->trigger();
    EXPECT_TRUE(lista->Aparencia().HideStatus);
    m->Especial(0)->trigger();
    EXPECT_TRUE(lista->Aparencia().Stripes);
    m->Especial(2)->trigger();
    EXPECT_TRUE(lista->Aparencia().SaveGridBars);

    lista->SpecialPopupDisabled(6);
    EXPECT_FALSE(m->Especial(2)->isEnabled());
    EXPECT_FALSE(m->Especial(0)->isEnabled());
    EXPECT_FALSE(m->Especial(4)->isEnabled());
    EXPECT_TRUE(m->Especial(3)->isEnabled());

    // Special option 6 restores initial widths and positions: 200 px back to 80 px, and the
    // swapped first two columns back to 1, 2.
    lista->SetColumnWidth(1, 200 * 15);
    fonte.colunas[0].v.Position = 2;
    fonte.colunas[1].v.Position = 1;
    m->Especial(6)->trigger();
    EXPECT_EQ(lista->ColumnWidth(1), 80 * 15);
    EXPECT_EQ(Posicoes(), QList<int>({1, 2, 3, 4}));
}

TEST_F(Cabecalho, BotaoDaGradeEBotaoFechar) {
    Monta();
    fonte.cancelaMenu = true;
    // x 5 hits the grid button; the data side's cancela keeps the grid menu hidden.
    teste::Clica(cab, QPoint(5, Faixa()));
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("MenuButtonClick")));
    EXPECT_FALSE(lista->Menus()->MenuGrade()->isVisible());

    lista->Define(PropGrade::ShowCloseButton, true);
    teste::Clica(cab, cab->RetanguloFechar().center());
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("CloseButtonClick")));
}

// Side-bar clicks pick rows and clear the current row and column; a Shift pick also triggers a
// local totals pass.
TEST_F(Cabecalho, BarraLateralEscolheLinhas) {
    Monta();
    teste::Clica(barra, LinhaNaBarra(2));
    EXPECT_EQ(lista->SelectedRows(), QStringLiteral("|2|"));
    EXPECT_EQ(lista->Row(), -1);
    EXPECT_EQ(lista->Col(), -1);
    // Ctrl with no current row keeps the first pick.
    teste::Clica(barra, LinhaNaBarra(4), Qt::ControlModifier);
    EXPECT_EQ(lista->SelectedRows(), QStringLiteral("|2|4|"));
    // Shift picks from the nearest picked row above down to the hit row.
    teste::Clica(barra, LinhaNaBarra(7), Qt::ShiftModifier);
    EXPECT_EQ(lista->LinhasSelecionadas(), QList<int>({2, 4, 5, 6, 7}));
    EXPECT_GT(fonte.totaisLocais, 0);

    // With a current row, Ctrl drops the earlier picks.
    lista->SelectRow(0);
    lista->DefineSelectedRows(QStringLiteral("|3|"));
    teste::Clica(barra, LinhaNaBarra(5), Qt::ControlModifier);
    EXPECT_EQ(lista->SelectedRows(), QStringLiteral("|5|"));

    // Shift with no picked row above the hit row picks nothing more.
    teste::Clica(barra, LinhaNaBarra(1), Qt::ShiftModifier);
    EXPECT_EQ(lista->SelectedRows(), QStringLiteral("|5|"));
}

TEST_F(Cabecalho, AlturaDaLinhaPelaBarraLateral) {
    Monta();
    const int h = lista->AlturaLinhaPx();
    const QPoint base(10, barra->TopoLinha(1) + h);
    // Pressing on row 1's bottom border (its top plus the row height) starts a resize reporting
    // row 2.
    teste::Mouse(barra, QEvent::MouseButtonPress, base);
    EXPECT_EQ(barra->ResizeRow(), 2);
    teste::Mouse(barra, QEvent::MouseButtonRelease, base + QPoint(0, 10));
    EXPECT_EQ(lista->AlturaLinhaPx(), h + 9); // the new height less the border's pixel

    // Never below the font's minimum row height.
    teste::Mouse(barra, QEvent::MouseButtonPress, QPoint(10, barra->TopoLinha(1) + lista->AlturaLinhaPx()));
    // 2 px under the row's top asks for less than the minimum, so RowHeight clamps to
    // MinRowHeight; the list is unfrozen after release.
    teste::Mouse(barra, QEvent::MouseButtonRelease, QPoint(10, barra->TopoLinha(1) + 2));
    EXPECT_EQ(lista->Aparencia().RowHeight, lista->MinRowHeight());
    EXPECT_FALSE(lista->Congelada());
}

TEST_F(Cabecalho, CliqueNaCelulaDoFiltroAplica) {
    Monta();
    lista->Define(PropGrade::ShowFilterBar, true);
    // With the filter bar on, a click 3 px from the side bar's top applies filter and order once.
    teste::Clica(barra, QPoint(10, 3));
    EXPECT_EQ(fonte.filtrosAplicados, 1);
}

// The sort mark is detected by one pixel differing between grabs taken before and after column 2
// gets direction and precedence 1 and the header is redrawn.
TEST_F(Cabecalho, MarcaDeOrdemNoCabecalho) {
    Monta();
    const QImage antes = cab->grab().toImage();
    fonte.colunas[1].v.OrderDirection = 1;
    fonte.colunas[1].v.OrderPrecedence = 1;
    lista->DrawHeader();
    const QImage depois = cab->grab().toImage();
    // The mark sits 14 px from the right edge of a text column.
    const int x = int(lista->ColumnRight(2) / 15) - 14 + 8;
    // Caption bar height plus half the title row's height, in pixels, then 1 px lower.
    const int y =
        lista->CaptionBarHeight() / 15 + (lista->HeaderHeightFull() - lista->CaptionBarHeight()) / 30 - 4 + 5;
    EXPECT_NE(antes.pixelColor(x, y), depois.pixelColor(x, y));
}

} // namespace
