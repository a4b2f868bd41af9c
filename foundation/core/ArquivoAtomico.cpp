#include "ArquivoAtomico.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include "ArquivoEmUso.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

QString Sistema(int numero) {
    return QString::fromLocal8Bit(std::strerror(numero));
}

const QString kCriar = QStringLiteral("criar");
const QString kGravar = QStringLiteral("gravar");

QString NaoComum(const QString& caminho) {
    return caminho + QStringLiteral(": não é um arquivo comum");
}

// True when something other than a regular file (a link included) stands at the name.
bool OutraCoisa(const QByteArray& nome) {
    struct stat st {};
    return ::lstat(nome.constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool EscreveTudo(int fd, const QByteArray& bytes) {
    qsizetype feito = 0;
    while (feito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + feito, size_t(bytes.size() - feito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

void Registra(QString* erro, const QString& texto) {
    if (erro) *erro = texto;
}

} // namespace

ArquivoAtomico::ArquivoAtomico(QString destino, mode_t modo)
    : destino_(QFileInfo(destino).absoluteFilePath()), modo_(modo) {}

ArquivoAtomico::~ArquivoAtomico() {
    Descarta();
}

bool ArquivoAtomico::Falha(const QString& acao, const QString& motivo) {
    erro_ = QStringLiteral("Não foi possível ") + acao + QStringLiteral(" o arquivo ") + destino_ +
            QStringLiteral(": ") + motivo;
    Descarta();
    return false;
}

bool ArquivoAtomico::Falha(const QString& acao, int numero) {
    return Falha(acao, Sistema(numero));
}

QString ArquivoAtomico::MotivoDaFalta(const QString& dito) {
    // The file is thrown away whatever the answer, so the byte offered costs nothing; Qt keeps no
    // reason for a write that got partway, and a writer by the name (Temporario) none at all.
    struct stat st {};
    const int fd = arquivo_.handle();
    if (fd >= 0 && ::fstat(fd, &st) == 0 && ::pwrite(fd, "", 1, st.st_size) < 0) return Sistema(errno);
    if (arquivo_.error() != QFileDevice::NoError && !dito.isEmpty()) return dito;
    return QStringLiteral("o arquivo não foi gravado inteiro");
}

void ArquivoAtomico::Descarta() {
    arquivo_.close();
    if (!temporario_.isEmpty()) ::unlink(QFile::encodeName(temporario_).constData());
    temporario_.clear();
}

bool ArquivoAtomico::Abre() {
    Descarta();
    // Put over the live database (or a file of it), the new file would destroy it; said first,
    // as the reason a link to one is refused too.
    if (const std::optional<QString> recusa = RecusaGravacao(destino_)) {
        erro_ = *recusa;
        return false;
    }
    if (OutraCoisa(QFile::encodeName(destino_))) {
        erro_ = NaoComum(destino_);
        return false;
    }
    mode_t modo = modo_;
    if (modo_ == kModoDoUsuario) {
        // Written over in place, a file its owner made read-only would refuse the bytes; the
        // rename would not ask.
        const QByteArray nome = QFile::encodeName(destino_);
        if (::faccessat(AT_FDCWD, nome.constData(), F_OK, AT_EACCESS) == 0 &&
            ::faccessat(AT_FDCWD, nome.constData(), W_OK, AT_EACCESS) != 0)
            return Falha(kGravar, errno);
        modo = ModoDoUsuario(destino_);
    }
    const QFileInfo info(destino_);
    const QString base = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const QString nome = base + QString::number(QRandomGenerator::global()->generate64(), 36);
        // Exclusive and without following a link: a name planted in advance is simply skipped.
        const int fd =
            ::open(QFile::encodeName(nome).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   modo == kModoDaMascara ? 0666 : modo & 07777);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Falha(kCriar, errno);
        }
        temporario_ = nome;
        // The exact mode before any byte goes in (the umask may have narrowed it).
        if (modo != kModoDaMascara && ::fchmod(fd, modo & 07777) != 0) {
            const int e = errno;
            ::close(fd);
            return Falha(kCriar, e);
        }
        if (!arquivo_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Falha(kCriar, arquivo_.errorString());
        }
        return true;
    }
    return Falha(kCriar, EEXIST);
}

bool ArquivoAtomico::Conclui(bool inteiro) {
    if (temporario_.isEmpty()) {
        if (erro_.isEmpty()) erro_ = QStringLiteral("O arquivo não foi aberto: ") + destino_;
        return false;
    }
    if (arquivo_.error() == QFileDevice::NoError && !arquivo_.curto) arquivo_.flush();
    const bool escrito = arquivo_.error() == QFileDevice::NoError && !arquivo_.curto;
    if (!escrito || !inteiro)
        return Falha(kGravar, MotivoDaFalta(escrito ? QString() : arquivo_.errorString()));
    if (::fsync(arquivo_.handle()) != 0) return Falha(kGravar, errno);
    arquivo_.close();
    const QByteArray para = QFile::encodeName(destino_);
    if (OutraCoisa(para)) {
        erro_ = NaoComum(destino_);
        Descarta();
        return false;
    }
    // rename never follows a link at the destination: it replaces the name itself.
    if (::rename(QFile::encodeName(temporario_).constData(), para.constData()) != 0)
        return Falha(kGravar, errno);
    temporario_.clear();
    const int pasta = ::open(QFile::encodeName(QFileInfo(destino_).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
    return true;
}

bool GravaArquivoAtomico(const QString& destino, const QByteArray& bytes, mode_t modo, QString* erro) {
    ArquivoAtomico a(destino, modo);
    // A write that fell short leaves its reason with the file, for Conclui to say.
    const bool ok = a.Abre() && (a.Arquivo().write(bytes), a.Conclui());
    if (!ok) Registra(erro, a.Erro());
    return ok;
}

bool GravaArquivoDoUsuario(const QString& destino, const QByteArray& bytes, QString* erro) {
    return GravaArquivoAtomico(destino, bytes, ArquivoAtomico::kModoDoUsuario, erro);
}

bool AnexaArquivo(const QString& caminho, const QByteArray& bytes, mode_t modo, QString* erro) {
    const QByteArray nome = QFile::encodeName(caminho);
    // Non-blocking, so a pipe at the name fails at once instead of waiting for a reader.
    const int fd = ::open(nome.constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, modo & 07777);
    if (fd < 0) {
        const int e = errno;
        Registra(erro, e == ELOOP || e == ENXIO ? NaoComum(caminho)
                                                : QStringLiteral("Não foi possível gravar ") + caminho +
                                                      QStringLiteral(": ") + Sistema(e));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Registra(erro, NaoComum(caminho));
        return false;
    }
    const bool ok = EscreveTudo(fd, bytes);
    const int e = errno;
    ::close(fd);
    if (!ok)
        Registra(erro,
                 QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") + Sistema(e));
    return ok;
}

mode_t ModoDaCopia(const QString& origem) {
    struct stat st {};
    if (origem.isEmpty() || ::stat(QFile::encodeName(origem).constData(), &st) != 0) return 0600;
    // Never executable; the owner keeps reading and writing its copy.
    return (st.st_mode & 0666) | 0600;
}

mode_t ModoExistente(const QString& caminho, mode_t padrao) {
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return padrao;
    return st.st_mode & 07777;
}

mode_t ModoDoUsuario(const QString& caminho) {
    const mode_t modo = ModoExistente(caminho, ArquivoAtomico::kModoDaMascara);
    return modo == ArquivoAtomico::kModoDaMascara ? modo : modo & 0777;
}

} // namespace zorv
