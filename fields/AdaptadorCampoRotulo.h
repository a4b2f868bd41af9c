#pragma once
#include "AdaptadorCampo.h"

class QLabel;

namespace zorv {

// A label: a field's caption, or the background frame drawn around a field (and the shared
// value label of an option group).
class AdaptadorCampoRotulo : public AdaptadorCampo {
public:
    explicit AdaptadorCampoRotulo(QLabel* rotulo);

    Tipo Kind() const override { return Tipo::Rotulo; }
    std::optional<QString> Caption() const override;
    bool SetCaption(const QString& texto) override;
    std::optional<int> BorderStyle() const override;
    bool SetBackColor(quint32 cor) override;

private:
    QLabel* Rotulo() const;
};

} // namespace zorv
