#pragma once
#include <QRect>

namespace zorv {

// Twips per screen pixel, 1440 divided by the primary screen's logical dots per inch
// (15 at 96 dpi). Forms keep their geometry in twips and convert through these.
int TwipsPorPixelX();
int TwipsPorPixelY();

// Twips as whole pixels, rounded to the nearest.
int PixelsX(double twips);
int PixelsY(double twips);
// A rectangle in twips as pixels: its edges are rounded, so rectangles that touch in twips
// touch on screen.
QRect RetanguloEmPixels(const QRect& twips);

// Pins both values (tests pin 15); 0 or less goes back to the screen's.
void FixaTwipsPorPixel(int twips);

} // namespace zorv
