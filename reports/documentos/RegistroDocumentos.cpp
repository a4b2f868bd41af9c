/*
 * Registers the four document report forms with the shared form registry, each under its object
 * name, with a factory that builds the form on the parent widget it is given.
 */
#include "RegistroDocumentos.h"

#include "RegistroForms.h"
#include "frmRel00313.h"
#include "frmRel00618.h"
#include "frmRel00629.h"
#include "frmRel00639.h"

namespace zorv {

void RegistraRelatoriosDocumentos() {
    auto& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmRel00313"), [](QWidget* p) { return new frmRel00313(p); });
    r.RegistraForm(QStringLiteral("frmRel00639"), [](QWidget* p) { return new frmRel00639(p); });
    r.RegistraForm(QStringLiteral("frmRel00618"), [](QWidget* p) { return new frmRel00618(p); });
    r.RegistraForm(QStringLiteral("frmRel00629"), [](QWidget* p) { return new frmRel00629(p); });
}

} // namespace zorv
