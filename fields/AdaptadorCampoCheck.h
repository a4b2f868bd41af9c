#pragma once
#include "AdaptadorCampo.h"

class QCheckBox;

namespace zorv {

// A check box: its Value is 0 unchecked, 1 checked, 2 undetermined; it has a Caption and no
// text, selection or lock.
class AdaptadorCampoCheck : public AdaptadorCampo {
public:
    explicit AdaptadorCampoCheck(QCheckBox* check);

    Tipo Kind() const override { return Tipo::Check; }
    std::optional<QString> Caption() const override;
    bool SetCaption(const QString& texto) override;
    std::optional<QVariant> Value() const override;
    bool SetValue(const QVariant& v) override;

private:
    QCheckBox* Check() const;
};

} // namespace zorv
