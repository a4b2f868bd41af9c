/*
 * Checks IntelJpg's pixel section and its JPEG output. It covers the row stride padded to four
 * bytes, the blue-green-red byte order, and files that Qt's reader, and djpeg when installed,
 * decode back to the written picture. It also covers smaller files at lower quality, failure with
 * a warning when there is no section or the path cannot be written, and raster-operation copies
 * into and out of the section. The fixture's constructor sets the Aviso callback to collect
 * warnings, so tests can count them.
 */
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "IntelJpg.h"

using namespace zorv;

namespace {

// Four flat quadrants, so that each can be checked well inside its block.
QImage Quadrantes(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool direita = x >= w / 2, baixo = y >= h / 2;
            img.setPixel(x, y,
                         !baixo ? (direita ? qRgb(0, 160, 0) : qRgb(220, 20, 20))
                                : (direita ? qRgb(20, 20, 220) : qRgb(240, 240, 240)));
        }
    return img;
}

// Samples the centre of each quadrant and allows a difference of at most 8 per channel for the
// lossy compression.
void ConfereQuadrantes(const QImage& lida, const QImage& original) {
    ASSERT_EQ(lida.size(), original.size());
    const int w = original.width(), h = original.height();
    for (QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                     QPoint(3 * w / 4, 3 * h / 4)}) {
        const QRgb a = lida.pixel(p), b = original.pixel(p);
        EXPECT_LE(std::abs(qRed(a) - qRed(b)), 8) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(qGreen(a) - qGreen(b)), 8) << p.x() << "," << p.y();
        EXPECT_LE(std::abs(qBlue(a) - qBlue(b)), 8) << p.x() << "," << p.y();
    }
}

class IntelJpgTeste : public ::testing::Test {
protected:
    IntelJpgTeste() {
        jpg_.Aviso = [this](const QString& t) { avisos_ << t; };
    }
    QString Caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }
    QTemporaryDir dir_;
    IntelJpg jpg_;
    QStringList avisos_;
};

} // namespace

TEST_F(IntelJpgTeste, LinhasAlinhadasEmQuatroBytes) {
    const struct {
        int largura, bytes, enchimento;
    } casos[] = {{100, 300, 0}, {101, 304, 1}, {1, 4, 1}, {2, 8, 2}, {4, 12, 0}};
    for (const auto& c : casos) {
        ASSERT_TRUE(jpg_.Create(c.largura, 3));
        EXPECT_EQ(jpg_.BytesPerScanLine(), c.bytes) << c.largura;
        EXPECT_EQ(jpg_.BytesPerScanLine() - 3 * jpg_.Width(), c.enchimento) << c.largura;
        // Rows lie BytesPerScanLine apart: the second row starts right after the padding.
        EXPECT_EQ(jpg_.hdc()->scanLine(1) - jpg_.DIBSectionBitsPtr(), c.bytes);
    }
}

TEST_F(IntelJpgTeste, FiguraGravadaVoltaDeLeitoresIndependentes) {
    const QImage original = Quadrantes(101, 64);
    jpg_.CreateFromPicture(original);
    ASSERT_EQ(jpg_.Width(), 101);
    ASSERT_EQ(jpg_.Height(), 64);
    // The section's bytes are blue, green, red.
    const uchar* p = jpg_.DIBSectionBitsPtr();
    // Pixel (0, 0) lies in the red quadrant (220, 20, 20), so the first byte is its blue 20 and
    // the third its red 220; the section therefore starts at the top row.
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[2], 220);

    const QString arq = Caminho("quad.jpg");
    ASSERT_TRUE(jpg_.SaveJPG(arq, 90));
    EXPECT_TRUE(avisos_.isEmpty());
    QImageReader leitor(arq);
    EXPECT_EQ(leitor.format(), "jpeg");
    ConfereQuadrantes(leitor.read().convertToFormat(QImage::Format_RGB32), original);

    const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    // The second decoder is optional: without djpeg on the path this check is skipped.
    if (!djpeg.isEmpty()) {
        QProcess proc;
        proc.start(djpeg, {QStringLiteral("-ppm"), QStringLiteral("-outfile"), Caminho("quad.ppm"), arq});
        ASSERT_TRUE(proc.waitForFinished());
        ConfereQuadrantes(QImage(Caminho("quad.ppm")).convertToFormat(QImage::Format_RGB32), original);
    }
}

TEST_F(IntelJpgTeste, QualidadeBaixaDaArquivoMenor) {
    // Random noise in the green channel makes the quality setting show in the file size; the fixed
    // seed gives the same picture on every run.
    QImage ruido(120, 90, QImage::Format_RGB32);
    quint32 s = 12345;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            s = s * 1103515245u + 12345u;
            ruido.setPixel(x, y, qRgb((x * 2) & 0xFF, (s >> 16) & 0xFF, (y * 3) & 0xFF));
        }
    jpg_.CreateFromPicture(ruido);
    ASSERT_TRUE(jpg_.SaveJPG(Caminho("q10.jpg"), 10));
    ASSERT_TRUE(jpg_.SaveJPG(Caminho("q90.jpg"), 90));
    EXPECT_LT(QFileInfo(Caminho("q10.jpg")).size() * 2, QFileInfo(Caminho("q90.jpg")).size());
}

TEST_F(IntelJpgTeste, SemSecaoNadaEGravado) {
    jpg_.CreateFromPicture(QImage());
    EXPECT_EQ(jpg_.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(jpg_.hdc(), nullptr);
    EXPECT_FALSE(jpg_.SaveJPG(Caminho("nada.jpg"), 90));
    EXPECT_FALSE(QFile::exists(Caminho("nada.jpg")));
    EXPECT_EQ(avisos_, QStringList{QStringLiteral("Falha ao salvar JPJ")});

    // A section emptied again behaves the same; an unwritable path fails the same way.
    jpg_.CreateFromPicture(Quadrantes(8, 8));
    jpg_.ClearUp();
    EXPECT_EQ(jpg_.Width(), 0);
    EXPECT_FALSE(jpg_.SaveJPG(Caminho("nada.jpg"), 90));
    jpg_.CreateFromPicture(Quadrantes(8, 8));
    EXPECT_FALSE(jpg_.SaveJPG(Caminho("sem/pasta.jpg"), 90));
    // Each of the three failed saves, including the one to the unwritable path, adds one warning.
    EXPECT_EQ(avisos_.size(), 3);
}

TEST_F(IntelJpgTeste, CopiasDeBlocoComOperacoes) {
    QImage fonte(6, 4, QImage::Format_RGB32);
    fonte.fill(qRgb(0xF0, 0x0F, 0x55));
    ASSERT_TRUE(jpg_.Create(4, 3));
    // The source is F0 0F 55. SRCAND with destination 3C 3C FF gives F0&3C = 30, 0F&3C = 0C and
    // 55&FF = 55 per channel. DSTINVERT ignores the source and turns 0F 00 FF into F0 FF 00.
    const struct {
        quint32 rop;
        QRgb destino, esperado;
    } casos[] = {
        {Rop::SRCCOPY, qRgb(0x12, 0x34, 0x56), qRgb(0xF0, 0x0F, 0x55)},
        {Rop::SRCAND, qRgb(0x3C, 0x3C, 0xFF), qRgb(0x30, 0x0C, 0x55)},
        {Rop::SRCPAINT, qRgb(0x0F, 0x30, 0x00), qRgb(0xFF, 0x3F, 0x55)},
        {Rop::SRCINVERT, qRgb(0xFF, 0xFF, 0x55), qRgb(0x0F, 0xF0, 0x00)},
        {Rop::NOTSRCCOPY, qRgb(0, 0, 0), qRgb(0x0F, 0xF0, 0xAA)},
        {Rop::SRCERASE, qRgb(0x0F, 0x00, 0xFF), qRgb(0xF0, 0x0F, 0x00)},
        {Rop::DSTINVERT, qRgb(0x0F, 0x00, 0xFF), qRgb(0xF0, 0xFF, 0x00)},
        {Rop::BLACKNESS, qRgb(0x12, 0x34, 0x56), qRgb(0, 0, 0)},
        {Rop::WHITENESS, qRgb(0x12, 0x34, 0x56), qRgb(0xFF, 0xFF, 0xFF)},
    };
    for (const auto& c : casos) {
        jpg_.hdc()->fill(QColor::fromRgb(c.destino));
        // -1 for width and height: the section's whole 4 x 3 from the larger source.
        jpg_.LoadPictureBlt(fonte, 1, 1, -1, -1, c.rop);
        // Opposite corners are checked so that the whole area, not just one pixel, is known to
        // have taken the operation.
        EXPECT_EQ(jpg_.Secao().pixel(3, 2), c.esperado | 0xFF000000) << std::hex << c.rop;
        EXPECT_EQ(jpg_.Secao().pixel(0, 0), c.esperado | 0xFF000000) << std::hex << c.rop;
    }

    // PaintPicture with -1 copies the section's size onto the target, offset as asked.
    jpg_.hdc()->fill(QColor(1, 2, 3));
    QImage alvo(10, 10, QImage::Format_RGB32);
    alvo.fill(Qt::white);
    // The 4 x 3 section placed at (5, 6) covers columns 5..8 and rows 6..8, so (8, 8) changes
    // while (9, 9) and (4, 6) stay white.
    jpg_.PaintPicture(alvo, 5, 6, -1, -1, 0, 0, Rop::SRCCOPY);
    EXPECT_EQ(alvo.pixel(5, 6), qRgb(1, 2, 3));
    EXPECT_EQ(alvo.pixel(8, 8), qRgb(1, 2, 3));
    EXPECT_EQ(alvo.pixel(9, 9), qRgb(255, 255, 255));
    EXPECT_EQ(alvo.pixel(4, 6), qRgb(255, 255, 255));
    EXPECT_EQ(alvo.format(), QImage::Format_RGB32);
}
