#pragma once
#include "AdaptadorCampo.h"

namespace zorv {

// A field button: a Qt button (QAbstractButton) or the program's own GBotao. Given the Value
// true it is clicked.
class AdaptadorCampoBotao : public AdaptadorCampo {
public:
    explicit AdaptadorCampoBotao(QWidget* botao) : AdaptadorCampo(botao) {}

    Tipo Kind() const override { return Tipo::Botao; }
    std::optional<QString> Caption() const override;
    bool SetCaption(const QString& texto) override;
    std::optional<QVariant> Value() const override;
    bool SetValue(const QVariant& v) override;
    std::optional<bool> Enabled() const override;
    bool SetEnabled(bool v) override;
};

} // namespace zorv
