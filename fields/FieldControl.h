#pragma once
#include <QFont>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QWidget;

namespace zorv {

// A control as the field controller reaches it: the edit control of a field and its
// companions (caption label, background frame, focus shape, spin or scroll bar, buttons).
// Controls differ in what they have, so every member is optional: a getter gives nothing
// and a setter answers false when the control lacks it, and the controller falls back as it
// would for a missing member. Geometry is in twips. Tag, WhatsThisHelpID, DataField and
// Index are the widget's dynamic properties of those names, set by the form.
class FieldControl {
public:
    enum class Tipo { Outro, Texto, Memo, Combo, Check, Opcao, Rotulo, Rolagem, Botao, Forma };

    virtual ~FieldControl() = default;

    virtual Tipo Kind() const { return Tipo::Outro; }
    // The widget, null once it is gone.
    virtual QWidget* Widget() const { return nullptr; }
    // The control's window handle; a windowless control answers with its container.
    virtual QWidget* hWnd() const { return Widget(); }
    // The form or frame the control sits in.
    virtual QWidget* Parent() const { return nullptr; }

    virtual std::optional<QString> Text() const { return std::nullopt; }
    virtual bool SetText(const QString&) { return false; }
    virtual std::optional<QString> Caption() const { return std::nullopt; }
    virtual bool SetCaption(const QString&) { return false; }
    // Check box 0/1/2, option and button true/false, scroll and spin the position. A button
    // given true is clicked.
    virtual std::optional<QVariant> Value() const { return std::nullopt; }
    virtual bool SetValue(const QVariant&) { return false; }

    virtual std::optional<int> SelStart() const { return std::nullopt; }
    virtual bool SetSelStart(int) { return false; }
    virtual std::optional<int> SelLength() const { return std::nullopt; }
    virtual bool SetSelLength(int) { return false; }
    virtual std::optional<QString> SelText() const { return std::nullopt; }
    virtual bool SetSelText(const QString&) { return false; }
    // The typing limit, 0 for none. It limits typing only: a text written by the program is
    // never cut to it.
    virtual std::optional<int> MaxLength() const { return std::nullopt; }
    virtual bool SetMaxLength(int) { return false; }
    virtual std::optional<bool> Locked() const { return std::nullopt; }
    virtual bool SetLocked(bool) { return false; }
    virtual std::optional<QString> PasswordChar() const { return std::nullopt; }
    virtual bool SetPasswordChar(const QString&) { return false; }
    // 0 left, 1 right, 2 centre.
    virtual std::optional<int> Alignment() const { return std::nullopt; }
    virtual bool SetAlignment(int) { return false; }

    virtual std::optional<int> Min() const { return std::nullopt; }
    virtual bool SetMin(int) { return false; }
    virtual std::optional<int> Max() const { return std::nullopt; }
    virtual bool SetMax(int) { return false; }
    virtual std::optional<int> SmallChange() const { return std::nullopt; }
    virtual bool SetSmallChange(int) { return false; }
    virtual std::optional<int> LargeChange() const { return std::nullopt; }
    virtual bool SetLargeChange(int) { return false; }

    // Focus shape: fill colour (0x00BBGGRR) and fill style (0 solid, 1 transparent).
    virtual std::optional<quint32> FillColor() const { return std::nullopt; }
    virtual bool SetFillColor(quint32) { return false; }
    virtual std::optional<int> FillStyle() const { return std::nullopt; }
    virtual bool SetFillStyle(int) { return false; }
    // 1 when the control draws a border, 0 when not.
    virtual std::optional<int> BorderStyle() const { return std::nullopt; }

    virtual std::optional<bool> Enabled() const { return std::nullopt; }
    virtual bool SetEnabled(bool) { return false; }
    virtual std::optional<bool> Visible() const { return std::nullopt; }
    virtual bool SetVisible(bool) { return false; }
    virtual std::optional<quint32> ForeColor() const { return std::nullopt; }
    virtual bool SetForeColor(quint32) { return false; }
    virtual std::optional<quint32> BackColor() const { return std::nullopt; }
    virtual bool SetBackColor(quint32) { return false; }
    virtual std::optional<QFont> Font() const { return std::nullopt; }
    virtual bool SetFont(const QFont&) { return false; }

    virtual std::optional<double> Left() const { return std::nullopt; }
    virtual bool SetLeft(double) { return false; }
    virtual std::optional<double> Top() const { return std::nullopt; }
    virtual bool SetTop(double) { return false; }
    virtual std::optional<double> Width() const { return std::nullopt; }
    virtual bool SetWidth(double) { return false; }
    virtual std::optional<double> Height() const { return std::nullopt; }
    virtual bool SetHeight(double) { return false; }
    // Width of the form or frame the control sits in (twips), 0 when unknown.
    virtual double LarguraParent() const { return 0; }

    virtual std::optional<QString> Tag() const { return std::nullopt; }
    virtual std::optional<int> WhatsThisHelpID() const { return std::nullopt; }
    virtual std::optional<QString> DataField() const { return std::nullopt; }
    virtual std::optional<int> Index() const { return std::nullopt; }
    virtual std::optional<QString> Name() const { return std::nullopt; }

    virtual bool SetFocus() { return false; }
    // 0 brings the control to the front, 1 sends it to the back.
    virtual bool ZOrder(int) { return false; }
};

// The adapter of a widget by its kind: QLineEdit, QPlainTextEdit (memo), QComboBox,
// QCheckBox, QRadioButton, QAbstractSlider and QSpinBox, QLabel, buttons (QAbstractButton,
// GBotao); any other widget gets the common members only (a shape). Null for null.
std::unique_ptr<FieldControl> AdaptaControle(QWidget* widget);

} // namespace zorv
