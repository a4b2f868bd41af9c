/*
 * Tests SaveGIF::Grava by writing files into a temporary folder and reading them back three ways:
 * as exact bytes for one small picture, through Qt's and giflib's decoders, and as the raw 9-bit
 * codes pulled out by Codigos. CabecalhoQuatroPorDois builds the expected header for a picture of
 * at most 256 colours, and Codigos skips that same header. CorEsperada gives the colour each pixel
 * must decode to, for both palette and true-colour input. The remaining tests cover transparency,
 * progress and cancellation, reentrant calls, failures, and a full disk leaving nothing behind.
 */
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include "LimiteDeArquivo.h"
#include "SaveGIF.h"

using namespace zorv;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the comparisons
// instead of throwing.
QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Hex(const char* texto) {
    return QByteArray::fromHex(texto);
}

// The 4 x 2 picture of four colours: red green blue white / white white white white.
QImage QuatroPorDois() {
    // Format_Indexed8 keeps the four indices as given, so the writer's table and pixel codes can
    // be predicted byte for byte.
    QImage img(4, 2, QImage::Format_Indexed8);
    img.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)});
    const uchar linhas[2][4] = {{0, 1, 2, 3}, {3, 3, 3, 3}};
    for (int y = 0; y < 2; ++y)
        std::memcpy(img.scanLine(y), linhas[y], 4);
    return img;
}

// Header, colour table and optional extension up to the image data, as the format lays them out.
QByteArray CabecalhoQuatroPorDois(bool transparente) {
    // The signature is the only part that depends on transparency, apart from the extension added
    // further down.
    QByteArray b = transparente ? QByteArray("GIF89a") : QByteArray("GIF87a");
    b += Hex("04000200"
             "f7"
             "00"
             "00");
    b += Hex("ff0000"
             "00ff00"
             "0000ff"
             "ffffff");
    // Pads the four real entries to 256, giving a 768-byte table; Codigos and the transparency
    // test count on that length.
    b += QByteArray(252 * 3, '\0');
    if (transparente)
        b += Hex("21f904"
                 "09"
                 "0000"
                 "03"
                 "00"); // white is entry 3
    b += Hex("2c"
             "00000000"
             "04000200"
             "07"
             "08");
    return b;
}

// The image data's codes, read back at the fixed 9-bit width from the concatenated sub-blocks.
std::vector<int> Codigos(const QByteArray& arquivo, bool transparente) {
    // The sum of the header pieces built above: 6 signature bytes, 7 from the first block, 768 of
    // table, 8 of extension when present, 10 of image block, then 1 more byte before the data's
    // first length byte.
    qsizetype pos = 6 + 7 + 768 + (transparente ? 8 : 0) + 10 + 1;
    QByteArray dados;
    while (pos < arquivo.size()) {
        const int n = static_cast<uchar>(arquivo[pos++]);
        if (n == 0) break;
        dados += arquivo.mid(pos, n);
        pos += n;
    }
    std::vector<int> codigos;
    // Codes are packed lowest bit first, so bit i of a code comes from bit (bit + i) % 8 of byte
    // (bit + i) / 8.
    for (qsizetype bit = 0; bit + 9 <= dados.size() * 8; bit += 9) {
        int c = 0;
        for (int i = 0; i < 9; ++i)
            if (static_cast<uchar>(dados[(bit + i) / 8]) & (1 << ((bit + i) % 8))) c |= 1 << i;
        codigos.push_back(c);
        // 257 ends the data; stopping there leaves out the padding bits of the last byte.
        if (c == 257) break;
    }
    return codigos;
}

// The colour each pixel should come back as: the palette entry the writer chose for it.
QRgb CorEsperada(const QImage& img, int x, int y) {
    // The alpha bits are forced on because qRgb and the decoders give opaque colours.
    if (img.format() == QImage::Format_Indexed8) return img.color(img.pixelIndex(x, y)) | 0xFF000000;
    return SaveGIF::PaletaCubo()[SaveGIF::IndiceCubo(img.pixel(x, y))] | 0xFF000000;
}

// giflib decodes separately from Qt; each pixel's index is looked up in the global colour table
// and compared with the expected colour.
void ConfereComGiflib(const QString& caminho, const QImage& original) {
    int erro = 0;
    GifFileType* gif = DGifOpenFileName(caminho.toLocal8Bit().constData(), &erro);
    ASSERT_NE(gif, nullptr) << erro;
    ASSERT_EQ(DGifSlurp(gif), GIF_OK) << gif->Error;
    ASSERT_EQ(gif->ImageCount, 1);
    const SavedImage& im = gif->SavedImages[0];
    ASSERT_EQ(im.ImageDesc.Width, original.width());
    ASSERT_EQ(im.ImageDesc.Height, original.height());
    const ColorMapObject* mapa = gif->SColorMap;
    ASSERT_NE(mapa, nullptr);
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            // RasterBits holds one index per pixel, row after row, width entries per row.
            const GifColorType c = mapa->Colors[im.RasterBits[y * original.width() + x]];
            ASSERT_EQ(qRgb(c.Red, c.Green, c.Blue), CorEsperada(original, x, y)) << x << "," << y;
        }
    DGifCloseFile(gif, &erro);
}

void ConfereComQt(const QString& caminho, const QImage& original) {
    QImageReader leitor(caminho, "gif");
    // Converting first gives one pixel format to compare, whatever format the reader returns.
    const QImage lida = leitor.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(lida.isNull()) << leitor.errorString().toStdString();
    ASSERT_EQ(lida.size(), original.size());
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            ASSERT_EQ(lida.pixel(x, y), CorEsperada(original, x, y)) << x << "," << y;
}

// Each test gets a new temporary folder and a new SaveGIF, so state from one test never reaches
// another.
class SaveGIFTeste : public ::testing::Test {
protected:
    QString Caminho(const char* nome) const { return dir_.filePath(QLatin1String(nome)); }
    QTemporaryDir dir_;
    SaveGIF gif_;
};

} // namespace

TEST_F(SaveGIFTeste, QuatroPorDoisGravaOsBytesDoFormato) {
    // Codes: clear 0 1 2 3 | clear 3 258(3,3) 3 | end, nine bits each, lowest bit first.
    const QByteArray dados = Hex("0c"
                                 "000104103000e00081030202"
                                 "00"
                                 "3b");
    // The same path is written twice; the second write must replace the first one's bytes.
    for (bool transparente : {false, true}) {
        SCOPED_TRACE(transparente);
        const QString arq = Caminho("quatro.gif");
        ASSERT_TRUE(gif_.Grava(QuatroPorDois(), arq, transparente, 0xFFFFFF));
        EXPECT_EQ(LeArquivo(arq).toHex(), (CabecalhoQuatroPorDois(transparente) + dados).toHex());
    }
}

TEST_F(SaveGIFTeste, LeitoresIndependentesDecodificamOsMesmosPixels) {
    // Indices 0, 30, ..., 180 pick scattered palette entries, so a table written in the wrong
    // order shows up.
    QImage estreita(1, 7, QImage::Format_Indexed8); // one pixel a row
    estreita.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        estreita.setColor(i, qRgb(i, 255 - i, (i * 7) & 0xFF));
    for (int y = 0; y < 7; ++y)
        estreita.setPixel(0, y, y * 30);

    // (x * 37 + x / 7 + y) % 256 changes almost every pixel, giving many different strings per
    // row.
    QImage longa(600, 3, QImage::Format_Indexed8); // rows long and varied enough to fill the table
    longa.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        longa.setColor(i, qRgb(i, (i * 3) & 0xFF, 255 - i));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 600; ++x)
            longa.setPixel(x, y, (x * 37 + x / 7 + y) % 256);

    QImage cores(13, 9, QImage::Format_RGB32); // through the colour cube; rows padded to 16 bytes
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            cores.setPixel(x, y, qRgb(x * 20, y * 30, (x * y * 5) & 0xFF));

    const struct {
        const char* nome;
        QImage img;
    } casos[] = {{"quatro", QuatroPorDois()}, {"estreita", estreita}, {"longa", longa}, {"cores", cores}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arq = Caminho("caso.gif");
        // Both readers must agree with CorEsperada; a file only one of them accepts fails here.
        ASSERT_TRUE(gif_.Grava(c.img, arq, false, 0));
        ConfereComQt(arq, c.img);
        ConfereComGiflib(arq, c.img);
    }
}

TEST_F(SaveGIFTeste, CodigosPorLinha) {
    QImage estreita(1, 3, QImage::Format_Indexed8);
    estreita.setColorCount(8);
    for (int y = 0; y < 3; ++y)
        estreita.setPixel(0, y, 5 - y);
    // With one pixel per row and a clear code at each row's start, rows 5, 4, 3 give 256 5, 256 4,
    // 256 3, then 257.
    ASSERT_TRUE(gif_.Grava(estreita, Caminho("e.gif"), false, 0));
    EXPECT_EQ(Codigos(LeArquivo(Caminho("e.gif")), false), (std::vector<int>{256, 5, 256, 4, 256, 3, 257}));

    // 600 pixels all different in pairs: 253 strings fill up, a clear code follows, and no
    // code ever reaches the tenth bit.
    QImage longa(600, 1, QImage::Format_Indexed8);
    longa.setColorCount(256);
    // 37 is odd, so x * 37 % 256 visits all 256 indices before repeating.
    for (int x = 0; x < 600; ++x)
        longa.setPixel(x, 0, (x * 37) % 256);
    ASSERT_TRUE(gif_.Grava(longa, Caminho("l.gif"), false, 0));
    const std::vector<int> c = Codigos(LeArquivo(Caminho("l.gif")), false);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.front(), 256);
    EXPECT_EQ(c.back(), 257);
    const auto limpa = std::find(c.begin() + 1, c.end(), 256);
    ASSERT_NE(limpa, c.end());
    EXPECT_EQ(limpa - c.begin(), 1 + 254); // 253 strings entered after codes 1..253, clear after the 254th
    // Every code stays below 511, so the fixed 9-bit reading in Codigos covers all of them.
    EXPECT_LT(*std::max_element(c.begin(), c.end()), 511);
}

TEST_F(SaveGIFTeste, CorTransparente) {
    QImage branca(5, 4, QImage::Format_RGB32);
    branca.fill(Qt::white);
    const struct {
        const char* nome;
        QImage img;
        quint32 cor;
        int indice;
    } casos[] = {
        {"branco no cubo", branca, 0xFFFFFF, 124},
        {"cor fora da paleta", QuatroPorDois(), 0x123456, 0},
        {"azul da paleta", QuatroPorDois(), 0xFF0000, 2}, // blue-green-red order
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The same file name is reused; each case overwrites the previous file.
        ASSERT_TRUE(gif_.Grava(c.img, Caminho("t.gif"), true, c.cor));
        const QByteArray b = LeArquivo(Caminho("t.gif"));
        ASSERT_EQ(b.left(6), "GIF89a");
        // Starts right after the 6 + 7 + 768 bytes of header and table, where the extension sits
        // when it is written.
        const QByteArray ext = b.mid(6 + 7 + 768, 8);
        EXPECT_EQ(ext.left(4).toHex(), "21f90409");
        // Byte 6 of the 8-byte extension holds the palette index the writer marked as transparent.
        EXPECT_EQ(static_cast<uchar>(ext[6]), c.indice);
    }
    // Same white picture with transparency off: the requested colour is ignored and no extension
    // is written.
    ASSERT_TRUE(gif_.Grava(branca, Caminho("t.gif"), false, 0xFFFFFF));
    const QByteArray b = LeArquivo(Caminho("t.gif"));
    EXPECT_EQ(b.left(6), "GIF87a");
    EXPECT_EQ(static_cast<uchar>(b[6 + 7 + 768]), 0x2C); // no extension before the image
    // Entry 124 of the table starts 124 * 3 bytes after the 6 + 7 header bytes; it must be white,
    // the index given for white in the first case.
    EXPECT_EQ(b.mid(6 + 7 + 124 * 3, 3).toHex(), "ffffff");
}

TEST_F(SaveGIFTeste, ProgressoECancelamento) {
    QImage alta(3, 1000, QImage::Format_Indexed8);
    alta.setColorCount(4);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 3; ++x)
            alta.setPixel(x, y, (x + y) % 4);

    // Progress receives whole percentages; the gauge callback receives values rising from 10 by
    // 40/1000 per row.
    std::vector<int> percentuais;
    gif_.Progress = [&](int p) { percentuais.push_back(p); };
    std::vector<double> valores;
    // The gauge's cancel is seen while the bar shows row 250 of 1000.
    gif_.SetProgress(
        [&](double v) {
            valores.push_back(v);
            return v >= 10.0 + 250 * 40.0 / 1000;
        },
        10, 40);
    const QString arq = Caminho("alta.gif");
    ASSERT_TRUE(gif_.Grava(alta, arq, false, 0));
    // One gauge call per row, up to and including the row that asks to cancel: 250 rows.
    ASSERT_EQ(valores.size(), 250u);
    EXPECT_DOUBLE_EQ(valores.front(), 10.04);
    // 250 of 1000 rows is 25%; each percentage from 1 to 25 is reported once, every 10 rows.
    EXPECT_EQ(percentuais, (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                             14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}));

    // After a cancel the file still closes properly and Grava still returns true.
    const QByteArray b = LeArquivo(arq);
    EXPECT_EQ(b.right(2).toHex(), "003b");
    const std::vector<int> c = Codigos(b, false);
    // One clear code per row written: 250 rows.
    EXPECT_EQ(std::count(c.begin(), c.end(), 256), 250);
    EXPECT_EQ(c.back(), 257);
    // The rows written read back as written.
    const QImage lida = QImageReader(arq, "gif").read().convertToFormat(QImage::Format_ARGB32);
    // The height in the file stays 1000 even though only 250 rows were written.
    ASSERT_EQ(lida.height(), 1000);
    for (int y : {0, 137, 249})
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(lida.pixel(x, y), CorEsperada(alta, x, y));

    // A bar whose cancel flag cannot be read stops after the first row.
    gif_.Progress = nullptr;
    gif_.SetProgress([](double) -> bool { throw std::runtime_error("sem formulário"); }, 0, 100);
    // An exception from the gauge callback does not reach the caller; Grava returns true with one
    // row written.
    ASSERT_TRUE(gif_.Grava(alta, arq, false, 0));
    const std::vector<int> c2 = Codigos(LeArquivo(arq), false);
    EXPECT_EQ(std::count(c2.begin(), c2.end(), 256), 1);
}

TEST_F(SaveGIFTeste, ChamadaReentranteEFalhas) {
    QImage img(4, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    int reentrantes = 0;
    bool resposta = true;
    gif_.Progress = [&](int) {
        ++reentrantes;
        resposta = gif_.Grava(img, Caminho("dentro.gif"), false, 0);
    };
    ASSERT_TRUE(gif_.Grava(img, Caminho("fora.gif"), false, 0));
    // The inner calls to Grava return false and create no file, while the outer one completes.
    EXPECT_EQ(reentrantes, 2);
    EXPECT_FALSE(resposta);
    EXPECT_FALSE(QFile::exists(Caminho("dentro.gif")));

    gif_.Progress = nullptr;
    // A null image fails before any file is created.
    EXPECT_FALSE(gif_.Grava(QImage(), Caminho("vazia.gif"), false, 0));
    EXPECT_FALSE(QFile::exists(Caminho("vazia.gif")));
    // A path in a missing folder fails; the next call then shows the object is usable again.
    EXPECT_FALSE(gif_.Grava(img, Caminho("sem/pasta.gif"), false, 0));
    // Not left busy by a failure.
    EXPECT_TRUE(gif_.Grava(img, Caminho("depois.gif"), false, 0));
}

// A picture the disk has no room for is reported unwritten and leaves no file, neither cut short
// nor temporary.
TEST_F(SaveGIFTeste, SemEspacoNaoDeixaArquivo) {
    const QString arq = Caminho("quatro.gif");
    // The full file is written once to measure its size; the limits are then derived from that
    // size.
    ASSERT_TRUE(gif_.Grava(QuatroPorDois(), arq, false, 0xFFFFFF));
    const qint64 tamanho = QFileInfo(arq).size();
    ASSERT_TRUE(QFile::remove(arq));
    // Each limit lasts only for the scope of `disco`, so the folder check that follows runs
    // without the limit.
    for (const qint64 limite : teste::LimiteDeArquivo::Cortes(tamanho)) {
        {
            const teste::LimiteDeArquivo disco(limite);
            EXPECT_FALSE(gif_.Grava(QuatroPorDois(), arq, false, 0xFFFFFF)) << limite;
        }
        EXPECT_EQ(teste::ConteudoDaPasta(dir_.path()), "") << limite;
    }
}
