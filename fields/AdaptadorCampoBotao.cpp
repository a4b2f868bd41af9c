/*
 * Adapts a field button that may be a QAbstractButton or the program's GBotao. Caption, Value and
 * SetValue try the Qt class first, then GBotao, and give no value or false for any other widget.
 * The enabled state of a GBotao goes through its own Enabled and SetEnabled rather than the
 * widget's, and SetEnabled builds a greyed picture for it when it has none.
 */
#include "AdaptadorCampoBotao.h"

#include <QAbstractButton>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>

#include "GBotao.h"

namespace zorv {

std::optional<QString> AdaptadorCampoBotao::Caption() const {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return b->text();
    if (auto* g = qobject_cast<GBotao*>(widget_)) return g->Caption();
    return std::nullopt;
}

bool AdaptadorCampoBotao::SetCaption(const QString& texto) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_))
        b->setText(texto);
    else if (auto* g = qobject_cast<GBotao*>(widget_))
        g->SetCaption(texto);
    else
        return false;
    return true;
}

std::optional<QVariant> AdaptadorCampoBotao::Value() const {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) return QVariant(b->isChecked());
    if (auto* g = qobject_cast<GBotao*>(widget_)) return QVariant(g->Value());
    return std::nullopt;
}

// True clicks an enabled button; false, or a disabled button, does nothing, yet true is still
// returned for either class.
bool AdaptadorCampoBotao::SetValue(const QVariant& v) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget_)) {
        if (v.toBool() && b->isEnabled()) b->click();
        return true;
    }
    if (auto* g = qobject_cast<GBotao*>(widget_)) {
        // A GBotao is clicked by emitting its Click signal directly.
        if (v.toBool() && g->Enabled()) emit g->Click();
        return true;
    }
    return false;
}

std::optional<bool> AdaptadorCampoBotao::Enabled() const {
    // A GBotao keeps its own enabled flag, which is read here instead of the widget's.
    if (auto* g = qobject_cast<GBotao*>(widget_)) return g->Enabled();
    return AdaptadorCampo::Enabled();
}

bool AdaptadorCampoBotao::SetEnabled(bool v) {
    // Only when disabling, and only once: after the copy is stored, PictureDisabled is no longer
    // null.
    if (auto* g = qobject_cast<GBotao*>(widget_)) {
        // A field button drawn with one picture gets its greyed copy, so that a disabled
        // button looks it.
        if (!v && g->PictureDisabled().isNull() && !g->Picture().isNull()) {
            // The option is taken from the button so the style renders the disabled look as it
            // would for this button.
            QStyleOption opcao;
            opcao.initFrom(g);
            const GFigura figura = g->Picture();
            // Only the Pixmap is greyed; the picture's Bitmap is kept as it was.
            g->SetPictureDisabled(GFigura(
                g->style()->generatedIconPixmap(QIcon::Disabled, figura.Pixmap, &opcao), figura.Bitmap));
        }
        g->SetEnabled(v);
        return true;
    }
    return AdaptadorCampo::SetEnabled(v);
}

} // namespace zorv
