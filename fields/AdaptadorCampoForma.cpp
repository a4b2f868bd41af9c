/*
 * Fill colour is the palette's Window colour; fill style 0 turns background auto-fill on and any
 * other value turns it off.
 */
#include "AdaptadorCampoForma.h"

#include "Cores.h"

namespace zorv {

std::optional<quint32> AdaptadorCampoForma::FillColor() const {
    if (!widget_) return std::nullopt;
    return ParaColorref(widget_->palette().color(QPalette::Window));
}

bool AdaptadorCampoForma::SetFillColor(quint32 cor) {
    if (!widget_) return false;
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, ResolveCor(cor, p));
    widget_->setPalette(p);
    return true;
}

std::optional<int> AdaptadorCampoForma::FillStyle() const {
    if (!widget_) return std::nullopt;
    return widget_->autoFillBackground() ? 0 : 1;
}

bool AdaptadorCampoForma::SetFillStyle(int estilo) {
    if (!widget_) return false;
    widget_->setAutoFillBackground(estilo == 0);
    // Repaints so the new fill style shows at once.
    widget_->update();
    return true;
}

} // namespace zorv
