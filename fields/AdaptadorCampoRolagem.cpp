/*
 * Adapts either a slider or scroll bar (barra_) or a spin box (spin_). Each constructor fills just
 * one pointer, so every member checks barra_ first, then spin_, and gives no value or false when
 * neither is alive. Values pass as int. LargeChange exists only for the slider.
 */
#include "AdaptadorCampoRolagem.h"

#include <QAbstractSlider>
#include <QSpinBox>

namespace zorv {

// spin_ stays null, so the spin box branches are never taken for this adapter.
AdaptadorCampoRolagem::AdaptadorCampoRolagem(QAbstractSlider* barra) : AdaptadorCampo(barra), barra_(barra) {}
AdaptadorCampoRolagem::AdaptadorCampoRolagem(QSpinBox* spin) : AdaptadorCampo(spin), spin_(spin) {}

std::optional<QVariant> AdaptadorCampoRolagem::Value() const {
    if (barra_) return QVariant(barra_->value());
    if (spin_) return QVariant(spin_->value());
    return std::nullopt;
}

// A non-number converts to 0; the widget clamps the value into its minimum to maximum range.
bool AdaptadorCampoRolagem::SetValue(const QVariant& v) {
    if (barra_)
        barra_->setValue(v.toInt());
    else if (spin_)
        spin_->setValue(v.toInt());
    else
        return false;
    return true;
}

std::optional<int> AdaptadorCampoRolagem::Min() const {
    if (barra_) return barra_->minimum();
    if (spin_) return spin_->minimum();
    return std::nullopt;
}

// The widget raises its maximum too when the new minimum passes it, keeping the range valid.
bool AdaptadorCampoRolagem::SetMin(int v) {
    if (barra_)
        barra_->setMinimum(v);
    else if (spin_)
        spin_->setMinimum(v);
    else
        return false;
    return true;
}

std::optional<int> AdaptadorCampoRolagem::Max() const {
    if (barra_) return barra_->maximum();
    if (spin_) return spin_->maximum();
    return std::nullopt;
}

bool AdaptadorCampoRolagem::SetMax(int v) {
    if (barra_)
        barra_->setMaximum(v);
    else if (spin_)
        spin_->setMaximum(v);
    else
        return false;
    return true;
}

std::optional<int> AdaptadorCampoRolagem::SmallChange() const {
    if (barra_) return barra_->singleStep();
    if (spin_) return spin_->singleStep();
    return std::nullopt;
}

bool AdaptadorCampoRolagem::SetSmallChange(int v) {
    if (barra_)
        barra_->setSingleStep(v);
    else if (spin_)
        spin_->setSingleStep(v);
    else
        return false;
    return true;
}

// A spin box has no page step, so it gives no value, and SetLargeChange false.
std::optional<int> AdaptadorCampoRolagem::LargeChange() const {
    if (barra_) return barra_->pageStep();
    return std::nullopt;
}

bool AdaptadorCampoRolagem::SetLargeChange(int v) {
    if (!barra_) return false;
    barra_->setPageStep(v);
    return true;
}

} // namespace zorv
