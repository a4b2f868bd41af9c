/*
 * Writes each event line to syslog, opening and closing the connection around every line. Whether
 * /dev/log exists is checked once, on the first call.
 */
#include "RegistroEventos.h"

#include <QFileInfo>
#include <syslog.h>

namespace zorv {

void RegistraEvento(const QString& texto) {
    static const bool semSyslog = !QFileInfo::exists(QStringLiteral("/dev/log"));
    ::openlog("quorvel", LOG_PID | (semSyslog ? LOG_PERROR : 0), LOG_DAEMON);
    ::syslog(LOG_INFO, "%s", (NomeServicoBackup() + texto).toUtf8().constData());
    ::closelog();
}

} // namespace zorv
