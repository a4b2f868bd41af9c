/*
 * Adds the name frmConfBak to RegistroForms with a factory that builds the window under the parent
 * it receives.
 */
#include "RegistroConfiguracaoBackup.h"

#include "RegistroForms.h"
#include "frmConfBak.h"

namespace zorv {

void RegistraConfiguracaoBackup() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmConfBak"),
                                            [](QWidget* parent) { return new frmConfBak(parent); });
}

} // namespace zorv
