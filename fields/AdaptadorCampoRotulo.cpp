/*
 * Adapts a QLabel: Caption is its text, and BorderStyle reports 0 for no frame and 1 for any frame
 * shape.
 */
#include "AdaptadorCampoRotulo.h"

#include <QLabel>

namespace zorv {

AdaptadorCampoRotulo::AdaptadorCampoRotulo(QLabel* rotulo) : AdaptadorCampo(rotulo) {}

QLabel* AdaptadorCampoRotulo::Rotulo() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QLabel*>(widget_.data());
}

std::optional<QString> AdaptadorCampoRotulo::Caption() const {
    if (!Rotulo()) return std::nullopt;
    return Rotulo()->text();
}

bool AdaptadorCampoRotulo::SetCaption(const QString& texto) {
    if (!Rotulo()) return false;
    Rotulo()->setText(texto);
    return true;
}

std::optional<int> AdaptadorCampoRotulo::BorderStyle() const {
    if (!Rotulo()) return std::nullopt;
    return Rotulo()->frameShape() == QFrame::NoFrame ? 0 : 1;
}

// A label does not paint its background unless auto-fill is on, so the colour set by the base
// would not show.
bool AdaptadorCampoRotulo::SetBackColor(quint32 cor) {
    // With the widget gone nothing is touched and false is returned.
    if (!AdaptadorCampo::SetBackColor(cor)) return false;
    widget_->setAutoFillBackground(true);
    return true;
}

} // namespace zorv
