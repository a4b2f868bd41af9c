/*
 * Adapts a QLineEdit. MaxLength is stored as the dynamic property "MaxLength", while the widget's
 * own limit stays high. Selection setters clamp positions to the text's length. Locked sets
 * read-only and repaints through PintaSomenteLeitura. PasswordChar and Alignment map to the echo
 * mode and alignment flags.
 */
#include "AdaptadorCampoTexto.h"

#include <QLineEdit>

namespace zorv {

AdaptadorCampoTexto::AdaptadorCampoTexto(QLineEdit* edit) : AdaptadorCampo(edit) {
    // The widget's own limit would cut texts the program writes; the typing limit is ours.
    if (edit) edit->setMaxLength(32767);
}

QLineEdit* AdaptadorCampoTexto::Edit() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QLineEdit*>(widget_.data());
}

std::optional<QString> AdaptadorCampoTexto::Text() const {
    if (!Edit()) return std::nullopt;
    return Edit()->text();
}

bool AdaptadorCampoTexto::SetText(const QString& texto) {
    if (!Edit()) return false;
    Edit()->setText(texto);
    return true;
}

std::optional<int> AdaptadorCampoTexto::SelStart() const {
    if (!Edit()) return std::nullopt;
    // With a selection, its start; otherwise the cursor position.
    return Edit()->hasSelectedText() ? Edit()->selectionStart() : Edit()->cursorPosition();
}

bool AdaptadorCampoTexto::SetSelStart(int v) {
    if (!Edit()) return false;
    // Moving the cursor drops any selection; the position is clamped to the text, so v = 9 on
    // "abcde" puts it at 5.
    Edit()->setCursorPosition(std::clamp(v, 0, int(Edit()->text().size())));
    return true;
}

std::optional<int> AdaptadorCampoTexto::SelLength() const {
    if (!Edit()) return std::nullopt;
    return int(Edit()->selectedText().size());
}

bool AdaptadorCampoTexto::SetSelLength(int v) {
    if (!Edit()) return false;
    // SelStart has a value here, because Edit() was just found non-null.
    const int inicio = *SelStart();
    // The length is clamped to what lies after the start: "abcde" with start 3 and v = 10 selects
    // 2 characters.
    Edit()->setSelection(inicio, std::clamp(v, 0, int(Edit()->text().size()) - inicio));
    return true;
}

std::optional<QString> AdaptadorCampoTexto::SelText() const {
    if (!Edit()) return std::nullopt;
    return Edit()->selectedText();
}

bool AdaptadorCampoTexto::SetSelText(const QString& texto) {
    if (!Edit()) return false;
    // Replaces the selection, or inserts at the cursor when there is none.
    Edit()->insert(texto);
    return true;
}

std::optional<int> AdaptadorCampoTexto::MaxLength() const {
    if (!Edit()) return std::nullopt;
    return widget_->property("MaxLength").toInt();
}

bool AdaptadorCampoTexto::SetMaxLength(int v) {
    if (!Edit()) return false;
    // Negative limits are stored as 0; the widget's own limit is not touched.
    widget_->setProperty("MaxLength", std::max(0, v));
    return true;
}

std::optional<bool> AdaptadorCampoTexto::Locked() const {
    if (!Edit()) return std::nullopt;
    return Edit()->isReadOnly();
}

bool AdaptadorCampoTexto::SetLocked(bool v) {
    if (!Edit()) return false;
    Edit()->setReadOnly(v);
    PintaSomenteLeitura(v);
    return true;
}

std::optional<QString> AdaptadorCampoTexto::PasswordChar() const {
    if (!Edit()) return std::nullopt;
    // Any echo mode other than Normal reads as "*"; the character actually set is not kept.
    return Edit()->echoMode() == QLineEdit::Normal ? QString() : QStringLiteral("*");
}

bool AdaptadorCampoTexto::SetPasswordChar(const QString& c) {
    if (!Edit()) return false;
    // Any non-empty string turns on password echo, whatever its characters.
    Edit()->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    return true;
}

std::optional<int> AdaptadorCampoTexto::Alignment() const {
    if (!Edit()) return std::nullopt;
    const Qt::Alignment a = Edit()->alignment();
    // Right is tested first: 1 right, 2 centred, 0 for left or anything else.
    return a & Qt::AlignRight ? 1 : a & Qt::AlignHCenter ? 2 : 0;
}

bool AdaptadorCampoTexto::SetAlignment(int v) {
    if (!Edit()) return false;
    const Qt::Alignment h = v == 1 ? Qt::AlignRight : v == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring is always added to the chosen horizontal alignment.
    Edit()->setAlignment(h | Qt::AlignVCenter);
    return true;
}

std::optional<int> AdaptadorCampoTexto::BorderStyle() const {
    if (!Edit()) return std::nullopt;
    // 1 with a frame, 0 without; there is no setter here.
    return Edit()->hasFrame() ? 1 : 0;
}

} // namespace zorv
