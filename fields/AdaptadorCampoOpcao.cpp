/*
 * Adapts a QRadioButton: its text is the Caption and its checked state the Value, with no value or
 * false once Opcao() finds the widget gone.
 */
#include "AdaptadorCampoOpcao.h"

#include <QRadioButton>

namespace zorv {

AdaptadorCampoOpcao::AdaptadorCampoOpcao(QRadioButton* opcao) : AdaptadorCampo(opcao) {}

QRadioButton* AdaptadorCampoOpcao::Opcao() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QRadioButton*>(widget_.data());
}

std::optional<QString> AdaptadorCampoOpcao::Caption() const {
    if (!Opcao()) return std::nullopt;
    return Opcao()->text();
}

bool AdaptadorCampoOpcao::SetCaption(const QString& texto) {
    if (!Opcao()) return false;
    Opcao()->setText(texto);
    return true;
}

std::optional<QVariant> AdaptadorCampoOpcao::Value() const {
    if (!Opcao()) return std::nullopt;
    return QVariant(Opcao()->isChecked());
}

// Any value goes through toBool; checking this button unchecks the other auto-exclusive buttons of
// its group.
bool AdaptadorCampoOpcao::SetValue(const QVariant& v) {
    if (!Opcao()) return false;
    Opcao()->setChecked(v.toBool());
    return true;
}

} // namespace zorv
