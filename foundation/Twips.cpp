/*
 * Converts form geometry between twips and pixels. One pinned value, kept in fixado, overrides the
 * screen's ratio for both axes.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace zorv {

namespace {

int fixado = 0;

int DaTela(bool horizontal) {
    // Without a GUI application there is no screen, and 96 dpi is assumed (15 twips per pixel).
    const QScreen* tela = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr;
    const qreal dpi = tela ? (horizontal ? tela->logicalDotsPerInchX() : tela->logicalDotsPerInchY()) : 96.0;
    if (dpi <= 0) return 15;
    // 1440 / 96 = 15 and 1440 / 144 = 10. The floor of 1 keeps the divisor non-zero at very high
    // dpi.
    return qMax(1, qRound(1440.0 / dpi));
}

} // namespace

int TwipsPorPixelX() {
    return fixado > 0 ? fixado : DaTela(true);
}
int TwipsPorPixelY() {
    return fixado > 0 ? fixado : DaTela(false);
}
int PixelsX(double twips) {
    return qRound(twips / TwipsPorPixelX());
}
int PixelsY(double twips) {
    return qRound(twips / TwipsPorPixelY());
}

QRect RetanguloEmPixels(const QRect& t) {
    const int x = PixelsX(t.x()), y = PixelsY(t.y());
    // At 15, x = 100 with width 100 gives x 7 and right edge 13, so width 6. A neighbour starting
    // at twip 200 also starts at pixel 13.
    return QRect(x, y, PixelsX(t.x() + t.width()) - x, PixelsY(t.y() + t.height()) - y);
}

void FixaTwipsPorPixel(int twips) {
    fixado = twips > 0 ? twips : 0;
}

} // namespace zorv
