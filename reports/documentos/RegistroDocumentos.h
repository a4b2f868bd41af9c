#pragma once

namespace zorv {

// Puts the document reports into the main window's form registry, where the openers
// MRel00313, MRel00639 and MRel00618 and the report menu find them.
void RegistraRelatoriosDocumentos();

} // namespace zorv
