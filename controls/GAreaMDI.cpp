#include "GAreaMDI.h"

#include "Cores.h"

namespace zorv {

GAreaMDI::GAreaMDI(QWidget* parent) : QMdiArea(parent) {
    setBackground(ResolveCor(kFundoAreaMDI, palette()));
    fundo_.Init(this);
    fundo_.SetBackColor(kFundoAreaMDI);
}

// The painter lets go of the viewport before the viewport goes.
GAreaMDI::~GAreaMDI() {
    fundo_.Destroy();
}

} // namespace zorv
