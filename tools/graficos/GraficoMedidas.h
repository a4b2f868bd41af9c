#pragma once
// The measures a chart's drawing and its layout share: the unit and type of a size, the
// legend's entries and line, a point's name and a value as text.
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "GraficoDesenho.h"

namespace zorv::grafico {

// The kinds, by GraphType - 1.
enum Tipo {
    Pizza,
    PizzaFunda,
    Barras,
    BarrasFundas,
    Horizontais,
    Linhas,
    Logaritmo,
    Areas,
    Pontos,
    Polar,
    Hlc
};

// Lines and text grow with a small chart up to a window's usual size, then stay.
inline double UnidadeDoTamanho(const QSizeF& tamanho) {
    return std::clamp(std::min(tamanho.width(), tamanho.height()) / 300.0, 1.0, 2.0);
}
inline QFont FonteDoTamanho(const QSizeF& tamanho) {
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPixelSize(
        std::clamp(int(std::lround(std::min(tamanho.width(), tamanho.height()) / 26.0)), 6, 13));
    return fonte;
}

// A point's name on the axis: its label, else (one set) its legend, else its number.
inline QString CategoriaDoPonto(const DadosDesenho& d, int pt) {
    QString r = d.rotulos->value(pt - 1);
    if (r.isEmpty() && d.conjuntos == 1) r = d.legendas->value(pt - 1);
    return r.isEmpty() ? QString::number(pt) : r;
}

// The widest of the names of the first `ate` points, in the type.
inline double MaiorCategoria(const QFontMetricsF& fm, const DadosDesenho& d, int ate) {
    double maior = 0;
    for (int pt = 1; pt <= std::min(d.pontos, ate); ++pt)
        maior = std::max(maior, fm.horizontalAdvance(CategoriaDoPonto(d, pt)));
    return maior;
}

// How many legend entries the chart shows: one per point of a one-set chart, one per set
// otherwise, as far as texts were given; none when every one of them is empty.
inline int EntradasDaLegenda(const DadosDesenho& d) {
    const int n = d.conjuntos == 1 ? d.pontos : d.conjuntos;
    const int ultima = std::min(n, int(d.legendas->size()));
    for (int i = 0; i < ultima; ++i)
        if (!d.legendas->at(i).isEmpty()) return ultima;
    return 0;
}

// The height of a legend line in the type.
inline double LinhaDaLegenda(const QFontMetricsF& fm) {
    return fm.height() * 1.15;
}

// The width a legend of its first `n` entries takes whole: its longest text, its mark and margins.
inline double LarguraDaLegenda(const QFontMetricsF& fm, const DadosDesenho& d, int n, double u) {
    double maior = 0;
    for (int i = 0; i < n; ++i)
        maior = std::max(maior, fm.horizontalAdvance(d.legendas->at(i)));
    return maior + fm.height() * 0.7 + 8 * u;
}

// The titles' type: the chart's, bold and a quarter larger.
inline QFont FonteDoTitulo(const QFont& fonte) {
    QFont negrito = fonte;
    negrito.setBold(true);
    negrito.setPixelSize(fonte.pixelSize() * 5 / 4);
    return negrito;
}

inline QString NumeroGraficoDesenho(double v) {
    if (std::fabs(v) >= 1e6 || (v != 0 && std::fabs(v) < 1e-3)) return QString::number(v, 'g', 4);
    return QString::number(v, 'f', std::fabs(v - std::round(v)) < 1e-9 ? 0 : 2);
}

// The horizontal bars' point names take at most this share of the width.
constexpr double kParteDosNomes = 1.0 / 3;
// The legend takes at most this share of the width; beyond it its texts are cut short.
constexpr double kParteDaLegenda = 0.35;

} // namespace zorv::grafico
