#pragma once

namespace zorv {

// Registers the list of saved queries ("frmSeleQueries"), which the main window's menu entry
// and toolbar button open.
void RegistraConsultas();

} // namespace zorv
