#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QHostInfo;
class QTcpSocket;

namespace zorv {

// The service's TCP client. Works in the owning thread's event loop: nothing happens while
// the caller does not let events run. No method passes an error to its caller; the outcome
// shows in State() and the properties. Text goes out and comes in as Windows-1252 bytes.
class CSocket : public QObject {
    Q_OBJECT
public:
    enum Estado {
        sckClosed = 0,
        sckResolvingHost = 4,
        sckHostResolved = 5,
        sckConnecting = 6,
        sckConnected = 7,
        sckClosing = 8,
        sckError = 9,
    };

    explicit CSocket(QObject* parent = nullptr);
    ~CSocket() override;

    // A dotted address is connected to at once; a name is first looked up (forward only).
    void Connect(const QString& strRemoteHost = {}, int lngRemotePort = 0);
    // Appended to whatever is still unsent; nothing happens without a socket.
    void SendData(const QString& texto);
    void SendData(const QByteArray& bytes);
    // Take (GetData) or copy (PeekData) the first maxLen received bytes, all of them when
    // maxLen is 0 or larger than what there is; the argument is left as it was when nothing
    // has been received.
    void GetData(QString& varData, int maxLen = 0);
    void GetData(QByteArray& varData, int maxLen = 0);
    void PeekData(QString& varData, int maxLen = 0);
    void PeekData(QByteArray& varData, int maxLen = 0);
    // Connected: what was sent still goes out, then the connection closes (state 8, then 0).
    // Otherwise the socket goes at once (state 0).
    void CloseSocket();

    int State() const { return estado_; }
    int Protocol() const { return 0; }
    QString RemoteHost() const { return remoteHost_; }
    void SetRemoteHost(const QString& host);
    QString RemoteHostIP() const { return remoteHostIP_; }
    int RemotePort() const { return remotePort_; }
    void SetRemotePort(int porta) { remotePort_ = porta; }
    QString LocalIP() const { return localIP_; }
    int LocalPort() const { return localPort_; }
    QString LocalHostName() const { return localHostName_; }
    qint64 BytesReceived() const { return bytesReceived_; }

signals:
    // For waits: the state changed, or bytes arrived (the receive buffer's whole length).
    void EstadoAlterado(int estado);
    void OnDataArrival(qint64 bytesTotal);

private:
    void MudaEstado(int estado);
    void HostEncontrado(const QHostInfo& info);
    void ConectaEndereco(const QHostAddress& endereco);
    void Conectado();
    void Falhou();
    void Desconectado();
    void Recebe();
    void DestroiSocket();
    QByteArray Le(int maxLen, bool remove);

    QPointer<QTcpSocket> socket_;
    int estado_ = sckClosed;
    int consulta_ = -1;
    QString remoteHost_, remoteHostIP_, localIP_, localHostName_;
    int remotePort_ = 0, localPort_ = 0;
    qint64 bytesReceived_ = 0;
    QByteArray recebidos_;
};

} // namespace zorv
