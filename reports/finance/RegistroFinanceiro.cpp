/*
 * Registers nine report windows in the shared form registry, each under its own class name and
 * paired with a lambda that builds that window on the parent it is given.
 */
#include "RegistroFinanceiro.h"

#include "RegistroForms.h"
#include "frmRelcp1.h"
#include "frmRelcp2.h"
#include "frmRelcp3.h"
#include "frmRelcp4.h"
#include "frmRelcr1.h"
#include "frmRelcr2.h"
#include "frmRelcr3.h"
#include "frmRelcr4.h"
#include "frmRelcr5.h"

namespace zorv {

// Reaches the registry through its single instance, so any lookup by these names finds nothing
// until this function has run.
void RegistraRelatoriosFinanceiros() {
    auto& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmRelcp1"), [](QWidget* p) { return new frmRelcp1(p); });
    r.RegistraForm(QStringLiteral("frmRelcp2"), [](QWidget* p) { return new frmRelcp2(p); });
    r.RegistraForm(QStringLiteral("frmRelcp3"), [](QWidget* p) { return new frmRelcp3(p); });
    r.RegistraForm(QStringLiteral("frmRelcp4"), [](QWidget* p) { return new frmRelcp4(p); });
    r.RegistraForm(QStringLiteral("frmRelcr1"), [](QWidget* p) { return new frmRelcr1(p); });
    r.RegistraForm(QStringLiteral("frmRelcr2"), [](QWidget* p) { return new frmRelcr2(p); });
    r.RegistraForm(QStringLiteral("frmRelcr3"), [](QWidget* p) { return new frmRelcr3(p); });
    r.RegistraForm(QStringLiteral("frmRelcr4"), [](QWidget* p) { return new frmRelcr4(p); });
    r.RegistraForm(QStringLiteral("frmRelcr5"), [](QWidget* p) { return new frmRelcr5(p); });
}

} // namespace zorv
