/*
 * Drives a GPainel on a shown top-level widget and checks it through grabbed pixels and captured
 * signals: the twip-based minimum size, how bevel and border widths are clamped, where the bevels
 * and picture are painted, the mouse events and their twip coordinates, and which properties are
 * written and read back. The fixture fixes 15 twips per pixel before each test and resets it
 * afterwards. It also waits for the window to become active so grabs and synthesized clicks reach
 * the panel.
 */
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Cores.h"
#include "GPainel.h"
#include "Twips.h"

using namespace zorv;

namespace {

class GPainelTeste : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        form_ = std::make_unique<QWidget>();
        form_->resize(300, 200);
        painel_ = new GPainel(form_.get());
        painel_->resize(100, 60);
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    void TearDown() override { FixaTwipsPorPixel(0); }

    QRgb Pixel(int x, int y) const { return painel_->grab().toImage().pixel(x, y); }
    // Resolves a stored colour code against the panel's palette, so expectations follow whatever
    // colours that palette holds.
    QRgb Cor(quint32 c) const { return ResolveCor(c, painel_->palette()).rgb(); }
    // 200 x 200, larger than the 100 x 60 panel, so a stretched or clipped picture fills every
    // pixel it is given.
    static GFigura Verde() {
        QPixmap p(200, 200);
        p.fill(Qt::green);
        return GFigura(p);
    }

    std::unique_ptr<QWidget> form_;
    GPainel* painel_ = nullptr;
};

} // namespace

TEST_F(GPainelTeste, CresceAteOMinimo) {
    // 100 / 15 is 6 pixels, below the 240-twip minimum, so both sides grow to 240 / 15 = 16; the 3
    // x 40 case shows each side is raised on its own.
    painel_->resize(100 / 15, 100 / 15);       // 100 twips
    EXPECT_EQ(painel_->size(), QSize(16, 16)); // 240 twips
    painel_->resize(3, 40);
    EXPECT_EQ(painel_->size(), QSize(16, 40));
}

TEST_F(GPainelTeste, LarguraDoBiselEDaBordaLimitadas) {
    const struct {
        int dado, bevel, borda;
    } casos[] = {{5, 3, 5}, {-1, 0, 0}, {2, 2, 2}, {40, 3, 16}, {-3, 0, 0}};
    for (const auto& c : casos) {
        painel_->SetBevelWidth(c.dado);
        painel_->SetBorderWidth(c.dado);
        EXPECT_EQ(painel_->BevelWidth(), c.bevel) << c.dado;
        EXPECT_EQ(painel_->BorderWidth(), c.borda) << c.dado;
    }
    // Width 0 hides every bevel line, the inner one included.
    painel_->SetBevelWidth(0);
    painel_->SetBevelInner(1);
    const QImage img = painel_->grab().toImage();
    for (QPoint p :
         {QPoint(0, 30), QPoint(99, 30), QPoint(50, 0), QPoint(50, 59), QPoint(1, 30), QPoint(98, 30)})
        EXPECT_EQ(img.pixel(p), Cor(kFaceBotao)) << p.x() << "," << p.y();
}

TEST_F(GPainelTeste, BiselExternoElevadoOuAfundado) {
    const struct {
        int bevel;
        quint32 supEsq, infDir;
    } casos[] = {{2, kRealce3D, kSombraBotao}, {1, kSombraBotao, kRealce3D}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bevel);
        painel_->SetBevelOuter(c.bevel);
        const QImage img = painel_->grab().toImage();
        EXPECT_EQ(img.pixel(0, 30), Cor(c.supEsq));
        EXPECT_EQ(img.pixel(50, 0), Cor(c.supEsq));
        EXPECT_EQ(img.pixel(99, 30), Cor(c.infDir));
        EXPECT_EQ(img.pixel(50, 59), Cor(c.infDir));
        EXPECT_EQ(img.pixel(1, 30), Cor(kFaceBotao));
        EXPECT_EQ(img.pixel(50, 50), Cor(kFaceBotao));
    }
    // Thicker lines lie around their positions, half a thickness in from the edges.
    painel_->SetBevelOuter(2);
    painel_->SetBevelWidth(3);
    const QImage img = painel_->grab().toImage();
    for (int x : {0, 1, 2})
        EXPECT_EQ(img.pixel(x, 30), Cor(kRealce3D)) << x;
    for (int x : {98, 99})
        EXPECT_EQ(img.pixel(x, 30), Cor(kSombraBotao)) << x;
    EXPECT_EQ(img.pixel(3, 30), Cor(kFaceBotao));
}

TEST_F(GPainelTeste, SoBiselInternoAfastadoPelaBorda) {
    painel_->SetBevelOuter(0);
    painel_->SetBevelInner(2);
    painel_->SetBorderWidth(4);
    painel_->SetPicture(Verde());
    painel_->SetStretch(true);
    const QImage img = painel_->grab().toImage();
    // Border width 4 with the default bevel width 1 puts the inner bevel's lines at x 3 and 96 and
    // y 3 and 56, and the picture fills the area between them.
    for (int x : {0, 1, 2})
        EXPECT_EQ(img.pixel(x, 30), Cor(kFaceBotao)) << x; // no outer bevel
    EXPECT_EQ(img.pixel(3, 30), Cor(kRealce3D));
    EXPECT_EQ(img.pixel(96, 30), Cor(kSombraBotao));
    EXPECT_EQ(img.pixel(50, 3), Cor(kRealce3D));
    EXPECT_EQ(img.pixel(50, 56), Cor(kSombraBotao));
    EXPECT_EQ(img.pixel(4, 30), QColor(Qt::green).rgb()); // the picture starts inside the bevel
    EXPECT_EQ(img.pixel(95, 55), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(98, 30), Cor(kFaceBotao));
}

TEST_F(GPainelTeste, SemBiselAFiguraCobreTudoEMaisUmPixel) {
    painel_->SetBevelOuter(0);
    painel_->SetPicture(Verde());
    painel_->SetStretch(true);
    // With no bevel the picture rectangle starts at the corner and is one pixel wider and taller
    // than the 100 x 60 panel.
    EXPECT_EQ(painel_->RetanguloFigura(), QRect(0, 0, 101, 61));
    const QImage img = painel_->grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(99, 59), QColor(Qt::green).rgb());
}

TEST_F(GPainelTeste, EventosDoPainelEDaFigura) {
    QStringList eventos;
    QObject::connect(painel_, &GPainel::Click, [&] { eventos << "Click"; });
    QObject::connect(painel_, &GPainel::DblClick, [&] { eventos << "DblClick"; });
    QObject::connect(painel_, &GPainel::MouseDown, [&](short& b, short& s, float& x, float& y) {
        eventos << QString("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y);
    });
    QObject::connect(painel_, &GPainel::MouseUp,
                     [&](short& b, short&, float&, float&) { eventos << QString("MouseUp %1").arg(b); });

    QTest::mouseClick(painel_, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    // A click at pixel (10, 20) with Shift gives button 1, shift 1, and coordinates 10 x 15 = 150
    // and 20 x 15 = 300 twips, with Down, Up and Click in that order.
    EXPECT_EQ(eventos, (QStringList{"MouseDown 1 1 150 300", "MouseUp 1", "Click"}));

    // Over the picture the coordinates are the picture's; it lies one pixel in (bevel width 1).
    painel_->SetPicture(Verde());
    eventos.clear();
    QTest::mouseClick(painel_, Qt::RightButton, {}, QPoint(10, 20));
    // Because of that offset the point becomes (9, 19) in picture pixels, which is 135 and 285
    // twips; the right button reports 2.
    EXPECT_EQ(eventos, (QStringList{"MouseDown 2 0 135 285", "MouseUp 2", "Click"}));

    // A double click through the window system: the second release is no second Click.
    painel_->SetPicture(GFigura());
    eventos.clear();
    QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {},
                       painel_->mapTo(form_.get(), QPoint(10, 20)));
    // The second press arrives as DblClick instead of a MouseDown, and its release gives only a
    // MouseUp.
    EXPECT_EQ(eventos, (QStringList{"MouseDown 1 0 150 300", "MouseUp 1", "Click", "DblClick", "MouseUp 1"}));
}

TEST_F(GPainelTeste, GravaSoOQueDifereDoPadrao) {
    GPropriedades vazio;
    painel_->WriteProperties(vazio);
    EXPECT_EQ(vazio.Quantidade(), 0);

    painel_->SetBevelInner(1);
    painel_->SetBorderWidth(0);
    painel_->SetToolTipText("Dados");
    painel_->SetBackColor(0x00FF0000);
    GPropriedades pb;
    painel_->WriteProperties(pb);
    QStringList nomes = pb.Nomes();
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"BackColor", "BevelInner", "BorderWidth", "ToolTipText"}));
    EXPECT_TRUE(painel_->toolTip().isEmpty()); // kept, not shown

    auto* outro = new GPainel(form_.get());
    outro->ReadProperties(pb);
    EXPECT_EQ(outro->BevelInner(), 1);
    EXPECT_EQ(outro->BorderWidth(), 0);
    // BevelOuter was never written, so the new panel keeps its default of 2.
    EXPECT_EQ(outro->BevelOuter(), 2);
    EXPECT_EQ(outro->ToolTipText(), "Dados");
    outro->resize(50, 50);
    outro->show();
    // 0x00FF0000 paints as pure blue, so the colour code keeps red in its lowest byte and blue in
    // its third.
    EXPECT_EQ(outro->grab().toImage().pixel(25, 25), QColor(0, 0, 255).rgb());
}
