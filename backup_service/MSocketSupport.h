#pragma once
#include <QAbstractSocket>
#include <QHostInfo>
#include <QString>

namespace zorv {

// The short English description of a Windows Sockets error number, the numbers the socket
// records its failures with; "Unknown error." for any other number.
QString WinsockErrorText(int numero);

// The Windows Sockets number of what Qt reports, -1 when none corresponds.
int NumeroWinsock(QAbstractSocket::SocketError erro);
int NumeroWinsock(QHostInfo::HostInfoError erro);
// The Windows Sockets number of a POSIX socket errno, -1 when none corresponds.
int NumeroWinsockErrno(int erro);

} // namespace zorv
