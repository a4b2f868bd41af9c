#pragma once
#include "AdaptadorCampo.h"

namespace zorv {

// The focus shape of a field: any widget filled with a colour (fill style 0) or left
// transparent (1). Widgets of other kinds get this adapter too, with the common members.
class AdaptadorCampoForma : public AdaptadorCampo {
public:
    explicit AdaptadorCampoForma(QWidget* forma) : AdaptadorCampo(forma) {}

    Tipo Kind() const override { return Tipo::Forma; }
    std::optional<quint32> FillColor() const override;
    bool SetFillColor(quint32 cor) override;
    std::optional<int> FillStyle() const override;
    bool SetFillStyle(int estilo) override;
};

} // namespace zorv
