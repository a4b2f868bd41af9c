#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// The service program's module state: one copy per process, set by IniciaModulo before
// anything else runs.
struct ModuloBackup {
    QString vgDirServico; // the service folder, with a trailing "/"
    QString vgArqLog;     // vgDirServico + "Quorvel.Log"
    bool vgLogAtivo = false;
    QString vgArqIni; // vgDirServico + "Quorvel.ini", the job counters
};

ModuloBackup& modulo();

// Sets the module state from the command line: the service folder is "--dir PATH", else the
// program's own folder; logging is on when the log file is there. The log is not emptied here.
void IniciaModulo(const QStringList& argumentos);

// One line "hh:mm:ss - mensagem" appended to the log in Windows-1252 with CR LF, the file
// opened and closed for the line; nothing at all while logging is off.
void GravaLog(const QString& mensagem);

} // namespace zorv
