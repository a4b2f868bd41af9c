/*
 * Adds the supplier form's factory to RegistroForms under the name "frmForneced".
 */
#include "RegistroFornecedores.h"

#include "RegistroForms.h"
#include "frmForneced.h"

namespace zorv {

void RegistraFornecedores() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmForneced"), [](QWidget* pai) { return new frmForneced(pai); });
}

} // namespace zorv
