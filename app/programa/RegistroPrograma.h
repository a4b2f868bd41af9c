#pragma once

class QApplication;

namespace zorv {

// Every window and routine of the program registered by name, as its menus and forms reach
// them.
void RegistraJanelasPrograma();

// The look the windows are laid out for: the program's font, Qt's own captions (a line edit's
// menu, the standard dialogs) in Portuguese, and every window kept on the screen.
void AparenciaPrograma(QApplication& app);

} // namespace zorv
