#pragma once

namespace zorv {

// Twips per screen pixel, 1440 divided by the primary screen's logical dots per inch
// (15 at 96 dpi). Forms keep their geometry in twips and convert through these.
int TwipsPorPixelX();
int TwipsPorPixelY();

// Pins both values (tests pin 15); 0 or less goes back to the screen's.
void FixaTwipsPorPixel(int twips);

} // namespace zorv
