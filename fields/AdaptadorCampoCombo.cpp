/*
 * Gives a QComboBox's text and lock. The lock is kept as the widget's dynamic property "Locked"
 * and also makes an editable combo's line read-only.
 */
#include "AdaptadorCampoCombo.h"

#include <QComboBox>
#include <QLineEdit>

namespace zorv {

AdaptadorCampoCombo::AdaptadorCampoCombo(QComboBox* combo) : AdaptadorCampo(combo) {}

QComboBox* AdaptadorCampoCombo::Combo() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QComboBox*>(widget_.data());
}

std::optional<QString> AdaptadorCampoCombo::Text() const {
    if (!Combo()) return std::nullopt;
    return Combo()->currentText();
}

// An editable combo takes any text as typed; a fixed one selects the first item matching
// case-insensitively, and with no match index -1 clears the selection.
bool AdaptadorCampoCombo::SetText(const QString& texto) {
    if (!Combo()) return false;
    if (Combo()->isEditable())
        Combo()->setEditText(texto);
    else
        Combo()->setCurrentIndex(Combo()->findText(texto, Qt::MatchFixedString));
    return true;
}

std::optional<bool> AdaptadorCampoCombo::Locked() const {
    if (!Combo()) return std::nullopt;
    return widget_->property("Locked").toBool();
}

bool AdaptadorCampoCombo::SetLocked(bool v) {
    if (!Combo()) return false;
    widget_->setProperty("Locked", v);
    // A non-editable combo has no line edit, so there the lock is only stored.
    if (QLineEdit* linha = Combo()->lineEdit()) linha->setReadOnly(v);
    return true;
}

} // namespace zorv
