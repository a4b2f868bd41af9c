#include "mdiZORV.h"

#include "GAreaMDI.h"

namespace zorv {

mdiZORV::mdiZORV(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mdiZORV"));
    area_ = new GAreaMDI(this);
    setCentralWidget(area_);
    ctx().shell = this;
}

mdiZORV::~mdiZORV() {
    if (ctx().shell == this)
        ctx().shell = nullptr;
}

} // namespace zorv
