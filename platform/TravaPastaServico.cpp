#include "TravaPastaServico.h"

#include "ArquivoComum.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The lock file opened for a look, never through a link; -1 when it is not there.
int AbreParaOlhar(const QString& pasta) {
    return ::open(QFile::encodeName(TravaPastaServico::Arquivo(pasta)).constData(),
                  O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// Asks whether a write lock could be placed: the answer names a conflicting lock, if any, and
// places nothing. A classic record lock's answer carries its holder's pid; an
// open-file-description lock's carries none.
bool Conflito(int fd, pid_t* pid) {
    struct flock f = TodoOArquivo(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &f) != 0 || f.l_type == F_UNLCK) return false;
    *pid = f.l_pid;
    return true;
}

// Why the lock file could not be opened, for the service's log.
QString RecusaDaAbertura(const QByteArray& nome, int erro) {
    struct stat st {};
    const bool existe = ::lstat(nome.constData(), &st) == 0;
    if (existe && S_ISLNK(st.st_mode)) return QStringLiteral("é um link simbólico");
    if (existe && S_ISDIR(st.st_mode)) return QStringLiteral("é uma pasta");
    if (existe && st.st_uid != ::geteuid())
        return QStringLiteral("pertence a outra conta (uid %1)").arg(st.st_uid);
    return QString::fromLocal8Bit(std::strerror(erro));
}

// Why an opened lock file is not this service's own; empty when it is, after taking others'
// read access away from one of this account.
QString RecusaDoArquivo(int fd, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return ArquivoComum::MotivoNaoComum();
    if (st.st_uid != ::geteuid()) return QStringLiteral("pertence a outra conta (uid %1)").arg(st.st_uid);
    if (st.st_nlink != 1)
        return QStringLiteral("tem também outro nome, fora desta pasta (%1 nomes)").arg(st.st_nlink);
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) != 0)
        return QStringLiteral("não pôde ficar só desta conta: ") +
               QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

QByteArray LeProc(const QByteArray& caminho) {
    QByteArray texto;
    const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return texto;
    char buf[1024];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        texto.append(buf, n);
    ::close(fd);
    return texto;
}

// Whether the process holds a record lock on the file: the fdinfo of each descriptor lists the
// record locks its open file description (or, for classic ones, its process) owns on its file.
// A process of another account cannot be looked into and reads as no holder.
bool SeguraTrava(const QByteArray& pid, const struct stat& alvo) {
    const QByteArray base = "/proc/" + pid;
    DIR* d = ::opendir((base + "/fd").constData());
    if (!d) return false;
    bool segura = false;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        struct stat st {};
        if (::stat((base + "/fd/" + e->d_name).constData(), &st) != 0 || st.st_dev != alvo.st_dev ||
            st.st_ino != alvo.st_ino)
            continue;
        for (const QByteArray& linha : LeProc(base + "/fdinfo/" + e->d_name).split('\n'))
            if (linha.startsWith("lock:") && (linha.contains(" POSIX ") || linha.contains(" OFDLCK ")))
                segura = true;
        if (segura) break;
    }
    ::closedir(d);
    return segura;
}

} // namespace

TravaPastaServico::TravaPastaServico(const QString& pasta) : arquivo_(Arquivo(pasta)) {}

TravaPastaServico::~TravaPastaServico() {
    if (fd_ >= 0) ::close(fd_);
}

QString TravaPastaServico::Arquivo(const QString& pasta) {
    return QDir(pasta).filePath(QStringLiteral(".quorvel.lock"));
}

bool TravaPastaServico::Toma(QString* motivo) {
    if (fd_ >= 0) return true;
    const QByteArray nome = QFile::encodeName(arquivo_);
    // Never through a link; a FIFO planted at the name must not hold the open.
    const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    const auto Recusa = [&](const QString& porque) {
        if (fd >= 0) ::close(fd);
        if (motivo) *motivo = porque;
        return false;
    };
    if (fd < 0) return Recusa(RecusaDaAbertura(nome, errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Recusa(QString::fromLocal8Bit(std::strerror(errno)));
    if (const QString porque = RecusaDoArquivo(fd, st); !porque.isEmpty()) return Recusa(porque);
    struct flock f = TodoOArquivo(F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &f) != 0) {
        const int erro = errno;
        if (erro != EAGAIN && erro != EACCES) return Recusa(QString::fromLocal8Bit(std::strerror(erro)));
        // A running service holds a write lock: this is a second start.
        struct flock quem = TodoOArquivo(F_WRLCK);
        if (::fcntl(fd, F_OFD_GETLK, &quem) == 0 && quem.l_type == F_RDLCK)
            return Recusa(
                QStringLiteral("está presa por um processo que não é o serviço (trava de leitura)"));
        return Recusa({});
    }
    // Another start may have put a new file at the name between the open and the lock.
    struct stat agora {};
    if (::lstat(nome.constData(), &agora) != 0 || agora.st_dev != st.st_dev || agora.st_ino != st.st_ino)
        return Recusa(QStringLiteral("foi trocado por outro enquanto era aberto"));
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size())
        return Recusa(QString::fromLocal8Bit(std::strerror(errno)));
    fd_ = fd;
    return true;
}

bool TravaPastaServico::Presa(const QString& pasta) {
    const int fd = AbreParaOlhar(pasta);
    // Another account's private file: a service of this account could never take it.
    if (fd < 0) return errno == EACCES;
    pid_t pid = 0;
    const bool presa = Conflito(fd, &pid);
    ::close(fd);
    return presa;
}

qint64 TravaPastaServico::Dono(const QString& pasta, bool* soDaPasta) {
    const int fd = AbreParaOlhar(pasta);
    if (fd < 0) return 0;
    pid_t doTravamento = 0;
    struct stat alvo {};
    const bool presa = Conflito(fd, &doTravamento) && ::fstat(fd, &alvo) == 0;
    if (soDaPasta && presa) *soDaPasta = S_ISREG(alvo.st_mode) && alvo.st_nlink == 1;
    char texto[32] = {};
    const ssize_t lidos = presa ? ::pread(fd, texto, sizeof texto - 1, 0) : 0;
    ::close(fd);
    if (!presa) return 0;
    // The pids the lock answer and the file's text name are looked at first, each taken only
    // when the kernel lists it as a holder; else every process is looked at.
    for (const qint64 dica :
         {qint64(doTravamento), QByteArray(texto, int(qMax<ssize_t>(lidos, 0))).trimmed().toLongLong()})
        if (dica > 0 && SeguraTrava(QByteArray::number(dica), alvo)) return dica;
    DIR* d = ::opendir("/proc");
    if (!d) return 0;
    qint64 dono = 0;
    bool varios = false;
    while (const dirent* e = ::readdir(d)) {
        bool numero = false;
        const qint64 pid = QByteArray(e->d_name).toLongLong(&numero);
        if (!numero || pid <= 0 || !SeguraTrava(QByteArray(e->d_name), alvo)) continue;
        varios = dono != 0;
        dono = pid;
        if (varios) break;
    }
    ::closedir(d);
    return varios ? 0 : dono;
}

} // namespace zorv
