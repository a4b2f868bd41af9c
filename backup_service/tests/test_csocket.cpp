#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "CSocket.h"
#include "PortaSemResposta.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// A loopback server that keeps the first connection it gets and everything sent on it.
struct Servidor {
    explicit Servidor(const QHostAddress& endereco = QHostAddress::LocalHost) {
        EXPECT_TRUE(servidor.listen(endereco));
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

} // namespace

TEST(CSocket, DottedAddressIsConnectedAtOnceAndReceivesInWindows1252) {
    Servidor srv(QHostAddress("127.0.0.2"));
    CSocket s;
    s.Connect("127.0.0.2", srv.Porta());
    EXPECT_EQ(s.State(), CSocket::sckConnecting);
    QTRY_COMPARE(s.State(), int(CSocket::sckConnected));
    EXPECT_EQ(s.RemoteHost(), "127.0.0.2");
    EXPECT_EQ(s.RemoteHostIP(), "127.0.0.2");
    EXPECT_EQ(s.RemotePort(), srv.Porta());
    EXPECT_FALSE(s.LocalIP().isEmpty());
    EXPECT_GT(s.LocalPort(), 0);
    EXPECT_FALSE(s.LocalHostName().isEmpty());

    QString texto = "antes";
    s.GetData(texto);
    EXPECT_EQ(texto, "antes");
    QTRY_VERIFY(srv.cliente);
    srv.cliente->write(ParaWin1252("Olá €\r\n"));
    QTRY_COMPARE(s.BytesReceived(), 7);
    s.PeekData(texto);
    EXPECT_EQ(texto, "Olá €\r\n");
    s.GetData(texto, 3);
    EXPECT_EQ(texto, "Olá");
    QByteArray bytes;
    s.GetData(bytes, 100);
    EXPECT_EQ(bytes, QByteArray(" \x80\r\n"));
    s.GetData(texto);
    EXPECT_EQ(texto, "Olá");
}

TEST(CSocket, NameIsLookedUpForward) {
    Servidor srv;
    CSocket s;
    s.Connect("localhost", srv.Porta());
    EXPECT_EQ(s.State(), CSocket::sckResolvingHost);
    QTRY_COMPARE(s.State(), int(CSocket::sckConnected));
    EXPECT_EQ(s.RemoteHostIP(), "127.0.0.1");
}

TEST(CSocket, DataSentInARowGoesOutWholeAndInOrderBeforeTheClose) {
    Servidor srv;
    CSocket s;
    s.Connect("127.0.0.1", srv.Porta());
    QTRY_COMPARE(s.State(), int(CSocket::sckConnected));
    const QByteArray grande(8 * 1024 * 1024, 'a');
    s.SendData(grande);
    s.SendData(QString("é fim"));
    s.CloseSocket();
    EXPECT_EQ(s.State(), CSocket::sckClosing);
    QTRY_VERIFY_WITH_TIMEOUT(srv.fechado, 20000);
    EXPECT_EQ(srv.recebido.size(), grande.size() + 5);
    EXPECT_EQ(srv.recebido.right(6), QByteArray("a\xe9 fim"));
    QTRY_COMPARE(s.State(), int(CSocket::sckClosed));
    s.SendData(QString("depois"));
}

TEST(CSocket, PeerCloseKeepsItsLastDataAndRefusalIsAnError) {
    Servidor srv;
    CSocket s;
    s.Connect("127.0.0.1", srv.Porta());
    QTRY_VERIFY(srv.cliente);
    srv.cliente->write("tchau");
    srv.cliente->disconnectFromHost();
    QTRY_COMPARE(s.State(), int(CSocket::sckClosed));
    QString texto;
    s.GetData(texto);
    EXPECT_EQ(texto, "tchau");

    const int porta = srv.Porta();
    srv.servidor.close();
    CSocket recusado;
    recusado.Connect("127.0.0.1", porta);
    QTRY_COMPARE(recusado.State(), int(CSocket::sckError));
}

TEST(CSocket, CloseWhileConnectingEndsAtOnce) {
    PortaSemResposta porta;
    CSocket s;
    s.Connect("127.0.0.1", porta.Porta());
    QTest::qWait(200);
    EXPECT_EQ(s.State(), CSocket::sckConnecting);
    s.CloseSocket();
    EXPECT_EQ(s.State(), CSocket::sckClosed);
}
