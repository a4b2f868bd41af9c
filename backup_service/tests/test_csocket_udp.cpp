/*
 * Tests CSocket in UDP mode on loopback. Ligado binds a receiving socket to a system-chosen port,
 * and Remetente sends to it by remote host and port without binding. The tests check that a
 * datagram reaches its peer by address or name and that the reply finds the sender. They also
 * check that the protocol can change only while no socket exists, that typed values travel
 * little-endian, and how typed reads take their own size, a maxLen, or nothing when too few bytes
 * remain.
 */
#include <QHostInfo>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>

#include "CSocket.h"
#include "EsperaTeste.h"

using namespace zorv;

namespace {

// A UDP socket bound on the loopback at a port of the system's choice.
struct Ligado {
    Ligado() {
        socket.SetProtocol(CSocket::sckUDPProtocol);
        socket.Bind(0, "127.0.0.1");
    }
    CSocket socket;
};

// A UDP socket that sends to the bound one.
struct Remetente {
    explicit Remetente(const Ligado& destino, const QString& host = "127.0.0.1") {
        socket.SetProtocol(CSocket::sckUDPProtocol);
        socket.SetRemoteHost(host);
        socket.SetRemotePort(destino.socket.LocalPort());
    }
    CSocket socket;
};

// BytesReceived counts every byte received so far, not what is still buffered. The typed tests
// drain after each case yet wait for the running total.
bool EsperaBytes(const CSocket& s, qint64 total) {
    return teste::Ate([&] { return s.BytesReceived() >= total; }, 5000);
}

} // namespace

TEST(CSocketUdp, DatagramReachesABoundPeerByAddressAndByNameAndTheReplyFindsItsSender) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        Ligado par;
        ASSERT_GT(par.socket.LocalPort(), 0);
        EXPECT_EQ(par.socket.LocalIP(), "127.0.0.1");
        EXPECT_GE(par.socket.SocketHandle(), 0);
        // Once bound, the protocol is fixed and this SetProtocol has no effect.
        par.socket.SetProtocol(CSocket::sckTCPProtocol);
        EXPECT_EQ(par.socket.Protocol(), CSocket::sckUDPProtocol);

        Remetente s(par, host);
        QByteArray eventos;
        QObject::connect(&s.socket, &CSocket::OnSendComplete, [&] { eventos += 'C'; });
        QObject::connect(&s.socket, &CSocket::OnSendProgress, [&](qint64 enviado, qint64 resta) {
            eventos += QByteArray::number(enviado) + '/' + QByteArray::number(resta);
        });
        s.socket.SendData(QString("ping"));
        ASSERT_TRUE(EsperaBytes(par.socket, 4));
        QString texto;
        par.socket.GetData(texto);
        EXPECT_EQ(texto, "ping");
        // For a datagram, OnSendComplete comes first, then one progress event with all 4 bytes
        // sent and 0 left.
        EXPECT_EQ(eventos, "C4/0");
        EXPECT_EQ(s.socket.RemoteHostIP(), "127.0.0.1");
        // Sending to a name leaves the sender in sckHostResolved after the lookup; a dotted
        // address leaves it in sckClosed.
        EXPECT_EQ(s.socket.State(),
                  QString(host) == "localhost" ? CSocket::sckHostResolved : CSocket::sckClosed);
        // The receiver records the sender's address and port, so its reply below needs no
        // SetRemoteHost.
        EXPECT_EQ(par.socket.RemoteHostIP(), "127.0.0.1");
        EXPECT_GT(par.socket.RemotePort(), 0);
        const QString nome = QHostInfo::fromName("127.0.0.1").hostName();
        EXPECT_TRUE(teste::Ate([&] { return par.socket.RemoteHost() == nome; }, 5000))
            << par.socket.RemoteHost().toStdString();

        par.socket.SendData(QString("pong"));
        ASSERT_TRUE(EsperaBytes(s.socket, 4));
        s.socket.GetData(texto);
        EXPECT_EQ(texto, "pong");
        EXPECT_EQ(s.socket.RemotePort(), par.socket.LocalPort());
    }
}

TEST(CSocketUdp, ProtocolIsSettableUntilASocketExists) {
    CSocket s;
    // Before any socket exists the protocol can be switched back and forth freely.
    s.SetProtocol(CSocket::sckUDPProtocol);
    s.SetProtocol(CSocket::sckTCPProtocol);
    EXPECT_EQ(s.Protocol(), CSocket::sckTCPProtocol);
    s.SetProtocol(CSocket::sckUDPProtocol);
    s.SetRemoteHost("127.0.0.1");
    s.SetRemotePort(9);
    // Sending over UDP creates the socket, after which SetProtocol is ignored until CloseSocket
    // releases it.
    s.SendData(QByteArray("x"));
    s.SetProtocol(CSocket::sckTCPProtocol);
    EXPECT_EQ(s.Protocol(), CSocket::sckUDPProtocol);
    s.CloseSocket();
    s.SetProtocol(CSocket::sckTCPProtocol);
    EXPECT_EQ(s.Protocol(), CSocket::sckTCPProtocol);
}

TEST(CSocketUdp, TypedValuesGoOutAndComeBackLittleEndian) {
    struct Caso {
        QByteArray bytes;
        std::function<void(CSocket&)> envia;
        std::function<bool(CSocket&)> leIgual;
    };
    // Builds a case from one value. envia sends it through the SendData overload for its own type,
    // and leIgual reads into a default-initialized variable of that type and compares.
    auto linha = [](auto valor, QByteArray bytes) {
        using T = decltype(valor);
        return Caso{bytes, [valor](CSocket& s) { s.SendData(valor); },
                    [valor](CSocket& s) {
                        T lido{};
                        s.GetData(lido);
                        return lido == valor;
                    }};
    };
    // A bool goes out as 2 bytes, all set for true and all clear for false. Text goes out as one
    // Windows-1252 byte per character.
    const Caso casos[] = {
        linha(true, QByteArray("\xff\xff", 2)),
        linha(false, QByteArray("\0\0", 2)),
        linha(quint8(0xab), QByteArray("\xab")),
        linha(qint16(-2), QByteArray("\xfe\xff")),
        linha(qint32(0x04030201), QByteArray("\x01\x02\x03\x04")),
        linha(qint64(0x0807060504030201), QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08")),
        linha(1.5f, QByteArray("\0\0\xc0\x3f", 4)),
        linha(2.25, QByteArray("\0\0\0\0\0\0\x02\x40", 8)),
        linha(QString("ção"), QByteArray("\xe7\xe3o")),
        linha(QByteArray("\0\x01", 2), QByteArray("\0\x01", 2)),
    };
    Ligado par;
    Remetente s(par);
    qint64 total = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        c.envia(s.socket);
        // total accumulates because BytesReceived is cumulative across datagrams.
        total += c.bytes.size();
        ASSERT_TRUE(EsperaBytes(par.socket, total));
        QByteArray bytes;
        // PeekData must show the exact wire bytes without consuming them, so the typed read that
        // follows still finds the whole value.
        par.socket.PeekData(bytes);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_TRUE(c.leIgual(par.socket));
        bytes = "vazio";
        // After the typed read the buffer must be empty, so this GetData leaves "vazio" untouched.
        // This shows the read took exactly its value's bytes.
        par.socket.GetData(bytes);
        EXPECT_EQ(bytes, "vazio");
    }
}

TEST(CSocketUdp, TypedReadsTakeTheirSizeOrMaxLenAndNothingWhenShort) {
    // The same ten bytes are sent afresh for each case. resta is how many bytes the drain after
    // the read must find.
    const QByteArray dez("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a");
    const struct {
        const char* nome;
        std::function<QVariant(CSocket&)> le;
        QVariant esperado;
        int resta;
    } casos[] = {
        {"2 bytes, own size",
         [](CSocket& s) {
             qint16 v = -7;
             s.GetData(v);
             return QVariant(v);
         },
         QVariant(qint16(0x0201)), 8},
        {"4 bytes, own size",
         [](CSocket& s) {
             qint32 v = -7;
             s.GetData(v);
             return QVariant(v);
         },
         QVariant(qint32(0x04030201)), 6},
        {"8 bytes peeked",
         [](CSocket& s) {
             qint64 v = -7;
             s.PeekData(v);
             return QVariant(v);
         },
         QVariant(qint64(0x0807060504030201)), 10},
        {"byte",
         [](CSocket& s) {
             quint8 v = 7;
             s.GetData(v);
             return QVariant(v);
         },
         QVariant(quint8(1)), 9},
        {"2 bytes out of 6",
         [](CSocket& s) {
             qint16 v = -7;
             // With maxLen 6, the value takes its 2 bytes and the other 4 up to maxLen are
             // dropped, leaving 4 of the 10.
             s.GetData(v, 6);
             return QVariant(v);
         },
         QVariant(qint16(0x0201)), 4},
        {"byte, maxLen past the end",
         [](CSocket& s) {
             quint8 v = 7;
             // A maxLen past the end consumes every buffered byte, leaving 0.
             s.GetData(v, 100);
             return QVariant(v);
         },
         QVariant(quint8(1)), 0},
        {"4 bytes, maxLen 2",
         [](CSocket& s) {
             qint32 v = -7;
             // A maxLen smaller than the type's size reads nothing: v keeps -7 and all 10 bytes
             // remain.
             s.GetData(v, 2);
             return QVariant(v);
         },
         QVariant(qint32(-7)), 10},
        {"8 bytes peeked, maxLen 4",
         [](CSocket& s) {
             double v = -7;
             // The same rule holds for a peek: 4 is short of a double's 8 bytes, so v stays -7.
             s.PeekData(v, 4);
             return QVariant(v);
         },
         QVariant(-7.0), 10},
        {"text, maxLen 3",
         [](CSocket& s) {
             QString v;
             // For text, maxLen counts bytes, each becoming one character, so 7 remain.
             s.GetData(v, 3);
             return QVariant(v);
         },
         QVariant(QString("\x01\x02\x03")), 7},
    };
    Ligado par;
    Remetente s(par);
    qint64 total = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        s.socket.SendData(dez);
        total += dez.size();
        ASSERT_TRUE(EsperaBytes(par.socket, total));
        EXPECT_EQ(c.le(par.socket), c.esperado);
        QByteArray resto;
        par.socket.GetData(resto);
        EXPECT_EQ(resto.size(), c.resta);
    }
    // Only 3 bytes are buffered, fewer than a qint64 needs, so the read leaves v at -7.
    qint64 v = -7;
    s.socket.SendData(QByteArray("\x01\x02\x03"));
    ASSERT_TRUE(EsperaBytes(par.socket, total + 3));
    par.socket.GetData(v);
    EXPECT_EQ(v, -7);
}
