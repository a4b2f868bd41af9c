#pragma once

namespace zorv {

struct ConfiguracaoCatalogo;

// Registers the forms of this library in RegistroForms under the names the main window's
// "&Cadastros" menu opens: frmFrm00602 (groups), frmFrm00626 (subgroups), frmFrm00605
// (colours), frmClientes, frmFrm00603 (vehicle makes), frmFrm00624
// (models). The program calls it before the main window is built.
void RegistraFormsCadastro();

// The catalogue's settings by form name; null for another name.
const ConfiguracaoCatalogo* ConfiguracaoDoCatalogo(const char* nome);

} // namespace zorv
