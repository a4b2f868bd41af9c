#pragma once

namespace zorv {

// Registers the payables form and the payables settlement dialog under the names their menu
// entries ("&Financeiro") open.
void RegistraFormsPagar();

} // namespace zorv
