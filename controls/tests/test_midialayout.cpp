#include <gtest/gtest.h>

#include "MidiaLayout.h"

using namespace zorv;

namespace {

// A field of 3000 x 2000 twips at 15 twips a pixel, "0" of 105 x 195 twips, bars of 255.
EntradaLayoutMidia Base() {
    EntradaLayoutMidia e;
    e.controle = QSize(3000, 2000);
    e.zero = QSize(105, 195);
    return e;
}

} // namespace

TEST(MidiaLayout, ControlePequenoCresceAteOMinimo) {
    const struct { int appearance, borderStyle, molduraPx; } casos[] = {{1, 1, 4}, {0, 1, 2}, {1, 0, 0}};
    for (const auto& c : casos) {
        EntradaLayoutMidia e = Base();
        e.controle = QSize(30, 30);
        e.Appearance = c.appearance;
        e.BorderStyle = c.borderStyle;
        const SaidaLayoutMidia s = CalculaLayoutMidia(e);
        EXPECT_EQ(s.controle, QSize(105 + c.molduraPx * 15, 195 + c.molduraPx * 15))
            << c.appearance << c.borderStyle;
        // The inner area sits inside the frame: 2 pixels for 3-D, 1 flat, none without a frame.
        const int recuo = c.molduraPx / 2 * 15;
        EXPECT_EQ(s.interna.topLeft(), QPoint(recuo, recuo));
        EXPECT_EQ(s.interna.width(), s.area.width() - 2 * recuo);
    }
    // Natural size with scroll bars makes room for the bars too.
    EntradaLayoutMidia e = Base();
    e.controle = QSize(30, 30);
    e.Stretch = false;
    EXPECT_EQ(CalculaLayoutMidia(e).controle, QSize(105 + 60 + 255, 195 + 60 + 255));
}

TEST(MidiaLayout, BarrasDeRolagemPelaFiguraNatural) {
    EntradaLayoutMidia e = Base();
    e.Stretch = false;
    // The inner area is 3000 - 4 px of frame = 2940 wide, 1940 high; visible 2685 x 1685.
    e.figura = QSize(1000, 800);
    SaidaLayoutMidia s = CalculaLayoutMidia(e);
    ASSERT_TRUE(s.barras);
    EXPECT_EQ(s.interna.size(), QSize(2940, 1940));
    EXPECT_FALSE(s.horizontal.habilitada);
    EXPECT_FALSE(s.vertical.habilitada);
    EXPECT_EQ(s.imagem, QRect(0, 0, 1000, 800));
    EXPECT_EQ(s.barraV, QRect(2685, 0, 255, 1685));
    EXPECT_EQ(s.barraH, QRect(0, 1685, 2685, 255));
    EXPECT_EQ(s.canto, QRect(2685, 1685, 255, 255));

    e.figura = QSize(2685 + 1000, 1685 + 1);
    s = CalculaLayoutMidia(e);
    EXPECT_TRUE(s.horizontal.habilitada);
    EXPECT_EQ(s.horizontal.maximo, 1000);
    EXPECT_EQ(s.vertical.maximo, 1);
    // LargeChange 0 pages by the inner area's extent; any other value is used as it is.
    EXPECT_EQ(s.horizontal.passoPagina, 2940);
    EXPECT_EQ(s.vertical.passoPagina, 1940);
    e.LargeChange = 300;
    s = CalculaLayoutMidia(e);
    EXPECT_EQ(s.horizontal.passoPagina, 300);
    EXPECT_EQ(s.vertical.passoPagina, 300);

    e.Stretch = true;
    s = CalculaLayoutMidia(e);
    EXPECT_FALSE(s.barras);
    EXPECT_EQ(s.imagem, QRect(QPoint(0, 0), s.interna.size()));
}

TEST(MidiaLayout, CaptionEFormaDeFoco) {
    // Above with a transparent fill in both states: the picture starts at the caption's
    // height plus the offset, under the toolbar when it is shown.
    EntradaLayoutMidia e = Base();
    e.temCaption = true;
    e.caption = QSize(600, 195);
    SaidaLayoutMidia s = CalculaLayoutMidia(e);
    EXPECT_FALSE(s.formaVisivel);
    EXPECT_EQ(s.area.topLeft(), QPoint(0, 195 + 50));
    EXPECT_EQ(s.caption.topLeft(), QPoint(0, 0));
    e.ToolBarVisible = true;
    s = CalculaLayoutMidia(e);
    EXPECT_EQ(s.area.y(), 360 + 195 + 50);
    EXPECT_EQ(s.toolbar, QRect(15, 15, 2985, 360));

    // A filled focus shape: inner width 2000, caption 600 wide, border of one pixel.
    e = Base();
    e.controle = QSize(2000, 2000);
    e.temCaption = true;
    e.caption = QSize(600, 195);
    e.FillStyleNoFocus = 0;
    s = CalculaLayoutMidia(e);
    EXPECT_TRUE(s.formaVisivel);
    EXPECT_EQ(s.m, 200);
    EXPECT_EQ(s.area.x(), 215);
    EXPECT_EQ(s.area.y(), 195 + 50 + 15 + 100);
    // Shape height: the caption band plus half the minimum picture height (with its frame).
    EXPECT_EQ(s.forma, QRect(7, 7, 600 + 215 + 400, 195 + 50 + 15 + 100 + (195 + 60) / 2));

    // A narrow field: free space under 600 gives a third of it.
    e.controle = QSize(1200, 2000);
    s = CalculaLayoutMidia(e);
    EXPECT_EQ(s.m, 133); // free = 1200 - 600 - 200 = 400
}

TEST(MidiaLayout, CaptionNosQuatroLados) {
    const struct {
        int alinhamento;
        QPoint area, caption;
    } casos[] = {
        {0, {0, 245}, {0, 0}},             // above
        {1, {0, 0}, {0, 2000 - 245 + 50}}, // below: the caption under the picture
        {2, {650, 0}, {0, 0}},             // left: caption width + offset
        {3, {0, 0}, {2350 + 50, 0}},       // right
    };
    for (const auto& c : casos) {
        EntradaLayoutMidia e = Base();
        e.temCaption = true;
        e.caption = QSize(600, 195);
        e.Alignment = c.alinhamento;
        const SaidaLayoutMidia s = CalculaLayoutMidia(e);
        EXPECT_EQ(s.area.topLeft(), c.area) << c.alinhamento;
        EXPECT_EQ(s.caption.topLeft(), c.caption) << c.alinhamento;
        EXPECT_EQ(s.caption.size(), QSize(600, 195));
    }
    // Below with the toolbar shown, the picture starts under the toolbar, not over it.
    EntradaLayoutMidia e = Base();
    e.temCaption = true;
    e.caption = QSize(600, 195);
    e.Alignment = 1;
    e.ToolBarVisible = true;
    const SaidaLayoutMidia s = CalculaLayoutMidia(e);
    EXPECT_EQ(s.area.y(), 360);
    EXPECT_EQ(s.area.height(), 2000 - 360 - 245);
    EXPECT_EQ(s.caption.y(), s.area.y() + s.area.height() + 50);
}
