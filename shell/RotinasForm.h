#pragma once

namespace zorv {

// Registers the record-form framework's routines of navigation, filter, grid view, refresh,
// life cycle and saved state in RegistroForms under the names the main window looks up.
void RegistraRotinasForm();

} // namespace zorv
