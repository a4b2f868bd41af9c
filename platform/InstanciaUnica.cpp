#include "InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <unistd.h>

namespace zorv {
namespace {

const QByteArray kPedido = QByteArrayLiteral("ATIVA\n");

// Whether the path fits a Unix socket's address (107 bytes and the final NUL), with room to spare.
bool CabeNoEndereco(const QString& caminho) {
    return QFile::encodeName(caminho).size() < 100;
}

// The socket lives in the home folder. A path too long for a socket's address falls back to a
// name derived from the account and the folder, in the account's runtime folder or else in /tmp:
// never in TMPDIR, which can be as long as the home folder.
QString NomeServidor(const QString& casa) {
    const QString caminho = QDir(casa).filePath(QStringLiteral("ZORV.sock"));
    if (CabeNoEndereco(caminho)) return caminho;
    const QString nome =
        QStringLiteral("zorv-%1-").arg(::geteuid()) +
        QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(casa), QCryptographicHash::Sha1).toHex());
    const QString execucao = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!execucao.isEmpty() && QFileInfo(execucao).isDir() && CabeNoEndereco(QDir(execucao).filePath(nome)))
        return QDir(execucao).filePath(nome);
    return QStringLiteral("/tmp/") + nome;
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
    if (trava_.isLocked()) trava_.unlock();
}

bool InstanciaUnica::Primeira() {
    if (trava_.isLocked()) return true;
    const QString nome = NomeServidor(casa_);
    if (trava_.tryLock(0)) {
        QLocalServer::removeServer(nome); // a socket left by a program that died
        servidor_.setSocketOptions(QLocalServer::UserAccessOption);
        servidor_.listen(nome);
        return true;
    }
    travaImpossivel_ = trava_.error() != QLockFile::LockFailedError;
    if (travaImpossivel_) return false;
    QLocalSocket socket;
    socket.connectToServer(nome);
    if (socket.waitForConnected(2000)) {
        socket.write(kPedido);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    return false;
}

void InstanciaUnica::NovaConexao() {
    while (QLocalSocket* socket = servidor_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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
