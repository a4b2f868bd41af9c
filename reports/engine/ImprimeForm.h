#pragma once
#include <functional>

class QPrinter;
class QWidget;

namespace zorv {

class GConnection;

// The main window's print command on the active form, by its kind: a record form's picture,
// the graph window's chart, the database structure listing, or the grid print and export
// dialog over the form's grid (a browse window, or a record form in grid view).
void ImprimeForm(QWidget* form);

// The structure of every database of the connection as a text listing on the printer: the
// visible tables with their visible indexes and columns.
void ImprimeEstrutura(QPrinter& impressora, GConnection& conexao);

// Registers ImprimeForm under its name for the main window's print command.
void RegistraImprimeForm();

} // namespace zorv
