#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace zorv {

// The steps every child form takes from its own events, so that all load, size, activate,
// edit, close and unload alike.

// Load: the window sized around its field panel, then its saved state.
void AjustaForm(QWidget* form);
// Load of a record form: viewing, recordset opened, rights applied, grid view shown when
// restored so. A lost connection offers to reconnect and opens again.
void IniciaFormCadastro(QWidget* form);
// (Re)opens the form's main recordset with its condition, order and lookups.
void AbreRecordsetForm(QWidget* form, bool atualizaPosicao);
// Activate: the toolbar and the position bar follow the active form.
void AtualizaForm(QWidget* form);
// Resize: the field panel (and the grid view) fill the window right of the logo.
void DimensionaForm(QWidget* form);
// The first change after a move, a save or a cancel puts a viewing form into editing.
void IniciaAlteracao(QWidget* form);
// QueryUnload: true keeps the form open (the user cancelled, or the save failed).
bool ConfirmaSaida(QWidget* form);
// Unload: state saved, recordset released; the repair command back with the last form.
void FinalizaForm(QWidget* form);
// The focus to the first field in tab order.
void FocaPrimeiroCampo(QWidget* form);
// The editable mark (-1 locked, 0 editable) on every text box of the form.
void MarcaCamposEditaveis(QWidget* form, int valor);
// The repair command is off while a working form is open.
void DesabilitaReparacao();
// Open working forms (report windows, calculator, calendar and lookup browse windows left out).
int ContaFormsAbertos();

inline std::function<int(const QString&, int)> PermissaoProvisoria;

} // namespace zorv
