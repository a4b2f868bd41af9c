/*
 * Maps socket failures reported by Qt's socket and host-lookup classes, and POSIX errno values,
 * onto Winsock error numbers, and turns such a number into a short English text. A caller first
 * converts an error with NumeroWinsock or NumeroWinsockErrno, then passes the number to
 * WinsockErrorText. A conversion with no counterpart yields -1, which no table entry holds, so its
 * text is "Unknown error.".
 */
#include "MSocketSupport.h"

#include <cerrno>

namespace zorv {

// Looks the number up by linear search over a fixed table. Any number not listed, such as 10059 or
// -1, gives "Unknown error.".
QString WinsockErrorText(int numero) {
    struct Texto {
        int numero;
        const char* texto;
    };
    // Being static constexpr, the table is built at compile time and is not set up again on each
    // call; its texts are plain ASCII, so reading them as Latin-1 is exact.
    static constexpr Texto textos[] = {
        {10004, "Interrupted function call."},
        {10013, "Permission denied."},
        {10014, "Bad address."},
        {10022, "Invalid argument."},
        {10024, "Too many open files."},
        {10035, "Resource temporarily unavailable."},
        {10036, "Operation now in progress."},
        {10037, "Operation already in progress."},
        {10038, "Socket operation on nonsocket."},
        {10039, "Destination address required."},
        {10040, "Message too long."},
        {10041, "Protocol wrong type for socket."},
        {10042, "Bad protocol option."},
        {10043, "Protocol not supported."},
        {10044, "Socket type not supported."},
        {10045, "Operation not supported."},
        {10046, "Protocol family not supported."},
        {10047, "Address family not supported by protocol family."},
        {10048, "Address already in use."},
        {10049, "Cannot assign requested address."},
        {10050, "Network is down."},
        {10051, "Network is unreachable."},
        {10052, "Network dropped connection on reset."},
        {10053, "Software caused connection abort."},
        {10054, "Connection reset by peer."},
        {10055, "No buffer space available."},
        {10056, "Socket is already connected."},
        {10057, "Socket is not connected."},
        {10058, "Cannot send after socket shutdown."},
        {10060, "Connection timed out."},
        {10061, "Connection refused."},
        {10064, "Host is down."},
        {10065, "No route to host."},
        {10067, "Too many processes."},
        {10091, "Network subsystem is unavailable."},
        {10092, "Winsock.dll version out of range."},
        {10093, "Successful WSAStartup not yet performed."},
        {10101, "Graceful shutdown in progress."},
        {10107, "System call failure."},
        {10109, "Class type not found."},
        {11001, "Host not found."},
        {11002, "Nonauthoritative host not found."},
        {11003, "This is a nonrecoverable error."},
        {11004, "Valid name, no data record of requested type."},
    };
    for (const Texto& t : textos)
        if (t.numero == numero) return QString::fromLatin1(t.texto);
    return QStringLiteral("Unknown error.");
}

// Only the Qt errors listed here have a Winsock counterpart; every other value, UnknownSocketError
// included, gives -1. For example, ConnectionRefusedError gives 10061, which WinsockErrorText
// renders as "Connection refused.".
int NumeroWinsock(QAbstractSocket::SocketError erro) {
    switch (erro) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    case QAbstractSocket::HostNotFoundError:
        return 11001;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::DatagramTooLargeError:
        return 10040;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return 10048;
    case QAbstractSocket::SocketAddressNotAvailableError:
        return 10049;
    case QAbstractSocket::UnsupportedSocketOperationError:
        return 10045;
    case QAbstractSocket::UnfinishedSocketOperationError:
        return 10037;
    default:
        return -1;
    }
}

// Only HostNotFound maps, to 11001; NoError and UnknownError both give -1.
int NumeroWinsock(QHostInfo::HostInfoError erro) {
    return erro == QHostInfo::HostNotFound ? 11001 : -1;
}

// EBADF and ENOTSOCK both become 10038, so the two causes cannot be told apart once converted; any
// errno not listed gives -1.
int NumeroWinsockErrno(int erro) {
    switch (erro) {
    case EBADF:
    case ENOTSOCK:
        return 10038;
    case EINVAL:
        return 10022;
    case ENOTCONN:
        return 10057;
    case ECONNRESET:
        return 10054;
    case ENOBUFS:
        return 10055;
    default:
        return -1;
    }
}

} // namespace zorv
