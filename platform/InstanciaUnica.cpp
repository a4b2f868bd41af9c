#include "InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zorv {
namespace {

const QByteArray kPedido = QByteArrayLiteral("ATIVA\n");
// How many names in /tmp are tried, one after another, when other accounts took the first ones.
constexpr int kNomesEmTmp = 8;

// Whether the path fits a Unix socket's address (107 bytes and the final NUL), with room to spare.
bool CabeNoEndereco(const QByteArray& caminho) {
    return caminho.size() < 100;
}

// A place for the socket: its name and, where its folder must be one only this account can
// enter, that folder (made by the first program when `cria`).
struct LugarDoSocket {
    QByteArray nome;
    QByteArray pasta;
    bool cria = false;
};

// The places in the order both ends try them. The home folder first. A home too deep for a
// socket's address gets a name derived from the account and the folder, in the account's runtime
// folder or else in a folder of that name in /tmp: never in TMPDIR, which can be as long as the
// home folder.
std::vector<LugarDoSocket> LugaresDoSocket(const QString& casa) {
    std::vector<LugarDoSocket> lugares;
    const QByteArray naCasa = QFile::encodeName(QDir(casa).filePath(QStringLiteral("ZORV.sock")));
    if (CabeNoEndereco(naCasa)) lugares.push_back({naCasa, {}, false});
    const QByteArray nome =
        "zorv-" + QByteArray::number(::geteuid()) + '-' +
        QCryptographicHash::hash(QFile::encodeName(casa), QCryptographicHash::Sha1).toHex();
    const QByteArray execucao = qgetenv("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && CabeNoEndereco(execucao + '/' + nome))
        lugares.push_back({execucao + '/' + nome, execucao, false});
    for (int i = 0; i < kNomesEmTmp; ++i) {
        const QByteArray pasta = "/tmp/" + nome + (i > 0 ? '-' + QByteArray::number(i) : QByteArray());
        lugares.push_back({pasta + "/ZORV.sock", pasta, true});
    }
    return lugares;
}

// Why the folder is not one only this account can enter (a real folder, never a link followed,
// this account's, with no rights for its group or others); empty when it is. `ausente` tells
// there is nothing at the name.
QString PastaAlheia(const QByteArray& pasta, bool* ausente = nullptr) {
    struct stat st {};
    if (::lstat(pasta.constData(), &st) != 0) {
        if (ausente) *ausente = true;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    const QString nome = QFile::decodeName(pasta);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("o nome %1 foi tomado por outra conta (uid %2)").arg(nome).arg(st.st_uid);
    if (!S_ISDIR(st.st_mode)) return QStringLiteral("%1 não é uma pasta").arg(nome);
    if ((st.st_mode & 077) != 0) return QStringLiteral("a pasta %1 está aberta a outras contas").arg(nome);
    return {};
}

// The account at the other end of a connected local socket.
bool ContaDoOutroLado(int fd, uid_t* uid) {
    struct ucred credencial {};
    socklen_t tamanho = sizeof credencial;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credencial, &tamanho) != 0) return false;
    *uid = credencial.uid;
    return true;
}

bool DaMesmaConta(int fd) {
    uid_t uid = 0;
    return ContaDoOutroLado(fd, &uid) && uid == ::geteuid();
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString& diretorioCasa, QObject* parent)
    : QObject(parent), casa_(diretorioCasa),
      trava_(QDir(diretorioCasa).filePath(QStringLiteral("ZORV.lock"))) {
    // Only a dead owner makes the lock stale, never its age: the program runs for days.
    trava_.setStaleLockTime(0);
    connect(&servidor_, &QLocalServer::newConnection, this, &InstanciaUnica::NovaConexao);
}

InstanciaUnica::~InstanciaUnica() {
    servidor_.close();
    // The folder made in /tmp goes with its socket, before the lock lets another start make it.
    if (!pastaEmTmp_.isEmpty()) ::rmdir(pastaEmTmp_.constData());
    if (trava_.isLocked()) trava_.unlock();
}

bool InstanciaUnica::Primeira() {
    if (trava_.isLocked()) return true;
    if (trava_.tryLock(0)) {
        Ouve();
        return true;
    }
    travaImpossivel_ = trava_.error() != QLockFile::LockFailedError;
    if (!travaImpossivel_) Chama();
    return false;
}

// Listens at the first place that takes the socket. A program that finds none still runs: the
// later starts say they could not reach it.
void InstanciaUnica::Ouve() {
    servidor_.setSocketOptions(QLocalServer::UserAccessOption);
    for (const LugarDoSocket& lugar : LugaresDoSocket(casa_)) {
        if (lugar.cria) ::mkdir(lugar.pasta.constData(), 0700);
        if (!lugar.pasta.isEmpty() && !PastaAlheia(lugar.pasta).isEmpty()) continue;
        const QString nome = QFile::decodeName(lugar.nome);
        QLocalServer::removeServer(nome); // a socket left by a program that died
        if (servidor_.listen(nome)) {
            if (lugar.cria) pastaEmTmp_ = lugar.pasta;
            return;
        }
    }
}

// Asks the program that holds the lock to come to the front, at the first place where a program
// of this account answers.
void InstanciaUnica::Chama() {
    motivo_.clear();
    for (const LugarDoSocket& lugar : LugaresDoSocket(casa_)) {
        if (!lugar.pasta.isEmpty()) {
            bool ausente = false;
            const QString alheia = PastaAlheia(lugar.pasta, &ausente);
            if (!alheia.isEmpty()) {
                if (!ausente && motivo_.isEmpty()) motivo_ = alheia;
                continue;
            }
        }
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        // A program whose socket takes no more connections does not hold this one up.
        const timeval espera{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        std::memcpy(endereco.sun_path, lugar.nome.constData(), size_t(lugar.nome.size()));
        uid_t dono = 0;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
            ::close(fd);
            continue;
        }
        if (!ContaDoOutroLado(fd, &dono) || dono != ::geteuid()) {
            // Never a word to another account's program.
            motivo_ = QStringLiteral("quem atende em %1 é outra conta (uid %2)")
                          .arg(QFile::decodeName(lugar.nome))
                          .arg(dono);
            ::close(fd);
            continue;
        }
        chamada_ = ::send(fd, kPedido.constData(), size_t(kPedido.size()), MSG_NOSIGNAL) == kPedido.size();
        ::close(fd);
        if (chamada_) return;
    }
    // A home folder two accounts share: the program open is the other account's.
    qint64 pid = 0;
    QString maquina, aplicacao;
    struct stat processo {};
    if (trava_.getLockInfo(&pid, &maquina, &aplicacao) && maquina == QSysInfo::machineHostName() &&
        ::stat(QByteArray("/proc/" + QByteArray::number(pid)).constData(), &processo) == 0 &&
        processo.st_uid != ::geteuid())
        motivo_ = QStringLiteral("ele foi aberto por outra conta (uid %1)").arg(processo.st_uid);
    if (motivo_.isEmpty()) motivo_ = QStringLiteral("o programa aberto não atende ao chamado");
}

void InstanciaUnica::NovaConexao() {
    while (QLocalSocket* socket = servidor_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Only a start of this account is heard.
        if (!DaMesmaConta(int(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const auto le = [this, socket] {
            while (socket->canReadLine())
                if (socket->readLine() == kPedido) emit AtivacaoPedida();
            if (socket->bytesAvailable() > 64) socket->abort(); // not one of ours
        };
        connect(socket, &QLocalSocket::readyRead, this, le);
        le(); // what arrived before the connection was taken
    }
}

} // namespace zorv
