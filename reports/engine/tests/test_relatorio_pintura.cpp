#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "ApoioRelatorio.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The synthetic report drawn with the real fonts, on any surface.
class Pintura : public RelatorioTeste {
protected:
    void SetUp() override {
        RelatorioTeste::SetUp();
        MotorRelatorio().DefineMedidor(nullptr);
    }
    void Desenha(ReportSurface& s) {
        s.Fonte = FonteSaida{};
        RelatorioSintetico(
            [&](const QVariant& v, double x, double y, const QString& a) {
                Item(v, x, y, a, kExportaNenhum, kImpressaoGrafico, 0, QString(), &s);
            },
            [&](int n) {
                if (n > 1) s.NovaPagina();
            },
            [] {});
    }
    // Rightmost dark pixel in a band of rows, scanning columns below `ate`.
    static int DireitaEscura(const QImage& img, int y0, int y1, int ate) {
        for (int x = ate; x >= 0; --x)
            for (int y = y0; y <= y1; ++y)
                if (QColor(img.pixel(x, y)).lightness() < 128) return x;
        return -1;
    }
    // What a page in millimetres looks like at 96 dots per inch, wherever it was drawn.
    static void ConfereMarcas(const QImage& img) {
        const auto px = [](double mm) { return int(std::lround(mm * 96 / 25.4)); };
        // The rule at 20 mm from 10 to 190 mm; the box filled in light grey with a black border.
        EXPECT_LT(QColor(img.pixel(px(100), px(20))).lightness(), 80);
        EXPECT_GT(QColor(img.pixel(px(100), px(22))).lightness(), 200);
        EXPECT_GT(QColor(img.pixel(px(5), px(20))).lightness(), 200);
        const QColor caixa(img.pixel(px(85), px(62)));
        EXPECT_NEAR(caixa.red(), 224, 8);
        EXPECT_NEAR(caixa.blue(), 224, 8);
        // The light-grey rule from 75 to 76 mm.
        EXPECT_NEAR(QColor(img.pixel(px(100), px(75.5))).red(), 224, 10);
        // The picture's red band at its top, its blue below.
        EXPECT_GT(QColor(img.pixel(px(160), px(80.8))).red(), 200);
        EXPECT_GT(QColor(img.pixel(px(160), px(86))).blue(), 200);
        // "Página 1", right-aligned at 190 mm, ends there.
        const int fim = DireitaEscura(img, px(10), px(13), px(195));
        EXPECT_LE(fim, px(190) + 1);
        EXPECT_GE(fim, px(190) - 4);
    }
};

} // namespace

TEST_F(Pintura, PaginaEmPng) {
    Desenha(*saida);
    const QString png = Arquivo(QStringLiteral("pagina.png"));
    ASSERT_TRUE(saida->Imagem()->save(png, "PNG"));
    const QImage img(png);
    ConfereMarcas(img);
    // The box's border of one pixel, drawn on the page picture.
    EXPECT_LT(QColor(img.pixel(189, 189)).lightness(), 80);
}

TEST_F(Pintura, ImpressoraEmPdf) {
    const QString pdf = Arquivo(QStringLiteral("relatorio.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The page drawn from the paper's corner: the marks are checked in the paper's millimetres.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        auto s = ReportSurface::Impressora(printer);
        Desenha(*s);
        s->Termina();
    }
    QProcess texto;
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString saidaTexto = QString::fromUtf8(texto.readAllStandardOutput());
    const QStringList ordem = {QStringLiteral("Ordem de serviço nº 1"), QStringLiteral("Página 1"),
                               QStringLiteral("Centralizado"), QStringLiteral("Cliente: José & Filhos"),
                               QStringLiteral("1234,5"), QStringLiteral("Fim da página 1"),
                               QStringLiteral("Ordem de serviço nº 2"), QStringLiteral("Fim da página 2")};
    qsizetype pos = 0;
    for (const QString& t : ordem) {
        const qsizetype achado = saidaTexto.indexOf(t, pos);
        EXPECT_GE(achado, pos) << t.toStdString() << "\n" << saidaTexto.toStdString();
        if (achado >= 0) pos = achado + t.size();
    }
    EXPECT_TRUE(saidaTexto.contains(QRegularExpression(QStringLiteral("Texto +justificado +em +uma +faixa +larga"))))
        << saidaTexto.toStdString();
    EXPECT_EQ(saidaTexto.count(QChar(12)), 2); // two pages

    QProcess raster;
    const QString base = Arquivo(QStringLiteral("pagina"));
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                              QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, base});
    ASSERT_TRUE(raster.waitForFinished(30000));
    const QImage pagina(base + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    ConfereMarcas(pagina);
    if (!qEnvironmentVariableIsEmpty("ZORV_GUARDA_PAGINA")) pagina.save(qEnvironmentVariable("ZORV_GUARDA_PAGINA"));
}
