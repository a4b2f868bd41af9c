/*
 * Checks how cPicTile paints a picture into a target area: tiled from an origin, centred, or
 * stretched, with an optional watermark drawn over it. It also checks what the picture's file name
 * reports as loads succeed or fail. Each test paints into an image prefilled with kFundo and reads
 * pixels back. Because every texture pixel encodes its own coordinates, a wrong offset or scale
 * shows up as a wrong colour. The last test checks the colour mapping that LoadPictureTransparent
 * applies while loading bitmaps.
 */
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Cores.h"
#include "cPicTile.h"

using namespace zorv;

namespace {

// A texture whose every pixel tells where in the texture it came from.
QImage Textura(int w, int h) {
    // RGB32 makes pixel() return opaque values that compare directly with qRgb. On a 64-pixel
    // texture, red 3x and green 3y reach at most 189, so every pixel stays distinct and never
    // clips.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 3, y * 3, 77));
    return img;
}

// Its blue channel (0x30) never equals the texture's 77, so any pixel the tiler leaves unpainted
// cannot be mistaken for texture.
constexpr QRgb kFundo = 0xFF102030;

QImage Alvo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kFundo);
    return img;
}

} // namespace

TEST(cPicTileTeste, LadrilhaAPartirDaOrigem) {
    // 64 x 64 over 150 x 100: columns of 64, 64 and 22, rows of 64 and 36.
    const QImage tex = Textura(64, 64);
    // The cases are: no offsets; an origin offset whose y (70) is past the texture height, so it
    // wraps to 6; and a destination offset that leaves a background margin above and to the left.
    const struct { int xDest, yDest, xOrig, yOrig; } casos[] = {{0, 0, 0, 0}, {0, 0, 10, 70}, {5, 7, 0, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.xDest << " " << c.yDest << " " << c.xOrig << " " << c.yOrig);
        cPicTile t;
        t.SetPicture(tex);
        t.SetXDestOffset(c.xDest);
        t.SetYDestOffset(c.yDest);
        t.SetXOriginOffset(c.xOrig);
        t.SetYOriginOffset(c.yOrig);
        QImage alvo = Alvo(150, 100);
        QPainter p(&alvo);
        t.TileArea(p, 0, 0, 150, 100);
        p.end();
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 150; ++x) {
                // Pixels above or left of the destination offset keep the background; the rest
                // wrap modulo 64 from the origin. With {5, 7, 0, 0}, pixel (5, 7) expects texture
                // (0, 0) and (4, 10) expects kFundo. With {0, 0, 10, 70}, (0, 0) expects texture
                // (10, 6).
                const QRgb esperado = (x < c.xDest || y < c.yDest) ? kFundo
                                                                   : tex.pixel((x - c.xDest + c.xOrig) % 64,
                                                                               (y - c.yDest + c.yOrig) % 64);
                ASSERT_EQ(alvo.pixel(x, y), esperado) << x << "," << y;
            }
    }
}

TEST(cPicTileTeste, EsticaECentraliza) {
    cPicTile t;
    t.SetPicture(Textura(64, 64));
    // Type 2 draws the picture unscaled and centred, so a 64 x 64 picture in 150 x 100 spans (43,
    // 18) to (106, 81). The pixels just past either side keep the background.
    t.SetBackgroundType(2);
    QImage alvo = Alvo(150, 100);
    QPainter p(&alvo);
    t.TileArea(p, 0, 0, 150, 100);
    p.end();
    EXPECT_EQ(alvo.pixel(43, 18), qRgb(0, 0, 77)); // (150 - 64) / 2, (100 - 64) / 2
    EXPECT_EQ(alvo.pixel(106, 81), qRgb(63 * 3, 63 * 3, 77));
    EXPECT_EQ(alvo.pixel(42, 18), kFundo);
    EXPECT_EQ(alvo.pixel(107, 50), kFundo);

    QImage dois(2, 2, QImage::Format_RGB32);
    dois.fill(Qt::red);
    dois.setPixel(1, 1, qRgb(0, 0, 255));
    t.SetPicture(dois);
    // Type 1 stretches the picture over the area from the destination offset on. The red top-left
    // pixel reaches (10, 0) and the blue bottom-right one reaches the area's last pixel (49, 39),
    // while column 9 stays background.
    t.SetBackgroundType(1);
    t.SetXDestOffset(10);
    QImage esticado = Alvo(50, 40);
    QPainter q(&esticado);
    t.TileArea(q, 0, 0, 50, 40);
    q.end();
    EXPECT_EQ(esticado.pixel(9, 5), kFundo);
    EXPECT_EQ(esticado.pixel(10, 0), qRgb(255, 0, 0));
    EXPECT_EQ(esticado.pixel(49, 39), qRgb(0, 0, 255));
}

TEST(cPicTileTeste, MarcaDAguaTransparenteNaCorDoCanto) {
    cPicTile t;
    t.SetPicture(Textura(64, 64));
    QImage marca(20, 10, QImage::Format_RGB32);
    marca.fill(Qt::white);
    marca.fill(Qt::white);
    for (int y = 3; y < 7; ++y)
        for (int x = 5; x < 15; ++x)
            marca.setPixel(x, y, qRgb(200, 0, 0));
    // The watermark's top-left pixel is white, and every white pixel is left transparent. It is
    // centred at ((100 - 20) / 2, (50 - 10) / 2) = (40, 20), so the red block at (5..14, 3..6)
    // lands on (45..54, 23..26).
    t.SetTransPicture(marca);
    QImage alvo = Alvo(100, 50);
    QPainter p(&alvo);
    t.TileArea(p, 0, 0, 100, 50);
    // Painted after TileArea, the watermark covers the tiles only where it is not transparent.
    t.TransPaint(p, 100, 50);
    p.end();
    // Placed at (40, 20): white shows the texture, the block shows itself.
    EXPECT_EQ(alvo.pixel(40, 20), qRgb(40 * 3, 20 * 3, 77));
    EXPECT_EQ(alvo.pixel(59, 29), qRgb(59 * 3, 29 * 3, 77));
    EXPECT_EQ(alvo.pixel(45, 23), qRgb(200, 0, 0));
    EXPECT_EQ(alvo.pixel(54, 26), qRgb(200, 0, 0));
    EXPECT_EQ(alvo.pixel(55, 26), qRgb(55 * 3, 26 * 3, 77));

    cPicTile semMarca; // nothing happens without a watermark
    QImage intacto = Alvo(10, 10);
    QPainter q(&intacto);
    semMarca.TransPaint(q, 10, 10);
    q.end();
    EXPECT_EQ(intacto.pixel(5, 5), kFundo);
}

TEST(cPicTileTeste, NomeDeArquivoDaTextura) {
    QTemporaryDir dir;
    const QString bmp = dir.filePath("pano.bmp");
    // The same 8 x 4 texture is saved in two formats, so the two loaders can be told apart by
    // which file each accepts.
    ASSERT_TRUE(Textura(8, 4).save(bmp, "BMP"));
    const QString jpg = dir.filePath("pano.jpg");
    ASSERT_TRUE(Textura(8, 4).save(jpg, "JPG"));
    const QString ruim = dir.filePath("ruim.bmp");
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This file has a bitmap's name but no image data, so a load from it must fail.
    f.write("nada disso");
    f.close();

    cPicTile t;
    t.Setfilename(bmp);
    EXPECT_EQ(t.filename(), bmp);
    EXPECT_EQ(t.BitmapWidth(), 8);
    EXPECT_EQ(t.BitmapHeight(), 4);

    // A failed load does not keep the earlier bitmap: the name, the picture and the width all go
    // back to empty or zero.
    t.Setfilename(ruim);
    EXPECT_TRUE(t.filename().isEmpty());
    EXPECT_TRUE(t.PicturehDC().isNull());
    EXPECT_EQ(t.BitmapWidth(), 0);

    t.SetPicture(Textura(3, 3));
    // A picture set directly, with no file behind it, reports this fixed name.
    EXPECT_EQ(t.filename(), "PICTURE");
    t.Setfilename(QString());
    EXPECT_TRUE(t.filename().isEmpty());
    EXPECT_TRUE(t.PicturehDC().isNull());

    // Through the bitmap loader (a mapping asked for), only bitmap files load.
    t.SetMapSystemColors(true);
    t.Setfilename(jpg);
    EXPECT_TRUE(t.filename().isEmpty());
    QImage img;
    QString erro;
    // The same refusal also comes back as an error text from the loader itself.
    EXPECT_FALSE(t.LoadPictureTransparent(img, jpg, erro, false));
    EXPECT_EQ(erro, "Impossível abrir o arquivo bitmap.");
    t.Setfilename(bmp);
    // The bitmap that failed as a JPG still loads with the mapping on.
    EXPECT_EQ(t.filename(), bmp);
}

TEST(cPicTileTeste, CarregaBitmapComCoresDoSistema) {
    QTemporaryDir dir;
    QImage cinzas(4, 1, QImage::Format_RGB32);
    // The three grey levels are each replaced by a ResolveCor colour as the file loads, while the
    // fourth colour passes through unchanged.
    cinzas.setPixel(0, 0, qRgb(128, 128, 128));
    cinzas.setPixel(1, 0, qRgb(192, 192, 192));
    cinzas.setPixel(2, 0, qRgb(223, 223, 223));
    cinzas.setPixel(3, 0, qRgb(10, 20, 30));
    const QString arq = dir.filePath("cinzas.bmp");
    ASSERT_TRUE(cinzas.save(arq, "BMP"));

    cPicTile t;
    QImage img;
    QString erro;
    ASSERT_TRUE(t.LoadPictureTransparent(img, arq, erro, false));
    EXPECT_EQ(img.pixel(0, 0), ResolveCor(0x80000015).rgb());
    EXPECT_EQ(img.pixel(1, 0), ResolveCor(0x8000000F).rgb());
    EXPECT_EQ(img.pixel(2, 0), ResolveCor(0x80000016).rgb());
    EXPECT_EQ(img.pixel(3, 0), qRgb(10, 20, 30));

    // A bitmap with a colour table: the top-left pixel's entry becomes the window colour.
    QImage paleta(3, 1, QImage::Format_Indexed8);
    // Pixels 0 and 2 use entry 0, the top-left pixel's entry, so both take the mapped colour;
    // pixel 1 keeps entry 1's colour.
    paleta.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    paleta.setPixel(0, 0, 0);
    paleta.setPixel(1, 0, 1);
    paleta.setPixel(2, 0, 0);
    const QString arq8 = dir.filePath("paleta.bmp");
    ASSERT_TRUE(paleta.save(arq8, "BMP"));
    ASSERT_TRUE(t.LoadPictureTransparent(img, arq8, erro, true));
    EXPECT_EQ(img.pixel(0, 0), ResolveCor(0x80000005).rgb());
    EXPECT_EQ(img.pixel(2, 0), ResolveCor(0x80000005).rgb());
    EXPECT_EQ(img.pixel(1, 0), qRgb(200, 100, 50));
}
