#pragma once

namespace zorv {

// Puts the financial report windows into the main window's form registry, where the menu
// "Contas a Pagar" finds them.
void RegistraRelatoriosFinanceiros();

} // namespace zorv
