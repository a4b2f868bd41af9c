#pragma once

namespace zorv {

// Puts the parts form, the loose entry and exit forms and the stock balance job into the
// registry of form factories that the main window's menus open.
void RegistraFormsEstoque();

} // namespace zorv
