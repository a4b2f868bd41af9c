/*
 * Times the drawing of a 1000-page report two ways and reports them as pairs: through the
 * program's ImprimeItem with attribute strings on a ReportSurface, and through a plain QPainter
 * drawing the same boxes, rules and texts. MontaPagina fills the three page lists once in main,
 * and each case then draws them on every page, into a PDF file in a temporary directory or into
 * one reused page image. Both sides read the same lists, so they must be built before any case
 * runs.
 */
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

#include "AplicacaoBench.h"
#include "Ambiente.h"
#include "LinguagemRelatorio.h"
#include "RelatorBench.h"
#include "ReportEngine.h"
#include "Twips.h"

namespace {

using namespace zorv;

// Pages drawn in each timed iteration, for both the PDF and the image cases.
constexpr int kPaginas = 1000;

// One page's fixed mix: texts in a few fonts (right-aligned and limited ones among them),
// rules and filled boxes, at millimetre positions.
struct TextoPagina {
    // Text, position in millimetres, the attribute string ImprimeItem reads, the font the peer
    // builds with ParaQFont, and whether x is the right edge.
    QString texto;
    double x, y;
    QString atributos;
    FonteSaida fonte;
    bool direita;
};
// Corners in millimetres; cor is a packed colour, and the peer draws its own fixed colours instead
// of decoding it.
struct Retangulo {
    double x1, y1, x2, y2;
    quint32 cor;
};

// Filled once by MontaPagina and only read afterwards by both sides.
std::vector<TextoPagina> g_textos;
std::vector<Retangulo> g_regras;
std::vector<Retangulo> g_caixas;

// 24 texts in three columns, 10 mm apart down the page; every third text is right-aligned at x =
// 190. Six rules run 45 mm apart, and three boxes each 108 by 8 mm are filled grey (14737632 is
// 224 × 65536 + 224 × 256 + 224, the QColor(224, 224, 224) the peer uses).
void MontaPagina() {
    for (int i = 0; i < 24; ++i) {
        TextoPagina t;
        t.y = 20 + i * 10;
        t.x = (i % 3 == 2) ? 190 : 10 + (i % 3) * 60;
        t.texto = QStringLiteral("Item %1 peça de reposição").arg(i);
        t.direita = i % 3 == 2;
        t.fonte.nome = i % 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
        t.fonte.tamanho = i % 4 ? 8.25 : 10;
        t.fonte.negrito = i % 5 == 0;
        t.atributos = QStringLiteral("F=%1|S=%2|B=%3|L=120%4")
                          .arg(t.fonte.nome, QString::number(t.fonte.tamanho, 'f', 2), t.fonte.negrito ? "True" : "0",
                               t.direita ? "|JD" : "");
        g_textos.push_back(t);
    }
    for (int i = 0; i < 6; ++i) g_regras.push_back({10, 15.0 + i * 45, 190, 15.0 + i * 45, 0});
    for (int i = 0; i < 3; ++i) g_caixas.push_back({12, 40.0 + i * 80, 120, 48.0 + i * 80, 14737632});
}

// Millimetres to pixels through 56.7 twips per millimetre over tp twips per pixel; at tp 15, 10 mm
// gives 567 / 15 = 37.8, rounded to 38.
int Px(double mm, double tp) { return int(std::nearbyint(mm * 56.7 / tp)); }

// Boxes take their width and height after the colour, while rules take both end points.
void PaginaNossa(ReportSurface& s) {
    int exporta = kExportaNenhum, tipo = kImpressaoGrafico, procura = 0;
    const QString vazio;
    for (const Retangulo& c : g_caixas) {
        QString a = QStringLiteral("BOX=F%1/%2/%3/%4/%5").arg(c.cor).arg(c.x1).arg(c.y1).arg(c.x2 - c.x1).arg(c.y2 - c.y1);
        ImprimeItem(QVariant(), c.x1, c.y1, a, &s, vazio, exporta, tipo, procura);
    }
    for (const Retangulo& r : g_regras) {
        QString a = QStringLiteral("LIN=B%1/%2/%3/%4/%5").arg(r.cor).arg(r.x1).arg(r.y1).arg(r.x2).arg(r.y2);
        ImprimeItem(QVariant(), r.x1, r.y1, a, &s, vazio, exporta, tipo, procura);
    }
    for (const TextoPagina& t : g_textos) {
        QString a = t.atributos;
        ImprimeItem(t.texto, t.x, t.y, a, &s, vazio, exporta, tipo, procura);
    }
}

// Right-aligned texts move left by their advance, and the ascent is added because drawText places
// the baseline, not the top.
void PaginaPar(QPainter& p, double tpx, double tpy) {
    for (const Retangulo& c : g_caixas)
        p.fillRect(QRect(QPoint(Px(c.x1, tpx), Px(c.y1, tpy)), QPoint(Px(c.x2, tpx), Px(c.y2, tpy))), QColor(224, 224, 224));
    for (const Retangulo& r : g_regras)
        p.fillRect(QRect(QPoint(Px(r.x1, tpx), Px(r.y1, tpy)), QPoint(Px(r.x2, tpx), Px(r.y2, tpy))), Qt::black);
    for (const TextoPagina& t : g_textos) {
        const QFont f = t.fonte.ParaQFont();
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetricsF fm(f, p.device());
        double x = Px(t.x, tpx);
        if (t.direita) x -= fm.horizontalAdvance(t.texto);
        p.drawText(QPointF(x, Px(t.y, tpy) + fm.ascent()), t.texto);
    }
}

void NovaImpressora(QPrinter& printer, const QString& arquivo) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
}

// Each page opens with a PAGINA command that carries its number, before the page's items.
void NossoPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    for (auto _ : estado) {
        QPrinter printer(QPrinter::HighResolution);
        NovaImpressora(printer, dir.filePath(QStringLiteral("nosso.pdf")));
        auto s = ReportSurface::Impressora(printer);
        int exporta = kExportaNenhum, tipo = kImpressaoGrafico, procura = 0;
        for (int n = 1; n <= kPaginas; ++n) {
            if (n > 1) s->NovaPagina();
            QString cmd = MontaComando(QStringLiteral("PAGINA"), {{QStringLiteral("NRPG"), QString::number(n)}});
            ImprimeItem(QVariant(), 0, 0, cmd, s.get(), QString(), exporta, tipo, procura);
            PaginaNossa(*s);
        }
        s->Termina();
    }
}

void QPainterPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    for (auto _ : estado) {
        QPrinter printer(QPrinter::HighResolution);
        NovaImpressora(printer, dir.filePath(QStringLiteral("par.pdf")));
        QPainter p(&printer);
        // Twips per device pixel at the printer's resolution.
        const double tp = 1440.0 / printer.logicalDpiX();
        for (int n = 1; n <= kPaginas; ++n) {
            if (n > 1) printer.newPage();
            PaginaPar(p, tp, tp);
        }
        p.end();
    }
}

// One page-sized surface is cleared and redrawn for every page.
void NossoImagem(benchmark::State& estado) {
    for (auto _ : estado) {
        auto s = ReportSurface::Pagina(196.9841, 286.8078);
        for (int n = 1; n <= kPaginas; ++n) {
            s->Limpa();
            PaginaNossa(*s);
        }
        benchmark::DoNotOptimize(s->Imagem()->constBits());
    }
}

void QPainterImagem(benchmark::State& estado) {
    for (auto _ : estado) {
        // The surface is finished before a QPainter opens on its image, and the peer then paints
        // every page at a fixed 15 twips per pixel.
        auto s = ReportSurface::Pagina(196.9841, 286.8078); // the same page picture
        QImage& img = *s->Imagem();
        s->Termina();
        QPainter p(&img);
        for (int n = 1; n <= kPaginas; ++n) {
            p.fillRect(img.rect(), Qt::white);
            PaginaPar(p, 15, 15);
        }
        benchmark::DoNotOptimize(img.constBits());
    }
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    MotorRelatorio(); // the font substitutions, for both sides
    MontaPagina();
    const std::pair<const char*, void (*)(benchmark::State&)> casos[] = {
        {"ImprimeItem_pdf_1000_paginas", NossoPdf},
        {"QPainter_pdf_1000_paginas", QPainterPdf},
        {"ImprimeItem_imagem_1000_paginas", NossoImagem},
        {"QPainter_imagem_1000_paginas", QPainterImagem}};
    // Registered at run time under readable names; this must come before Initialize so that
    // filters apply to them.
    for (const auto& [nome, funcao] : casos)
        benchmark::RegisterBenchmark(nome, funcao)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa(
        {{QStringLiteral("ImprimeItem_pdf_1000_paginas"), QStringLiteral("QPainter_pdf_1000_paginas")},
         {QStringLiteral("ImprimeItem_imagem_1000_paginas"), QStringLiteral("QPainter_imagem_1000_paginas")}});
    benchmark::Shutdown();
    return r;
}
