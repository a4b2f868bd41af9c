/*
 * Registers the receivables form and the payment-forms form with the form registry under their
 * object names, then calls RegistraBaixaReceber.
 */
#include "RegistroReceber.h"

#include "RegistroForms.h"
#include "frmContasrc.h"
#include "frmFormapg.h"
#include "frmFrm00604.h"

namespace zorv {

void RegistraFormsReceber() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmContasrc"),
                                            [](QWidget* pai) { return new frmContasrc(pai); });
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmFormapg"),
                                            [](QWidget* pai) { return new frmFormapg(pai); });
    RegistraBaixaReceber();
}

} // namespace zorv
