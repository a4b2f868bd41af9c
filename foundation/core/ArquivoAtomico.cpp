#include "ArquivoAtomico.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include "ArquivoComum.h"
#include "ArquivoEmUso.h"
#include "EscritaNoLugar.h"
#include "MotivoDoSistema.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

const QString kCriar = QStringLiteral("criar");
const QString kGravar = QStringLiteral("gravar");

QString NaoComum(const QString& caminho) {
    return caminho + QStringLiteral(": ") + ArquivoComum::MotivoNaoComum();
}

// True when something other than a regular file (a link included) stands at the name.
bool OutraCoisa(const QByteArray& nome) {
    struct stat st {};
    return ::lstat(nome.constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// True when a regular file (no link) stands at the name and this process may write it.
bool GravavelNoLugar(const QByteArray& nome) {
    struct stat st {};
    return ::lstat(nome.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::faccessat(AT_FDCWD, nome.constData(), W_OK, AT_EACCESS) == 0;
}

bool EscreveTudo(int fd, const char* dados, qsizetype tamanho) {
    qsizetype feito = 0;
    while (feito < tamanho) {
        const ssize_t n = ::write(fd, dados + feito, size_t(tamanho - feito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

// The longest name the folder takes, in bytes.
qsizetype MaiorNome(int pasta) {
    const long n = ::fpathconf(pasta, _PC_NAME_MAX);
    return n > 0 ? qsizetype(n) : NAME_MAX;
}

// A hidden name for the new file beside `nome`, within the folder's limit: the start of the
// name (cut between characters when the whole does not fit) and a random ending.
QByteArray NomeDoNovo(const QByteArray& nome, qsizetype maior) {
    const QByteArray fim = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    qsizetype cabe = std::clamp<qsizetype>(maior - 2 - fim.size(), 0, nome.size());
    // A UTF-8 character's continuation bytes go with it.
    while (cabe > 0 && cabe < nome.size() && (uchar(nome[cabe]) & 0xC0) == 0x80)
        --cabe;
    return '.' + nome.left(cabe) + '.' + fim;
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
    return Falha(acao, MotivoDoSistema(numero));
}

QString ArquivoAtomico::MotivoDaFalta(const QString& dito) {
    // The file is thrown away whatever the answer, so the byte offered costs nothing; Qt keeps no
    // reason for a write that got partway, and a writer by the name (Temporario) none at all.
    struct stat st {};
    const int fd = arquivo_.handle();
    if (fd >= 0 && ::fstat(fd, &st) == 0 && ::pwrite(fd, "", 1, st.st_size) < 0)
        return MotivoDoSistema(errno);
    if (arquivo_.error() != QFileDevice::NoError && !dito.isEmpty()) return dito;
    return QStringLiteral("o arquivo não foi gravado inteiro");
}

void ArquivoAtomico::Descarta() {
    arquivo_.close();
    arquivo_.curto = false;
    // Through the folder held open: the new file goes from wherever the folder was moved.
    if (!novo_.isEmpty()) ::unlinkat(pasta_, novo_.constData(), 0);
    novo_.clear();
    if (pasta_ >= 0) ::close(pasta_);
    pasta_ = -1;
    noLugar_ = false;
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
    const QByteArray nome = QFile::encodeName(destino_);
    if (OutraCoisa(nome)) {
        erro_ = NaoComum(destino_);
        return false;
    }
    const QFileInfo info(destino_);
    pasta_ = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (pasta_ < 0) return Falha(kCriar, errno);
    // Refused now rather than by the rename once every byte is written.
    if (QFile::encodeName(info.fileName()).size() > MaiorNome(pasta_)) return Falha(kCriar, ENAMETOOLONG);
    mode_t modo = modo_;
    if (modo_ == kModoDoUsuario) {
        // Written over in place, a file its owner made read-only would refuse the bytes; the
        // rename would not ask.
        if (::faccessat(AT_FDCWD, nome.constData(), F_OK, AT_EACCESS) == 0 &&
            ::faccessat(AT_FDCWD, nome.constData(), W_OK, AT_EACCESS) != 0)
            return Falha(kGravar, errno);
        modo = ModoDoUsuario(destino_);
    }
    return CriaNovo(modo);
}

bool ArquivoAtomico::CriaNovo(mode_t modo) {
    const QByteArray nome = QFile::encodeName(QFileInfo(destino_).fileName());
    const qsizetype maior = MaiorNome(pasta_);
    int fd = -1;
    int motivo = EEXIST;
    for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
        const QByteArray novo = NomeDoNovo(nome, maior);
        // Exclusive and without following a link: a name planted in advance is simply skipped.
        // Readable too, for a copy in place at the end.
        fd = ::openat(pasta_, novo.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      modo == kModoDaMascara ? 0666 : modo & 07777);
        if (fd >= 0)
            novo_ = novo;
        else if ((motivo = errno) != EEXIST)
            break;
    }
    if (fd < 0) {
        // A folder that takes no new file: the person's own file is written in place, from a
        // copy in memory until it is whole.
        if (modo_ != kModoDoUsuario || (motivo != EACCES && motivo != EPERM) ||
            !GravavelNoLugar(QFile::encodeName(destino_)) || (fd = ::memfd_create("zorv", MFD_CLOEXEC)) < 0)
            return Falha(kCriar, motivo);
        noLugar_ = true;
        temporario_ = QStringLiteral("/proc/self/fd/%1").arg(fd);
    } else {
        temporario_ = QStringLiteral("/proc/self/fd/%1/").arg(pasta_) + QFile::decodeName(novo_);
        // The exact mode before any byte goes in (the umask may have narrowed it).
        if (modo != kModoDaMascara && ::fchmod(fd, modo & 07777) != 0) {
            const int e = errno;
            ::close(fd);
            return Falha(kCriar, e);
        }
    }
    if (!arquivo_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Falha(kCriar, arquivo_.errorString());
    }
    return true;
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
    if (noLugar_) return GravaNoLugar();
    const QByteArray para = QFile::encodeName(destino_);
    if (OutraCoisa(para)) {
        erro_ = NaoComum(destino_);
        Descarta();
        return false;
    }
    // To the name as the person gave it: a folder moved meanwhile does not take the file. rename
    // never follows a link at the destination: it replaces the name itself.
    if (::renameat(pasta_, novo_.constData(), AT_FDCWD, para.constData()) != 0) {
        const int e = errno;
        // Another account's file in a shared folder with the sticky bit takes no rename over it,
        // yet its mode may let the person write it.
        if (modo_ != kModoDoUsuario || (e != EPERM && e != EACCES) || !GravavelNoLugar(para))
            return Falha(kGravar, e);
        return GravaNoLugar();
    }
    novo_.clear();
    Descarta();
    const int pasta = ::open(QFile::encodeName(QFileInfo(destino_).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        ::fsync(pasta);
        ::close(pasta);
    }
    return true;
}

bool ArquivoAtomico::GravaNoLugar() {
    if (const std::optional<QString> recusa = RecusaGravacao(destino_)) {
        erro_ = *recusa;
        Descarta();
        return false;
    }
    const EscritaNoLugar escrita = EscreveNoLugar(destino_, arquivo_.handle());
    switch (escrita.fim) {
    case EscritaNoLugar::Fim::Gravado:
        Descarta();
        return true;
    case EscritaNoLugar::Fim::NaoComum:
        erro_ = NaoComum(destino_);
        Descarta();
        return false;
    default:
        return Falha(kGravar, escrita.motivo);
    }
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
    // A log the program and the backup service (another account, maybe) both append to: no rule
    // on the account that made it.
    ArquivoComum arquivo(caminho, O_WRONLY | O_APPEND | O_CREAT, modo, ArquivoComum::Regra::Nenhuma);
    const auto naoGravou = [&](int e) {
        Registra(erro, QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") +
                           MotivoDoSistema(e));
        return false;
    };
    if (arquivo.estado() == ArquivoComum::Estado::NaoComum) {
        Registra(erro, NaoComum(caminho));
        return false;
    }
    if (arquivo.estado() != ArquivoComum::Estado::Aberto) return naoGravou(arquivo.Numero());
    if (!EscreveTudo(arquivo.fd(), bytes.constData(), bytes.size())) return naoGravou(errno);
    return true;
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
