#pragma once

class QWidget;

namespace zorv {

// The record forms' life-cycle and navigation routines, on the form given (a widget that
// keeps the form contract). The save, cancel, insert and delete commands and the record-form
// base call them.
void AjustaForm(QWidget* form);
void IniciaFormCadastro(QWidget* form);
// Re-creates and opens vgTb with the form's condition and order; back on the row the form
// had, then the position bar when asked.
void AbreRecordsetForm(QWidget* form, bool atualizaPosicao);
void AtualizaForm(QWidget* form);
void DimensionaForm(QWidget* form);
// The first change of a bound field after a move, a save or a cancel starts an edit.
void IniciaAlteracao(QWidget* form);
// QueryUnload: true keeps the form open.
bool ConfirmaSaida(QWidget* form);
void FinalizaForm(QWidget* form);
void FocaPrimeiroCampo(QWidget* form);
// 0 first, 1 previous, 2 next, 3 last, 4 previous after a delete (the first when none).
void Navega(QWidget* form, int codigo);
void AtualizaPosicao(QWidget* form);
// Every other open viewing form shows its current record again.
void RemontaForm(QWidget* form);
// The grid view's mouse button.
void MenuGrade(QWidget* form, int botao);

} // namespace zorv
