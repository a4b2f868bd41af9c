/*
 * Shows windows with a cFormBG installed and reads back grabbed pixels. The cases are a plain form
 * filled with its BackColor, an MDI viewport with a tiled texture and a centred watermark, and a
 * GAreaMDI that carries its own background and can also paint into an image. Textura computes each
 * pixel's colour from its position, so NaTextura can predict any tiled pixel.
 */
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "GAreaMDI.h"
#include "cFormBG.h"

using namespace zorv;

namespace {

QImage Textura() {
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(x * 3, y * 3, 77));
    return img;
}

QRgb NaTextura(int x, int y) {
    // The expected colour at a point when tiling starts at 0,0 with no offsets.
    return qRgb((x % 64) * 3, (y % 64) * 3, 77);
}

// A watermark of white with a red block in the middle.
QImage Marca() {
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 3; y < 7; ++y)
        for (int x = 5; x < 15; ++x)
            img.setPixel(x, y, qRgb(200, 0, 0));
    return img;
}

void Mostra(QWidget* w) {
    w->show();
    // Grabbed pixels are read only after the window is exposed and painted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

} // namespace

TEST(cFormBGTeste, SemFigurasPintaACorDeFundo) {
    QWidget form;
    form.resize(120, 80);
    auto* rotulo = new QLabel("x", &form); // children still paint over the background
    rotulo->setGeometry(100, 60, 20, 20);
    cFormBG fundo;
    fundo.Init(&form);
    EXPECT_EQ(fundo.Alvo(), &form);
    fundo.SetBackColor(0x000000FF); // red, as blue-green-red
    Mostra(&form);
    const QImage img = form.grab().toImage();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    // Point 90,50 lies outside the label at 100,60, so it shows the fill.
    EXPECT_EQ(img.pixel(90, 50), qRgb(255, 0, 0));

    fundo.Destroy();
    // After Destroy the hook is gone and the window's own background shows again.
    EXPECT_NE(form.grab().toImage().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(cFormBGTeste, AreaMdiComTexturaEMarcaDAgua) {
    QMainWindow principal;
    auto* area = new QMdiArea;
    principal.setCentralWidget(area);
    principal.resize(300, 200);
    cFormBG fundo;
    fundo.Init(&principal); // a multiple-document frame: its client area is painted
    EXPECT_EQ(fundo.Alvo(), area->viewport());
    fundo.Tile().SetPicture(Textura());
    fundo.Tile().SetTransPicture(Marca());
    auto* filho = area->addSubWindow(new QLabel("filho"));
    filho->setGeometry(0, 0, 60, 40);
    Mostra(&principal);
    fundo.Refresh();

    QWidget* vp = area->viewport();
    const QImage img = vp->grab().toImage();
    const int w = vp->width(), h = vp->height();
    EXPECT_EQ(img.pixel(w - 1, h - 1), NaTextura(w - 1, h - 1));
    EXPECT_EQ(img.pixel(100, 70), NaTextura(100, 70));
    const int mx = (w - 20 + 1) / 2, my = (h - 10 + 1) / 2; // centred, halves rounded
    // mx + 7, my + 4 falls inside the red block, which covers 5–14 across and 3–6 down.
    EXPECT_EQ(img.pixel(mx + 7, my + 4), qRgb(200, 0, 0));
    // mx + 1, my + 1 is in the white border; white is the top-left colour, so it is cut out.
    EXPECT_EQ(img.pixel(mx + 1, my + 1), NaTextura(mx + 1, my + 1)); // white is transparent
}

TEST(cFormBGTeste, GAreaMdiTrazOProprioFundo) {
    QMainWindow principal;
    auto* area = new GAreaMDI;
    principal.setCentralWidget(area);
    principal.resize(200, 150);
    EXPECT_EQ(area->Fundo().Alvo(), area->viewport());
    Mostra(&principal);
    // Without pictures: the application-workspace colour.
    const QRgb espaco = area->grab().toImage().pixel(10, 10);
    // With no pictures the fill must equal the area's own background brush colour.
    EXPECT_EQ(espaco, area->background().color().rgb());

    area->Fundo().Tile().SetPicture(Textura());
    area->Fundo().Refresh();
    EXPECT_EQ(area->viewport()->grab().toImage().pixel(70, 70), NaTextura(70, 70));

    // Painting into a picture: texture and watermark, no background fill.
    area->Fundo().Tile().SetTransPicture(Marca());
    QImage figura(40, 30, QImage::Format_RGB32);
    figura.fill(Qt::black);
    // Paint draws texture and watermark with no colour fill into a 40 × 30 image.
    area->Fundo().Paint(figura);
    EXPECT_EQ(figura.pixel(39, 29), NaTextura(39, 29));
    // Centred at (40 − 20)/2 = 10 and (30 − 10)/2 = 10, the red block starts at 15,13, so 17,14 is
    // red.
    EXPECT_EQ(figura.pixel(10 + 7, 10 + 4), qRgb(200, 0, 0));
}
