#include "CSocket.h"

#include <QHash>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cerrno>
#include <sys/socket.h>

#include "MSocketSupport.h"
#include "Win1252.h"

namespace zorv {
namespace {

// Connections a listener announced and no socket has accepted yet, by the number announced;
// they belong to the listener (closing it drops them). One registry per thread, as sockets
// live in their thread's event loop.
QHash<qintptr, QPointer<QTcpSocket>>& ConexoesPendentes() {
    thread_local QHash<qintptr, QPointer<QTcpSocket>> pendentes;
    return pendentes;
}

// The address as the socket shows it: an IPv4 address seen through an IPv6 socket in its
// dotted form.
QString TextoEndereco(const QHostAddress& endereco) {
    bool ipv4 = false;
    const quint32 v4 = endereco.toIPv4Address(&ipv4);
    return ipv4 ? QHostAddress(v4).toString() : endereco.toString();
}

// Of a lookup's addresses the first IPv4 one, else the first.
QHostAddress EnderecoEscolhido(const QHostInfo& info) {
    QHostAddress escolhido;
    for (const QHostAddress& a : info.addresses()) {
        if (escolhido.isNull() || (a.protocol() == QAbstractSocket::IPv4Protocol &&
                                   escolhido.protocol() != QAbstractSocket::IPv4Protocol))
            escolhido = a;
    }
    return escolhido;
}

// The kept LocalIP as an address to bind to: any IPv4 address when empty; false when it does
// not parse.
bool EnderecoLocal(const QString& texto, QHostAddress& endereco) {
    endereco =
        texto.trimmed().isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(texto.trimmed());
    return !endereco.isNull();
}

} // namespace

CSocket::CSocket(QObject* parent) : QObject(parent) {}

CSocket::~CSocket() {
    if (consulta_ >= 0) QHostInfo::abortHostLookup(consulta_);
    if (consultaNome_ >= 0) QHostInfo::abortHostLookup(consultaNome_);
    DestroiSocket();
}

void CSocket::MudaEstado(int estado) {
    if (estado_ == estado) return;
    estado_ = estado;
    emit EstadoAlterado(estado);
}

void CSocket::Falha(const char* operacao, int numero, const QString& descricao) {
    falha_ = {numero, QStringLiteral("CSocket."), QString::fromLatin1(operacao),
              descricao.isEmpty() ? WinsockErrorText(numero) : descricao};
}

bool CSocket::ExisteSocket() const {
    return socket_ || udp_ || servidor_ || ligado_ || consulta_ >= 0;
}

qintptr CSocket::SocketHandle() const {
    if (socket_) return socket_->socketDescriptor();
    if (udp_) return udp_->socketDescriptor();
    if (servidor_) return servidor_->socketDescriptor();
    return -1;
}

void CSocket::SetProtocol(int protocolo) {
    if (ExisteSocket() || (protocolo != sckTCPProtocol && protocolo != sckUDPProtocol)) return;
    protocolo_ = protocolo;
}

void CSocket::SetRemoteHost(const QString& host) {
    remoteHost_ = host;
    remoteHostIP_.clear();
}

void CSocket::Connect(const QString& strRemoteHost, int lngRemotePort) {
    if (socket_ || servidor_ || consulta_ >= 0) return;
    if (protocolo_ == sckUDPProtocol) GaranteUdp();
    if (!strRemoteHost.isEmpty()) remoteHost_ = strRemoteHost;
    if (lngRemotePort > 0) remotePort_ = lngRemotePort;
    enviaAposConsulta_ = false;
    const QHostAddress endereco(remoteHost_.trimmed());
    if (endereco.isNull()) {
        MudaEstado(sckResolvingHost);
        ConsultaHost();
        return;
    }
    MudaEstado(sckHostResolved);
    if (protocolo_ == sckUDPProtocol)
        remoteHostIP_ = TextoEndereco(endereco);
    else
        ConectaEndereco(endereco);
}

void CSocket::ConsultaHost() {
    consulta_ = QHostInfo::lookupHost(remoteHost_, this, &CSocket::HostEncontrado);
}

void CSocket::HostEncontrado(const QHostInfo& info) {
    if (info.lookupId() != consulta_) return;
    consulta_ = -1;
    const QHostAddress escolhido = EnderecoEscolhido(info);
    if (info.error() != QHostInfo::NoError || escolhido.isNull()) {
        Falha("CSocket.PostGetHostEvent",
              info.error() != QHostInfo::NoError ? NumeroWinsock(info.error()) : 11004);
        MudaEstado(sckError);
        return;
    }
    if (!info.hostName().isEmpty()) remoteHost_ = info.hostName();
    MudaEstado(sckHostResolved);
    if (protocolo_ == sckTCPProtocol) {
        ConectaEndereco(escolhido);
        return;
    }
    remoteHostIP_ = TextoEndereco(escolhido);
    if (enviaAposConsulta_) EnviaDatagrama();
}

// The peer's name, by a reverse lookup of its address; the address stands for it until the
// answer comes, and stays when there is none.
void CSocket::BuscaNomeRemoto(const QHostAddress& endereco) {
    if (consultaNome_ >= 0) QHostInfo::abortHostLookup(consultaNome_);
    remoteHostIP_ = remoteHost_ = TextoEndereco(endereco);
    consultaNome_ =
        QHostInfo::lookupHost(remoteHostIP_, this, [this, ip = remoteHostIP_](const QHostInfo& info) {
            if (info.lookupId() != consultaNome_) return;
            consultaNome_ = -1;
            if (info.error() == QHostInfo::NoError && !info.hostName().isEmpty() && remoteHostIP_ == ip)
                remoteHost_ = info.hostName();
        });
}

void CSocket::ConectaEndereco(const QHostAddress& endereco) {
    remoteHostIP_ = TextoEndereco(endereco);
    LigaConexao(new QTcpSocket(this));
    MudaEstado(sckConnecting);
    socket_->connectToHost(endereco, static_cast<quint16>(remotePort_));
}

void CSocket::LigaConexao(QTcpSocket* conexao) {
    socket_ = conexao;
    connect(conexao, &QTcpSocket::connected, this, &CSocket::Conectado);
    connect(conexao, &QTcpSocket::errorOccurred, this, &CSocket::Falhou);
    connect(conexao, &QTcpSocket::disconnected, this, &CSocket::Desconectado);
    connect(conexao, &QTcpSocket::readyRead, this, &CSocket::Recebe);
    connect(conexao, &QTcpSocket::bytesWritten, this, &CSocket::Enviados);
}

void CSocket::Conectado() {
    localIP_ = TextoEndereco(socket_->localAddress());
    localPort_ = socket_->localPort();
    localHostName_ = QHostInfo::localHostName();
    MudaEstado(sckConnected);
    emit OnConnect();
}

void CSocket::Falhou() {
    // A close by the peer ends through disconnected(), keeping what it sent last.
    if (!socket_ || socket_->error() == QAbstractSocket::RemoteHostClosedError) return;
    Falha("CSocket.DispatchSocketEvent", NumeroWinsock(socket_->error()));
    Recebe();
    DestroiSocket();
    MudaEstado(sckError);
}

// The connection ended: what the peer still sent is taken; a close that this side did not
// start passes through closing too.
void CSocket::Desconectado() {
    if (estado_ != sckClosing) MudaEstado(sckClosing);
    Recebe();
    DestroiSocket();
    MudaEstado(sckClosed);
    emit OnClose();
}

void CSocket::Recebe() {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    if (bytes.isEmpty()) return;
    recebidos_ += bytes;
    bytesReceived_ += bytes.size();
    emit OnDataArrival(recebidos_.size());
}

// A piece went out: the rest is what Qt still holds for the connection.
void CSocket::Enviados(qint64 bytes) {
    if (!socket_) return;
    const qint64 resta = socket_->bytesToWrite();
    if (resta == 0) emit OnSendComplete();
    emit OnSendProgress(bytes, resta);
    if (socket_ && resta == 0 && estado_ == sckClosing) EncerraEnvio();
}

// Closes only the sending direction, so that what the peer still sends arrives; Qt has no
// half close, and closing the descriptor would discard it.
void CSocket::EncerraEnvio() {
    if (::shutdown(int(socket_->socketDescriptor()), SHUT_WR) != 0)
        Falha("CSocket.CloseSocket", NumeroWinsockErrno(errno));
}

void CSocket::DestroiSocket() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
        socket_ = nullptr;
    }
    if (udp_) {
        udp_->disconnect(this);
        udp_->abort();
        udp_->deleteLater();
        udp_ = nullptr;
    }
    if (servidor_) {
        servidor_->disconnect(this);
        servidor_->close();
        servidor_->deleteLater();
        servidor_ = nullptr;
    }
    ligado_ = false;
}

void CSocket::SendData(const QString& texto) {
    SendData(ParaWin1252(texto));
}

void CSocket::SendData(const QByteArray& bytes) {
    if (protocolo_ == sckUDPProtocol) {
        GaranteUdp();
        datagrama_ = bytes;
        EnviaDatagrama();
        return;
    }
    if (!socket_) {
        Falha("CSocket.SendData", 40006,
              QStringLiteral("Wrong protocol or connection state for the requested transaction or request."));
        return;
    }
    if (estado_ == sckClosing || bytes.isEmpty()) return;
    socket_->write(bytes);
}

bool CSocket::LeBytes(QByteArray& bytes, int maxLen, int minimo, bool remove) {
    const qsizetype n = maxLen > 0 && maxLen <= recebidos_.size() ? maxLen : recebidos_.size();
    if (n == 0 || n < minimo) return false;
    bytes = recebidos_.left(n);
    if (remove) recebidos_.remove(0, n);
    return true;
}

void CSocket::GetData(QByteArray& varData, int maxLen) {
    LeBytes(varData, maxLen, 1, true);
}

void CSocket::GetData(QString& varData, int maxLen) {
    QByteArray bytes;
    if (LeBytes(bytes, maxLen, 1, true)) varData = DeWin1252(bytes);
}

void CSocket::PeekData(QByteArray& varData, int maxLen) {
    LeBytes(varData, maxLen, 1, false);
}

void CSocket::PeekData(QString& varData, int maxLen) {
    QByteArray bytes;
    if (LeBytes(bytes, maxLen, 1, false)) varData = DeWin1252(bytes);
}

void CSocket::CloseSocket() {
    const bool consultava = consulta_ >= 0;
    if (consultava) {
        QHostInfo::abortHostLookup(consulta_);
        consulta_ = -1;
    }
    if (!socket_ && !udp_ && !servidor_ && !ligado_) {
        if (consultava) MudaEstado(sckClosed);
        return;
    }
    if (socket_ && estado_ == sckConnected) {
        MudaEstado(sckClosing);
        if (socket_->bytesToWrite() == 0) EncerraEnvio();
        return;
    }
    DestroiSocket();
    MudaEstado(sckClosed);
}

void CSocket::Bind(int lngLocalPort, const QString& strLocalIP) {
    if (socket_ || servidor_ || ligado_ || (udp_ && udp_->state() != QAbstractSocket::UnconnectedState)) {
        Falha("CSocket.Bind", 10022);
        return;
    }
    if (protocolo_ == sckUDPProtocol) GaranteUdp();
    if (!strLocalIP.isEmpty()) localIP_ = strLocalIP;
    if (lngLocalPort > 0) localPort_ = lngLocalPort;
    QHostAddress endereco;
    if (!EnderecoLocal(localIP_, endereco)) {
        Falha("CSocket.Bind", 10022);
        return;
    }
    // A TCP socket binds as it starts listening: Qt's server does both at once.
    if (protocolo_ == sckUDPProtocol) {
        if (!udp_->bind(endereco, static_cast<quint16>(localPort_))) {
            Falha("CSocket.Bind", NumeroWinsock(udp_->error()));
            return;
        }
        localPort_ = udp_->localPort();
    }
    ligado_ = true;
}

void CSocket::Listen() {
    if (servidor_) return;
    if (protocolo_ == sckUDPProtocol || socket_) {
        Falha("CSocket.Listen", socket_ ? 10056 : 10045);
        MudaEstado(sckError);
        return;
    }
    if (!ligado_) Bind();
    QHostAddress endereco;
    if (!ligado_ || !EnderecoLocal(localIP_, endereco)) {
        Falha("CSocket.Listen", 10022);
        MudaEstado(sckError);
        return;
    }
    auto* servidor = new QTcpServer(this);
    servidor->setListenBacklogSize(5);
    if (!servidor->listen(endereco, static_cast<quint16>(localPort_))) {
        Falha("CSocket.Listen", NumeroWinsock(servidor->serverError()));
        delete servidor;
        MudaEstado(sckError);
        return;
    }
    servidor_ = servidor;
    connect(servidor, &QTcpServer::newConnection, this, &CSocket::PedidosDeConexao);
    localPort_ = servidor->serverPort();
    MudaEstado(sckListening);
}

// Each new connection is announced by its descriptor, for a socket to take with Accept.
void CSocket::PedidosDeConexao() {
    auto& pendentes = ConexoesPendentes();
    pendentes.removeIf([](QHash<qintptr, QPointer<QTcpSocket>>::iterator i) { return i.value().isNull(); });
    while (servidor_ && servidor_->hasPendingConnections()) {
        QTcpSocket* conexao = servidor_->nextPendingConnection();
        const qintptr id = conexao->socketDescriptor();
        pendentes.insert(id, conexao);
        emit OnConnectionRequest(id);
    }
}

void CSocket::Accept(qintptr requestID) {
    const QPointer<QTcpSocket> conexao = ConexoesPendentes().take(requestID);
    if (!conexao) {
        Falha("CSocket.Accept", 10038);
        return;
    }
    if (consulta_ >= 0) QHostInfo::abortHostLookup(consulta_);
    consulta_ = -1;
    DestroiSocket();
    protocolo_ = sckTCPProtocol;
    conexao->setParent(this);
    LigaConexao(conexao);
    localIP_ = TextoEndereco(conexao->localAddress());
    localPort_ = conexao->localPort();
    localHostName_ = QHostInfo::localHostName();
    remotePort_ = conexao->peerPort();
    BuscaNomeRemoto(conexao->peerAddress());
    MudaEstado(sckConnected);
    // What came, or the close, before the connection was taken raised nothing here yet.
    if (conexao->bytesAvailable() > 0 || conexao->state() != QAbstractSocket::ConnectedState) {
        QMetaObject::invokeMethod(
            this,
            [this, conexao] {
                if (socket_.data() != conexao.data()) return;
                Recebe();
                if (socket_ && socket_->state() != QAbstractSocket::ConnectedState) Desconectado();
            },
            Qt::QueuedConnection);
    }
}

void CSocket::GaranteUdp() {
    if (udp_) return;
    udp_ = new QUdpSocket(this);
    connect(udp_, &QUdpSocket::readyRead, this, &CSocket::RecebeDatagramas);
}

// Each datagram is one read; its sender becomes the remote end, so that a reply goes back.
void CSocket::RecebeDatagramas() {
    while (udp_ && udp_->hasPendingDatagrams()) {
        const QNetworkDatagram datagrama = udp_->receiveDatagram();
        if (!datagrama.isValid()) break;
        remotePort_ = datagrama.senderPort();
        if (TextoEndereco(datagrama.senderAddress()) != remoteHostIP_)
            BuscaNomeRemoto(datagrama.senderAddress());
        if (datagrama.data().isEmpty()) continue;
        recebidos_ += datagrama.data();
        bytesReceived_ += datagrama.data().size();
        emit OnDataArrival(recebidos_.size());
    }
}

// The datagram waiting in datagrama_ goes to RemoteHostIP, after a lookup of RemoteHost when
// only that is known; a dotted RemoteHost is used as it stands. A failed send keeps it.
void CSocket::EnviaDatagrama() {
    if (remoteHostIP_.isEmpty()) {
        const QHostAddress direto(remoteHost_.trimmed());
        if (direto.isNull()) {
            enviaAposConsulta_ = true;
            if (consulta_ < 0) ConsultaHost();
            return;
        }
        remoteHostIP_ = TextoEndereco(direto);
    }
    if (udp_->state() == QAbstractSocket::UnconnectedState)
        udp_->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    const qint64 enviados =
        udp_->writeDatagram(datagrama_, QHostAddress(remoteHostIP_), static_cast<quint16>(remotePort_));
    if (enviados < 0) {
        Falha("CSocket.SendData", NumeroWinsock(udp_->error()));
        return;
    }
    datagrama_.clear();
    emit OnSendComplete();
    emit OnSendProgress(enviados, 0);
}

} // namespace zorv
