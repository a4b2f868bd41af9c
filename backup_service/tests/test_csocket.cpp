/*
 * Exercises CSocket as a TCP client against QTcpServer peers on loopback. It covers connecting by
 * dotted address and by name, reading and peeking received bytes as Windows-1252 text or raw
 * bytes, and sending a large payload just before a close. It also covers peer close, refused
 * connections, and the Winsock-style numbers and texts that failures are recorded with. Each test
 * polls State() until the expected state is reached, because connections and data only progress
 * while the Qt event loop runs.
 */
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "CSocket.h"
#include "EsperaTeste.h"
#include "MSocketSupport.h"
#include "PortaSemResposta.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// A loopback server that keeps the first connection it gets and everything sent on it.
struct Servidor {
    explicit Servidor(const QHostAddress& endereco = QHostAddress::LocalHost) {
        EXPECT_TRUE(servidor.listen(endereco));
        // Each new connection replaces cliente, so only the latest connection's bytes and close
        // are tracked. recebido grows across readyRead calls because one send can arrive in
        // several pieces.
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            cliente = servidor.nextPendingConnection();
            QObject::connect(cliente, &QTcpSocket::readyRead, [this] { recebido += cliente->readAll(); });
            QObject::connect(cliente, &QTcpSocket::disconnected, [this] { fechado = true; });
        });
    }
    int Porta() const { return servidor.serverPort(); }
    QTcpServer servidor;
    QTcpSocket* cliente = nullptr;
    QByteArray recebido;
    bool fechado = false;
};

// Polls State() through teste::Ate for up to ms milliseconds and returns whether it matched; the
// wait lets the event loop deliver connection and data events.
bool EsperaEstado(const CSocket& s, int estado, int ms = 5000) {
    return teste::Ate([&] { return s.State() == estado; }, ms);
}

} // namespace

TEST(CSocket, DottedAddressIsConnectedAtOnceAndReceivesInWindows1252) {
    Servidor srv(QHostAddress("127.0.0.2"));
    CSocket s;
    int conexoes = 0;
    QObject::connect(&s, &CSocket::OnConnect, [&] { ++conexoes; });
    s.Connect("127.0.0.2", srv.Porta());
    // A dotted address needs no lookup, so Connect goes straight to sckConnecting; the name in the
    // next test starts at sckResolvingHost instead.
    EXPECT_EQ(s.State(), CSocket::sckConnecting);
    ASSERT_TRUE(EsperaEstado(s, CSocket::sckConnected));
    EXPECT_EQ(conexoes, 1);
    EXPECT_EQ(s.RemoteHost(), "127.0.0.2");
    EXPECT_EQ(s.RemoteHostIP(), "127.0.0.2");
    EXPECT_EQ(s.RemotePort(), srv.Porta());
    EXPECT_FALSE(s.LocalIP().isEmpty());
    EXPECT_GT(s.LocalPort(), 0);
    EXPECT_FALSE(s.LocalHostName().isEmpty());
    EXPECT_GE(s.SocketHandle(), 0);

    // GetData on an empty buffer leaves its target as it was, so the sentinel "antes" must
    // survive.
    QString texto = "antes";
    s.GetData(texto);
    EXPECT_EQ(texto, "antes");
    ASSERT_TRUE(teste::Ate([&] { return srv.cliente != nullptr; }, 5000));
    srv.cliente->write(ParaWin1252("Olá €\r\n"));
    // "Olá €\r\n" is 7 bytes in Windows-1252, one each for á and €, so BytesReceived counts bytes,
    // not characters.
    ASSERT_TRUE(teste::Ate([&] { return s.BytesReceived() == 7; }, 5000));
    // PeekData decodes without consuming. The GetData with 3 then takes exactly "Olá", leaving the
    // 4 bytes " €\r\n".
    s.PeekData(texto);
    EXPECT_EQ(texto, "Olá €\r\n");
    s.GetData(texto, 3);
    EXPECT_EQ(texto, "Olá");
    QByteArray bytes;
    // A maxLen larger than what is buffered just takes the 4 remaining raw bytes.
    s.GetData(bytes, 100);
    EXPECT_EQ(bytes, QByteArray(" \x80\r\n"));
    // The buffer is empty now, so texto keeps "Olá" from the earlier read.
    s.GetData(texto);
    EXPECT_EQ(texto, "Olá");
}

TEST(CSocket, NameIsLookedUpForward) {
    Servidor srv;
    CSocket s;
    s.Connect("localhost", srv.Porta());
    EXPECT_EQ(s.State(), CSocket::sckResolvingHost);
    ASSERT_TRUE(EsperaEstado(s, CSocket::sckConnected));
    EXPECT_EQ(s.RemoteHostIP(), "127.0.0.1");
}

TEST(CSocket, DataSentInARowGoesOutWholeAndInOrderBeforeTheClose) {
    Servidor srv;
    CSocket s;
    s.Connect("127.0.0.1", srv.Porta());
    ASSERT_TRUE(EsperaEstado(s, CSocket::sckConnected));
    // 8 MiB is more than one write takes, so SendData queues it. The close that follows must wait
    // for the queue to drain, hence sckClosing rather than sckClosed.
    const QByteArray grande(8 * 1024 * 1024, 'a');
    s.SendData(grande);
    s.SendData(QString("é fim"));
    s.CloseSocket();
    EXPECT_EQ(s.State(), CSocket::sckClosing);
    ASSERT_TRUE(teste::Ate([&] { return srv.fechado; }, 20000));
    // "é fim" is 5 bytes in Windows-1252, so the peer gets the 8 MiB plus 5. The last 6 bytes are
    // the final 'a' followed by the encoded text.
    EXPECT_EQ(srv.recebido.size(), grande.size() + 5);
    EXPECT_EQ(srv.recebido.right(6), QByteArray("a\xe9 fim"));
    EXPECT_TRUE(EsperaEstado(s, CSocket::sckClosed));
    // Sending on a closed socket must return without throwing.
    s.SendData(QString("depois"));
}

TEST(CSocket, PeerCloseKeepsItsLastDataAndRefusalIsAnError) {
    Servidor srv;
    CSocket s;
    int fechamentos = 0;
    QObject::connect(&s, &CSocket::OnClose, [&] { ++fechamentos; });
    s.Connect("127.0.0.1", srv.Porta());
    ASSERT_TRUE(teste::Ate([&] { return srv.cliente != nullptr; }, 5000));
    srv.cliente->write("tchau");
    // The peer writes and disconnects at once. The socket must still hold "tchau" after reaching
    // sckClosed, and raise OnClose only once.
    srv.cliente->disconnectFromHost();
    ASSERT_TRUE(EsperaEstado(s, CSocket::sckClosed));
    EXPECT_EQ(fechamentos, 1);
    QString texto;
    s.GetData(texto);
    EXPECT_EQ(texto, "tchau");

    const int porta = srv.Porta();
    // Closing the listener frees the port, so the next connection there is refused and leaves no
    // handle.
    srv.servidor.close();
    CSocket recusado;
    recusado.Connect("127.0.0.1", porta);
    ASSERT_TRUE(EsperaEstado(recusado, CSocket::sckError));
    EXPECT_EQ(recusado.UltimaFalha().numero, 10061);
    EXPECT_EQ(recusado.UltimaFalha().descricao, "Connection refused.");
    EXPECT_EQ(recusado.SocketHandle(), -1);
}

TEST(CSocket, CloseWhileConnectingEndsAtOnce) {
    PortaSemResposta porta;
    CSocket s;
    s.Connect("127.0.0.1", porta.Porta());
    // PortaSemResposta keeps the connect pending. CloseSocket must then reach sckClosed before it
    // returns.
    QTest::qWait(200);
    EXPECT_EQ(s.State(), CSocket::sckConnecting);
    s.CloseSocket();
    EXPECT_EQ(s.State(), CSocket::sckClosed);
}

TEST(CSocket, SendingWithoutAConnectionIsRecordedNotRaised) {
    CSocket s;
    // With no connection, SendData records the failure in UltimaFalha instead of raising it, and
    // the state stays sckClosed.
    s.SendData(QString("nada"));
    EXPECT_EQ(s.State(), CSocket::sckClosed);
    EXPECT_EQ(s.UltimaFalha().numero, 40006);
    EXPECT_EQ(s.UltimaFalha().origem, "CSocket.");
    EXPECT_EQ(s.UltimaFalha().operacao, "CSocket.SendData");
    EXPECT_EQ(s.UltimaFalha().descricao,
              "Wrong protocol or connection state for the requested transaction or request.");
}

TEST(CSocket, WinsockErrorTextKnowsTheTableAndNothingElse) {
    const struct {
        int numero;
        const char* texto;
    } casos[] = {
        {10035, "Resource temporarily unavailable."},
        {10048, "Address already in use."},
        {10060, "Connection timed out."},
        {10061, "Connection refused."},
        {11001, "Host not found."},
        {11004, "Valid name, no data record of requested type."},
        {10059, "Unknown error."},
        {0, "Unknown error."},
        {-1, "Unknown error."},
    };
    // Codes outside the table, including 10059 between listed ones, 0 and negatives, all give
    // "Unknown error.".
    for (const auto& c : casos)
        EXPECT_EQ(WinsockErrorText(c.numero), c.texto) << c.numero;
    for (const int n : {10004, 10013, 10014, 10022, 10024, 10035, 10036, 10037, 10038, 10039, 10040,
                        10041, 10042, 10043, 10044, 10045, 10046, 10047, 10048, 10049, 10050, 10051,
                        10052, 10053, 10054, 10055, 10056, 10057, 10058, 10060, 10061, 10064, 10065,
                        10067, 10091, 10092, 10093, 10101, 10107, 10109, 11001, 11002, 11003, 11004})
        EXPECT_NE(WinsockErrorText(n), "Unknown error.") << n;
    // NumeroWinsock maps both Qt socket errors and QHostInfo lookup errors. A Qt error with no
    // counterpart gives -1.
    EXPECT_EQ(NumeroWinsock(QAbstractSocket::ConnectionRefusedError), 10061);
    EXPECT_EQ(NumeroWinsock(QAbstractSocket::AddressInUseError), 10048);
    EXPECT_EQ(NumeroWinsock(QAbstractSocket::ProxyConnectionRefusedError), -1);
    EXPECT_EQ(NumeroWinsock(QHostInfo::HostNotFound), 11001);
}
