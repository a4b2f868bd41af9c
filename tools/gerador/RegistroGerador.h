#pragma once

namespace zorv {

// Registers the four report-generator wrappers as the routines of the main window's menu.
void RegistraGeradorRelatorios();

} // namespace zorv
