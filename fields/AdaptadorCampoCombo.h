#pragma once
#include "AdaptadorCampo.h"

class QComboBox;

namespace zorv {

// A combo box. Its Locked is kept beside the widget (an editable combo's line also turns
// read-only); it has no selection members and no MaxLength, as the field controller expects
// of a combo.
class AdaptadorCampoCombo : public AdaptadorCampo {
public:
    explicit AdaptadorCampoCombo(QComboBox* combo);

    Tipo Kind() const override { return Tipo::Combo; }
    std::optional<QString> Text() const override;
    bool SetText(const QString& texto) override;
    std::optional<bool> Locked() const override;
    bool SetLocked(bool v) override;

private:
    QComboBox* Combo() const;
};

} // namespace zorv
