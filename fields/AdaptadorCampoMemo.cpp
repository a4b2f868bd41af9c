#include "AdaptadorCampoMemo.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zorv {

AdaptadorCampoMemo::AdaptadorCampoMemo(QPlainTextEdit* edit) : AdaptadorCampo(edit) {
    // Tab leaves a memo for the next field, as it leaves every other field.
    edit->setTabChangesFocus(true);
}

QPlainTextEdit* AdaptadorCampoMemo::Edit() const {
    // Null also while the widget is being destroyed: its own part is already gone.
    return qobject_cast<QPlainTextEdit*>(widget_.data());
}

std::optional<QString> AdaptadorCampoMemo::Text() const {
    if (!Edit()) return std::nullopt;
    return Edit()->toPlainText();
}

bool AdaptadorCampoMemo::SetText(const QString& texto) {
    if (!Edit()) return false;
    Edit()->setPlainText(texto);
    return true;
}

std::optional<int> AdaptadorCampoMemo::SelStart() const {
    if (!Edit()) return std::nullopt;
    return Edit()->textCursor().selectionStart();
}

bool AdaptadorCampoMemo::SetSelStart(int v) {
    if (!Edit()) return false;
    QTextCursor c = Edit()->textCursor();
    c.setPosition(std::clamp(v, 0, int(Edit()->toPlainText().size())));
    Edit()->setTextCursor(c);
    return true;
}

std::optional<int> AdaptadorCampoMemo::SelLength() const {
    if (!Edit()) return std::nullopt;
    const QTextCursor c = Edit()->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

bool AdaptadorCampoMemo::SetSelLength(int v) {
    if (!Edit()) return false;
    QTextCursor c = Edit()->textCursor();
    const int inicio = c.selectionStart();
    c.setPosition(inicio);
    c.setPosition(std::clamp(inicio + v, inicio, int(Edit()->toPlainText().size())), QTextCursor::KeepAnchor);
    Edit()->setTextCursor(c);
    return true;
}

std::optional<QString> AdaptadorCampoMemo::SelText() const {
    if (!Edit()) return std::nullopt;
    return Edit()->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

bool AdaptadorCampoMemo::SetSelText(const QString& texto) {
    if (!Edit()) return false;
    Edit()->insertPlainText(texto);
    return true;
}

std::optional<int> AdaptadorCampoMemo::MaxLength() const {
    if (!Edit()) return std::nullopt;
    return widget_->property("MaxLength").toInt();
}

bool AdaptadorCampoMemo::SetMaxLength(int v) {
    if (!Edit()) return false;
    widget_->setProperty("MaxLength", std::max(0, v));
    return true;
}

std::optional<bool> AdaptadorCampoMemo::Locked() const {
    if (!Edit()) return std::nullopt;
    return Edit()->isReadOnly();
}

bool AdaptadorCampoMemo::SetLocked(bool v) {
    if (!Edit()) return false;
    // Asked at every record shown: the box is changed, and told so, only when the state moves
    // (a line box does the same on its own).
    if (Edit()->isReadOnly() != v) Edit()->setReadOnly(v);
    PintaSomenteLeitura(v);
    return true;
}

} // namespace zorv
