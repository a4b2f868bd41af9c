#pragma once

namespace zorv {

// Registers the backup settings window "frmConfBak" for the main window's menu.
void RegistraConfiguracaoBackup();

} // namespace zorv
