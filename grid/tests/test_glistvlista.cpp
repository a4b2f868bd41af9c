// The list view: painting only the rows on screen, cell colours, the strips' layout, the status
// text, freezing and scrolling.
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

#include "CasaTemporaria.h"
#include "Cores.h"
#include "GListVBarras.h"
#include "GListVLista.h"
#include "Recursos.h"
#include "test_glistvlista_fonte.h"

using namespace zorv;
using zorv::teste::FonteTeste;

namespace {

class Lista : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        ASSERT_TRUE(AbreArquivoRecursos());
        janela = std::make_unique<QWidget>();
        janela->resize(420, 320);
        lista = new GListVLista(janela.get());
        lista->setGeometry(0, 0, 420, 320);
        fonte.lista = lista;
    }
    void TearDown() override {
        janela.reset();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // Column 3 gets kind 1; showing the window and processing events lets the layout settle before
    // any test measures it.
    void Monta(int linhas, int colunas = 3) {
        for (int c = 1; c <= colunas; ++c)
            fonte.AdicionaColuna(QStringLiteral("Col%1").arg(c), c == 3 ? 1 : 0);
        fonte.linhas = linhas;
        lista->DefineFonte(&fonte);
        janela->show();
        QApplication::processEvents();
    }
    // A pixel inside a cell, away from its text.
    QColor Amostra(int linha, int coluna) {
        const QImage img = lista->grab().toImage();
        // The grab includes the frame, so positions in the contents are shifted by the origin of
        // contentsRect.
        const QPoint o = lista->contentsRect().topLeft();
        const QRect r = lista->RetanguloLinha(linha);
        // ColumnRight is in twips: dividing by 15 gives pixels, and 8 pixels to the left of the
        // right edge keeps the sample off the text.
        const int x = o.x() + lista->ColumnRight(coluna) / 15 - 8;
        return img.pixelColor(x, o.y() + r.center().y());
    }

    teste::CasaTemporaria casa;
    std::unique_ptr<QWidget> janela;
    GListVLista* lista = nullptr;
    FonteTeste fonte;
};

TEST_F(Lista, UmMilhaoDeLinhasPintaSoAPrimeiraPagina) {
    Monta(1000000);
    // fonte.pedidas records the rows the data side is asked for during a paint.
    fonte.pedidas.clear();
    lista->grab();
    ASSERT_FALSE(fonte.pedidas.isEmpty());
    const int porPagina = lista->LinhasPorPagina();
    // At most one page plus one row is requested, and from the top only rows up to porPagina.
    EXPECT_LE(fonte.pedidas.size(), porPagina + 1);
    for (int l : fonte.pedidas)
        EXPECT_LE(l, porPagina) << l;

    // The last page asks for the last rows only.
    lista->BarraVertical()->setValue(lista->BarraVertical()->maximum());
    fonte.pedidas.clear();
    lista->grab();
    ASSERT_FALSE(fonte.pedidas.isEmpty());
    EXPECT_LE(fonte.pedidas.size(), porPagina + 1);
    // After scrolling to the end, every requested row lies within the last page plus one, and the
    // last visible row is 999999.
    for (int l : fonte.pedidas)
        EXPECT_GE(l, 1000000 - porPagina - 1) << l;
    EXPECT_EQ(lista->LastVisibleRow(), 999999);
}

TEST_F(Lista, PrimeiraPinturaEscolheALinhaEAColunaIniciais) {
    Monta(10);
    lista->grab();
    QApplication::processEvents();
    // The first paint picks row 0 and column 1 as the current cell.
    EXPECT_EQ(lista->Row(), 0);
    EXPECT_EQ(lista->Col(), 1);
}

struct CasoCor {
    const char* nome;
    std::function<void(GListVLista&, FonteTeste&)> prepara;
    int linha;
    int coluna;
    // Expected colours go through ResolveCor with the list's palette before they are compared with
    // the sampled pixel.
    quint32 esperada; // 0x00BBGGRR
};

TEST_F(Lista, CoresDasCelulas) {
    const std::vector<CasoCor> casos{
        {"fundo das células",
         [](GListVLista& g, FonteTeste&) { g.Define(PropGrade::CellBackColor, 0x00FF00u); }, 2, 2, 0x00FF00},
        {"listras nas linhas ímpares",
         [](GListVLista& g, FonteTeste&) {
             g.Define(PropGrade::Stripes, true);
             g.Define(PropGrade::StripesBackColor, 0x0000FFu);
         },
         3, 2, 0x0000FF},
        {"linha par com listras mostra a cor da coluna",
         [](GListVLista& g, FonteTeste& f) {
             f.colunas[1].v.BackColor = 0xFF0000;
             g.Define(PropGrade::Stripes, true);
             g.Define(PropGrade::StripesBackColor, 0x0000FFu);
         },
         2, 2, 0xFF0000},
        {"linha ímpar com listras cobre a cor da coluna",
         [](GListVLista& g, FonteTeste& f) {
             f.colunas[1].v.BackColor = 0xFF0000;
             g.Define(PropGrade::Stripes, true);
             g.Define(PropGrade::StripesBackColor, 0x0000FFu);
         },
         3, 2, 0x0000FF},
        {"GetColor com fundo preto não pinta",
         [](GListVLista& g, FonteTeste& f) {
             g.Define(PropGrade::CellBackColor, 0x00FF00u);
             // A callback that sets the back colour to 0 paints nothing, so the cell keeps the
             // green CellBackColor.
             f.cores = [](int, int, CoresCelula& c) { c.Fundo = 0; };
         },
         2, 2, 0x00FF00},
        {"GetColor escolhe o fundo",
         [](GListVLista&, FonteTeste& f) {
             f.cores = [](int l, int c, CoresCelula& k) {
                 if (l == 4 && c == 1) k.Fundo = 0x00FFFF;
             };
         },
         4, 1, 0x00FFFF},
        {"linha atual na seleção de linha inteira",
         [](GListVLista& g, FonteTeste&) {
             g.Define(PropGrade::SelectBackColor, 0xFFFF00u);
             // With row 1 selected, the sample in that row shows SelectBackColor.
             g.SelectRow(1);
         },
         1, 2, 0xFFFF00},
        {"grade desabilitada em face de botão",
         [](GListVLista& g, FonteTeste&) { g.Define(PropGrade::Enabled, false); }, 2, 2, 0x8000000F},
    };
    Monta(10);
    for (const CasoCor& caso : casos) {
        SCOPED_TRACE(caso.nome);
        FonteTeste limpa;
        // Before each case the colour callback, the column back colours, Enabled, Stripes, the
        // cell colour and the selection are reset, so the cases do not affect one another.
        fonte.cores = nullptr;
        for (auto& c : fonte.colunas)
            c.v.BackColor = kCorDaGrade;
        lista->Define(PropGrade::Enabled, true);
        lista->Define(PropGrade::Stripes, false);
        lista->Define(PropGrade::CellBackColor, 0x80000005u);
        lista->SelectRow(0);
        caso.prepara(*lista, fonte);
        lista->Refresh();
        EXPECT_EQ(Amostra(caso.linha, caso.coluna), ResolveCor(caso.esperada, lista->palette()));
    }
}

TEST_F(Lista, CaixaDeMarcarSoEmColunaLarga) {
    struct Caso {
        int largura;
        bool caixa;
    };
    Monta(6, 2);
    lista->Define(PropGrade::CellBackColor, 0x00FF00u);
    // A kind-4 column of width 15 leaves the cell solid green, while width 40 draws something in
    // another colour; each added column is removed again before the next case.
    for (const Caso c : {Caso{15, false}, Caso{40, true}}) {
        const int col = fonte.AdicionaColuna(QStringLiteral("Ativo"), 4, c.largura);
        lista->ColunasMudaram();
        const QImage img = lista->grab().toImage();
        const QPoint o = lista->contentsRect().topLeft();
        const QRect linha = lista->RetanguloLinha(3);
        bool outraCor = false;
        for (int x = int(lista->ColumnLeft(col) / 15) + 2; x < int(lista->ColumnRight(col) / 15) - 1; ++x)
            for (int y = linha.top() + 1; y < linha.bottom() - 1; ++y)
                outraCor |= img.pixelColor(o.x() + x, o.y() + y) != QColor(0, 255, 0);
        EXPECT_EQ(outraCor, c.caixa) << c.largura;
        fonte.colunas.pop_back();
        lista->ColunasMudaram();
    }
}

TEST_F(Lista, TextoDoStatus) {
    struct Caso {
        int linhas;
        bool insercao;
        int selecionada;
        const char* esperado;
    };
    const Caso casos[] = {
        {0, false, -1, "?/"}, {1500, false, 11, "12/1.500"}, {3, true, 3, "?/3"}, {3, false, 0, "1/3"}};
    Monta(0);
    for (const Caso& c : casos) {
        fonte.linhas = c.linhas;
        fonte.insercao = c.insercao;
        lista->ContagemMudou();
        lista->SelecionaItem(c.selecionada);
        EXPECT_EQ(lista->BarraStatus()->TextoRegistros(), QString::fromUtf8(c.esperado)) << c.linhas;
    }
}

TEST_F(Lista, FaixasEmVoltaDaLista) {
    struct Caso {
        const char* nome;
        std::function<void(GListVLista&)> prepara;
        int topo;
        int esquerda;
        int baixo;
    };
    Monta(5);
    // FilterBarHeight is in twips; divided by 15 it gives the pixels the filter bar adds at the
    // top.
    const int filtro = lista->FilterBarHeight() / 15;
    const std::vector<Caso> casos{
        {"padrão: legenda, cabeçalho, barra lateral e status", [](GListVLista&) {}, 16 + 4 + 17, 20, 17},
        {"sem cabeçalho nem legenda",
         [](GListVLista& g) {
             g.Define(PropGrade::HideHeader, true);
             g.Define(PropGrade::ShowGridCaption, false);
         },
         0, 20, 17},
        {"barra de filtro", [](GListVLista& g) { g.Define(PropGrade::ShowFilterBar, true); }, 37 + filtro, 20,
         17},
        {"barras de soma e média",
         [](GListVLista& g) {
             g.Define(PropGrade::ShowSumBar, true);
             g.Define(PropGrade::ShowAvgBar, true);
         },
         37, 20, 17 + 2 * 20},
        {"sem barra lateral nem status",
         [](GListVLista& g) {
             g.Define(PropGrade::HideLeftBar, true);
             g.Define(PropGrade::HideStatus, true);
         },
         37, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every strip flag is reset before each case, so only that case's changes count.
        for (PropGrade p : {PropGrade::HideHeader, PropGrade::ShowFilterBar, PropGrade::ShowSumBar,
                            PropGrade::ShowAvgBar, PropGrade::HideLeftBar, PropGrade::HideStatus})
            lista->Define(p, false);
        lista->Define(PropGrade::ShowGridCaption, true);
        c.prepara(*lista);
        const QRect cr = lista->contentsRect();
        const QRect vp = lista->viewport()->geometry().translated(-cr.topLeft());
        EXPECT_EQ(vp.top(), c.topo);
        EXPECT_EQ(vp.left(), c.esquerda);
        // The horizontal scroll bar must be hidden so that the bottom gap is made up only of the
        // strips.
        ASSERT_FALSE(lista->BarraHorizontal()->isVisible());
        EXPECT_EQ(cr.height() - vp.bottom() - 1, c.baixo);
        EXPECT_EQ(lista->BarraStatus()->isVisible(), c.baixo > 0);
        EXPECT_EQ(lista->BarraStatus()->geometry().bottom(), cr.bottom());
    }
}

TEST_F(Lista, GradeSemColunas) {
    Monta(0, 0);
    // With no columns, ColumnLeft(0) is the 20-pixel left bar (300 twips), and it becomes 0 once
    // the bar is hidden; GetVisibleCol(0) is -1.
    EXPECT_EQ(lista->ColumnLeft(0), 20 * 15);
    EXPECT_EQ(lista->GetVisibleCol(0), -1);
    lista->Define(PropGrade::HideLeftBar, true);
    EXPECT_EQ(lista->ColumnLeft(0), 0);
    EXPECT_TRUE(lista->BarraStatus()->isVisible());
}

TEST_F(Lista, LarguraAutomaticaEInicial) {
    Monta(3, 3);
    fonte.colunas[1].d.Oculta = true;
    // A width of -1 on a hidden column gives 0.
    lista->SetColumnWidth(2, -1);
    EXPECT_EQ(lista->ColumnWidth(2), 0);

    // Back to the initial width moves the following columns even when nothing changed.
    fonte.colunas[1].d.Oculta = false;
    lista->SetColumnWidth(2, 100 * 15);
    fonte.colunas[2].v.Left = 12345;
    // A width of -2 brings column 1 back to its initial 80 pixels and moves column 3 to (20 + 80 +
    // 100) * 15 twips, overwriting the value 12345 put there.
    lista->SetColumnWidth(1, -2);
    EXPECT_EQ(lista->ColumnWidth(1), 80 * 15);
    EXPECT_EQ(fonte.colunas[2].v.Left, (20 + 80 + 100) * 15);

    // A width of -7 gives 0, and GetVisibleCol(3) then returns 2.
    lista->SetColumnWidth(3, -7);
    EXPECT_EQ(lista->ColumnWidth(3), 0);
    EXPECT_EQ(lista->GetVisibleCol(3), 2);
}

TEST_F(Lista, CongelamentoAninhado) {
    Monta(3);
    // Freezing nests: the list stays frozen until every freeze has a matching restore, and an
    // extra restore leaves the count at 0.
    lista->FreezeListView(true);
    lista->FreezeListView(true);
    lista->RestoreListView(true);
    EXPECT_TRUE(lista->Congelada());
    lista->RestoreListView(true);
    EXPECT_FALSE(lista->Congelada());
    EXPECT_TRUE(lista->viewport()->isVisible());
    lista->RestoreListView(true);
    EXPECT_EQ(lista->FreezeCount(), 0);
}

TEST_F(Lista, RodaDoMouseNasPontas) {
    Monta(100);
    auto roda = [&](int delta) {
        QWheelEvent ev(QPointF(50, 50), lista->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                       QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(lista->viewport(), &ev);
    };
    // One notch up at the top does not move; one notch down (120) moves down by one row.
    roda(120);
    EXPECT_EQ(lista->TopRow(), 0);
    roda(-120);
    EXPECT_EQ(lista->TopRow(), 1);
    lista->BarraVertical()->setValue(lista->BarraVertical()->maximum());
    const int fim = lista->TopRow();
    // At the end another notch down does not move, and the last visible row is 99.
    roda(-120);
    EXPECT_EQ(lista->TopRow(), fim);
    EXPECT_EQ(lista->LastVisibleRow(), 99);
}

TEST_F(Lista, SomenteAsColunasNaTelaSaoPintadasAoRolarDeLado) {
    Monta(5, 12);
    lista->grab();
    QApplication::processEvents();
    QSet<int> colunas;
    // The callback records every column whose text is asked for during the paint after scrolling.
    fonte.texto = [&](int l, int c) {
        colunas.insert(c);
        return QStringLiteral("L%1C%2").arg(l).arg(c);
    };
    lista->BarraHorizontal()->setValue(lista->BarraHorizontal()->maximum());
    lista->grab();
    // After scrolling fully right, column 1 is never asked for and column 12 is.
    EXPECT_FALSE(colunas.contains(1));
    EXPECT_TRUE(colunas.contains(12));
}

// The grid lines: one pixel wide down the whole height of a row at each shown column's border,
// and across the row's foot to one pixel past the last border.
TEST_F(Lista, LinhasDaGradeUmPixelEmCadaBordaEAoPeDaLinha) {
    Monta(10, 3);
    fonte.texto = [](int, int) { return QString(); };
    lista->Define(PropGrade::GridLines, true);
    lista->Define(PropGrade::GridLinesColor, 0xFF00FFu);
    lista->Define(PropGrade::CellBackColor, 0x00FF00u);
    lista->Define(PropGrade::BackColor, 0xFFFFFFu);
    lista->Refresh();
    const QColor cor = ResolveCor(0xFF00FF, lista->palette());
    const QColor fundo = ResolveCor(0xFFFFFF, lista->palette());
    const QImage img = lista->grab().toImage();
    const QPoint o = lista->contentsRect().topLeft();
    const QRect area = lista->viewport()->geometry();
    const QRect r = lista->RetanguloLinha(4).translated(o);
    // Lists the x positions in one pixel row of the viewport that have the grid line colour.
    auto bordas = [&](int y) {
        QList<int> xs;
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == cor) xs.append(x);
        return xs;
    };
    const QList<int> meio = bordas(r.center().y());
    // Three columns give three one-pixel borders at the middle of the row.
    ASSERT_EQ(meio.size(), 3);
    for (int i = 1; i < meio.size(); ++i)
        EXPECT_GT(meio[i], meio[i - 1] + 1) << "a line one pixel wide";
    // The foot: the one row of the band painted in the lines' colour from the left edge on.
    int pe = -1;
    // The foot is the row within the band that has more line-coloured pixels than the three
    // borders.
    for (int y = r.top(); y <= r.bottom() + 1; ++y)
        if (bordas(y).size() > 3) pe = y;
    ASSERT_GE(pe, 0);
    for (int x = area.left(); x <= meio.last() + 1; ++x)
        EXPECT_EQ(img.pixelColor(x, pe), cor) << x;
    EXPECT_EQ(img.pixelColor(meio.last() + 2, pe), fundo);
    // Every pixel row above the foot, within one row height, shows exactly the same three borders.
    for (int y = pe - lista->AlturaLinhaPx() + 1; y < pe; ++y)
        EXPECT_EQ(bordas(y), meio) << y;
    // One row height above the foot lies the foot of the row above, which does not show just the
    // three borders.
    EXPECT_NE(bordas(pe - lista->AlturaLinhaPx()).size(), 3u) << "the foot of the row above";
}

// The cells' text in the grid's font rounded to whole points, following a change of font.
TEST_F(Lista, TextoDasCelulasNaFonteDaGrade) {
    Monta(10, 1);
    fonte.texto = [](int, int) { return QStringLiteral("Hg"); };
    lista->Define(PropGrade::GridLines, false);
    lista->Define(PropGrade::CellBackColor, 0x00FF00u);
    const QColor celula = ResolveCor(0x00FF00, lista->palette());
    // The size of the ink in row 3's cell.
    auto tinta = [&] {
        const QImage img = lista->grab().toImage();
        const QPoint o = lista->contentsRect().topLeft();
        const QRect linha = lista->RetanguloLinha(3).translated(o);
        const int esquerda = o.x() + int(lista->ColumnLeft(1) / 15) + 1;
        const int direita = o.x() + int(lista->ColumnRight(1) / 15) - 2;
        QRect caixa;
        for (int y = linha.top() + 1; y < linha.bottom(); ++y)
            for (int x = esquerda; x < direita; ++x)
                if (img.pixelColor(x, y) != celula) caixa |= QRect(x, y, 1, 1);
        return caixa.size();
    };
    const QFont original = lista->Font();
    auto emPontos = [&](double pontos) {
        QFont f = original;
        // The point size is set on a copy of the starting font, then the ink is measured after the
        // font change.
        f.setPointSizeF(pontos);
        lista->SetFont(f);
        return tinta();
    };
    const QSize nove = emPontos(9), dez = emPontos(10), vinte = emPontos(20);
    EXPECT_FALSE(nove.isEmpty());
    EXPECT_GT(vinte.height(), dez.height());
    EXPECT_GT(vinte.width(), dez.width());
    // The expected sizes show rounding to whole points: 9.4 draws like 9 and 9.6 like 10.
    EXPECT_EQ(emPontos(9.4), nove);
    EXPECT_EQ(emPontos(9.6), dez);
    EXPECT_EQ(emPontos(20), vinte);
}

} // namespace
