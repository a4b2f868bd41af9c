#pragma once
#include <QString>

namespace zorv {

// The service's name in its messages and event-log lines.
inline QString NomeServicoBackup() {
    return QStringLiteral("VOQ Backup Service");
}

// One line to syslog (identity "quorvel"): the service's name followed by the text. Where no
// syslog daemon listens the line goes to stderr as well.
void RegistraEvento(const QString& texto);

} // namespace zorv
