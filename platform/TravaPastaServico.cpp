#include "TravaPastaServico.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zorv {
namespace {

struct flock TodoOArquivo(short tipo) {
    struct flock f {};
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = 0;
    f.l_len = 0;
    return f;
}

} // namespace

TravaPastaServico::TravaPastaServico(const QString& pasta) : arquivo_(Arquivo(pasta)) {}

TravaPastaServico::~TravaPastaServico() {
    if (fd_ >= 0) ::close(fd_);
}

QString TravaPastaServico::Arquivo(const QString& pasta) {
    return QDir(pasta).filePath(QStringLiteral(".quorvel.lock"));
}

bool TravaPastaServico::Toma() {
    if (fd_ >= 0) return true;
    const int fd =
        ::open(QFile::encodeName(arquivo_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    struct flock f = TodoOArquivo(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
        ::close(fd);
        return false;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

qint64 TravaPastaServico::Dono(const QString& pasta) {
    const int fd = ::open(QFile::encodeName(Arquivo(pasta)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    // Asks whether a write lock could be placed: the answer names a conflicting lock, if any,
    // and places nothing.
    struct flock f = TodoOArquivo(F_WRLCK);
    const bool preso = ::fcntl(fd, F_OFD_GETLK, &f) == 0 && f.l_type != F_UNLCK;
    char texto[32] = {};
    const ssize_t lidos = preso ? ::pread(fd, texto, sizeof texto - 1, 0) : 0;
    ::close(fd);
    if (lidos <= 0) return 0;
    bool ok = false;
    const qint64 pid = QByteArray(texto, int(lidos)).trimmed().toLongLong(&ok);
    // The holder writes its pid right after taking the lock; until then it reads as none.
    return ok && pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM) ? pid : 0;
}

} // namespace zorv
