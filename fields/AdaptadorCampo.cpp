/*
 * Implements the members every field adapter shares, over a guarded widget pointer. Each getter
 * gives an empty optional, and each setter false, once the widget is gone; otherwise they read or
 * write the widget directly. Geometry passes between pixels and twips through the Twips helpers,
 * and colours between numbers and palette colours through ParaColorref and ResolveCor. Tag,
 * WhatsThisHelpID, DataField and Index are the widget's dynamic properties. PintaSomenteLeitura
 * and SetBackColor share the kFundoEditavel property, which holds the editable background while a
 * box is painted read-only.
 */
#include "AdaptadorCampo.h"

#include <QVariant>
#include <cmath>

#include "Cores.h"
#include "Twips.h"

namespace zorv {

namespace {

// Gives no value only for a missing widget; an unset property gives an empty string, so "no
// widget" and "no Tag" stay apart.
std::optional<QString> PropriedadeTexto(const QWidget* w, const char* nome) {
    if (!w) return std::nullopt;
    const QVariant v = w->property(nome);
    return v.isValid() ? std::optional<QString>(v.toString()) : std::optional<QString>(QString());
}

// As above, but an unset property reads as 0.
std::optional<int> PropriedadeInteira(const QWidget* w, const char* nome) {
    if (!w) return std::nullopt;
    const QVariant v = w->property(nome);
    return v.isValid() ? v.toInt() : 0;
}

// The background a read-only text box had while editable.
constexpr const char* kFundoEditavel = "zorvFundoEditavel";

} // namespace

// The mark's presence is the painted read-only state, so a second call with the same state returns
// at once and never overwrites the saved colour with the window's.
void AdaptadorCampo::PintaSomenteLeitura(bool somenteLeitura) {
    if (!widget_) return;
    // Asked at every record shown: the mark is looked up among the widget's own properties
    // alone, without a search through its class's.
    if (somenteLeitura == widget_->dynamicPropertyNames().contains(kFundoEditavel)) return;
    // Read before the branches, because the unlocking branch clears the mark after it has used the
    // saved colour.
    const QVariant guardado = widget_->property(kFundoEditavel);
    QPalette p = widget_->palette();
    if (somenteLeitura) {
        widget_->setProperty(kFundoEditavel, p.color(QPalette::Base));
        p.setColor(QPalette::Base, p.color(QPalette::Window));
    } else {
        p.setColor(QPalette::Base, guardado.value<QColor>());
        // An invalid QVariant removes the dynamic property, so the test at the top sees the box as
        // editable again.
        widget_->setProperty(kFundoEditavel, QVariant());
    }
    widget_->setPalette(p);
}

std::optional<bool> AdaptadorCampo::Enabled() const {
    if (!widget_) return std::nullopt;
    return widget_->isEnabled();
}

bool AdaptadorCampo::SetEnabled(bool v) {
    if (!widget_) return false;
    widget_->setEnabled(v);
    return true;
}

// isHidden only reflects this widget's own hiding, so a field under a hidden parent still reports
// the visibility set on it.
std::optional<bool> AdaptadorCampo::Visible() const {
    if (!widget_) return std::nullopt;
    return !widget_->isHidden();
}

bool AdaptadorCampo::SetVisible(bool v) {
    if (!widget_) return false;
    widget_->setVisible(v);
    return true;
}

std::optional<quint32> AdaptadorCampo::ForeColor() const {
    if (!widget_) return std::nullopt;
    return ParaColorref(widget_->palette().color(widget_->foregroundRole()));
}

bool AdaptadorCampo::SetForeColor(quint32 cor) {
    if (!widget_) return false;
    QPalette p = widget_->palette();
    // The number is turned into a colour by ResolveCor, which is also given the current palette.
    p.setColor(widget_->foregroundRole(), ResolveCor(cor, p));
    widget_->setPalette(p);
    return true;
}

std::optional<quint32> AdaptadorCampo::BackColor() const {
    if (!widget_) return std::nullopt;
    return ParaColorref(widget_->palette().color(widget_->backgroundRole()));
}

bool AdaptadorCampo::SetBackColor(quint32 cor) {
    if (!widget_) return false;
    QPalette p = widget_->palette();
    // A colour the program gives a read-only box shows at once, and stays once it is unlocked.
    if (widget_->backgroundRole() == QPalette::Base && widget_->property(kFundoEditavel).isValid())
        widget_->setProperty(kFundoEditavel, ResolveCor(cor, p));
    p.setColor(widget_->backgroundRole(), ResolveCor(cor, p));
    widget_->setPalette(p);
    return true;
}

std::optional<QFont> AdaptadorCampo::Font() const {
    if (!widget_) return std::nullopt;
    return widget_->font();
}

bool AdaptadorCampo::SetFont(const QFont& fonte) {
    if (!widget_) return false;
    widget_->setFont(fonte);
    return true;
}

// Pixels times twips per pixel: x = 10 with TwipsPorPixelX giving 15 reads as 150.
std::optional<double> AdaptadorCampo::Left() const {
    if (!widget_) return std::nullopt;
    return double(widget_->x()) * TwipsPorPixelX();
}

bool AdaptadorCampo::SetLeft(double v) {
    if (!widget_) return false;
    // PixelsX converts the twips back to pixels; the vertical position is kept.
    widget_->move(PixelsX(v), widget_->y());
    return true;
}

std::optional<double> AdaptadorCampo::Top() const {
    if (!widget_) return std::nullopt;
    return double(widget_->y()) * TwipsPorPixelY();
}

bool AdaptadorCampo::SetTop(double v) {
    if (!widget_) return false;
    widget_->move(widget_->x(), PixelsY(v));
    return true;
}

std::optional<double> AdaptadorCampo::Width() const {
    if (!widget_) return std::nullopt;
    return double(widget_->width()) * TwipsPorPixelX();
}

bool AdaptadorCampo::SetWidth(double v) {
    if (!widget_) return false;
    // A negative converted width is clamped to 0 before the resize.
    widget_->resize(std::max(0, PixelsX(v)), widget_->height());
    return true;
}

std::optional<double> AdaptadorCampo::Height() const {
    if (!widget_) return std::nullopt;
    return double(widget_->height()) * TwipsPorPixelY();
}

bool AdaptadorCampo::SetHeight(double v) {
    if (!widget_) return false;
    widget_->resize(widget_->width(), std::max(0, PixelsY(v)));
    return true;
}

// Gives 0 when there is no widget or it has no parent widget.
double AdaptadorCampo::LarguraParent() const {
    const QWidget* p = widget_ ? widget_->parentWidget() : nullptr;
    return p ? double(p->width()) * TwipsPorPixelX() : 0;
}

std::optional<QString> AdaptadorCampo::Tag() const {
    return PropriedadeTexto(widget_, "Tag");
}
std::optional<int> AdaptadorCampo::WhatsThisHelpID() const {
    return PropriedadeInteira(widget_, "WhatsThisHelpID");
}
std::optional<QString> AdaptadorCampo::DataField() const {
    return PropriedadeTexto(widget_, "DataField");
}

// Unlike Tag and WhatsThisHelpID, an unset Index gives no value, the same as a missing widget.
std::optional<int> AdaptadorCampo::Index() const {
    if (!widget_ || !widget_->property("Index").isValid()) return std::nullopt;
    return widget_->property("Index").toInt();
}

std::optional<QString> AdaptadorCampo::Name() const {
    if (!widget_) return std::nullopt;
    return widget_->objectName();
}

bool AdaptadorCampo::SetFocus() {
    // Refuses a disabled widget, or one not shown on screen, its ancestors included, and then
    // reports false.
    if (!widget_ || !widget_->isEnabled() || !widget_->isVisible()) return false;
    widget_->setFocus(Qt::OtherFocusReason);
    return true;
}

// 0 raises the widget above its siblings; any other value lowers it below them.
bool AdaptadorCampo::ZOrder(int posicao) {
    if (!widget_) return false;
    if (posicao == 0)
        widget_->raise();
    else
        widget_->lower();
    return true;
}

} // namespace zorv
