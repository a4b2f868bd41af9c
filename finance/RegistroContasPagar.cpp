#include "RegistroContasPagar.h"

#include "RegistroForms.h"
#include "frmBaixapg.h"
#include "frmContaspg.h"

namespace zorv {

void RegistraFormsPagar() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmContaspg"), [](QWidget* parent) { return new frmContaspg(parent); });
    r.RegistraForm(QStringLiteral("frmBaixapg"), [](QWidget* parent) { return new frmBaixapg(parent); });
}

} // namespace zorv
