/*
 * Registers three form factories by name in the shared RegistroForms instance. Each lambda creates
 * a new widget under the given parent.
 */
#include "RegistroOrcamentoNota.h"

#include "RegistroForms.h"
#include "frmFrm00608.h"
#include "frmFrm00615.h"
#include "frmFrm00638.h"

namespace zorv {

void RegistraFormsOrcamentoNota() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmFrm00615"), [](QWidget* pai) { return new frmFrm00615(pai); });
    r.RegistraForm(QStringLiteral("frmFrm00638"), [](QWidget* pai) { return new frmFrm00638(pai); });
    r.RegistraForm(QStringLiteral("frmFrm00608"), [](QWidget* pai) { return new frmFrm00608(pai); });
}

} // namespace zorv
