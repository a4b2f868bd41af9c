/*
 * Draws a whole chart into a rectangle with a QPainter: white background, optional border, titles,
 * legend, and then either a pie or an axis chart in the plot area that DispoeGrafico lays out.
 * Pintor carries the painter, the data, a size unit and a font, and turns a set index into a
 * colour, a hatching or a dash style, so monochrome output stays readable. For axis charts, Eixos
 * first picks how sets combine at each point, works out the drawn values, the scale and the plot
 * rectangle, and then Desenha paints the grid and labels before the bars, areas, high-low-close
 * marks or lines. DesenhaGrafico saves and restores the painter, so the caller's state is left as
 * it was.
 */
#include "GraficoDesenho.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "Cores.h"
#include "GraficoMedidas.h"

namespace zorv {

namespace {

using namespace grafico;

// Used to turn degrees into radians for pie slices, labels and polar angles.
constexpr double kPi = 3.14159265358979323846;

// Windows colour values (0x00BBGGRR) of the sets, vivid and pastel.
constexpr quint32 kVivas[] = {0x0000D0, 0x00A000, 0xD00000, 0x00C0E0, 0xC000C0, 0xC0C000,
                              0x0080FF, 0x800080, 0x008080, 0x808000, 0x000080, 0x404040};
// Must keep the same length as kVivas, because Cor wraps the index by the size of kVivas for
// either table.
constexpr quint32 kPasteis[] = {0x9999FF, 0x99E699, 0xFFB399, 0x99F0FF, 0xF0A0F0, 0xE6E699,
                                0x99CCFF, 0xCC99CC, 0x99CCCC, 0xCCCC99, 0x9999CC, 0xC0C0C0};
// Monochrome fills take the hatching of their index, wrapping after twelve, so set 13 gets the
// same pattern as set 1.
constexpr Qt::BrushStyle kHachuras[] = {Qt::FDiagPattern,     Qt::BDiagPattern,  Qt::CrossPattern,
                                        Qt::DiagCrossPattern, Qt::HorPattern,    Qt::VerPattern,
                                        Qt::Dense5Pattern,    Qt::Dense3Pattern, Qt::Dense6Pattern,
                                        Qt::Dense2Pattern,    Qt::Dense4Pattern, Qt::Dense1Pattern};
// Monochrome lines take a dash style by index, wrapping after five, so index 5 is solid again.
constexpr Qt::PenStyle kTracos[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                    Qt::DashDotDotLine};

// The brushes, pens and measures of one drawing.
class Pintor {
public:
    // The unit and the font come from the target's size, so line widths, markers and text scale
    // with the drawing; the painter and the data are held by reference and must outlive the
    // Pintor.
    Pintor(QPainter& p, const QRectF& r, const DadosDesenho& d)
        : p(p), d(d), u(UnidadeDoTamanho(r.size())), fonte(FonteDoTamanho(r.size())) {}

    // Colours wrap after twelve entries, so index 13 gives the second colour; monochrome ignores
    // the index and always gives black.
    QColor Cor(int i) const {
        if (d.monocromatico) return Qt::black;
        const auto& tabela = d.pastel ? kPasteis : kVivas;
        return ResolveCor(tabela[size_t(i) % std::size(kVivas)]);
    }
    // Fills a shape with the set's colour, or in monochrome with its hatching on white.
    void Preenche(const QPainterPath& forma, int i, bool contorno = true, double escurece = 100) {
        // The outline is 0.7 units wide; without it the shape's edge is not stroked at all.
        p.setPen(contorno ? QPen(Qt::black, 0.7 * u) : QPen(Qt::NoPen));
        // Drawn twice in monochrome: first filled white so the gaps in the hatching show white
        // rather than whatever lies beneath, then filled with the black pattern.
        if (d.monocromatico) {
            p.setBrush(Qt::white);
            p.drawPath(forma);
            p.setBrush(QBrush(Qt::black, kHachuras[size_t(i) % std::size(kHachuras)]));
        } else {
            // darker(100) leaves the colour as it is; larger factors such as 150 or 160 shade the
            // side faces of pies and bars with depth.
            p.setBrush(Cor(i).darker(int(escurece)));
        }
        p.drawPath(forma);
    }
    void Retangulo(const QRectF& r, int i, bool contorno = true, double escurece = 100) {
        QPainterPath c;
        // Normalized so a rectangle with a negative width or height, such as a bar below zero,
        // still fills correctly.
        c.addRect(r.normalized());
        Preenche(c, i, contorno, escurece);
    }
    // The width is in units; in monochrome the dash pattern takes over from colour to tell sets
    // apart.
    QPen Linha(int i, double largura) const {
        QPen pen(Cor(i), largura * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (d.monocromatico) pen.setStyle(kTracos[size_t(i) % std::size(kTracos)]);
        return pen;
    }
    // The shape cycles by index (square, circle, triangle), and in monochrome the fill alternates
    // black and white, so index 0 is a black square, 1 a white circle, 2 a black triangle and 3 a
    // white square.
    void Marcador(QPointF c, int i) {
        // Half the marker's side, so markers are 6 units across.
        const double m = 3 * u;
        p.setPen(QPen(Qt::black, 0.6 * u));
        p.setBrush(d.monocromatico ? (i % 2 ? QBrush(Qt::white) : QBrush(Qt::black)) : QBrush(Cor(i)));
        switch (i % 3) {
        case 0:
            p.drawRect(QRectF(c.x() - m, c.y() - m, 2 * m, 2 * m));
            break;
        case 1:
            p.drawEllipse(c, m, m);
            break;
        default:
            p.drawPolygon(QPolygonF(
                {QPointF(c.x(), c.y() - m), QPointF(c.x() + m, c.y() + m), QPointF(c.x() - m, c.y() + m)}));
        }
    }
    // Text is drawn with the pen, so only the pen changes; the brush is left as the caller set it.
    void Texto(const QRectF& r, int alinha, const QString& t, const QColor& cor = Qt::black) {
        p.setPen(cor);
        p.drawText(r, alinha, t);
    }
    QPen Grade() const { return QPen(QColor(170, 170, 170), 0.6 * u, Qt::DashLine); }

    QPainter& p;
    const DadosDesenho& d;
    double u = 1;
    QFont fonte;
};

// A tick step of 1, 2 or 5 times a power of ten that cuts the range into about five parts.
double PassoRedondo(double faixa) {
    // A range of zero or less, where the logarithm would fail, gets a step of 1.
    if (faixa <= 0) return 1;
    const double bruto = faixa / 5;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double f = bruto / potencia;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * potencia;
}

// ---------------------------------------------------------------- pies

void DesenhaPizza(Pintor& g, const QRectF& area, bool funda) {
    const DadosDesenho& d = g.d;
    QPainter& p = g.p;
    const int estilo = d.estilo;
    // A value that is not finite makes no slice; the shares are worked out on the values over
    // the largest, so that no sum overflows.
    std::vector<double> v;
    // Only set 1 is drawn; negative values count as zero, as do values that are not finite.
    double maior = 0;
    for (int i = 1; i <= d.pontos; ++i) {
        const double x = d.Valor(1, i);
        v.push_back(std::isfinite(x) ? std::max(0.0, x) : 0.0);
        maior = std::max(maior, v.back());
    }
    // Each share is v / maior / total. Example: values 2 and 6 give maior 6 and total 1/3 + 1 =
    // 4/3, so the 2 takes (1/3) / (4/3) = 25%.
    double total = 0;
    for (double x : v)
        total += maior > 0 ? x / maior : 0;
    // Styles 1, 2, 5 and 7 put their labels outside the pie, so the radius shrinks to leave room
    // for them.
    const bool fora = estilo == 1 || estilo == 2 || estilo == 5 || estilo == 7;
    // With depth the ellipse is flattened to 0.6 of its height, so the height allows a larger
    // radius than a flat pie would.
    const double raio =
        std::min(area.width(), area.height() / (funda ? 0.75 : 1.0)) / 2 * (fora ? 0.72 : 0.85);
    const double achata = funda ? 0.6 : 1.0;
    // The depth is 14% of the radius, and the centre rises by half of it so the pie together with
    // its side stays centred.
    const double fundo = funda ? raio * 0.14 : 0;
    const QPointF centro(area.center().x(), area.center().y() - fundo / 2);
    // Ring styles cut out a hole of half the radius.
    const bool anel = estilo == 6 || estilo == 7;
    const bool contorno = estilo != 4;
    // Nothing to share out (no points, or every value zero, negative or not finite): only an empty
    // outline is drawn, which also keeps the divisions below away from zero.
    if (total <= 0) {
        p.setPen(QPen(Qt::black, 0.7 * g.u));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centro, raio, raio * achata);
        return;
    }
    struct Fatia {
        double inicio, varredura;
        QPointF desloca;
    };
    std::vector<Fatia> fatias;
    // Qt angles run counter-clockwise from three o'clock, so starting at 90 with negative sweeps
    // lays the slices clockwise from the top.
    double angulo = 90;
    for (int i = 0; i < d.pontos; ++i) {
        const double varre = total > 0 ? -v[size_t(i)] / maior / total * 360.0 : 0;
        QPointF desloca;
        // destaques is read for every point, so it must hold at least d.pontos entries. A
        // highlighted slice moves out a tenth of the radius along its bisector, with y negated
        // because screen y grows downward.
        if ((*d.destaques)[size_t(i)]) {
            const double meio = (angulo + varre / 2) * kPi / 180;
            desloca = QPointF(std::cos(meio) * raio / 10, -std::sin(meio) * raio * achata / 10);
        }
        fatias.push_back({angulo, varre, desloca});
        angulo += varre;
    }
    // The bounding box of a slice's ellipse, moved by the slice's offset, dropped by desce, and
    // scaled by fator (0.5 gives the ring's hole).
    const auto elipse = [&](const Fatia& f, double desce, double fator) {
        const QPointF c = centro + f.desloca + QPointF(0, desce);
        return QRectF(c.x() - raio * fator, c.y() - raio * achata * fator, 2 * raio * fator,
                      2 * raio * achata * fator);
    };
    // The depth: the part of each slice's rim on the front half (180 to 360 degrees and the
    // same a turn later), dropped by the depth.
    if (funda) {
        for (int i = 0; i < d.pontos; ++i) {
            const Fatia& f = fatias[size_t(i)];
            double de = std::min(f.inicio, f.inicio + f.varredura),
                   ate = std::max(f.inicio, f.inicio + f.varredura);
            // The angles are shifted by whole turns so de lies in [0, 360). Example: a slice from
            // 90 sweeping -120 covers -30 to 90, which becomes 330 to 450, and only 330 to 360
            // meets a front window.
            const double volta = std::floor(de / 360) * 360;
            de -= volta;
            ate -= volta;
            // A slice can run past 360, so the front half is checked both in its first turn and
            // one turn later.
            for (double frente : {180.0, 540.0}) {
                const double a1 = std::max(de, frente), a2 = std::min(ate, frente + 180);
                if (a2 <= a1) continue;
                QPainterPath lado;
                lado.arcMoveTo(elipse(f, 0, 1), a1);
                lado.arcTo(elipse(f, 0, 1), a1, a2 - a1);
                // The dropped edge is traced backwards, from a2 to a1, so the two arcs close into
                // a band.
                lado.arcTo(elipse(f, fundo, 1), a2, a1 - a2);
                lado.closeSubpath();
                // Sides are drawn before any top, so the tops cover where they meet.
                g.Preenche(lado, i, contorno, 150);
            }
        }
    }
    for (int i = 0; i < d.pontos; ++i) {
        const Fatia& f = fatias[size_t(i)];
        // Zero-value slices are skipped, both here and for labels.
        if (f.varredura == 0) continue;
        QPainterPath fatia;
        const QRectF e = elipse(f, 0, 1);
        if (anel) {
            const QRectF dentro = elipse(f, 0, 0.5);
            fatia.arcMoveTo(e, f.inicio);
            fatia.arcTo(e, f.inicio, f.varredura);
            // The outer arc's end joins the hole's arc, traced back, which forms the ring segment.
            fatia.arcTo(dentro, f.inicio + f.varredura, -f.varredura);
            fatia.closeSubpath();
        } else {
            fatia.moveTo(e.center());
            fatia.arcTo(e, f.inicio, f.varredura);
            fatia.closeSubpath();
        }
        g.Preenche(fatia, i, contorno);
    }
    // Styles 0, 4 and 6 have no labels.
    if (estilo == 0 || estilo == 4 || estilo == 6) return;
    p.setFont(g.fonte);
    const QFontMetricsF fm(g.fonte);
    for (int i = 0; i < d.pontos; ++i) {
        const Fatia& f = fatias[size_t(i)];
        if (f.varredura == 0) continue;
        QString t;
        const QString pct = QString::number(v[size_t(i)] / maior / total * 100, 'f', 1) + QLatin1Char('%');
        // Styles 1 and 7 show the percentage, 2 the value, 3 the point's legend text inside the
        // slice, and any other labelled style shows both percentage and value.
        switch (estilo) {
        case 1:
        case 7:
            t = pct;
            break;
        case 2:
            t = NumeroGraficoDesenho(v[size_t(i)]);
            break;
        case 3:
            // QList::value gives an empty string past the end, and the check below then skips that
            // label.
            t = d.legendas->value(i);
            break;
        default:
            t = pct + QLatin1Char(' ') + NumeroGraficoDesenho(v[size_t(i)]);
        }
        if (t.isEmpty()) continue;
        const double meio = (f.inicio + f.varredura / 2) * kPi / 180;
        // Inside labels sit at 0.6 of the radius, outside ones at 1.15.
        const double dist = estilo == 3 ? 0.6 : 1.15;
        // Outside labels on the lower half (negative sine) are moved down by the depth so they
        // clear the pie's side.
        const QPointF c =
            centro + f.desloca +
            QPointF(std::cos(meio) * raio * dist,
                    -std::sin(meio) * raio * achata * dist + (dist > 1 && std::sin(meio) < 0 ? fundo : 0));
        const double l = fm.horizontalAdvance(t) + 2, a = fm.height();
        g.Texto(QRectF(c.x() - l / 2, c.y() - a / 2, l, a), Qt::AlignCenter, t);
    }
}

// ---------------------------------------------------------------- axis charts

// How the values of a point's sets are put together.
enum Empilha { Agrupa, Soma, Percentual, Sobrepoe };

// Example: bars with style 2 become percentages, and areas with style 0 sum, with 1 are
// percentages, and with any other style overlap; Hlc, Pontos and other types are grouped.
Empilha ModoDe(int tipo, int estilo) {
    switch (tipo) {
    case Barras:
    case BarrasFundas:
        return estilo == 1 || estilo == 5 || estilo == 7 ? Soma : estilo == 2 ? Percentual : Agrupa;
    case Horizontais:
        return estilo == 1 ? Soma : Agrupa;
    case Linhas:
    case Logaritmo:
    case Polar:
        return estilo == 7 ? Soma : Agrupa;
    case Areas:
        return estilo == 0 ? Soma : estilo == 1 ? Percentual : Sobrepoe;
    default:
        return Agrupa;
    }
}

// The values as drawn: stacked sums or percentages per point where the style asks for them.
// base(s, p) and topo(s, p) bound the piece of set s at point p.
// A value that is not finite (or a stacked sum that overflows) is missing: it takes no room in
// the stack and the scale, and nothing is drawn for it; its point keeps its label.
struct Valores {
    // Flat arrays ordered set by set: the entry for set s and point p (both from 1) is at (s - 1)
    // * pontos + p - 1.
    std::vector<double> base, topo;
    std::vector<char> falta;
    // The lowest and highest base or top of the pieces drawn; both stay 0 when nothing is drawn.
    double minimo = 0, maximo = 0;
    int pontos = 1;
    double Base(int s, int p) const { return base[size_t((s - 1) * pontos + p - 1)]; }
    double Topo(int s, int p) const { return topo[size_t((s - 1) * pontos + p - 1)]; }
    bool Falta(int s, int p) const { return falta[size_t((s - 1) * pontos + p - 1)] != 0; }
};

// Positive and negative values stack apart from 0. Example in percent mode: values 30, -10 and 60
// have an absolute sum of 100, so they become 30, -10 and 60 percent, and the pieces are 0 to 30,
// 0 to -10 and 30 to 90.
Valores Empilhados(const DadosDesenho& d, Empilha modo) {
    Valores r;
    r.pontos = d.pontos;
    r.base.resize(size_t(d.conjuntos * d.pontos));
    r.topo.resize(r.base.size());
    r.falta.resize(r.base.size());
    bool primeiro = true;
    const auto inclui = [&](double v) {
        // The first value drawn seeds both ends, so they start from real data rather than from 0.
        if (primeiro) r.minimo = r.maximo = v, primeiro = false;
        r.minimo = std::min(r.minimo, v);
        r.maximo = std::max(r.maximo, v);
    };
    for (int pt = 1; pt <= d.pontos; ++pt) {
        double soma = 0;
        for (int s = 1; s <= d.conjuntos; ++s)
            if (std::isfinite(d.Valor(s, pt))) soma += std::fabs(d.Valor(s, pt));
        double positivo = 0, negativo = 0;
        for (int s = 1; s <= d.conjuntos; ++s) {
            double v = d.Valor(s, pt);
            const size_t i = size_t((s - 1) * d.pontos + pt - 1);
            const bool empilha = modo == Soma || modo == Percentual;
            if (modo == Percentual && std::isfinite(v))
                v = soma > 0 && std::isfinite(soma) ? v / soma * 100 : 0;
            double& acumulado = v >= 0 ? positivo : negativo;
            if (!std::isfinite(v) || (empilha && !std::isfinite(acumulado + v))) {
                r.falta[i] = 1;
                // A missing piece is empty, sitting at the stack's current height (or at 0 when
                // not stacked), and leaves the accumulator as it was.
                r.base[i] = r.topo[i] = empilha ? acumulado : 0;
                continue;
            }
            if (empilha) {
                r.base[i] = acumulado;
                acumulado += v;
                r.topo[i] = acumulado;
            } else {
                r.base[i] = 0;
                r.topo[i] = v;
            }
            inclui(r.base[i]);
            inclui(r.topo[i]);
        }
    }
    return r;
}

class Eixos {
public:
    // The order of these steps matters: Escala needs the values and the log flag, and the widest
    // tick label it yields sets the left margin of the plot rectangle, which is worked out last.
    Eixos(Pintor& g, QRectF area, int tipo) : g(g), d(g.d), tipo(tipo) {
        modo = ModoDe(tipo, d.estilo);
        v = Empilhados(d, modo);
        log = tipo == Logaritmo;
        horizontal = tipo == Horizontais;
        // Only depth bars get a depth, 5% of the area's shorter side.
        fundo = tipo == BarrasFundas ? std::min(area.width(), area.height()) * 0.05 : 0;
        Escala();
        const QFontMetricsF fm(g.fonte);
        double largura = 0;
        // Measured over every mark, so the left margin fits the widest label.
        for (double t : marcas)
            largura = std::max(largura, fm.horizontalAdvance(TextoMarca(t)));
        const double linha = fm.height();
        if (tipo == Polar) {
            // Room for the point labels around the circle.
            const double lado =
                d.rotulosVisiveis ? std::max(linha / 2, MaiorCategoria(fm, d, 60) + 4 * g.u) : linha / 2;
            const double acima = d.rotulosVisiveis ? linha * 1.4 : linha / 2;
            plano = area.adjusted(lado, acima, -lado, -acima);
            return;
        }
        // Room below the plot for category labels, or a small gap without them.
        const double rotulos = d.rotulosVisiveis ? linha * 1.3 : linha * 0.3;
        if (horizontal) {
            const double categorias = d.rotulosVisiveis ? MaiorCategoria(fm, d, 200) : 0;
            // Names on the left take at most kParteDosNomes of the width; the right margin is half
            // the widest tick label, since value labels here are centred on their ticks along the
            // bottom.
            plano = area.adjusted(std::min(categorias + 4 * g.u, area.width() * kParteDosNomes), linha / 2,
                                  -largura / 2 - 2 * g.u, -linha * 1.3);
        } else {
            // Vertical charts keep tick labels on the left and pull the top and right in by the
            // depth so the back walls fit.
            plano = area.adjusted(largura + 4 * g.u, linha / 2 + fundo, -2 * g.u - fundo, -rotulos);
        }
    }

    QString Categoria(int pt) const { return CategoriaDoPonto(d, pt); }
    // On a log scale the marks are exponents, so the mark 3 reads as 1000.
    QString TextoMarca(double t) const { return NumeroGraficoDesenho(log ? std::pow(10.0, t) : t); }

    // The scale over the values drawn; its ends stay within what a double holds, so that the
    // marks are finite and few.
    void Escala() {
        // Example on a log scale: tops of 3 and 4500 give exponents from floor(0.48) = 0 to
        // ceil(3.65) = 4, so five marks reading 1 to 10000. Equal tops, such as all 100, give 2 to
        // 2, which is widened to 2 to 3.
        if (log) {
            double menor = 0, maior = 0;
            bool achou = false;
            for (size_t i = 0; i < v.topo.size(); ++i) {
                const double t = v.topo[i];
                // Only present, positive tops count; a logarithm is defined for nothing else.
                if (v.falta[i] || !(t > 0)) continue;
                menor = achou ? std::min(menor, t) : t;
                maior = achou ? std::max(maior, t) : t;
                achou = true;
            }
            baixo = achou ? std::max(-308.0, std::floor(std::log10(menor))) : 0;
            alto = achou ? std::min(308.0, std::ceil(std::log10(maior))) : 1;
            if (alto <= baixo) alto = baixo + 1;
            for (int k = 0; k <= int(alto - baixo); ++k)
                marcas.push_back(baixo + k);
            return;
        }
        // Ends of at most 1e307 keep alto - baixo below the largest double, so the step and the
        // marks stay finite.
        constexpr double kLimite = 1e307;
        // The scale always takes in 0.
        baixo = std::max(-kLimite, std::min(0.0, v.minimo));
        alto = std::min(kLimite, std::max(0.0, v.maximo));
        // A zero-width range gets a width of 1, so the divisions in Fracao never hit zero.
        if (alto - baixo < 1e-12) alto = baixo + 1;
        const double passo = PassoRedondo(alto - baixo);
        // The small epsilon keeps an end that already lies on a step from moving out by a step
        // through rounding. Example: -3 to 37 gives a step of 10, ends -10 and 40, and marks -10,
        // 0, 10, 20, 30 and 40.
        baixo = std::floor(baixo / passo + 1e-9) * passo;
        alto = std::ceil(alto / passo - 1e-9) * passo;
        const int n = int(std::lround((alto - baixo) / passo));
        for (int k = 0; k <= n; ++k) {
            const double t = baixo + k * passo;
            // A mark within a millionth of a step of zero is set to exactly 0, so its label is 0
            // and not a rounding residue.
            marcas.push_back(std::fabs(t) < passo / 1e6 ? 0 : t);
        }
    }

    // A value on the scale: 0 at the low end, 1 at the high end.
    double Fracao(double valor) const {
        // On a log scale a value of zero or less goes to the bottom; any value is held within the
        // ends.
        if (log) valor = valor > 0 ? std::log10(valor) : baixo;
        return (std::clamp(valor, baixo, alto) - baixo) / (alto - baixo);
    }
    // Inverted because screen y grows downward.
    double Y(double valor) const { return plano.bottom() - Fracao(valor) * plano.height(); }
    double X(double valor) const { return plano.left() + Fracao(valor) * plano.width(); }
    // Each point's slot along the category axis.
    double Faixa() const { return (horizontal ? plano.height() : plano.width()) / d.pontos; }
    // The point at category position x (0 = first point) and value: polar or cartesian.
    QPointF Ponto(double x, double valor) const {
        if (tipo == Polar) {
            const double raio = std::min(plano.width(), plano.height()) / 2;
            // Point 0 is at the top and positions run clockwise, a full turn over d.pontos;
            // fractional positions give steps and curves between points.
            const double a = kPi / 2 - x / d.pontos * 2 * kPi;
            const double f = Fracao(valor) * raio;
            return plano.center() + QPointF(std::cos(a) * f, -std::sin(a) * f);
        }
        // Cartesian points sit at the middle of their slot.
        return {plano.left() + (x + 0.5) * Faixa(), Y(valor)};
    }

    void DesenhaFundo() {
        QPainter& p = g.p;
        p.setFont(g.fonte);
        const QFontMetricsF fm(g.fonte);
        if (tipo == Polar) {
            const double raio = std::min(plano.width(), plano.height()) / 2;
            const QPointF c = plano.center();
            p.setBrush(Qt::NoBrush);
            // Grid bit 1 draws a ring at each mark, leaving out the mark at the centre.
            if (d.grade & 1) {
                p.setPen(g.Grade());
                for (double t : marcas)
                    if (Fracao(t) > 0) p.drawEllipse(c, Fracao(t) * raio, Fracao(t) * raio);
            }
            if (d.grade & 2) {
                p.setPen(g.Grade());
                for (int pt = 0; pt < d.pontos; ++pt)
                    p.drawLine(c, Ponto(pt, alto));
            }
            p.setPen(QPen(Qt::black, 0.7 * g.u));
            p.drawEllipse(c, raio, raio);
            for (double t : marcas)
                g.Texto(
                    QRectF(c.x() + 2 * g.u, c.y() - Fracao(t) * raio - fm.height(), 200 * g.u, fm.height()),
                    Qt::AlignLeft | Qt::AlignBottom, TextoMarca(t));
            if (d.rotulosVisiveis)
                for (int pt = 1; pt <= d.pontos && d.pontos <= 60; ++pt) {
                    const QPointF q = Ponto(pt - 1, alto);
                    const QPointF dir = q - c;
                    const QString t = Categoria(pt);
                    const double l = fm.horizontalAdvance(t);
                    const QPointF o =
                        q + dir / std::max(1.0, std::hypot(dir.x(), dir.y())) * (l / 2 + 3 * g.u);
                    g.Texto(QRectF(o.x() - l / 2, o.y() - fm.height() / 2, l, fm.height()), Qt::AlignCenter,
                            t);
                }
            return;
        }
        // The back walls of a chart with depth.
        if (fundo > 0) {
            p.setPen(QPen(Qt::black, 0.5 * g.u));
            p.setBrush(d.monocromatico ? QColor(Qt::white) : QColor(235, 235, 235));
            // The back and floor wall outline: the plot's top and right edges moved back by the
            // depth, joined to its bottom edge.
            p.drawPolygon(QPolygonF({plano.topLeft() + QPointF(fundo, -fundo),
                                     plano.topRight() + QPointF(fundo, -fundo),
                                     plano.bottomRight() + QPointF(fundo, -fundo), plano.bottomRight(),
                                     plano.bottomLeft(), plano.bottomLeft() + QPointF(fundo, -fundo)}));
        }
        // Grid lines of a chart with depth are shifted onto the back wall.
        const QPointF atras(fundo, -fundo);
        // Value lines and category lines: horizontal ones are grid style 1, vertical ones 2.
        for (double t : marcas) {
            const bool linhaHorizontal = !horizontal;
            if (!(d.grade & (linhaHorizontal ? 1 : 2))) continue;
            p.setPen(g.Grade());
            if (horizontal)
                p.drawLine(QPointF(X(t), plano.top()), QPointF(X(t), plano.bottom()));
            else
                p.drawLine(QPointF(plano.left(), Y(t)) + atras, QPointF(plano.right(), Y(t)) + atras);
        }
        if (d.grade & (horizontal ? 1 : 2)) {
            p.setPen(g.Grade());
            // Separators go only between slots, and only for up to 400 points.
            for (int pt = 1; pt < d.pontos && d.pontos <= 400; ++pt) {
                if (horizontal) {
                    const double y = plano.top() + pt * Faixa();
                    p.drawLine(QPointF(plano.left(), y), QPointF(plano.right(), y));
                } else {
                    const double x = plano.left() + pt * Faixa();
                    p.drawLine(QPointF(x, plano.top()) + atras, QPointF(x, plano.bottom()) + atras);
                }
            }
        }
        p.setPen(QPen(Qt::black, 0.7 * g.u));
        p.drawLine(plano.bottomLeft(), plano.topLeft());
        p.drawLine(plano.bottomLeft(), plano.bottomRight());
        for (double t : marcas) {
            const QString texto = TextoMarca(t);
            if (horizontal)
                g.Texto(QRectF(X(t) - 50 * g.u, plano.bottom() + 2 * g.u, 100 * g.u, fm.height()),
                        Qt::AlignHCenter | Qt::AlignTop, texto);
            else
                g.Texto(QRectF(plano.left() - 300 * g.u - 3 * g.u, Y(t) - fm.height() / 2, 300 * g.u,
                               fm.height()),
                        Qt::AlignRight | Qt::AlignVCenter, texto);
        }
        if (!d.rotulosVisiveis) return;
        // Category labels, every k-th one when they would overlap.
        const double maior = MaiorCategoria(fm, d, 200);
        const double espaco = horizontal ? fm.height() : maior + 4 * g.u;
        // Example: a widest label of 40 plus 4 units of gap in 10-wide slots gives a step of 4
        // (with u = 1), so points 1, 5, 9 and so on are labelled.
        const int passo = std::max(1, int(std::ceil(espaco / std::max(Faixa(), 1e-6))));
        for (int pt = 1; pt <= d.pontos; pt += passo) {
            if (horizontal) {
                const double y = plano.top() + (pt - 0.5) * Faixa();
                g.Texto(
                    QRectF(plano.left() - 1000 * g.u - 3 * g.u, y - fm.height() / 2, 1000 * g.u, fm.height()),
                    Qt::AlignRight | Qt::AlignVCenter, Categoria(pt));
            } else {
                const double x = plano.left() + (pt - 0.5) * Faixa();
                g.Texto(
                    QRectF(x - maior / 2 - 2 * g.u, plano.bottom() + 2 * g.u, maior + 4 * g.u, fm.height()),
                    Qt::AlignHCenter | Qt::AlignTop, Categoria(pt));
            }
        }
    }

    // The colour of set s at point pt: one set colours its points, several sets their sets.
    int Cor(int s, int pt) const { return d.conjuntos == 1 ? pt - 1 : s - 1; }

    void DesenhaBarras() {
        const int estilo = d.estilo;
        const bool empilha = modo != Agrupa;
        // Bars fill the whole slot in style 4, 0.4 of it in style 6 and above, and 0.75 otherwise.
        const double ocupa = estilo == 4 ? 1.0 : estilo >= 6 ? 0.4 : 0.75;
        const double grupo = Faixa() * ocupa;
        // Grouped bars share the group's width among the sets, side by side.
        const double largura = empilha ? grupo : grupo / d.conjuntos;
        const bool valores = (estilo == 3 || estilo == 5) && (tipo == Barras || tipo == BarrasFundas);
        // Grouped bars rise from 0; on a log scale 0 maps to the bottom in Fracao.
        const double zero = std::max(0.0, log ? 0 : std::min(std::max(0.0, baixo), alto));
        g.p.setFont(g.fonte);
        const QFontMetricsF fm(g.fonte);
        for (int pt = 1; pt <= d.pontos; ++pt) {
            // Half of the unused slot goes before the group, which centres it.
            const double inicio = (pt - 1) * Faixa() + (Faixa() - grupo) / 2;
            for (int s = 1; s <= d.conjuntos; ++s) {
                if (v.Falta(s, pt)) continue;
                const double desloc = inicio + (empilha ? 0 : (s - 1) * largura);
                const double b = empilha ? v.Base(s, pt) : zero, t = v.Topo(s, pt);
                QRectF r;
                if (horizontal)
                    r = QRectF(QPointF(X(b), plano.top() + desloc),
                               QPointF(X(t), plano.top() + desloc + largura));
                else
                    r = QRectF(QPointF(plano.left() + desloc, Y(t)),
                               QPointF(plano.left() + desloc + largura, Y(b)));
                r = r.normalized();
                // Bars 3 units wide or less get no outline, so a thin bar is not all black edge.
                const bool contorno = largura > 3 * g.u;
                if (fundo > 0) {
                    // The depth is held to 60% of the bar's width, so narrow bars get a shallow
                    // face.
                    const double f = std::min(fundo, largura * 0.6);
                    const QPointF a(f, -f);
                    QPainterPath topo, lado;
                    topo.addPolygon(QPolygonF(
                        {r.topLeft(), r.topLeft() + a, r.topRight() + a, r.topRight(), r.topLeft()}));
                    lado.addPolygon(QPolygonF({r.topRight(), r.topRight() + a, r.bottomRight() + a,
                                               r.bottomRight(), r.topRight()}));
                    g.Preenche(lado, Cor(s, pt), contorno, 160);
                    g.Preenche(topo, Cor(s, pt), contorno, 125);
                }
                g.Retangulo(r, Cor(s, pt), contorno);
                if (valores) {
                    // The label shows the set's own value, even where the bar shows a percentage.
                    const QString texto = NumeroGraficoDesenho(d.Valor(s, pt));
                    const double l = fm.horizontalAdvance(texto) + 2;
                    // Stacked pieces get their label centred inside; grouped bars get it above,
                    // raised by the depth.
                    const QRectF caixa =
                        empilha
                            ? QRectF(r.center().x() - l / 2, r.center().y() - fm.height() / 2, l, fm.height())
                            : QRectF(r.center().x() - l / 2, r.top() - fm.height() - fundo, l, fm.height());
                    g.Texto(caixa, Qt::AlignCenter, texto);
                }
            }
        }
    }

    // Lines, logarithmic lines and polar lines, by style.
    void DesenhaLinhas() {
        QPainter& p = g.p;
        const int estilo = d.estilo;
        // Pontos draws markers only; style 2 draws markers without lines.
        const bool marcadores = estilo == 1 || estilo == 2 || tipo == Pontos;
        const bool tracos = estilo != 2 && tipo != Pontos;
        const double largura = estilo == 4 ? 1 : d.grossas ? 2 : 1;
        p.setFont(g.fonte);
        const QFontMetricsF fm(g.fonte);
        for (int s = 1; s <= d.conjuntos; ++s) {
            const auto valor = [&](int pt) { return v.Topo(s, pt); };
            // The point at position i of the drawn sequence (0 = point 1): a polar chart goes
            // round, the others stop at their ends.
            const auto ponto = [&](int i) {
                // Polar positions wrap, so -1 is the last point; the others clamp to the ends, so
                // neighbours past either end repeat the end point.
                return tipo == Polar ? (i % d.pontos + d.pontos) % d.pontos + 1
                                     : std::clamp(i, 0, d.pontos - 1) + 1;
            };
            const auto em = [&](int i) { return valor(ponto(i)); };
            const auto falta = [&](int i) { return v.Falta(s, ponto(i)); };
            if (tracos) {
                // A missing point breaks the line.
                QPainterPath linha;
                // Polar lines take one more step, back to point 1, which closes the loop.
                const int n = tipo == Polar ? d.pontos + 1 : d.pontos;
                if (!falta(0)) linha.moveTo(Ponto(0, em(0)));
                for (int i = 1; i < n; ++i) {
                    if (falta(i)) continue;
                    if (falta(i - 1)) {
                        linha.moveTo(Ponto(i, em(i)));
                        continue;
                    }
                    const double anterior = em(i - 1), atual = em(i);
                    // Steps hold the previous value across the slot in eight pieces before they
                    // jump; on a polar chart those pieces follow the arc instead of a chord.
                    if (estilo == 3) {
                        for (int k = 1; k <= 8; ++k)
                            linha.lineTo(Ponto(i - 1 + k / 8.0, anterior));
                        linha.lineTo(Ponto(i, atual));
                    } else if (estilo == 6) {
                        // Catmull-Rom through the neighbours.
                        const double a = falta(i - 2) ? anterior : em(i - 2),
                                     b = falta(i + 1) ? atual : em(i + 1);
                        for (int k = 1; k <= 8; ++k) {
                            const double t = k / 8.0;
                            // Catmull-Rom on the values: t = 0 gives the previous value and t = 1
                            // the current one.
                            const double y = 0.5 * (2 * anterior + (-a + atual) * t +
                                                    (2 * a - 5 * anterior + 4 * atual - b) * t * t +
                                                    (-a + 3 * anterior - 3 * atual + b) * t * t * t);
                            // An overshoot to zero or below on a log scale is held at a tiny
                            // positive value, which the scale then clamps to its bottom.
                            linha.lineTo(Ponto(i - 1 + t, log ? std::max(y, 1e-300) : y));
                        }
                    } else {
                        linha.lineTo(Ponto(i, atual));
                    }
                }
                // Lines take their set's colour and dash style, not the per-point colours bars
                // use.
                p.setPen(g.Linha(s - 1, largura));
                p.setBrush(Qt::NoBrush);
                p.drawPath(linha);
            }
            for (int pt = 1; pt <= d.pontos; ++pt) {
                if (v.Falta(s, pt)) continue;
                const QPointF q = Ponto(pt - 1, valor(pt));
                if (marcadores) g.Marcador(q, s - 1);
                // Style 5 labels each point with its set's own value, just above it.
                if (estilo == 5 && tipo != Pontos) {
                    const QString texto = NumeroGraficoDesenho(d.Valor(s, pt));
                    const double l = fm.horizontalAdvance(texto) + 2;
                    g.Texto(QRectF(q.x() - l / 2, q.y() - fm.height() - 2 * g.u, l, fm.height()),
                            Qt::AlignCenter, texto);
                }
            }
        }
    }

    void DesenhaAreas() {
        // Overlapping areas are drawn last set first, so the first set stays in front.
        for (int k = 1; k <= d.conjuntos; ++k) {
            // Overlapping areas run from the last set to the first; stacked ones keep set order.
            const int s = modo == Sobrepoe ? d.conjuntos + 1 - k : k;
            QPainterPath area;
            // The outline follows the tops from left to right, then the bases back from right to
            // left (0 when overlapping).
            area.moveTo(Ponto(0, v.Topo(s, 1)));
            for (int pt = 2; pt <= d.pontos; ++pt)
                area.lineTo(Ponto(pt - 1, v.Topo(s, pt)));
            for (int pt = d.pontos; pt >= 1; --pt)
                area.lineTo(Ponto(pt - 1, modo == Sobrepoe ? 0.0 : v.Base(s, pt)));
            area.closeSubpath();
            // Overlapping colour areas are drawn at 70% opacity so the sets behind show through;
            // opacity goes back to 1 after each set.
            if (modo == Sobrepoe && !d.monocromatico) g.p.setOpacity(0.7);
            g.Preenche(area, s - 1);
            g.p.setOpacity(1);
        }
    }

    // High-low-close: each point's lowest and highest value over the sets, its first and its
    // last (close) value.
    void DesenhaHlc() {
        QPainter& p = g.p;
        const int estilo = d.estilo;
        QPolygonF altos, baixos;
        for (int pt = 1; pt <= d.pontos; ++pt) {
            // Over the sets that have a value at the point.
            std::vector<double> ha;
            for (int s = 1; s <= d.conjuntos; ++s)
                if (!v.Falta(s, pt)) ha.push_back(d.Valor(s, pt));
            if (ha.empty()) continue;
            const double menor = *std::min_element(ha.begin(), ha.end());
            const double maior = *std::max_element(ha.begin(), ha.end());
            const double primeiro = ha.front(), ultimo = ha.back();
            const double x = plano.left() + (pt - 0.5) * Faixa();
            const double meia = Faixa() * 0.15;
            altos << QPointF(x, Y(maior));
            baixos << QPointF(x, Y(menor));
            // Style 0 is a box from high to low; style 2 is a candle whose body runs from first to
            // last, in colour 1 when it closes at or above its start and colour 0 otherwise; style
            // 3 is a marker at the close; every other style is a high-low bar with a close tick to
            // the right.
            switch (estilo) {
            case 0:
                g.Retangulo(QRectF(QPointF(x - meia, Y(maior)), QPointF(x + meia, Y(menor))), 0);
                break;
            case 2:
                p.setPen(g.Linha(0, d.grossas ? 2 : 1));
                p.drawLine(QPointF(x, Y(maior)), QPointF(x, Y(menor)));
                g.Retangulo(QRectF(QPointF(x - meia, Y(primeiro)), QPointF(x + meia, Y(ultimo))),
                            ultimo >= primeiro ? 1 : 0);
                break;
            case 3:
                g.Marcador(QPointF(x, Y(ultimo)), 0);
                break;
            default:
                p.setPen(g.Linha(0, d.grossas ? 2 : 1));
                p.drawLine(QPointF(x, Y(maior)), QPointF(x, Y(menor)));
                p.drawLine(QPointF(x, Y(ultimo)), QPointF(x + meia * 1.5, Y(ultimo)));
            }
        }
        // Style 3 then joins the highs and the lows; points with no value at all add to neither.
        if (estilo == 3) {
            p.setBrush(Qt::NoBrush);
            p.setPen(g.Linha(0, d.grossas ? 2 : 1));
            p.drawPolyline(altos);
            p.setPen(g.Linha(1, d.grossas ? 2 : 1));
            p.drawPolyline(baixos);
        }
    }

    void Desenha() {
        // The grid and labels come first, so the data is drawn over them.
        DesenhaFundo();
        switch (tipo) {
        case Barras:
        case BarrasFundas:
        case Horizontais:
            DesenhaBarras();
            break;
        case Areas:
            DesenhaAreas();
            break;
        case Hlc:
            DesenhaHlc();
            break;
        // Linhas, Logaritmo, Polar and Pontos all go through DesenhaLinhas.
        default:
            DesenhaLinhas();
        }
    }

    Pintor& g;
    const DadosDesenho& d;
    int tipo;
    Empilha modo = Agrupa;
    Valores v;
    bool log = false;
    bool horizontal = false;
    double fundo = 0;
    // The scale's ends; on a log scale they are powers of ten given as exponents.
    double baixo = 0, alto = 1;
    std::vector<double> marcas;
    // The plot rectangle, set by the constructor and used by every mapping.
    QRectF plano;
};

// The legend's sample boxes, the set's colour or (monochrome, or a plain legend) its hatching
// in a black outline, and its texts.
void DesenhaLegenda(Pintor& g, const DisposicaoGrafico& x) {
    // The sample boxes in amostras are read by the same index as legendas, so they must be at
    // least as many.
    g.p.setFont(x.fonteLegenda);
    for (int i = 0; i < x.legendas.size(); ++i) {
        const QRectF& caixa = x.amostras.at(i);
        if (g.d.legendaColorida && !g.d.monocromatico) {
            g.Retangulo(caixa, i);
        } else {
            QPainterPath c;
            c.addRect(caixa);
            g.p.setPen(QPen(Qt::black, 0.7 * g.u));
            g.p.setBrush(Qt::white);
            g.p.drawPath(c);
            // The same white-then-hatched fill as a monochrome Preenche, but always with a
            // hatching, even in colour output.
            g.p.setBrush(QBrush(Qt::black, kHachuras[size_t(i) % std::size(kHachuras)]));
            g.p.drawPath(c);
        }
        g.Texto(x.legendas.at(i).caixa, Qt::AlignLeft | Qt::AlignVCenter, x.legendas.at(i).mostrado);
    }
}

} // namespace

void DesenhaGrafico(QPainter& p, const QRectF& r, const DadosDesenho& d) {
    // save and restore bracket everything, so clipping, hints and pens do not leak to the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setClipRect(r);
    p.fillRect(r, Qt::white);
    Pintor g(p, r, d);
    // The layout gives the boxes and shown texts of the titles and legend, their fonts and the
    // plot area.
    const DisposicaoGrafico x = DispoeGrafico(d, r);
    if (d.borda) {
        p.setPen(QPen(Qt::black, 1.2 * g.u));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(g.u, g.u, -g.u, -g.u));
    }
    if (!d.titulo.isEmpty()) {
        p.setFont(x.fonteTitulo);
        g.Texto(x.titulo.caixa, Qt::AlignCenter, x.titulo.mostrado);
    }
    p.setFont(x.fonte);
    if (!d.tituloAbaixo.isEmpty()) g.Texto(x.tituloAbaixo.caixa, Qt::AlignCenter, x.tituloAbaixo.mostrado);
    if (!d.tituloEsquerda.isEmpty()) {
        // Upwards along its room, read from the bottom.
        const QRectF& c = x.tituloEsquerda.caixa;
        p.save();
        // Turning -90 degrees about the middle of the box's left edge makes its height the text's
        // width, so the title reads from bottom to top.
        p.translate(c.left(), c.center().y());
        p.rotate(-90);
        g.Texto(QRectF(-c.height() / 2, 0, c.height(), c.width()), Qt::AlignCenter,
                x.tituloEsquerda.mostrado);
        p.restore();
    }
    DesenhaLegenda(g, x);
    // The legend set its own font, so the chart font is set again.
    p.setFont(x.fonte);
    const QRectF& area = x.plano;
    // A plot area of 4 or less in either direction is left empty.
    if (area.width() > 4 && area.height() > 4) {
        if (d.tipo == Pizza || d.tipo == PizzaFunda) {
            DesenhaPizza(g, area, d.tipo == PizzaFunda);
        } else {
            Eixos eixos(g, area, d.tipo);
            eixos.Desenha();
        }
    }
    p.restore();
}

} // namespace zorv
