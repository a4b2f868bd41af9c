#include "CSocket.h"

#include <QHostInfo>
#include <QTcpSocket>

#include "Win1252.h"

namespace zorv {

CSocket::CSocket(QObject* parent) : QObject(parent) {}

CSocket::~CSocket() {
    if (consulta_ >= 0) QHostInfo::abortHostLookup(consulta_);
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

void CSocket::MudaEstado(int estado) {
    if (estado_ == estado) return;
    estado_ = estado;
    emit EstadoAlterado(estado);
}

void CSocket::SetRemoteHost(const QString& host) {
    remoteHost_ = host;
    remoteHostIP_.clear();
}

void CSocket::Connect(const QString& strRemoteHost, int lngRemotePort) {
    if (socket_ || consulta_ >= 0) return;
    if (!strRemoteHost.isEmpty()) remoteHost_ = strRemoteHost;
    if (lngRemotePort > 0) remotePort_ = lngRemotePort;
    const QHostAddress endereco(remoteHost_.trimmed());
    if (!endereco.isNull()) {
        MudaEstado(sckHostResolved);
        ConectaEndereco(endereco);
        return;
    }
    MudaEstado(sckResolvingHost);
    consulta_ = QHostInfo::lookupHost(remoteHost_, this, &CSocket::HostEncontrado);
}

void CSocket::HostEncontrado(const QHostInfo& info) {
    if (info.lookupId() != consulta_) return;
    consulta_ = -1;
    QHostAddress escolhido;
    for (const QHostAddress& a : info.addresses()) {
        if (escolhido.isNull() || (a.protocol() == QAbstractSocket::IPv4Protocol &&
                                   escolhido.protocol() != QAbstractSocket::IPv4Protocol))
            escolhido = a;
    }
    if (info.error() != QHostInfo::NoError || escolhido.isNull()) {
        MudaEstado(sckError);
        return;
    }
    if (!info.hostName().isEmpty()) remoteHost_ = info.hostName();
    MudaEstado(sckHostResolved);
    ConectaEndereco(escolhido);
}

void CSocket::ConectaEndereco(const QHostAddress& endereco) {
    remoteHostIP_ = endereco.toString();
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &CSocket::Conectado);
    connect(socket_, &QTcpSocket::errorOccurred, this, &CSocket::Falhou);
    connect(socket_, &QTcpSocket::disconnected, this, &CSocket::Desconectado);
    connect(socket_, &QTcpSocket::readyRead, this, &CSocket::Recebe);
    MudaEstado(sckConnecting);
    socket_->connectToHost(endereco, static_cast<quint16>(remotePort_));
}

void CSocket::Conectado() {
    localIP_ = socket_->localAddress().toString();
    localPort_ = socket_->localPort();
    localHostName_ = QHostInfo::localHostName();
    MudaEstado(sckConnected);
}

void CSocket::Falhou() {
    // A close by the peer ends through disconnected(), keeping what it sent last.
    if (!socket_ || socket_->error() == QAbstractSocket::RemoteHostClosedError) return;
    Recebe();
    DestroiSocket();
    MudaEstado(sckError);
}

void CSocket::Desconectado() {
    Recebe();
    DestroiSocket();
    MudaEstado(sckClosed);
}

void CSocket::Recebe() {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    if (bytes.isEmpty()) return;
    recebidos_ += bytes;
    bytesReceived_ += bytes.size();
    emit OnDataArrival(recebidos_.size());
}

void CSocket::DestroiSocket() {
    if (!socket_) return;
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void CSocket::SendData(const QString& texto) {
    SendData(ParaWin1252(texto));
}

void CSocket::SendData(const QByteArray& bytes) {
    if (!socket_ || estado_ == sckClosing || bytes.isEmpty()) return;
    socket_->write(bytes);
}

QByteArray CSocket::Le(int maxLen, bool remove) {
    const int n = maxLen > 0 && maxLen <= recebidos_.size() ? maxLen : static_cast<int>(recebidos_.size());
    QByteArray r = recebidos_.left(n);
    if (remove) recebidos_.remove(0, n);
    return r;
}

void CSocket::GetData(QByteArray& varData, int maxLen) {
    if (!recebidos_.isEmpty()) varData = Le(maxLen, true);
}

void CSocket::GetData(QString& varData, int maxLen) {
    if (!recebidos_.isEmpty()) varData = DeWin1252(Le(maxLen, true));
}

void CSocket::PeekData(QByteArray& varData, int maxLen) {
    if (!recebidos_.isEmpty()) varData = Le(maxLen, false);
}

void CSocket::PeekData(QString& varData, int maxLen) {
    if (!recebidos_.isEmpty()) varData = DeWin1252(Le(maxLen, false));
}

void CSocket::CloseSocket() {
    if (consulta_ >= 0) {
        QHostInfo::abortHostLookup(consulta_);
        consulta_ = -1;
        MudaEstado(sckClosed);
        return;
    }
    if (!socket_) return;
    if (estado_ == sckConnected) {
        MudaEstado(sckClosing);
        socket_->disconnectFromHost();
        return;
    }
    DestroiSocket();
    MudaEstado(sckClosed);
}

} // namespace zorv
