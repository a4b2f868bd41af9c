#pragma once
// A disk that really fills: while a DiscoPequeno lives, a file system of its own size (tmpfs)
// stands at its folder, and the bytes written there past its size meet "no space left on the
// device" as on a full disk. Mounting takes root (tests run as root in CI); Montado() says
// whether it stands.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace zorv::teste {

class DiscoPequeno {
public:
    explicit DiscoPequeno(qint64 bytes) {
        if (!pasta_.isValid()) return;
        const QByteArray opcoes = "size=" + QByteArray::number(bytes) + ",mode=0755";
        montado_ = ::mount("tmpfs", QFile::encodeName(pasta_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                           opcoes.constData()) == 0;
    }
    ~DiscoPequeno() {
        if (montado_) ::umount2(QFile::encodeName(pasta_.path()).constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool Montado() const { return montado_; }
    QString Pasta() const { return pasta_.path(); }

    // Fills the disk but for about `livre` bytes (in whole pages) with a file of its own, which
    // Libera shortens to give room back; false when the disk did not fill.
    bool Enche(qint64 livre) {
        const QByteArray nome = QFile::encodeName(pasta_.path() + QStringLiteral("/.enchimento"));
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const QByteArray pedaco(64 * 1024, 'e');
        qint64 escritos = 0;
        for (;;) {
            const ssize_t n = ::write(fd, pedaco.constData(), size_t(pedaco.size()));
            if (n <= 0) break;
            escritos += n;
        }
        const bool cheio = errno == ENOSPC;
        ::close(fd);
        enchimento_ = nome;
        tamanho_ = escritos;
        return cheio && Libera(livre);
    }
    // Gives `bytes` more back from the filling.
    bool Libera(qint64 bytes) {
        tamanho_ = std::max<qint64>(0, tamanho_ - bytes);
        return ::truncate(enchimento_.constData(), tamanho_) == 0;
    }

private:
    QTemporaryDir pasta_;
    bool montado_ = false;
    QByteArray enchimento_;
    qint64 tamanho_ = 0;
};

} // namespace zorv::teste
