/*
 * Wraps a widget in the FieldControl adapter for its kind by trying one cast after another; the
 * first cast that succeeds picks the adapter, so the order of the tests decides the adapter.
 */
#include "FieldControl.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "AdaptadorCampoBotao.h"
#include "AdaptadorCampoCheck.h"
#include "AdaptadorCampoCombo.h"
#include "AdaptadorCampoForma.h"
#include "AdaptadorCampoMemo.h"
#include "AdaptadorCampoOpcao.h"
#include "AdaptadorCampoRolagem.h"
#include "AdaptadorCampoRotulo.h"
#include "AdaptadorCampoTexto.h"
#include "GBotao.h"

namespace zorv {

std::unique_ptr<FieldControl> AdaptaControle(QWidget* w) {
    if (!w) return nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(w)) return std::make_unique<AdaptadorCampoTexto>(e);
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return std::make_unique<AdaptadorCampoMemo>(m);
    if (auto* c = qobject_cast<QComboBox*>(w)) return std::make_unique<AdaptadorCampoCombo>(c);
    // QCheckBox and QRadioButton derive from QAbstractButton, so they are tested before the button
    // test below can take them.
    if (auto* c = qobject_cast<QCheckBox*>(w)) return std::make_unique<AdaptadorCampoCheck>(c);
    if (auto* o = qobject_cast<QRadioButton*>(w)) return std::make_unique<AdaptadorCampoOpcao>(o);
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) return std::make_unique<AdaptadorCampoRolagem>(s);
    // QSpinBox is not a QAbstractSlider, so it needs its own test to reach the same scroll
    // adapter.
    if (auto* s = qobject_cast<QSpinBox*>(w)) return std::make_unique<AdaptadorCampoRolagem>(s);
    if (auto* l = qobject_cast<QLabel*>(w)) return std::make_unique<AdaptadorCampoRotulo>(l);
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<GBotao*>(w))
        return std::make_unique<AdaptadorCampoBotao>(w);
    return std::make_unique<AdaptadorCampoForma>(w);
}

} // namespace zorv
