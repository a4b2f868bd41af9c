/*
 * Registers a factory under "frmSeleQueries" that builds the saved-queries list with the given
 * parent widget.
 */
#include "RegistroConsultas.h"

#include "RegistroForms.h"
#include "frmSeleQueries.h"

namespace zorv {

void RegistraConsultas() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmSeleQueries"),
                                            [](QWidget* parent) { return new frmSeleQueries(parent); });
}

} // namespace zorv
