#include "EscritaNoLugar.h"

#include <QFile>
#include <QFileInfo>

#include "ArquivoDeOutraConta.h"
#include "Monotonico.h"
#include "MotivoDoSistema.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

constexpr qint64 kPassoDaEsperaMs = 50;

// A descriptor closed when it goes out of scope, unless taken back first.
class DescritorNoLugar {
public:
    explicit DescritorNoLugar(int fd) : fd_(fd) {}
    ~DescritorNoLugar() {
        if (fd_ >= 0) ::close(fd_);
    }
    DescritorNoLugar(const DescritorNoLugar&) = delete;
    DescritorNoLugar& operator=(const DescritorNoLugar&) = delete;
    int fd() const { return fd_; }
    // Closes it now: the close of a file written over can be the first to tell of a failed write.
    int Fecha() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

EscritaNoLugar Terminou(EscritaNoLugar::Fim fim, const QString& motivo = QString()) {
    EscritaNoLugar r;
    r.fim = fim;
    r.motivo = motivo;
    return r;
}

EscritaNoLugar Recusou(int numero) {
    return Terminou(EscritaNoLugar::Fim::Recusado, MotivoDoSistema(numero));
}

EscritaNoLugar Incompleto(int numero) {
    return Terminou(EscritaNoLugar::Fim::Incompleto,
                    MotivoDoSistema(numero) + QStringLiteral("; o arquivo pode ter ficado incompleto"));
}

// Copies the bytes [de, ate) of `origem` to the same places of `destino`; 0, or why not.
int CopiaTrechoNoLugar(int origem, int destino, off_t de, off_t ate) {
    char pedaco[64 * 1024];
    while (de < ate) {
        const ssize_t lidos = ::pread(origem, pedaco, size_t(std::min<off_t>(sizeof pedaco, ate - de)), de);
        if (lidos < 0 && errno == EINTR) continue;
        if (lidos < 0) return errno;
        if (lidos == 0) return EIO; // the new content is shorter than it was a moment ago
        for (ssize_t feito = 0; feito < lidos;) {
            const ssize_t n = ::pwrite(destino, pedaco + feito, size_t(lidos - feito), de + feito);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO;
            feito += n;
        }
        de += lidos;
    }
    return 0;
}

// Takes a write lock on the whole file, tied to this open file (so a close elsewhere in the
// process never drops it) and in conflict with other programs' record locks; while another
// writer holds one, waits a moment. 0 when held or when the file system keeps no locks;
// EAGAIN when another writer kept the file.
int TravaParaEscrever(int fd) {
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    const qint64 limite = MonotonicoMs() + EscritaNoLugar::kEsperaMs;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &trava) == 0) return 0;
        const int e = errno;
        if (e == EINTR) continue;
        // A file system without locks (a share mounted without them) is written as before.
        if (e != EAGAIN && e != EACCES) return 0;
        if (MonotonicoMs() >= limite) return EAGAIN;
        Dorme(kPassoDaEsperaMs);
    }
}

// Reserves the room of a file of `tamanho` bytes; 0, or why not. Blocks the file already has
// are kept as they are, their bytes untouched. A file system that cannot reserve says 0: the
// caller then writes past the older end first.
int ReservaNoLugar(int fd, off_t tamanho) {
    if (tamanho <= 0) return 0;
    for (;;) {
        // fallocate itself: glibc's posix_fallocate would write over the older file where the file
        // system cannot reserve.
        if (::fallocate(fd, 0, 0, tamanho) == 0) return 0;
        const int e = errno;
        if (e == EINTR) continue;
        return e == EOPNOTSUPP || e == ENOSYS ? 0 : e;
    }
}

} // namespace

EscritaNoLugar EscreveNoLugar(const QString& destino, int origem) {
    const QFileInfo info(destino);
    const DescritorNoLugar pasta(
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (pasta.fd() < 0) return Recusou(errno);
    // Never through a link, never created, never blocked by a pipe at the name; the file is the
    // one in the folder just looked at.
    DescritorNoLugar arquivo(::openat(pasta.fd(), QFile::encodeName(info.fileName()).constData(),
                                      O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (arquivo.fd() < 0) {
        const int e = errno;
        return e == ELOOP || e == ENXIO ? Terminou(EscritaNoLugar::Fim::NaoComum) : Recusou(e);
    }
    const int fd = arquivo.fd();
    struct stat st {};
    struct stat stPasta {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Terminou(EscritaNoLugar::Fim::NaoComum);
    if (::fstat(pasta.fd(), &stPasta) != 0) return Recusou(errno);
    if (const std::optional<QString> dono = ArquivoDeOutraConta(stPasta, st))
        return Terminou(EscritaNoLugar::Fim::Recusado, *dono);
    if (TravaParaEscrever(fd) != 0)
        return Terminou(EscritaNoLugar::Fim::Recusado, QStringLiteral("o arquivo está em uso por outro programa"));

    // Measured under the lock: the writer that held it may have changed the length.
    struct stat stNovo {};
    if (::fstat(fd, &st) != 0 || ::fstat(origem, &stNovo) != 0) return Recusou(errno);
    const off_t anterior = st.st_size;
    const off_t novo = stNovo.st_size;
    if (const int e = ReservaNoLugar(fd, novo)) {
        // A reservation that got partway may have lengthened the file.
        return ::ftruncate(fd, anterior) == 0 ? Recusou(e) : Incompleto(e);
    }
    // Past the older end first: the older bytes are touched only once the disk took the rest.
    if (novo > anterior)
        if (const int e = CopiaTrechoNoLugar(origem, fd, anterior, novo))
            return ::ftruncate(fd, anterior) == 0 ? Recusou(e) : Incompleto(e);
    int e = CopiaTrechoNoLugar(origem, fd, 0, std::min(anterior, novo));
    if (e == 0 && ::ftruncate(fd, novo) != 0) e = errno;
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    // The lock goes with the close.
    if (const int fechou = arquivo.Fecha(); e == 0) e = fechou;
    return e == 0 ? Terminou(EscritaNoLugar::Fim::Gravado) : Incompleto(e);
}

} // namespace zorv
