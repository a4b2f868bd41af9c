#pragma once

class QWidget;

namespace zorv {

// The four record commands on a form that keeps the form contract (the main window passes
// its active form; the record forms' grids pass themselves).
// Saves the record; `coluna` reaches Executar's validation and comes back with the failing
// column.
void SalvaDados(QWidget* form, short& coluna);
void CancelaAlteracoes(QWidget* form);
// The Cancel command's question: a new or edited record, or a child grid's pending row, is
// discarded only after the user's Yes (No is the default). True when the cancel may go on.
bool ConfirmaDescarte(QWidget* form);
void IncluiRegistro(QWidget* form);
// True when a record was deleted and committed.
bool ExcluiRegistro(QWidget* form);

// The toolbar and the form's state through the main window; without one the state is set
// and the fields are locked or freed (code 27) directly. A null form is the main window.
void AtualizaBotoesForm(QWidget* form, int situacao);

// Registers the commands by name, so the main window's entries reach them.
void RegistraRotinasCadastro();

} // namespace zorv
