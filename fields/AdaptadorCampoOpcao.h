#pragma once
#include "AdaptadorCampo.h"

class QRadioButton;

namespace zorv {

// An option button of a group: its Value is true while it is the chosen one; it shows its
// text as its Caption.
class AdaptadorCampoOpcao : public AdaptadorCampo {
public:
    explicit AdaptadorCampoOpcao(QRadioButton* opcao);

    Tipo Kind() const override { return Tipo::Opcao; }
    std::optional<QString> Caption() const override;
    bool SetCaption(const QString& texto) override;
    std::optional<QVariant> Value() const override;
    bool SetValue(const QVariant& v) override;

private:
    QRadioButton* Opcao() const;
};

} // namespace zorv
