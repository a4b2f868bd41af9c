/*
 * Maps a QCheckBox's three check states onto the numbers 0, 1 and 2. Each member goes through
 * Check(), which gives null once the widget is gone, and then gives no value or false.
 */
#include "AdaptadorCampoCheck.h"

#include <QCheckBox>

namespace zorv {

AdaptadorCampoCheck::AdaptadorCampoCheck(QCheckBox* check) : AdaptadorCampo(check) {}

QCheckBox* AdaptadorCampoCheck::Check() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QCheckBox*>(widget_.data());
}

std::optional<QString> AdaptadorCampoCheck::Caption() const {
    if (!Check()) return std::nullopt;
    return Check()->text();
}

bool AdaptadorCampoCheck::SetCaption(const QString& texto) {
    if (!Check()) return false;
    Check()->setText(texto);
    return true;
}

std::optional<QVariant> AdaptadorCampoCheck::Value() const {
    if (!Check()) return std::nullopt;
    const Qt::CheckState s = Check()->checkState();
    return QVariant(s == Qt::Checked ? 1 : s == Qt::PartiallyChecked ? 2 : 0);
}

// Any number other than 1 or 2 unchecks: "1" checks, 5 or a non-number unchecks.
bool AdaptadorCampoCheck::SetValue(const QVariant& v) {
    if (!Check()) return false;
    const int n = v.toInt();
    // Tristate is switched on for 2 and never switched back off here.
    if (n == 2) Check()->setTristate(true);
    Check()->setCheckState(n == 1 ? Qt::Checked : n == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    return true;
}

} // namespace zorv
