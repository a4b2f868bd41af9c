#pragma once
#include <QString>

#include "CicloForm.h"

class QWidget;

namespace zorv {

class mdiZORV;

// The main window while it exists (it is the shell's services); null otherwise.
mdiZORV* Principal();

// The position bar moved to `valor`: one or ten records for an arrow or a click in the
// track, else the dragged proportion of the records.
void MudaPosicao(int valor);

// The filter and order dialog for the form (vgOq 0), or the form's own filter and order
// applied again without it (vgOq 1); the recordset reopens only when they changed.
void FiltraRegistros(QWidget* form, bool abreNaOrdem, int vgOq);
// Fills the order selector and ctx().g_lista_ordens for the form.
void CarregaOrdens(QWidget* form);
// Refills them when the selector is enabled and selects the form's entry in use.
void PreencheOrdens(QWidget* form);
// The order behind selector entry `entrada`: the form's own order for entry 0, else the
// entry's text in ctx().g_lista_ordens (a saved order without its "*" mark).
QString OrdemDaEntrada(int entrada, const QString& ordemInicial);

// The grid view of a record form.
void AplicaModoGrade(QWidget* form);
void AjustaGrade(QWidget* form);
void AlternaBrowse(QWidget* form);
void ApagaColunas(QWidget* form);
// Every column of grdBrowse visible again, the system columns (a "~" in their caption)
// excepted; the column selection cleared.
void RemontaGrade(QWidget* form);

// The refresh timer's work: each viewing record form that is not the active one and not busy
// shows its current record again; a record deleted elsewhere moves it to the previous one.
void RefreshForms();

} // namespace zorv
