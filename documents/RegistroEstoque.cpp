#include "RegistroEstoque.h"

#include "RegistroForms.h"
#include "frmFrm00636.h"

namespace zorv {

void RegistraFormsEstoque() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmFrm00636"), [](QWidget* pai) { return new frmFrm00636(pai); });
}

} // namespace zorv
