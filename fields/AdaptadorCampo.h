#pragma once
#include <QPointer>
#include <QWidget>

#include "FieldControl.h"

namespace zorv {

// What every widget has: state, geometry in twips, colours, font, focus and stacking, and the
// form's dynamic properties (Tag, WhatsThisHelpID, DataField, Index). The adapters of each
// kind of control add their own members on top.
class AdaptadorCampo : public FieldControl {
public:
    explicit AdaptadorCampo(QWidget* widget) : widget_(widget) {}

    QWidget* Widget() const override { return widget_; }
    QWidget* Parent() const override { return widget_ ? widget_->parentWidget() : nullptr; }

    std::optional<bool> Enabled() const override;
    bool SetEnabled(bool v) override;
    std::optional<bool> Visible() const override;
    bool SetVisible(bool v) override;
    std::optional<quint32> ForeColor() const override;
    bool SetForeColor(quint32 cor) override;
    std::optional<quint32> BackColor() const override;
    bool SetBackColor(quint32 cor) override;
    std::optional<QFont> Font() const override;
    bool SetFont(const QFont& fonte) override;

    std::optional<double> Left() const override;
    bool SetLeft(double v) override;
    std::optional<double> Top() const override;
    bool SetTop(double v) override;
    std::optional<double> Width() const override;
    bool SetWidth(double v) override;
    std::optional<double> Height() const override;
    bool SetHeight(double v) override;
    double LarguraParent() const override;

    std::optional<QString> Tag() const override;
    std::optional<int> WhatsThisHelpID() const override;
    std::optional<QString> DataField() const override;
    std::optional<int> Index() const override;
    std::optional<QString> Name() const override;

    bool SetFocus() override;
    bool ZOrder(int posicao) override;

protected:
    // A read-only text box is painted on the window's colour, as the platform shows one, so
    // the typing it refuses comes as no surprise; unlocked, it takes back its own colour.
    void PintaSomenteLeitura(bool somenteLeitura);

    QPointer<QWidget> widget_;
};

} // namespace zorv
