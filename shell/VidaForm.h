#pragma once
#include "CicloForm.h"

namespace zorv {

// The helpers of the life-cycle steps (CicloForm.h) that the main window and the forms call
// on their own.
// The editable mark (-1 locked, 0 editable) on every text box of the form.
void MarcaCamposEditaveis(QWidget* form, int valor);
// The repair command is off while a working form is open.
void DesabilitaReparacao();
// Open working forms (report windows, calculator, calendar and lookup browse windows left out).
int ContaFormsAbertos();

} // namespace zorv
