#pragma once

class QMdiArea;

namespace zorv {

// The four arrangements of the child windows: 0 cascade, 1 tiled one above another, 2 tiled
// side by side, 3 the icons of minimised windows in a row along the bottom.
enum ArranjoJanela { ArranjoCascata = 0, ArranjoHorizontal = 1, ArranjoVertical = 2, ArranjoIcones = 3 };

void ArrumaJanelas(QMdiArea* area, int codigo);

} // namespace zorv
