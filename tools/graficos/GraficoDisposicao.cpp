// Where a chart's titles and legend go in its rectangle, and the least size at which they, and
// the names of the points, show whole.
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "GraficoDesenho.h"
#include "GraficoMedidas.h"

namespace zorv {

namespace {

using namespace grafico;

// A text in its room, cut short with an ellipsis when it does not fit.
DisposicaoGrafico::Texto NaCaixa(const QFontMetricsF& fm, const QRectF& caixa, const QString& texto,
                                 bool vertical = false) {
    DisposicaoGrafico::Texto t;
    t.inteiro = texto;
    t.caixa = caixa;
    t.vertical = vertical;
    t.largura = fm.horizontalAdvance(texto);
    const double cabe = vertical ? caixa.height() : caixa.width();
    t.mostrado = t.largura <= cabe ? texto : fm.elidedText(texto, Qt::ElideRight, std::max(0.0, cabe));
    return t;
}

// The legend at the right of the area: one entry per point of a one-set chart, one per set
// otherwise. A legend taller than its room takes a smaller type, and then shows the entries
// that fit; its width is that of its longest entry, up to its share of the area. Returns the
// width it takes.
double DispoeLegenda(DisposicaoGrafico& x, const DadosDesenho& d, const QRectF& area, double u) {
    x.legenda = area;
    x.entradas = EntradasDaLegenda(d);
    x.fonteLegenda = x.fonte;
    if (x.entradas == 0) return 0;
    QFontMetricsF fm(x.fonteLegenda);
    double linha = LinhaDaLegenda(fm);
    while (x.entradas * linha > area.height() && x.fonteLegenda.pixelSize() > 4) {
        x.fonteLegenda.setPixelSize(x.fonteLegenda.pixelSize() - 1);
        fm = QFontMetricsF(x.fonteLegenda);
        linha = LinhaDaLegenda(fm);
    }
    const int mostradas = std::min(x.entradas, std::max(1, int(area.height() / linha)));
    const double marca = fm.height() * 0.7;
    const double largura = std::min(LarguraDaLegenda(fm, d, mostradas, u), area.width() * kParteDaLegenda);
    const double esquerda = area.right() - largura;
    double y = area.top() + std::max(0.0, (area.height() - mostradas * linha) / 2);
    for (int i = 0; i < mostradas; ++i, y += linha) {
        const QRectF amostra(esquerda + 2 * u, y + (linha - marca) / 2, marca, marca);
        x.amostras << amostra;
        x.legendas << NaCaixa(
            fm, QRectF(amostra.right() + 4 * u, y, area.right() - amostra.right() - 4 * u, linha),
            d.legendas->at(i));
    }
    return largura;
}

// What a drawing of the size needs to show its legend in its own type, unshortened, and the
// name of every point on the axis: the room the titles, the legend and the axes take.
QSizeF TamanhoPedido(const DadosDesenho& d, const QSizeF& tamanho) {
    const double u = UnidadeDoTamanho(tamanho);
    const QFontMetricsF fm(FonteDoTamanho(tamanho));
    // The margins and the titles: what the layout at this size leaves out of the legend's room.
    const QSizeF titulos = tamanho - DispoeGrafico(d, QRectF(QPointF(), tamanho)).legenda.size();
    const int entradas = EntradasDaLegenda(d);
    const double legenda = entradas > 0 ? LarguraDaLegenda(fm, d, std::min(entradas, 200), u) : 0;
    double largura = legenda / kParteDaLegenda;
    double alturaPlano = 0;
    const bool pizza = d.tipo == Pizza || d.tipo == PizzaFunda;
    const bool eixos = !pizza && d.tipo != Polar;
    // A pie beside a tall legend keeps a width of its own, so that its slices show.
    if (pizza) largura = std::max(largura, legenda + 6 * u + entradas * LinhaDaLegenda(fm) * 0.6);
    if (eixos && d.rotulosVisiveis) {
        const double maior = MaiorCategoria(fm, d, 200);
        if (d.tipo == Horizontais) {
            // The names stand at the left of the bars, within their share of the width.
            alturaPlano = (d.pontos + 2) * fm.height();
            largura = std::max(largura, legenda + 6 * u + (maior + 4 * u) / kParteDosNomes);
        } else {
            // The scale's marks at the left: about as wide as the largest value.
            double valor = 0;
            for (double v : *d.valores)
                if (std::isfinite(v)) valor = std::max(valor, std::fabs(v));
            const double marcas =
                fm.horizontalAdvance(QLatin1Char('-') + NumeroGraficoDesenho(valor)) + 4 * u;
            largura = std::max(largura, legenda + 6 * u + marcas + d.pontos * (maior + 4 * u) + 2 * u);
        }
    }
    return {titulos.width() + largura,
            titulos.height() + std::max(entradas * LinhaDaLegenda(fm), alturaPlano)};
}

} // namespace

DisposicaoGrafico DispoeGrafico(const DadosDesenho& d, const QRectF& r) {
    DisposicaoGrafico x;
    const double u = UnidadeDoTamanho(r.size());
    x.fonte = FonteDoTamanho(r.size());
    const QFontMetricsF fm(x.fonte);
    QRectF area = r.adjusted(6 * u, 4 * u, -6 * u, -4 * u);
    x.fonteTitulo = FonteDoTitulo(x.fonte);
    if (!d.titulo.isEmpty()) {
        const QFontMetricsF fmTitulo(x.fonteTitulo);
        x.titulo =
            NaCaixa(fmTitulo, QRectF(area.left(), area.top(), area.width(), fmTitulo.height()), d.titulo);
        area.setTop(area.top() + fmTitulo.height() * 1.2);
    }
    if (!d.tituloAbaixo.isEmpty()) {
        x.tituloAbaixo = NaCaixa(
            fm, QRectF(area.left(), area.bottom() - fm.height(), area.width(), fm.height()), d.tituloAbaixo);
        area.setBottom(area.bottom() - fm.height() * 1.2);
    }
    if (!d.tituloEsquerda.isEmpty()) {
        x.tituloEsquerda =
            NaCaixa(fm, QRectF(area.left(), area.top(), fm.height(), area.height()), d.tituloEsquerda, true);
        area.setLeft(area.left() + fm.height() * 1.3);
    }
    const double legenda = DispoeLegenda(x, d, area, u);
    if (legenda > 0) area.setRight(area.right() - legenda - 6 * u);
    x.plano = area;
    return x;
}

QSizeF TamanhoLegivel(const DadosDesenho& d, QSizeF tamanho) {
    // The type grows with the size: a few rounds settle it.
    for (int volta = 0; volta < 6; ++volta) {
        QSizeF pedido = TamanhoPedido(d, tamanho).expandedTo(tamanho);
        // What the layout at that size still cuts short: a title, grown by what it lacks; a
        // legend entry, by what it lacks over the legend's share of the width.
        const DisposicaoGrafico x = DispoeGrafico(d, QRectF(QPointF(0, 0), pedido));
        double largura = 0, altura = 0;
        for (const DisposicaoGrafico::Texto* t : {&x.titulo, &x.tituloAbaixo, &x.tituloEsquerda}) {
            if (t->inteiro.isEmpty() || t->Inteiro()) continue;
            if (t->vertical)
                altura = std::max(altura, t->largura - t->caixa.height());
            else
                largura = std::max(largura, t->largura - t->caixa.width());
        }
        for (const DisposicaoGrafico::Texto& t : x.legendas)
            if (!t.Inteiro()) largura = std::max(largura, (t.largura - t.caixa.width()) / kParteDaLegenda);
        if (x.legendas.size() < x.entradas || x.fonteLegenda.pixelSize() < x.fonte.pixelSize())
            altura =
                std::max(altura, x.entradas * LinhaDaLegenda(QFontMetricsF(x.fonte)) - x.legenda.height());
        pedido += QSizeF(std::ceil(largura), std::ceil(altura));
        if (pedido.width() <= tamanho.width() && pedido.height() <= tamanho.height()) break;
        tamanho = tamanho.expandedTo(pedido);
    }
    return tamanho;
}

} // namespace zorv
