/*
 * Checks how GFigura tells bitmaps from icons and cursors in three ways: on raw header bytes
 * through DadosSaoBitmap, on real files written by Qt's ICO and BMP writers and loaded with
 * DeArquivo, and on pictures taken by number with DeRecurso, which needs the resource file opened
 * first and closed after.
 */
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "GFigura.h"
#include "Recursos.h"

using namespace zorv;

TEST(GFiguraTeste, IconesNaoSaoBitmaps) {
    const struct {
        const char* nome;
        QByteArray dados;
        bool bitmap;
    } casos[] = {
        {"ícone", QByteArray("\x00\x00\x01\x00\x01\x00", 6), false},
        {"cursor", QByteArray("\x00\x00\x02\x00\x01\x00", 6), false},
        {"bmp", QByteArray("BM\x36\x00\x00\x00", 6), true},
        {"gif", QByteArray("GIF89a"), true},
        {"curto", QByteArray("\x00\x00", 2), true},
    };
    // Data too short to hold the header, like the two-byte case, counts as a bitmap.
    for (const auto& c : casos)
        EXPECT_EQ(GFigura::DadosSaoBitmap(c.dados), c.bitmap) << c.nome;

    QTemporaryDir dir;
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(dir.filePath("a.ico"), "ICO"));
    ASSERT_TRUE(img.save(dir.filePath("a.bmp"), "BMP"));
    const GFigura icone = GFigura::DeArquivo(dir.filePath("a.ico"));
    ASSERT_FALSE(icone.isNull());
    EXPECT_FALSE(icone.Bitmap);
    const GFigura bmp = GFigura::DeArquivo(dir.filePath("a.bmp"));
    EXPECT_TRUE(bmp.Bitmap);
    EXPECT_EQ(bmp.Largura(), 16);
    // A missing file gives a null figure rather than an error.
    EXPECT_TRUE(GFigura::DeArquivo(dir.filePath("falta.bmp")).isNull());
}

TEST(GFiguraTeste, FundoPadraoVemDoArquivoDeRecursos) {
    teste::CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    for (int p : {6, 7}) {
        const GFigura f = GFigura::DeRecurso(p);
        ASSERT_FALSE(f.isNull()) << p;
        EXPECT_TRUE(f.Bitmap) << p;
    }
    EXPECT_TRUE(GFigura::DeRecurso(424242).isNull());
    FechaArquivoRecursos();
}
