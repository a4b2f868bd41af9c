/*
 * Registers the four period listings in the form registry under their class names, each with a
 * factory lambda that creates the form as a child of the widget it is given.
 */
#include "RegistroPeriodo.h"

#include "RegistroForms.h"
#include "frmRel00607.h"
#include "frmRel00614.h"
#include "frmRel00622.h"
#include "frmRel00623.h"

namespace zorv {

void RegistraRelatoriosPeriodo() {
    auto& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmRel00607"), [](QWidget* p) { return new frmRel00607(p); });
    r.RegistraForm(QStringLiteral("frmRel00614"), [](QWidget* p) { return new frmRel00614(p); });
    r.RegistraForm(QStringLiteral("frmRel00622"), [](QWidget* p) { return new frmRel00622(p); });
    r.RegistraForm(QStringLiteral("frmRel00623"), [](QWidget* p) { return new frmRel00623(p); });
}

} // namespace zorv
