#pragma once

namespace zorv {

// Puts the quotation form, the quotation import dialog and the incoming invoice form into the
// registry of form factories that the main window's menus and openers reach.
void RegistraFormsOrcamentoNota();

} // namespace zorv
