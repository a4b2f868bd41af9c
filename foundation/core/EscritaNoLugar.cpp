#include "EscritaNoLugar.h"

#include "ArquivoComum.h"
#include "Monotonico.h"
#include "MotivoDoSistema.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

constexpr qint64 kPassoDaEsperaMs = 50;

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

// Takes a write lock on the whole file of both kinds other programs use: a record lock tied to
// this open file (so a close elsewhere in the process never drops it) and a whole-file lock
// (flock), which on Linux never meet each other. Both go on the same open file, so where the
// second is made of the first (NFS) they are one owner's and never wait for each other; the
// record lock first, so two writers of this program never each hold one. While another program
// holds either, waits a moment. 0 when held or when the file system keeps no such locks; EAGAIN
// when another writer kept the file.
int TravaParaEscrever(int fd) {
    struct flock registro {};
    registro.l_type = F_WRLCK;
    registro.l_whence = SEEK_SET;
    bool comRegistro = false;
    bool comArquivo = false;
    const qint64 limite = MonotonicoMs() + EscritaNoLugar::kEsperaMs;
    for (;;) {
        if (!comRegistro) {
            if (::fcntl(fd, F_OFD_SETLK, &registro) != 0) {
                const int e = errno;
                if (e == EINTR) continue;
                // A file system without locks (a share mounted without them) is written as before.
                comRegistro = e != EAGAIN && e != EACCES;
            } else {
                comRegistro = true;
            }
        }
        if (comRegistro && !comArquivo) {
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const int e = errno;
                if (e == EINTR) continue;
                comArquivo = e != EWOULDBLOCK;
            } else {
                comArquivo = true;
            }
        }
        if (comRegistro && comArquivo) return 0;
        if (MonotonicoMs() >= limite) return EAGAIN;
        Dorme(kPassoDaEsperaMs);
    }
}

// Writes zeros where the file has holes before `ate`: the bytes read the same, and the disk's
// room under them is taken now rather than when they are written over. 0, or why not.
int PreencheBuracos(int fd, off_t ate) {
    static const char zeros[64 * 1024] = {};
    for (off_t de = 0; de < ate;) {
        const off_t buraco = ::lseek(fd, de, SEEK_HOLE);
        // Past the end, or a file system that cannot tell its holes.
        if (buraco < 0) return errno == ENXIO || errno == EINVAL ? 0 : errno;
        if (buraco >= ate) return 0;
        off_t dados = ::lseek(fd, buraco, SEEK_DATA);
        if (dados < 0) {
            if (errno != ENXIO) return errno;
            dados = ate; // a hole up to the end
        }
        const off_t fim = std::min(dados, ate);
        for (off_t p = buraco; p < fim;) {
            const ssize_t n = ::pwrite(fd, zeros, size_t(std::min<off_t>(sizeof zeros, fim - p)), p);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : EIO;
            p += n;
        }
        de = fim;
    }
    return 0;
}

// Reserves the room of a file of `novo` bytes over one of `anterior`; 0, or why not. Blocks the
// file already has are kept as they are, their bytes untouched. Where the file system cannot
// reserve, the holes of the older bytes to be written over get their zeros instead; the caller
// then writes past the older end first.
int ReservaNoLugar(int fd, off_t anterior, off_t novo) {
    while (novo > 0) {
        // fallocate itself: glibc's posix_fallocate would write over the older file where the file
        // system cannot reserve.
        if (::fallocate(fd, 0, 0, novo) == 0) return 0;
        const int e = errno;
        if (e == EINTR) continue;
        if (e != EOPNOTSUPP && e != ENOSYS) return e;
        break;
    }
    return PreencheBuracos(fd, std::min(anterior, novo));
}

} // namespace

EscritaNoLugar EscreveNoLugar(const QString& destino, int origem) {
    ArquivoComum arquivo(destino, O_WRONLY);
    switch (arquivo.estado()) {
    case ArquivoComum::Estado::Aberto:
        break;
    case ArquivoComum::Estado::NaoComum:
        return Terminou(EscritaNoLugar::Fim::NaoComum);
    case ArquivoComum::Estado::DeOutraConta:
        return Terminou(EscritaNoLugar::Fim::Recusado, arquivo.Recusa());
    case ArquivoComum::Estado::Falhou:
        return Recusou(arquivo.Numero());
    }
    const int fd = arquivo.fd();
    if (TravaParaEscrever(fd) != 0)
        return Terminou(EscritaNoLugar::Fim::Recusado, QStringLiteral("o arquivo está em uso por outro programa"));

    // Measured under the lock: the writer that held it may have changed the length.
    struct stat st {};
    struct stat stNovo {};
    if (::fstat(fd, &st) != 0 || ::fstat(origem, &stNovo) != 0) return Recusou(errno);
    const off_t anterior = st.st_size;
    const off_t novo = stNovo.st_size;
    if (const int e = ReservaNoLugar(fd, anterior, novo)) {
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
    // The locks go with the close.
    if (const int fechou = arquivo.Fecha(); e == 0) e = fechou;
    return e == 0 ? Terminou(EscritaNoLugar::Fim::Gravado) : Incompleto(e);
}

} // namespace zorv
