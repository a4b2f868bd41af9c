/*
 * Registers four form factories by name. Each lambda builds a new widget under the given parent
 * when its name is opened. The two loose-movement names share frmMovimentoAvulso and are told
 * apart by kEntradaAvulsa or kSaidaAvulsa.
 */
#include "RegistroEstoque.h"

#include "RegistroForms.h"
#include "frmFrm00636.h"
#include "frmMovimentoAvulso.h"
#include "frmPecaserv.h"

namespace zorv {

void RegistraFormsEstoque() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraForm(QStringLiteral("frmPecaserv"), [](QWidget* pai) { return new frmPecaserv(pai); });
    r.RegistraForm(QStringLiteral("frmFrm00633"), [](QWidget* pai) { return new frmMovimentoAvulso(kEntradaAvulsa, pai); });
    r.RegistraForm(QStringLiteral("frmFrm00634"), [](QWidget* pai) { return new frmMovimentoAvulso(kSaidaAvulsa, pai); });
    r.RegistraForm(QStringLiteral("frmFrm00636"), [](QWidget* pai) { return new frmFrm00636(pai); });
}

} // namespace zorv
