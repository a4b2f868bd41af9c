// The same 3,800 values charted and drawn into a 1200 x 900 image by our chart control and by
// Qt Charts: 1,900 sets of 2 points as bars with depth (the several-set default kind), and one
// set of 3,800 points with a legend each as a pie with depth (the one-set default kind).
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPieSeries>
#include <benchmark/benchmark.h>

#include "AplicacaoBench.h"
#include "Ambiente.h"
#include "Grafico.h"
#include "RelatorBench.h"
#include "Twips.h"

namespace {

using namespace zorv;

// 1,900 sets of 2 points give 3,800 values, and the pie uses that same total as one set, so both
// charts draw the same amount of data.
constexpr int kConjuntos = 1900;
constexpr int kPontos = 2;
constexpr int kValores = kConjuntos * kPontos;
const QSize kTamanho(1200, 900);

// (i * 37) % 101 lies between 0 and 100, so values range from 10 to 110 and repeat every 101
// indices; for example, i = 3 gives 111 % 101 = 10, so the value is 20.
double Valor(int i) {
    return 10 + (i * 37) % 101;
}

// Built once per benchmark outside the loop; every iteration paints over the same image.
QImage Tela() {
    QImage img(kTamanho, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void GraficoBarras(benchmark::State& estado) {
    QImage img = Tela();
    for (auto _ : estado) {
        Grafico g;
        g.SetAvancoAutomatico(1);
        g.SetNumPoints(kPontos);
        g.SetNumSets(kConjuntos);
        g.SetGraphType(4);
        g.SetGraphStyle(0);
        // Feeds Valor(0) through Valor(3799) in order, the same sequence that QtChartsBarras
        // builds as s * kPontos + p.
        for (int i = 0; i < kValores; ++i)
            g.SetGraphData(Valor(i));
        // The painter is local to the pass, so it ends, and all drawing finishes, inside the timed
        // region.
        QPainter p(&img);
        g.Desenha(p, QRectF(img.rect()));
    }
}

void QtChartsBarras(benchmark::State& estado) {
    QImage img = Tela();
    for (auto _ : estado) {
        // The series is created with new because addSeries hands it to the chart, and every
        // appended set belongs to the series.
        auto* serie = new QBarSeries;
        for (int s = 0; s < kConjuntos; ++s) {
            auto* conjunto = new QBarSet(QString::number(s + 1));
            for (int p = 0; p < kPontos; ++p)
                *conjunto << Valor(s * kPontos + p);
            serie->append(conjunto);
        }
        QChart grafico;
        // With animation off, render draws the final chart at once rather than its first frame.
        grafico.setAnimationOptions(QChart::NoAnimation);
        grafico.addSeries(serie);
        // Axes are created after addSeries because they are derived from the series already in the
        // chart.
        grafico.createDefaultAxes();
        QGraphicsScene cena;
        cena.addItem(&grafico);
        grafico.resize(kTamanho);
        QPainter p(&img);
        // Maps the chart's 1200 x 900 scene area onto the whole image.
        cena.render(&p, QRectF(img.rect()), QRectF(QPointF(0, 0), kTamanho));
        // The chart lives on the stack and the scene deletes its remaining items when it is
        // destroyed, so the chart is removed first.
        cena.removeItem(&grafico);
    }
}

void GraficoPizza(benchmark::State& estado) {
    QImage img = Tela();
    for (auto _ : estado) {
        Grafico g;
        g.SetAvancoAutomatico(1);
        g.SetNumSets(1);
        g.SetNumPoints(kValores);
        g.SetGraphType(2);
        for (int i = 0; i < kValores; ++i)
            g.SetLegendText(QStringLiteral("Item %1").arg(i + 1));
        for (int i = 0; i < kValores; ++i)
            g.SetGraphData(Valor(i));
        QPainter p(&img);
        g.Desenha(p, QRectF(img.rect()));
    }
}

void QtChartsPizza(benchmark::State& estado) {
    QImage img = Tela();
    for (auto _ : estado) {
        auto* serie = new QPieSeries;
        for (int i = 0; i < kValores; ++i)
            serie->append(QStringLiteral("Item %1").arg(i + 1), Valor(i));
        QChart grafico;
        grafico.setAnimationOptions(QChart::NoAnimation);
        grafico.addSeries(serie);
        QGraphicsScene cena;
        cena.addItem(&grafico);
        grafico.resize(kTamanho);
        QPainter p(&img);
        cena.render(&p, QRectF(img.rect()), QRectF(QPointF(0, 0), kTamanho));
        cena.removeItem(&grafico);
    }
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    // Each name and function pair is registered in this order, each fixed at three iterations and
    // reported in milliseconds.
    const std::pair<const char*, void (*)(benchmark::State&)> casos[] = {{"GraficoBarras", GraficoBarras},
                                                                         {"QtChartsBarras", QtChartsBarras},
                                                                         {"GraficoPizza", GraficoPizza},
                                                                         {"QtChartsPizza", QtChartsPizza}};
    for (const auto& [nome, funcao] : casos)
        benchmark::RegisterBenchmark(nome, funcao)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("GraficoBarras"), QStringLiteral("QtChartsBarras")},
                                   {QStringLiteral("GraficoPizza"), QStringLiteral("QtChartsPizza")}});
    benchmark::Shutdown();
    return r;
}
