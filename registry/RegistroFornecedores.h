#pragma once

namespace zorv {

// Registers frmForneced in RegistroForms under the name the main window's "&Cadastros" /
// "&Fornecedores" entry opens. The program calls it before the main window is built.
void RegistraFornecedores();

} // namespace zorv
