/*
 * Opens a file by name for writing through a descriptor of its folder, so the check, the open and
 * any later removal all act in that same folder. The constructor opens the folder, then Abre
 * checks the name, opens or creates it and checks the descriptor. Any outcome but Aberto closes
 * the file at once, and estado_, numero_ and recusa_ say why. The folder descriptor lasts until
 * the destructor, and RemoveCriado needs it.
 */
#include "ArquivoComum.h"

#include <QFile>
#include <QFileInfo>

#include "ArquivoDeOutraConta.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

ArquivoComum::ArquivoComum(const QString& caminho, int flags, mode_t modo, Regra regra) {
    const QFileInfo info(caminho);
    // O_PATH gives a descriptor that serves only as a base for the *at calls; a folder that fails
    // to open leaves the state Falhou with its errno.
    pasta_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (pasta_ < 0) {
        numero_ = errno;
        return;
    }
    nome_ = QFile::encodeName(info.fileName());
    Abre(flags, modo, regra);
    if (estado_ != Estado::Aberto) Fecha();
}

ArquivoComum::~ArquivoComum() {
    Fecha();
    if (pasta_ >= 0) ::close(pasta_);
}

QString ArquivoComum::MotivoNaoComum() {
    return QStringLiteral("não é um arquivo comum");
}

void ArquivoComum::Abre(int flags, mode_t modo, Regra regra) {
    const auto naoComum = [this] {
        estado_ = Estado::NaoComum;
        recusa_ = MotivoNaoComum();
    };
    const int sempre = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // O_CREAT and O_EXCL are added back only when the name is absent, so an existing file is
    // opened and never created afresh.
    const int abrir = flags & ~(O_CREAT | O_EXCL);
    // The name is looked at before it is opened: opening a device or a pipe can already do
    // something (or wait). A name that changes between the look and the open is looked at again.
    for (int tentativa = 0; fd_ < 0; ++tentativa) {
        struct stat st {};
        if (::fstatat(pasta_, nome_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISREG(st.st_mode)) return naoComum();
            fd_ = ::openat(pasta_, nome_.constData(), abrir | sempre);
        } else if (errno == ENOENT && (flags & O_CREAT)) {
            // If the name appears after fstatat, O_EXCL fails with EEXIST; if it vanishes, the
            // plain open fails with ENOENT. In both cases the loop looks again, up to 11 times.
            fd_ = ::openat(pasta_, nome_.constData(), abrir | O_CREAT | O_EXCL | sempre, modo & 07777);
            criado_ = fd_ >= 0;
        } else {
            numero_ = errno;
            return;
        }
        if (fd_ >= 0) break;
        numero_ = errno;
        // A link refused by O_NOFOLLOW, a pipe no one reads.
        if (numero_ == ELOOP || numero_ == ENXIO) return naoComum();
        if ((numero_ != ENOENT && numero_ != EEXIST) || tentativa == 10) return;
    }
    numero_ = 0;
    struct stat arquivo {};
    if (::fstat(fd_, &arquivo) != 0) {
        numero_ = errno;
        return;
    }
    // The descriptor is checked again because the name may have been swapped after fstatat.
    if (!S_ISREG(arquivo.st_mode)) return naoComum();
    if (regra == Regra::DaPastaCompartilhada) {
        struct stat pasta {};
        if (::fstat(pasta_, &pasta) != 0) {
            numero_ = errno;
            return;
        }
        if (const std::optional<QString> dono = ArquivoDeOutraConta(pasta, arquivo)) {
            estado_ = Estado::DeOutraConta;
            recusa_ = *dono;
            return;
        }
    }
    estado_ = Estado::Aberto;
}

int ArquivoComum::Fecha() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r == 0 ? 0 : errno;
}

void ArquivoComum::RemoveCriado() {
    struct stat aberto {};
    struct stat nome {};
    // The name is unlinked only while it still leads to the inode held open, so a file put there
    // by another process afterwards stays.
    if (criado_ && fd_ >= 0 && ::fstat(fd_, &aberto) == 0 &&
        ::fstatat(pasta_, nome_.constData(), &nome, AT_SYMLINK_NOFOLLOW) == 0 &&
        aberto.st_dev == nome.st_dev && aberto.st_ino == nome.st_ino)
        ::unlinkat(pasta_, nome_.constData(), 0);
    criado_ = false;
    Fecha();
}

} // namespace zorv
