#pragma once

namespace zorv {

// Registers the receivables form, the payment forms and the receivables settlement dialog
// under their names, for the menus of the main window.
void RegistraFormsReceber();

} // namespace zorv
