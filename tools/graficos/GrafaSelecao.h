#pragma once

class QWidget;

namespace zorv {

class GRecordSet;
class frmGrafico;

// Charts the selected columns and rows of the form's grid (a record form in grid view or a
// browse window) in a new graph window: the first selected column names the rows, each further
// one gives a value per row; with no row selected every row of the grid is charted. Too few
// rows, or fewer than 2 or more than 3800 values, are refused with a message and no window.
// Returns the new window (null when none was made).
frmGrafico* GrafaSelecao(QWidget* form);

// Fills the graph window's chart with the values of the form's grid, from its selected rows
// or from every row of the copy of its recordset, then keeps them (SalvaDados).
void PreencheGrafico(frmGrafico& grafico, QWidget* form, GRecordSet* copia);

// Registers the routine "GrafaSelecao" and the dialog "frmConfGraf" for the main window.
void RegistraGraficos();

} // namespace zorv
