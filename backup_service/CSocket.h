#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtEndian>
#include <concepts>

class QHostInfo;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace zorv {

// The numbers the socket reads and sends as raw little-endian bytes: bool (2 bytes, true as
// all ones), one byte, 2, 4 and 8 byte integers, 4 and 8 byte floating point.
template <typename T>
concept NumeroSocket = std::same_as<T, bool> || std::same_as<T, quint8> || std::same_as<T, qint16> ||
    std::same_as<T, qint32> || std::same_as<T, qint64> || std::same_as<T, float> || std::same_as<T, double>;

// A failure inside the socket as the class records it; no method passes it to the caller.
struct FalhaSocket {
    int numero = 0;    // the Windows Sockets number (WinsockErrorText), -1 when none corresponds
    QString origem;    // "CSocket."
    QString operacao;  // "CSocket.Listen", "CSocket.Bind", ...
    QString descricao; // WinsockErrorText(numero), or the text of the class's own number
};

// The service's socket: a TCP client or server, or a UDP socket. Works in the owning thread's
// event loop: nothing happens while the caller does not let events run. No method passes an
// error to its caller; the outcome shows in State() and the properties, the last failure in
// UltimaFalha(). Text goes out and comes in as Windows-1252 bytes.
class CSocket : public QObject {
    Q_OBJECT
public:
    enum Estado {
        sckClosed = 0,
        sckListening = 2,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };
    enum Protocolo { sckTCPProtocol = 0, sckUDPProtocol = 1 };

    explicit CSocket(QObject* parent = nullptr);
    ~CSocket() override;

    // TCP: appended to whatever is still unsent; without a connection only a failure is
    // recorded. UDP: one datagram to RemoteHostIP and RemotePort, after a lookup of RemoteHost
    // when only that is known (state 5 then).
    void SendData(const QString& texto);
    void SendData(const QByteArray& bytes);
    template <NumeroSocket T> void SendData(T valor) { SendData(BytesNumero(valor)); }
    // Take (GetData) or copy (PeekData) the first maxLen received bytes, all of them when
    // maxLen is 0 or larger than what there is; the argument is left as it was when nothing
    // has been received. A number reads its own size when maxLen is 0, and takes nothing when
    // fewer bytes than its size would be taken.
    void GetData(QString& varData, int maxLen = 0);
    void GetData(QByteArray& varData, int maxLen = 0);
    template <NumeroSocket T> void GetData(T& varData, int maxLen = 0) { LeNumero(varData, maxLen, true); }
    void PeekData(QString& varData, int maxLen = 0);
    void PeekData(QByteArray& varData, int maxLen = 0);
    template <NumeroSocket T> void PeekData(T& varData, int maxLen = 0) { LeNumero(varData, maxLen, false); }

    // A dotted address is used at once; a name is first looked up (forward only). UDP keeps
    // the address for SendData instead of connecting (state 5).
    void Connect(const QString& strRemoteHost = {}, int lngRemotePort = 0);
    // Connected: what was sent still goes out, then the sending direction closes (state 8)
    // and what the peer still sends is received until it closes too (state 0, OnClose).
    // Otherwise the socket goes at once (state 0).
    void CloseSocket();
    // Keeps a non-empty address and a port above 0 as LocalIP and LocalPort; an empty address
    // is any IPv4 address. UDP binds at once (LocalPort becomes the port bound); TCP binds when
    // Listen starts.
    void Bind(int lngLocalPort = 0, const QString& strLocalIP = {});
    // TCP: listens on LocalIP and LocalPort with a backlog of 5: state 2, LocalPort the port
    // listened on (the system's choice when it was 0); or state 9.
    void Listen();
    // Takes over the connection that OnConnectionRequest announced under requestID: state 7.
    void Accept(qintptr requestID);

    int State() const { return estado_; }
    qintptr SocketHandle() const;
    int Protocol() const { return protocolo_; }
    // Ignored once a socket exists.
    void SetProtocol(int protocolo);
    QString RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host);
    QString RemoteHostIP() const { return remoteHostIP_; }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int porta) { remotePort_ = porta; }
    QString LocalIP() const { return localIP_; }
    int LocalPort() const { return localPort_; }
    void SetLocalPort(int porta) { localPort_ = porta; }
    QString LocalHostName() const { return localHostName_; }
    qint64 BytesReceived() const { return bytesReceived_; }
    const FalhaSocket& UltimaFalha() const { return falha_; }

signals:
    // For waits: the state changed.
    void EstadoAlterado(int estado);
    void OnClose();
    void OnConnect();
    void OnConnectionRequest(qintptr requestID);
    // bytesTotal: the receive buffer's whole length.
    void OnDataArrival(qint64 bytesTotal);
    void OnSendComplete();
    void OnSendProgress(qint64 bytesSent, qint64 bytesRemaining);

private:
    template <NumeroSocket T> static QByteArray BytesNumero(T valor) {
        if constexpr (std::same_as<T, bool>) {
            return BytesNumero(qint16(valor ? -1 : 0));
        } else {
            QByteArray bytes(sizeof(T), Qt::Uninitialized);
            qToLittleEndian(valor, bytes.data());
            return bytes;
        }
    }
    template <NumeroSocket T> void LeNumero(T& varData, int maxLen, bool remove) {
        const int tamanho = std::same_as<T, bool> ? 2 : int(sizeof(T));
        QByteArray bytes;
        if (!LeBytes(bytes, maxLen > 0 ? maxLen : tamanho, tamanho, remove)) return;
        if constexpr (std::same_as<T, bool>)
            varData = qFromLittleEndian<qint16>(bytes.constData()) != 0;
        else
            varData = qFromLittleEndian<T>(bytes.constData());
    }

    void MudaEstado(int estado);
    void Falha(const char* operacao, int numero, const QString& descricao = {});
    void ConsultaHost();
    void HostEncontrado(const QHostInfo& info);
    void BuscaNomeRemoto(const QHostAddress& endereco);
    void ConectaEndereco(const QHostAddress& endereco);
    void LigaConexao(QTcpSocket* conexao);
    void Conectado();
    void Falhou();
    void Desconectado();
    void Recebe();
    void Enviados(qint64 bytes);
    void EncerraEnvio();
    void GaranteUdp();
    void RecebeDatagramas();
    void EnviaDatagrama();
    void PedidosDeConexao();
    bool ExisteSocket() const;
    void DestroiSocket();
    bool LeBytes(QByteArray& bytes, int maxLen, int minimo, bool remove);

    QPointer<QTcpSocket> socket_;
    QPointer<QUdpSocket> udp_;
    QPointer<QTcpServer> servidor_;
    int estado_ = sckClosed;
    int protocolo_ = sckTCPProtocol;
    bool ligado_ = false;            // Bind succeeded
    bool enviaAposConsulta_ = false; // the lookup serves a datagram, not a connection
    int consulta_ = -1, consultaNome_ = -1;
    QString remoteHost_, remoteHostIP_, localIP_, localHostName_;
    int remotePort_ = 0, localPort_ = 0;
    qint64 bytesReceived_ = 0;
    QByteArray recebidos_, datagrama_;
    FalhaSocket falha_;
};

} // namespace zorv
