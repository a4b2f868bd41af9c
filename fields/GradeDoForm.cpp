/*
 * Finds a form's grid and rows, preferring the grid's own recordset over the form's vgTb.
 */
#include "GradeDoForm.h"

#include "FormContract.h"
#include "GListV.h"

namespace zorv {

GradeDoForm GradeELinhas(QWidget* form) {
    GradeDoForm r;
    // A widget that is not a FormContract leaves both pointers null.
    auto* contrato = dynamic_cast<FormContract*>(form);
    if (contrato) r.grade = contrato->grdBrowse();
    if (r.grade) r.linhas = r.grade->RecordSet();
    if (!r.linhas && contrato) r.linhas = contrato->vgTb();
    return r;
}

} // namespace zorv
