#pragma once
#include <QPointer>

#include "AdaptadorCampo.h"

class QAbstractSlider;
class QSpinBox;

namespace zorv {

// The stepper of a numeric field: a scroll bar or slider (QAbstractSlider) or a spin box.
class AdaptadorCampoRolagem : public AdaptadorCampo {
public:
    explicit AdaptadorCampoRolagem(QAbstractSlider* barra);
    explicit AdaptadorCampoRolagem(QSpinBox* spin);

    Tipo Kind() const override { return Tipo::Rolagem; }
    std::optional<QVariant> Value() const override;
    bool SetValue(const QVariant& v) override;
    std::optional<int> Min() const override;
    bool SetMin(int v) override;
    std::optional<int> Max() const override;
    bool SetMax(int v) override;
    std::optional<int> SmallChange() const override;
    bool SetSmallChange(int v) override;
    std::optional<int> LargeChange() const override;
    bool SetLargeChange(int v) override;

private:
    QPointer<QAbstractSlider> barra_;
    QPointer<QSpinBox> spin_;
};

} // namespace zorv
