#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace zorv {

// Start-up: checks the resource file, refuses a second program on the same home folder,
// finds the workstation and its database settings (asking for what is missing), opens the
// database, loads the main window, probes the printer, makes sure the supervisor exists and
// logs a user in. True when the main window is shown and the event loop should run; false
// when the program ends (every message has been shown).
bool Main(const QStringList& argumentos);

// Opens the application database with its five global recordsets; a missing database is
// offered for creation once (question 1083). Unless silencioso, a failure is shown in the
// error box. True when open.
bool AbreBancoDados(bool silencioso = false);
// Closes the global recordsets and the connection; never fails.
void FechaBancoDados();
void FechaBancoDadosSilencioso();

// Runs the login dialog in the mode (2 at start-up, 3 a repeated login) and shows the main
// window when a user is logged in. True when one is.
bool Login(int vgParaQue);
void MostraPrincipal();

// Opens the help guide "ZORV.html" in the desktop's browser: from the "Help" folder where the
// program's files are installed (the home folder first, then the install's share folder, then
// the program's own folder), else from one of those folders itself. A guide found nowhere is
// said in a message that names the folders looked in.
void ArquivoAjuda();
// Brings the window to the front, restoring it when minimised; null means the window the
// program shows now (a dialog open at start-up, else the main window).
void AtivaJanela(QWidget* janela = nullptr);

} // namespace zorv
