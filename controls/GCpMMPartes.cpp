/*
 * Paints the media field's framed picture area and its focus shape. Each setter stores its values
 * and calls update(), so drawing is deferred to paintEvent, which works only from the stored
 * state. Colours are kept as quint32 and turned into QColor by ResolveCor against the widget's
 * palette at paint time. Fill and border styles outside their tables fall back to index 1.
 */
#include "GCpMMPartes.h"

#include <QPainter>

#include "Cores.h"

namespace zorv {
namespace {


// A polyline of the frame: each corner point joins the next.
void Traco(QPainter& p, QColor cor, std::initializer_list<QPoint> pontos) {
    p.setPen(QPen(cor, 1));
    // Points into the initializer list, which lives for the whole call, so the address stays valid
    // until the next point is drawn.
    const QPoint* anterior = nullptr;
    for (const QPoint& pt : pontos) {
        if (anterior) p.drawLine(*anterior, pt);
        anterior = &pt;
    }
}

} // namespace

void AreaMidia::DefineMoldura(int appearance, int borderStyle, quint32 fundo) {
    appearance_ = appearance;
    borderStyle_ = borderStyle;
    fundo_ = fundo;
    update();
}

void AreaMidia::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), ResolveCor(fundo_, pal));
    // BorderStyle 0 leaves only the background fill.
    if (borderStyle_ == 0) return;
    // Pixel coordinates of the last column and row.
    const int w = width() - 1, h = height() - 1;
    // Two nested rings one pixel apart. The outer ring is button shadow on the top and left and
    // highlight on the bottom and right. Each pair of strokes meets at the corners (0,h) and
    // (w,0).
    if (appearance_ == 1) {
        Traco(p, ResolveCor(kSombraBotao, pal), {{0, h}, {0, 0}, {w, 0}});
        Traco(p, ResolveCor(kRealce3D, pal), {{w, 0}, {w, h}, {0, h}});
        Traco(p, ResolveCor(kSombra3D, pal), {{1, h - 1}, {1, 1}, {w - 1, 1}});
        Traco(p, ResolveCor(kLuz3D, pal), {{w - 1, 1}, {w - 1, h - 1}, {1, h - 1}});
    } else if (borderStyle_ == 1) {
        Traco(p, ResolveCor(kSombra3D, pal), {{0, h}, {0, 0}, {w, 0}, {w, h}, {0, h}});
    }
}

FormaMidia::FormaMidia(QWidget* parent) : QWidget(parent) {}

void FormaMidia::DefineForma(int forma) {
    forma_ = forma;
    update();
}

void FormaMidia::DefinePreenchimento(quint32 cor, int estilo) {
    corFundo_ = cor;
    estiloFundo_ = estilo;
    update();
}

void FormaMidia::DefineBorda(quint32 cor, int largura, int estilo) {
    corBorda_ = cor;
    // Keeps the pen at least one pixel wide even for zero or negative input, so the inset below is
    // never zero.
    larguraBorda_ = std::max(largura, 1);
    estiloBorda_ = estilo;
    update();
}

void FormaMidia::paintEvent(QPaintEvent*) {
    static const Qt::BrushStyle kPreenchimentos[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                     Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
    static const Qt::PenStyle kBordas[] = {Qt::NoPen,       Qt::SolidLine,      Qt::DashLine, Qt::DotLine,
                                           Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine};
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // An out-of-range fill style becomes 1, which is NoBrush (transparent).
    const int estilo = estiloFundo_ >= 0 && estiloFundo_ <= 7 ? estiloFundo_ : 1;
    p.setBrush(QBrush(ResolveCor(corFundo_, pal), kPreenchimentos[estilo]));
    // An out-of-range border style becomes 1, which is solid. Style 6 uses a solid pen too, and
    // the inset below keeps it inside the widget.
    const int borda = estiloBorda_ >= 0 && estiloBorda_ <= 6 ? estiloBorda_ : 1;
    QPen caneta(ResolveCor(corBorda_, pal), larguraBorda_, kBordas[borda]);
    p.setPen(caneta);
    // Insets by half the pen width, rounded up, so a wide pen stays inside the widget: width 3
    // gives 2, and a 100×50 widget draws into a 96×46 rectangle at (2,2).
    const int meia = (larguraBorda_ + 1) / 2;
    QRectF r = QRectF(rect()).adjusted(meia, meia, -meia, -meia);
    // Square forms use a square of the shorter side, centred: 96×46 at (2,2) becomes 46×46 at
    // (27,2).
    if (forma_ == 1 || forma_ == 3 || forma_ == 5) {
        const qreal lado = std::min(r.width(), r.height());
        r = QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado);
    }
    switch (forma_) {
    case 0:
    case 1:
        p.drawRect(r);
        break;
    case 4:
    case 5: {
        // The corner radius is a sixth of the shorter side.
        const qreal raio = std::min(r.width(), r.height()) / 6;
        p.drawRoundedRect(r, raio, raio);
        break;
    }
    // Forms 2 and 3, and any unknown value, draw an ellipse.
    default:
        p.drawEllipse(r);
        break;
    }
}

} // namespace zorv
