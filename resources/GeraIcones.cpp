// Draws the toolbar and dialog-button pictures of resources/imagens with QPainter: simple
// symbols in three looks (normal, disabled grey, mouse-over lit). Run by hand after a change:
//   build/tools/zorv_gera_icones resources/imagens
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

enum Aspecto { Normal, Desabilitado, Sobre };

struct Pincel {
    QColor cor;     // the symbol's main colour
    QColor contorno;
};

// Disabled ignores base, so every disabled picture gets the same two greys whatever its colour.
// Mouse-over lightens the fill and uses a slightly lighter outline than normal (darker(160)
// against darker(170)).
Pincel Cores(QColor base, Aspecto a) {
    if (a == Desabilitado) return {QColor(160, 160, 160), QColor(120, 120, 120)};
    if (a == Sobre) return {base.lighter(125), base.darker(160)};
    return {base, base.darker(170)};
}

using Desenho = std::function<void(QPainter&, const Pincel&)>;

// Writes one square picture, lado pixels on a side, as pasta/numero.png. Every drawing works in a
// 20-unit square, and the scale maps that square onto lado: 32 gives a factor of 1.6, so the point
// (10,10) lands at (16,16), while 16 gives 0.8.
void Salva(const QString& pasta, int numero, int lado, Aspecto a, QColor base, const Desenho& d) {
    QImage img(lado, lado, QImage::Format_ARGB32);
    // A new ARGB32 image has undefined contents, so it is cleared to keep the area around the
    // symbol see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The mouse-over backdrop is drawn before the scale, in pixels. Its half-pixel inset and
    // 3-pixel corners therefore stay the same at any size: with a 20-pixel side it spans 0.5 to
    // 19.5.
    if (a == Sobre) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 240, 180, 200));
        p.drawRoundedRect(QRectF(0.5, 0.5, lado - 1, lado - 1), 3, 3);
    }
    // Pen widths scale too, so a 3-unit stroke is 4.8 pixels wide on a 32-pixel picture.
    p.scale(lado / 20.0, lado / 20.0);
    d(p, Cores(base, a));
    // Painting is finished before the image is written out.
    p.end();
    img.save(pasta + QStringLiteral("/%1.png").arg(numero));
}

// All three looks at 20 pixels under three picture numbers. A zero number skips that look: Lapis
// gets 845 and 844 but no disabled picture.
void Tres(const QString& pasta, int normal, int desab, int sobre, QColor base, const Desenho& d) {
    Salva(pasta, normal, 20, Normal, base, d);
    if (desab) Salva(pasta, desab, 20, Desabilitado, base, d);
    if (sobre) Salva(pasta, sobre, 20, Sobre, base, d);
}

// Round caps and joins give the thick strokes of Xis, Mais and Visto rounded ends. The width is in
// the 20-unit space.
void Caneta(QPainter& p, const QColor& c, double largura) {
    QPen pen(c, largura, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
}

// The white label sits flush with the body's top edge and the grey panel with its bottom edge,
// both drawn over the body.
void Disquete(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawRoundedRect(QRectF(3, 3, 14, 14), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 8, 5));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(5.5, 11, 9, 6));
}

// Only cor is used, with no outline, so contorno plays no part here; the same holds for Mais,
// Menos and Visto.
void Xis(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 3);
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
}

void Mais(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 3.2);
    p.drawLine(QPointF(10, 4), QPointF(10, 16));
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
}

// This is exactly the horizontal stroke of Mais, so the two pictures line up side by side.
void Menos(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 3.2);
    p.drawLine(QPointF(4, 10), QPointF(16, 10));
}

// The lens fill is a fixed light blue in every look, disabled included. The handle starts at
// (12.5,12.5), just past the rim, which on the diagonal lies at 8.5 + 5/√2 ≈ 12.04.
void Lupa(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 2);
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(8.5, 8.5), 5, 5);
    Caneta(p, c.cor, 3);
    p.drawLine(QPointF(12.5, 12.5), QPointF(17, 17));
}

// The path runs along the wide top at y 4, narrows to a spout 3 units wide (8.5 to 11.5), and
// closeSubpath joins the spout's left side back to (3,4).
void Funil(QPainter& p, const Pincel& c) {
    QPainterPath f;
    f.moveTo(3, 4);
    f.lineTo(17, 4);
    f.lineTo(11.5, 10.5);
    f.lineTo(11.5, 16.5);
    f.lineTo(8.5, 15);
    f.lineTo(8.5, 10.5);
    f.closeSubpath();
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawPath(f);
}

// The header band is drawn after the white body, so its outline overlays the top of the table. The
// grid lines that follow still use the contorno pen.
void Grade(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 4, 14, 12));
    p.setBrush(c.cor);
    p.drawRect(QRectF(3, 4, 14, 3));
    for (double y : {10.0, 13.0}) p.drawLine(QPointF(3, y), QPointF(17, y));
    for (double x : {7.5, 12.0}) p.drawLine(QPointF(x, 4), QPointF(x, 16));
}

// Three bars stand on y 16, 6, 11 and 8 units tall, with a baseline half a unit below them.
void Barras(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawRect(QRectF(4, 10, 3, 6));
    p.drawRect(QRectF(8.5, 5, 3, 11));
    p.drawRect(QRectF(13, 8, 3, 8));
    p.drawLine(QPointF(3, 16.5), QPointF(17, 16.5));
}

// The order sets the overlap: the paper on top ends where the body begins (y 8), and the output
// sheet (y 12 to 17) is drawn last, so it shows in front of the body's lower part.
void Impressora(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3, 8, 5));
    p.setBrush(c.cor);
    p.drawRoundedRect(QRectF(3, 8, 14, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 12, 8, 5));
}

// Barras with a pencil stroke added in a fixed orange, which keeps its colour in every look.
void BarrasLapis(QPainter& p, const Pincel& c) {
    Barras(p, c);
    Caneta(p, QColor(200, 120, 20), 2.2);
    p.drawLine(QPointF(11, 15), QPointF(17, 5));
}

// The font is chosen by family name; where that family is missing Qt substitutes another, so the
// letters can differ between machines. Pixel size 8 is in the 20-unit space.
void Abc(QPainter& p, const Pincel& c) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.contorno);
    p.drawText(QRectF(1, 1, 18, 9), Qt::AlignCenter, QStringLiteral("ABC"));
    Caneta(p, c.cor, 2.4);
    p.drawPolyline(QPolygonF({QPointF(5, 13), QPointF(9, 17), QPointF(16, 10)}));
}

// The sheet in cor is drawn second, so it covers the white one where they overlap (x 8 to 12, y 6
// to 14).
void Copias(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 9, 11));
    p.setBrush(c.cor);
    p.drawRect(QRectF(8, 6, 9, 11));
}

void Lapis(QPainter& p, const Pincel& c) {
    QPainterPath l;
    l.moveTo(4, 16);
    l.lineTo(5, 12);
    l.lineTo(13, 4);
    l.lineTo(16, 7);
    l.lineTo(8, 15);
    l.closeSubpath();
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawPath(l);
}

// qual chooses the variant: 0 points left with a bar, 1 left, 2 right, 3 right with a bar.
// translate(20,0) followed by scale(-1,1) maps x to 20-x, so the tip at 6 moves to 14 and the bar
// at 3–5.5 to 14.5–17.
Desenho Seta(int qual) {
    return [qual](QPainter& p, const Pincel& c) {
        const bool esquerda = qual < 2;
        const bool barra = qual == 0 || qual == 3;
        // save and restore keep the mirror local, returning the painter to Salva's scale.
        p.save();
        if (!esquerda) {
            p.translate(20, 0);
            p.scale(-1, 1);
        }
        Caneta(p, c.contorno, 1);
        p.setBrush(c.cor);
        p.drawPolygon(QPolygonF({QPointF(6, 10), QPointF(15, 4), QPointF(15, 16)}));
        if (barra) p.drawRect(QRectF(3, 4, 2.5, 12));
        p.restore();
    };
}

// The body and the lower ellipse make the round bottom. The top ellipse is painted last in a
// lighter shade of cor, so the lid stands out over the body's top edge.
void Consulta(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawRect(QRectF(4, 6, 12, 9));
    p.drawEllipse(QRectF(4, 3, 12, 5));
    p.drawEllipse(QRectF(4, 12.5, 12, 5));
    p.setBrush(c.cor.lighter(130));
    p.drawEllipse(QRectF(4, 3, 12, 5));
}

void Chave(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 3);
    p.drawLine(QPointF(5, 15), QPointF(12, 8));
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawEllipse(QPointF(13.5, 6.5), 3.5, 3.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(14.5, 5.5), 1.3, 1.3);
}

// The ground of the round signs: a disc in the colour, outlined, then a white pen.
void Disco(QPainter& p, const Pincel& c, double raio, double contorno, double traco) {
    Caneta(p, c.contorno, contorno);
    p.setBrush(c.cor);
    p.drawEllipse(QPointF(10, 10), raio, raio);
    // The white pen stays set for the caller's sign. With Caneta's round cap, drawPoint gives a
    // round dot traco units across.
    Caneta(p, Qt::white, traco);
}

void Informacao(QPainter& p, const Pincel& c) {
    Disco(p, c, 7, 1, 2.2);
    p.drawLine(QPointF(10, 9), QPointF(10, 14));
    p.drawPoint(QPointF(10, 6));
}

// The leaf polygon reaches y 18, past the frame's bottom at 17, so the door appears swung open.
// The arrow keeps its fixed green in every look.
void Porta(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(4, 3, 9, 14));
    p.setBrush(c.cor);
    p.drawPolygon(QPolygonF({QPointF(4, 3), QPointF(10, 5), QPointF(10, 18), QPointF(4, 17)}));
    Caneta(p, QColor(30, 120, 30), 2);
    p.drawLine(QPointF(12, 10), QPointF(18, 10));
    p.drawLine(QPointF(15.5, 7.5), QPointF(18, 10));
    p.drawLine(QPointF(15.5, 12.5), QPointF(18, 10));
}

void Visto(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 3);
    p.drawPolyline(QPolygonF({QPointF(4, 10), QPointF(8.5, 14.5), QPointF(16, 5)}));
}

void Borracha(QPainter& p, const Pincel& c) {
    QPainterPath b;
    b.moveTo(3, 13);
    b.lineTo(10, 5);
    b.lineTo(17, 11);
    b.lineTo(12, 16);
    b.lineTo(6, 16);
    b.closeSubpath();
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawPath(b);
    Caneta(p, c.contorno, 1);
    // A line across the body divides the eraser into two parts.
    p.drawLine(QPointF(7, 9), QPointF(13.5, 14.5));
}

// No pen: the triangle is filled with the darker contorno, 10 units wide and 5 tall; on the
// 16-pixel picture that is 8 by 4 pixels.
void SetaAbaixo(QPainter& p, const Pincel& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c.contorno);
    p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(15, 8), QPointF(10, 13)}));
}

void Folha(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    // The edge from (12,2.5) to (15.5,6) cuts off the sheet's top-right corner.
    p.drawPolygon(QPolygonF({QPointF(5, 2.5), QPointF(12, 2.5), QPointF(15.5, 6), QPointF(15.5, 17.5), QPointF(5, 17.5)}));
    Caneta(p, c.cor, 1.2);
    for (double y : {8.0, 10.5, 13.0}) p.drawLine(QPointF(7.5, y), QPointF(13, y));
}

void Parar(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawRoundedRect(QRectF(5, 5, 10, 10), 1.5, 1.5);
}

void LarguraPagina(QPainter& p, const Pincel& c) {
    Folha(p, c);
    Caneta(p, c.cor, 1.6);
    // The double arrow spans 2 to 18, wider than the sheet's 5 to 15.5, so its heads show outside
    // the page.
    p.drawLine(QPointF(2, 10), QPointF(18, 10));
    p.drawLine(QPointF(2, 10), QPointF(4.5, 7.5));
    p.drawLine(QPointF(2, 10), QPointF(4.5, 12.5));
    p.drawLine(QPointF(18, 10), QPointF(15.5, 7.5));
    p.drawLine(QPointF(18, 10), QPointF(15.5, 12.5));
}

void FolhaImpressa(QPainter& p, const Pincel& c) {
    Impressora(p, c);
    Caneta(p, c.contorno, 0.8);
    p.setBrush(Qt::white);
    // The small sheet at the top right is drawn after the printer, so it covers the printer's
    // paper where they meet.
    p.drawRect(QRectF(12, 1.5, 6.5, 8));
}


void Calculadora(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(c.cor);
    p.drawRoundedRect(QRectF(4, 1.5, 12, 17), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 3.5, 8, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Key columns start at x 6, 9 and 12 and end at 14, matching the display's 6–14. Rows start at
    // y 9.5, 12.3 and 15.1; the last ends at 16.9, inside the body's edge at 18.5.
    for (int linha = 0; linha < 3; ++linha)
        for (int coluna = 0; coluna < 3; ++coluna)
            p.drawRect(QRectF(6 + coluna * 3, 9.5 + linha * 2.8, 2, 1.8));
}

// The program's own window icon: a wrench across a rounded square.
void Programa(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 0.8);
    p.setBrush(c.cor);
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 3.5, 3.5);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 14), QPointF(12.5, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(13.5, 6.5), 3.6, 3.6);
    // The notch in the wrench head is painted in cor, not erased, so it matches the square behind
    // it.
    p.setBrush(c.cor);
    p.drawRect(QRectF(13, 2.5, 2.6, 4.2));
}

// A chart: bars in front of a pie (the graph window's icon).
void Grafico(QPainter& p, const Pincel& c) {
    // drawPie takes sixteenths of a degree. The yellow slice runs from 90° through 250° to 340°,
    // and the red one from 340° through 110° to 450°, which is 90° again, so together they close
    // the disc.
    Caneta(p, c.contorno, 0.8);
    p.setBrush(QColor(230, 190, 40));
    p.drawPie(QRectF(2, 2, 11, 11), 90 * 16, 250 * 16);
    p.setBrush(QColor(200, 50, 50));
    p.drawPie(QRectF(2, 2, 11, 11), 340 * 16, 110 * 16);
    p.setBrush(c.cor);
    p.drawRect(QRectF(10, 11, 2.5, 6));
    p.drawRect(QRectF(13.5, 7, 2.5, 10));
    p.drawLine(QPointF(9, 17.5), QPointF(18, 17.5));
}

// An arrow turning back: read the settings again.
void Volta(QPainter& p, const Pincel& c) {
    Caneta(p, c.cor, 2.2);
    p.setBrush(Qt::NoBrush);
    // The arc runs counter-clockwise from 100° for 260°, ending at 0°. That leaves the upper-right
    // quarter open, and the arrowhead sits at the arc's start just left of the top (about (9,4)).
    p.drawArc(QRectF(4, 4, 12, 12), 100 * 16, 260 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(c.cor);
    p.drawPolygon(QPolygonF({QPointF(7, 1.5), QPointF(12.5, 4.5), QPointF(7.5, 8.5)}));
}

void Carta(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 5, 15, 10));
    Caneta(p, c.cor, 1.4);
    // The flap's two edges meet at (10,11), below the middle of the envelope.
    p.drawPolyline(QPolygonF{QPointF(3, 5.5), QPointF(10, 11), QPointF(17, 5.5)});
}

void Relogio(QPainter& p, const Pincel& c) {
    Caneta(p, c.contorno, 1);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 10), 7.5, 7.5);
    Caneta(p, c.cor, 1.6);
    p.drawLine(QPointF(10, 10), QPointF(10, 5));
    // The hand pointing up is 5 units long; the shorter one points to the right and a little down.
    p.drawLine(QPointF(10, 10), QPointF(13.5, 11.5));
}

// A round "no" sign in the look of picture 661, which is drawn by hand.
void CirculoXis(QPainter& p, const Pincel& c) {
    // A radius of 8.8 with a 0.8 outline nearly fills the 20-unit square. The white X arms run
    // from 6.6 to 13.4.
    Disco(p, c, 8.8, 0.8, 2.6);
    p.drawLine(QPointF(6.6, 6.6), QPointF(13.4, 13.4));
    p.drawLine(QPointF(13.4, 6.6), QPointF(6.6, 13.4));
}

} // namespace

int main(int argc, char** argv) {
    // A QGuiApplication is needed because drawText in Abc uses fonts.
    QGuiApplication app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // mkpath creates any missing parents and does nothing when the folder already exists.
    QDir().mkpath(pasta);
    const QColor azul(40, 90, 170), verde(40, 150, 60), vermelho(200, 40, 40), laranja(220, 140, 30),
        cinza(90, 90, 90), roxo(120, 70, 160);
    // Each Tres gives the numbers for the normal, disabled and mouse-over looks: Disquete writes
    // 27.png, 50.png and 10.png.
    Tres(pasta, 27, 50, 10, azul, Disquete);
    Tres(pasta, 31, 51, 11, vermelho, Xis);
    Tres(pasta, 28, 52, 12, verde, Mais);
    Tres(pasta, 29, 53, 13, vermelho, Menos);
    Tres(pasta, 65, 64, 24, azul, Lupa);
    Tres(pasta, 41, 58, 18, laranja, Funil);
    Tres(pasta, 83, 82, 81, azul, Grade);
    Tres(pasta, 33, 60, 20, verde, Barras);
    Tres(pasta, 34, 61, 21, cinza, Impressora);
    Tres(pasta, 67, 62, 22, verde, BarrasLapis);
    Tres(pasta, 69, 70, 68, verde, Abc);
    Tres(pasta, 72, 73, 71, azul, Copias);
    Tres(pasta, 845, 0, 844, laranja, Lapis);
    // The four Seta calls give left with a bar, left, right, and right with a bar.
    Tres(pasta, 35, 54, 14, azul, Seta(0));
    Tres(pasta, 36, 55, 15, azul, Seta(1));
    Tres(pasta, 37, 56, 16, azul, Seta(2));
    Tres(pasta, 38, 57, 17, azul, Seta(3));
    Tres(pasta, 39, 63, 23, roxo, Consulta);
    Tres(pasta, 101, 110, 100, cinza, Chave);
    Tres(pasta, 131, 0, 130, azul, Informacao);
    Tres(pasta, 141, 0, 140, vermelho, Porta);
    // The print preview's toolbar (normal, disabled, mouse-over) and the report windows' buttons.
    Tres(pasta, 601, 602, 600, azul, Seta(0));
    Tres(pasta, 604, 605, 603, azul, Seta(1));
    Tres(pasta, 607, 608, 606, vermelho, Parar);
    Tres(pasta, 610, 611, 609, azul, Seta(2));
    Tres(pasta, 613, 614, 612, azul, Seta(3));
    Tres(pasta, 616, 0, 615, cinza, FolhaImpressa);
    Tres(pasta, 618, 0, 617, cinza, Impressora);
    Tres(pasta, 620, 621, 619, azul, Lupa);
    Tres(pasta, 623, 624, 622, azul, LarguraPagina);
    Tres(pasta, 626, 627, 625, azul, Folha);
    Tres(pasta, 629, 0, 628, vermelho, Porta);
    Tres(pasta, 631, 632, 630, verde, Visto);
    // A single Salva writes one look only, and the same drawing is scaled to 16, 20, 24 or 32
    // pixels.
    Salva(pasta, 500, 20, Normal, verde, Visto);
    Salva(pasta, 510, 20, Normal, laranja, Funil);
    Salva(pasta, 520, 20, Normal, vermelho, Porta);
    Salva(pasta, 540, 20, Normal, cinza, Impressora);
    Salva(pasta, 4, 16, Normal, cinza, Folha);
    Salva(pasta, 3, 16, Normal, cinza, SetaAbaixo);
    Salva(pasta, 160, 32, Normal, verde, Visto);
    Salva(pasta, 175, 24, Normal, verde, Visto);
    Salva(pasta, 180, 24, Normal, laranja, Borracha);
    Salva(pasta, 185, 24, Normal, vermelho, Xis);
    Salva(pasta, 220, 16, Normal, azul, Grade);
    Salva(pasta, 290, 24, Normal, verde, Visto);
    Salva(pasta, 295, 24, Desabilitado, verde, Visto);
    Salva(pasta, 300, 24, Normal, laranja, Borracha);
    Salva(pasta, 310, 24, Normal, vermelho, Xis);
    Salva(pasta, 5, 16, Normal, cinza, Calculadora);
    Salva(pasta, 1, 32, Normal, azul, Programa);
    // The saved-query list and the query builder.
    Tres(pasta, 186, 187, 0, verde, Mais);
    Tres(pasta, 200, 203, 0, verde, Visto);
    Salva(pasta, 205, 20, Normal, vermelho, Porta);
    Salva(pasta, 210, 20, Normal, laranja, Lapis);
    Tres(pasta, 215, 217, 0, vermelho, Xis);
    Tres(pasta, 245, 250, 0, azul, Disquete);
    Salva(pasta, 255, 20, Normal, vermelho, Porta);
    Salva(pasta, 260, 20, Normal, laranja, Borracha);
    Tres(pasta, 263, 264, 0, laranja, Funil);
    // The graph window's icon and the graph settings' buttons.
    Salva(pasta, 265, 32, Normal, azul, Grafico);
    Salva(pasta, 270, 20, Normal, verde, Visto);
    Salva(pasta, 275, 20, Normal, vermelho, Xis);
    Salva(pasta, 280, 20, Normal, azul, Volta);
    // The backup settings: page pictures, then the schedule's buttons (normal, disabled).
    Salva(pasta, 547, 16, Normal, azul, Informacao);
    Salva(pasta, 548, 16, Normal, azul, Disquete);
    Salva(pasta, 549, 16, Normal, laranja, Carta);
    Salva(pasta, 550, 16, Normal, verde, Relogio);
    Tres(pasta, 551, 552, 0, verde, Visto);
    Tres(pasta, 553, 554, 0, vermelho, Xis);
    Tres(pasta, 555, 556, 0, verde, Mais);
    Tres(pasta, 557, 558, 0, vermelho, Menos);
    // The report e-mail dialog (normal, disabled): the recipients' add, delete and store, the
    // disabled look of the hand-drawn cancel 661, send, done and abort.
    Tres(pasta, 655, 656, 0, verde, Mais);
    Tres(pasta, 657, 658, 0, vermelho, Menos);
    Tres(pasta, 659, 660, 0, verde, Visto);
    // In the disabled look Cores ignores the base, so vermelho has no effect on this picture.
    Salva(pasta, 662, 32, Desabilitado, vermelho, CirculoXis);
    Salva(pasta, 663, 20, Normal, laranja, Carta);
    Tres(pasta, 664, 665, 0, verde, Visto);
    Tres(pasta, 666, 667, 0, vermelho, Parar);
    return 0;
}
