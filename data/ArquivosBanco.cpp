/*
 * Wraps POSIX calls on database files: checks whether a path is taken, builds a SQLite-style
 * "file:" URI with a mode, flushes files and folders to disk, moves a temporary file to its final
 * name without replacing anything, and deletes a database together with the files SQLite keeps
 * beside it. Failures raise GErro with the system's error text.
 */
#include "ArquivosBanco.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ErrosBanco.h"

namespace zorv {

namespace {

// The message is the action, the path and the strerror text for the saved errno.
[[noreturn]] void FalhaSistema(const QString& acao, const QString& caminho, int erro) {
    throw GErro(kErroFalhaGenerica, QStringLiteral("GDataBase"),
                acao + QStringLiteral(" ") + caminho + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(erro)));
}

void Sincroniza(const QString& caminho, int flags) {
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    const int fd = ::open(QFile::encodeName(caminho).constData(), flags | O_CLOEXEC);
    if (fd < 0) FalhaSistema(QStringLiteral("Não foi possível abrir"), caminho, errno);
    const int r = ::fsync(fd);
    // errno is saved before close, which may change it, so the error reported is the one from
    // fsync.
    const int erro = errno;
    ::close(fd);
    if (r != 0) FalhaSistema(QStringLiteral("Não foi possível gravar no disco"), caminho, erro);
}

} // namespace

bool ArquivoAusente(const QString& caminho) {
    struct stat st;
    // lstat checks the link itself, so a dangling link counts as present; only ENOENT counts as
    // absent, and other errors such as EACCES give false.
    return ::lstat(QFile::encodeName(caminho).constData(), &st) != 0 && errno == ENOENT;
}

QString UriArquivo(const QString& caminho, const char* modo) {
    return QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + QLatin1String(modo);
}

void SincronizaArquivo(const QString& caminho) {
    Sincroniza(caminho, O_RDONLY);
}

void SincronizaPasta(const QString& pasta) {
    // O_DIRECTORY makes the open fail on anything but a folder; syncing the folder writes its
    // entries, such as a new name, to disk.
    Sincroniza(pasta, O_RDONLY | O_DIRECTORY);
}

void PublicaArquivo(const QString& temporario, const QString& destino) {
    const QByteArray de = QFile::encodeName(temporario);
    const QByteArray para = QFile::encodeName(destino);
    // A rename that refuses to replace; where the file system lacks it, a hard link does
    // the same (it fails when the name is taken).
    int r = ::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE);
    // Only these errors mean renameat2 or its flag is unsupported; any other error, including
    // EEXIST, is reported without trying the link.
    if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
        r = ::link(de.constData(), para.constData());
        if (r == 0) ::unlink(de.constData());
    }
    if (r != 0) {
        const int erro = errno;
        if (erro == EEXIST)
            throw GErro(kErroBancoExiste, QStringLiteral("GDataBase-CreateMDBDataBase"),
                        QStringLiteral("O banco de dados já existe: ") + destino);
        FalhaSistema(QStringLiteral("Não foi possível criar"), destino, erro);
    }
    // The folder is synced so that the new entry reaches the disk as well as the file's data.
    SincronizaPasta(QFileInfo(destino).absolutePath());
}

void RemoveArquivoBanco(const QString& caminho) noexcept {
    // QFile::remove returns false for a missing file, so absent journal files are skipped without
    // error.
    for (const char* sufixo : {"", "-journal", "-wal", "-shm"})
        QFile::remove(caminho + QLatin1String(sufixo));
}

} // namespace zorv
