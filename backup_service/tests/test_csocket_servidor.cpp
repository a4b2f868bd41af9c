/*
 * Tests CSocket in the server role. Escuta binds a CSocket to a loopback port, listens, and hands
 * each OnConnectionRequest id to a fresh CSocket through Accept. Par pairs a connected client with
 * the socket that accepted it, and Lado records one side's received bytes, send events and state
 * changes. The tests cover accepting clients in turn, listen failures, two-way transfers larger
 * than the kernel send buffer, closing from either side with data in flight, and accepting a
 * connection whose peer has already gone.
 */
#include <QHostInfo>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <vector>

#include "CSocket.h"
#include "EsperaTeste.h"

using namespace zorv;

namespace {

bool EsperaEstado(const CSocket& s, int estado, int ms = 5000) {
    return teste::Ate([&] { return s.State() == estado; }, ms);
}

// A loopback listener that hands each connection it is asked for to a socket of its own.
struct Escuta {
    // Port 0 lets the system choose a free port, read back later through LocalPort.
    Escuta() {
        socket.Bind(0, "127.0.0.1");
        socket.Listen();
        // The accepted socket is created and given the id inside the handler. The vector owns each
        // one for as long as the Escuta lives.
        QObject::connect(&socket, &CSocket::OnConnectionRequest, [this](qintptr id) {
            aceitos.push_back(std::make_unique<CSocket>());
            aceitos.back()->Accept(id);
        });
    }
    CSocket socket;
    std::vector<std::unique_ptr<CSocket>> aceitos;
};

// A client connected through the listener, and the socket that accepted it.
struct Par {
    Par() {
        cliente.Connect("127.0.0.1", escuta.socket.LocalPort());
        // Waits for both ends: the client reaching sckConnected and the handler having produced an
        // accepted socket. Aceito relies on this, since front() needs a non-empty vector.
        EXPECT_TRUE(teste::Ate(
            [&] { return cliente.State() == CSocket::sckConnected && !escuta.aceitos.empty(); }, 5000));
    }
    CSocket& Aceito() { return *escuta.aceitos.front(); }
    Escuta escuta;
    CSocket cliente;
};

// Everything one side receives and the events of its sending, in order: P progress, C complete.
struct Lado {
    // total is the number of bytes this side will send, used to check every progress event.
    explicit Lado(CSocket& s, qint64 total = 0) {
        // Each arrival drains the whole buffer, so recebido holds everything in order and chegadas
        // counts events, not bytes.
        QObject::connect(&s, &CSocket::OnDataArrival, [this, &s] {
            ++chegadas;
            QByteArray bytes;
            s.GetData(bytes);
            recebido += bytes;
        });
        QObject::connect(&s, &CSocket::OnSendProgress, [this, total](qint64 enviado, qint64 resta) {
            eventos += 'P';
            enviados += enviado;
            // A progress event reports bytes just sent and bytes still to send, so the running sum
            // plus the remainder must equal total every time. For a total of 100, events (60, 40)
            // then (40, 0) give 100 both times.
            if (enviados + resta != total) somaErrada = true;
        });
        QObject::connect(&s, &CSocket::OnSendComplete, [this] { eventos += 'C'; });
        QObject::connect(&s, &CSocket::OnClose, [this] { eventos += 'F'; });
        QObject::connect(&s, &CSocket::EstadoAlterado, [this](int e) { estados.push_back(e); });
    }
    QByteArray recebido;
    int chegadas = 0;
    QByteArray eventos;
    qint64 enviados = 0;
    bool somaErrada = false;
    std::vector<int> estados;
};

QString NomeLoopback() {
    return QHostInfo::fromName("127.0.0.1").hostName();
}

} // namespace

TEST(CSocketServidor, ListenerAcceptsTwoClientsInTurn) {
    Escuta escuta;
    ASSERT_EQ(escuta.socket.State(), CSocket::sckListening);
    const int porta = escuta.socket.LocalPort();
    ASSERT_GT(porta, 0);
    EXPECT_EQ(escuta.socket.LocalIP(), "127.0.0.1");
    EXPECT_GE(escuta.socket.SocketHandle(), 0);
    std::vector<qintptr> pedidos;
    QObject::connect(&escuta.socket, &CSocket::OnConnectionRequest,
                     [&](qintptr id) { pedidos.push_back(id); });

    for (size_t i = 0; i < 2; ++i) {
        CSocket cliente;
        cliente.Connect("127.0.0.1", porta);
        // Waits until exactly i+1 sockets have been accepted, so the i-th accepted socket belongs
        // to this client.
        ASSERT_TRUE(teste::Ate(
            [&] { return cliente.State() == CSocket::sckConnected && escuta.aceitos.size() == i + 1; },
            5000));
        CSocket& aceito = *escuta.aceitos[i];
        EXPECT_EQ(aceito.State(), CSocket::sckConnected);
        EXPECT_EQ(aceito.Protocol(), CSocket::sckTCPProtocol);
        // The accepted socket's handle equals the id its request carried.
        EXPECT_EQ(aceito.SocketHandle(), pedidos.at(i));
        EXPECT_EQ(aceito.LocalIP(), "127.0.0.1");
        EXPECT_EQ(aceito.LocalPort(), porta);
        EXPECT_EQ(aceito.RemoteHostIP(), "127.0.0.1");
        EXPECT_EQ(aceito.RemotePort(), cliente.LocalPort());
        EXPECT_FALSE(aceito.LocalHostName().isEmpty());
        // RemoteHost comes from a reverse lookup that can finish later, so it is polled rather
        // than read at once.
        EXPECT_TRUE(teste::Ate([&] { return aceito.RemoteHost() == NomeLoopback(); }, 5000))
            << aceito.RemoteHost().toStdString();

        // "olá 0" is 5 bytes once encoded, as á takes one byte, which is the count awaited below.
        cliente.SendData(QString("olá %1").arg(i));
        QString texto;
        ASSERT_TRUE(teste::Ate([&] { return aceito.BytesReceived() == 5; }, 5000));
        aceito.GetData(texto);
        EXPECT_EQ(texto, QString("olá %1").arg(i));
        aceito.SendData(QString("vez %1").arg(i));
        ASSERT_TRUE(teste::Ate([&] { return cliente.BytesReceived() == 5; }, 5000));
        cliente.GetData(texto);
        EXPECT_EQ(texto, QString("vez %1").arg(i));

        cliente.CloseSocket();
        EXPECT_TRUE(teste::Ate(
            [&] { return cliente.State() == CSocket::sckClosed && aceito.State() == CSocket::sckClosed; },
            5000));
    }
    EXPECT_EQ(pedidos.size(), 2u);
    // Closing each accepted connection leaves the listener in sckListening until it is closed
    // itself.
    EXPECT_EQ(escuta.socket.State(), CSocket::sckListening);
    escuta.socket.CloseSocket();
    EXPECT_EQ(escuta.socket.State(), CSocket::sckClosed);
    EXPECT_EQ(escuta.socket.SocketHandle(), -1);
}

TEST(CSocketServidor, ListeningWhereItCannotEndsInError) {
    Escuta ocupada;
    CSocket s;
    // Binding to a port already in use shows nothing yet. Listen is what fails, recording 10048
    // under "CSocket.Listen".
    s.Bind(ocupada.socket.LocalPort(), "127.0.0.1");
    s.Listen();
    EXPECT_EQ(s.State(), CSocket::sckError);
    EXPECT_EQ(s.UltimaFalha().numero, 10048);
    EXPECT_EQ(s.UltimaFalha().operacao, "CSocket.Listen");
    EXPECT_EQ(s.UltimaFalha().descricao, "Address already in use.");

    CSocket semEndereco;
    // An unparseable address is kept as given in LocalIP while the failure is recorded under
    // "CSocket.Bind". Listen afterwards ends in sckError.
    semEndereco.Bind(0, "nao.e.endereco");
    EXPECT_EQ(semEndereco.LocalIP(), "nao.e.endereco");
    EXPECT_EQ(semEndereco.UltimaFalha().operacao, "CSocket.Bind");
    semEndereco.Listen();
    EXPECT_EQ(semEndereco.State(), CSocket::sckError);
}

TEST(CSocketServidor, DataGoesBothWaysInPiecesLargerThanTheSendBuffer) {
    Par par;
    ASSERT_FALSE(par.escuta.aceitos.empty());
    int tamanhoBuffer = 0;
    socklen_t n = sizeof tamanhoBuffer;
    // Reads the client's kernel send buffer size so that both payloads can be sized beyond it.
    ASSERT_EQ(getsockopt(int(par.cliente.SocketHandle()), SOL_SOCKET, SO_SNDBUF, &tamanhoBuffer, &n), 0);
    // Twice the buffer plus an odd remainder cannot go out in one write, so at least two progress
    // events are needed. volta has a different size so that crossed data shows up.
    QByteArray ida(2 * tamanhoBuffer + 12345, Qt::Uninitialized), volta(ida.size() + 777, Qt::Uninitialized);
    for (qsizetype i = 0; i < volta.size(); ++i) {
        // A different multiplier gives each direction its own byte pattern. Data delivered out of
        // order or to the wrong side then fails the comparison.
        volta[i] = char(i * 7);
        if (i < ida.size()) ida[i] = char(i * 13);
    }
    Lado cliente(par.cliente, ida.size()), aceito(par.Aceito(), volta.size());
    par.cliente.SendData(ida);
    par.Aceito().SendData(volta);
    ASSERT_TRUE(teste::Ate(
        [&] { return aceito.recebido.size() == ida.size() && cliente.recebido.size() == volta.size(); },
        30000));
    EXPECT_EQ(aceito.recebido, ida);
    EXPECT_EQ(cliente.recebido, volta);
    for (const Lado* l : {&cliente, &aceito}) {
        EXPECT_GE(l->eventos.count('P'), 2) << l->eventos.toStdString();
        EXPECT_EQ(l->eventos.count('C'), 1);
        // OnSendComplete comes before the last OnSendProgress, which reports nothing left.
        EXPECT_TRUE(l->eventos.endsWith("CP")) << l->eventos.toStdString();
        EXPECT_FALSE(l->somaErrada);
        EXPECT_GE(l->chegadas, 2);
    }
    EXPECT_EQ(cliente.enviados, ida.size());
    EXPECT_EQ(aceito.enviados, volta.size());
}

// The side that closes first still receives what the other side had sent and it had not read
// yet; both end through closing, each with one OnClose.
TEST(CSocketServidor, EachSideClosingFirstDrainsWhatThePeerSent) {
    for (const bool clienteFecha : {true, false}) {
        SCOPED_TRACE(clienteFecha ? "client closes first" : "accepted side closes first");
        Par par;
        ASSERT_FALSE(par.escuta.aceitos.empty());
        CSocket& primeiro = clienteFecha ? par.cliente : par.Aceito();
        CSocket& outro = clienteFecha ? par.Aceito() : par.cliente;
        const QByteArray resto(64 * 1024, 'r');
        // ladoPrimeiro never sends, so its total of 0 is never checked.
        Lado ladoPrimeiro(primeiro), ladoOutro(outro, resto.size());
        // The close goes out in the same turn as the other side's data, before it is read.
        QObject::connect(&outro, &CSocket::OnSendComplete, [&] {
            primeiro.CloseSocket();
            EXPECT_EQ(primeiro.State(), CSocket::sckClosing);
        });
        outro.SendData(resto);
        ASSERT_TRUE(teste::Ate(
            [&] { return primeiro.State() == CSocket::sckClosed && outro.State() == CSocket::sckClosed; },
            10000));
        EXPECT_EQ(ladoPrimeiro.recebido, resto);
        // Both sides pass through sckClosing to sckClosed, and each raises OnClose once ("F"). The
        // sender also shows complete then progress before it.
        EXPECT_EQ(ladoPrimeiro.estados, (std::vector<int>{CSocket::sckClosing, CSocket::sckClosed}));
        EXPECT_EQ(ladoOutro.estados, (std::vector<int>{CSocket::sckClosing, CSocket::sckClosed}));
        EXPECT_EQ(ladoPrimeiro.eventos, "F");
        EXPECT_EQ(ladoOutro.eventos, "CPF");
        EXPECT_EQ(primeiro.SocketHandle(), -1);
    }
}

// A connection taken after its peer already sent and closed still delivers both.
TEST(CSocketServidor, ConnectionAcceptedLateGetsWhatCameBeforeIt) {
    CSocket escuta;
    escuta.Bind(0, "127.0.0.1");
    escuta.Listen();
    std::vector<qintptr> pedidos;
    QObject::connect(&escuta, &CSocket::OnConnectionRequest, [&](qintptr id) { pedidos.push_back(id); });
    CSocket cliente;
    cliente.Connect("127.0.0.1", escuta.LocalPort());
    ASSERT_TRUE(
        teste::Ate([&] { return cliente.State() == CSocket::sckConnected && !pedidos.empty(); }, 5000));
    cliente.SendData(QString("cedo"));
    cliente.CloseSocket();
    ASSERT_TRUE(EsperaEstado(cliente, CSocket::sckClosed));

    CSocket aceito;
    // An id that is not a pending connection leaves the socket closed with 10038 recorded.
    aceito.Accept(pedidos.front() + 1000);
    EXPECT_EQ(aceito.State(), CSocket::sckClosed);
    EXPECT_EQ(aceito.UltimaFalha().numero, 10038);
    // Lado is attached before the real Accept so that it sees the buffered data and the close that
    // follow at once.
    Lado lado(aceito);
    // The listener had no handler accepting, so the connection is still pending after its peer
    // closed. Accept reports sckConnected first, then delivers "cedo" and moves to sckClosed with
    // one OnClose.
    aceito.Accept(pedidos.front());
    EXPECT_EQ(aceito.State(), CSocket::sckConnected);
    ASSERT_TRUE(EsperaEstado(aceito, CSocket::sckClosed));
    EXPECT_EQ(lado.recebido, "cedo");
    EXPECT_EQ(lado.eventos, "F");
}
