#pragma once

namespace zorv {

// Puts the four period listings in RegistroForms, so their menu entries open them by name.
void RegistraRelatoriosPeriodo();

} // namespace zorv
