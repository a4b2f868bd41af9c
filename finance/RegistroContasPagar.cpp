#include "RegistroContasPagar.h"

#include "RegistroForms.h"
#include "frmBaixapg.h"
#include "frmContaspg.h"

namespace zorv {

void RegistraFormsPagar() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmContaspg"), [](QWidget* parent) { return new frmContaspg(parent); });
    // A settlement reads the payable and writes it, and a partial one adds the open rest.
    r.RegistraForm(QStringLiteral("frmBaixapg"), [](QWidget* parent) { return new frmBaixapg(parent); },
                   {{QStringLiteral("Contas a pagar"), DireitoVer | DireitoAlterar | DireitoIncluir}});
}

} // namespace zorv
