/*
 * Runs the MX look-up against a name server on loopback that lives in its own thread. Each test
 * writes a resolv.conf into a temporary folder, points the look-up at it and at the responder's
 * port, and builds each answer byte by byte from the query received. The tests check the query's
 * layout, the sorting of exchangers, the retry from a subdomain down to its base domain, and that
 * only a reply from the server's address and port with the query's identifier counts. They also
 * check that the answer reader keeps only whole records when pointers point far, loop, or the
 * answer is cut. A last test pings loopback where the kernel allows unprivileged ICMP sockets.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "ApoioTeste.h"
#include "ConsultaMX.h"
#include "Ping.h"

using namespace zorv;

namespace {

// Port 0 lets the kernel pick a free port; on a failed bind the socket is closed and -1 comes
// back.
int SocketUdp(const char* endereco, quint16 porta) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(porta);
    inet_pton(AF_INET, endereco, &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads back the bound port, which is how a port-0 bind learns the number the kernel chose.
quint16 Porta(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

// A name server on 127.0.0.1 in a thread of its own (the look-up blocks its caller). For each
// query it sends what the test's function gives, each datagram from the server's socket or,
// when asked, from another port or another loopback address.
class RespondedorDNS {
public:
    enum class De { Servidor, OutraPorta, OutroEndereco };
    struct Envio {
        QByteArray dados;
        De de = De::Servidor;
    };
    using Funcao = std::function<std::vector<Envio>(const QByteArray& consulta)>;

    explicit RespondedorDNS(Funcao f) : funcao_(std::move(f)) {
        fd_ = SocketUdp("127.0.0.1", 0);
        outraPorta_ = SocketUdp("127.0.0.1", 0);
        // The second loopback address gets the same port as the server, so a reply from it differs
        // from a real one only by address.
        outroEndereco_ = SocketUdp("127.0.0.2", Porta(fd_));
        // The thread starts only after all three sockets exist, since Laco reads them.
        thread_ = std::thread([this] { Laco(); });
    }
    // Laco sees parar_ within one 20 ms poll timeout, so join returns soon.
    ~RespondedorDNS() {
        parar_ = true;
        thread_.join();
        for (int fd : {fd_, outraPorta_, outroEndereco_})
            if (fd >= 0) close(fd);
    }
    quint16 porta() const { return Porta(fd_); }
    // Returns a copy under the mutex, because the responder thread appends while the test reads.
    std::vector<QByteArray> Consultas() {
        std::lock_guard l(m_);
        return consultas_;
    }

private:
    void Laco() {
        while (!parar_) {
            pollfd p{fd_, POLLIN, 0};
            // Polls with a 20 ms timeout instead of blocking in recvfrom, so the loop keeps
            // rechecking parar_.
            if (poll(&p, 1, 20) <= 0) continue;
            char buf[2048];
            sockaddr_in de{};
            socklen_t n = sizeof de;
            const ssize_t lidos = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&de), &n);
            if (lidos <= 0) continue;
            const QByteArray consulta(buf, lidos);
            {
                std::lock_guard l(m_);
                consultas_.push_back(consulta);
            }
            // Every datagram goes back to the query's sender address; only the sending socket
            // changes.
            for (const Envio& e : funcao_(consulta)) {
                const int fd = e.de == De::Servidor ? fd_ : e.de == De::OutraPorta ? outraPorta_ : outroEndereco_;
                sendto(fd, e.dados.constData(), e.dados.size(), 0, reinterpret_cast<sockaddr*>(&de), n);
            }
        }
    }

    Funcao funcao_;
    int fd_ = -1, outraPorta_ = -1, outroEndereco_ = -1;
    std::atomic<bool> parar_{false};
    std::mutex m_;
    std::vector<QByteArray> consultas_;
    std::thread thread_;
};

// Big-endian 16-bit field: U16(15) gives the bytes 0x00 0x0F.
QByteArray U16(int v) {
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

// Encodes a dotted name as length-prefixed labels ended by a zero byte; "a.br" becomes 1 'a' 2 'b'
// 'r' 0, and empty labels are dropped.
QByteArray Nome(const QString& nome) {
    QByteArray r;
    for (const QString& rotulo : nome.split(QLatin1Char('.'), Qt::SkipEmptyParts))
        r += char(rotulo.size()) + rotulo.toLatin1();
    return r + '\0';
}

// An MX record: the owner as a pointer to the question's name, then the exchanger's name
// as given (already encoded, compressed or not).
QByteArray RegistroMX(int preferencia, const QByteArray& nomeTrocador) {
    // The record data is the preference followed by the exchanger's name. Its length field follows
    // type 15 (MX), class 1 and a zero TTL.
    const QByteArray dados = U16(preferencia) + nomeTrocador;
    return QByteArray("\xC0\x0C", 2) + U16(15) + U16(1) + QByteArray(4, '\0') + U16(int(dados.size())) + dados;
}

// The answer to a query: its identifier and question, then the records.
QByteArray Resposta(const QByteArray& consulta, const QList<QByteArray>& registros, int contagem = -1) {
    // Copies the query's identifier and everything from offset 12 on (the question), so the reply
    // matches its query. A contagem of 0 or more overrides the answer count, for replies whose
    // count disagrees with the records appended.
    QByteArray r = consulta.left(2) + QByteArray("\x81\x80", 2) + U16(1) +
                   U16(contagem < 0 ? int(registros.size()) : contagem) + U16(0) + U16(0) + consulta.mid(12);
    for (const QByteArray& reg : registros) r += reg;
    return r;
}

class ConsultaMXTeste : public ::testing::Test {
protected:
    // Every call rewrites the same resolv.conf in the fixture's folder. The 400 ms wait keeps the
    // silent-server case short.
    ConsultaMX Consulta(const RespondedorDNS& r, const QString& resolv = QStringLiteral("nameserver 127.0.0.1\nsearch oficina.com.br\n")) {
        QFile f(dir_.filePath(QStringLiteral("resolv.conf")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(resolv.toLatin1());
        f.close();
        ConsultaMX c;
        c.DefineResolvConf(f.fileName());
        c.DefinePortaDNS(r.porta());
        c.DefineEsperaMs(400);
        return c;
    }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ConsultaMXTeste, QueryLayoutAndThePreferredOfTheSortedExchangers) {
    RespondedorDNS r([](const QByteArray& q) {
        return std::vector<RespondedorDNS::Envio>{{Resposta(q, {RegistroMX(20, Nome("c.oficina.com.br")),
                                                                RegistroMX(10, Nome("a.oficina.com.br")),
                                                                RegistroMX(10, Nome("b.oficina.com.br"))})}};
    });
    ConsultaMX c = Consulta(r);
    // Preferences 20, 10, 10 come back sorted by preference, with a before b as they were sent,
    // and the first of them is the answer.
    EXPECT_EQ(c.MX_Query(QStringLiteral("oficina.com.br")), QStringLiteral("a.oficina.com.br"));
    EXPECT_EQ(c.Erro(), QString());
    EXPECT_EQ(c.Trocadores(), (QList<TrocadorMX>{{"a.oficina.com.br", 10}, {"b.oficina.com.br", 10}, {"c.oficina.com.br", 20}}));

    // The query after its 2-byte identifier: 10 more header bytes, the name as labels (16 bytes),
    // then 4 bytes of type and class.
    const QByteArray esperada = QByteArray("\x01\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10) +
                                QByteArray("\x07oficina\x03" "com\x02" "br\x00", 16) + QByteArray("\x00\x0F\x00\x01", 4);
    ASSERT_EQ(r.Consultas().size(), 1u);
    const QByteArray enviada = r.Consultas()[0];
    // 2 identifier bytes + 10 header bytes + 16 name bytes + 4 = 32, written here as 17 + 16 - 1.
    EXPECT_EQ(enviada.size(), 17 + 16 - 1);
    EXPECT_EQ(enviada.mid(2), esperada);

    // The empty domain asks for the local one; the identifier changes from query to query.
    EXPECT_EQ(c.MX_Query(QString()), QStringLiteral("a.oficina.com.br"));
    EXPECT_EQ(c.DominioPedido(), QStringLiteral("oficina.com.br"));
    // Comparing from mid(2) leaves the identifier out of the check.
    EXPECT_EQ(r.Consultas()[1].mid(2), esperada);
}

TEST_F(ConsultaMXTeste, DomainLengthsParentRetriesAndMissingServers) {
    RespondedorDNS r([](const QByteArray& q) { return std::vector<RespondedorDNS::Envio>{{Resposta(q, {})}}; });
    ConsultaMX c = Consulta(r);
    // "a.br" is refused with kDominioInvalido before any datagram leaves, while "ab.br" is sent
    // and an empty answer gives no error.
    EXPECT_EQ(c.MX_Query(QStringLiteral("a.br")), QString());
    EXPECT_EQ(c.Erro(), QString::fromLatin1(ConsultaMX::kDominioInvalido));
    EXPECT_TRUE(r.Consultas().empty());
    EXPECT_EQ(c.MX_Query(QStringLiteral("ab.br")), QString());
    EXPECT_EQ(c.Erro(), QString());
    ASSERT_EQ(r.Consultas().size(), 1u);

    // The base domain of "oficina.com.br" is "com.br": a subdomain is asked again, one label
    // shorter each time, down to the base; a foreign domain only once.
    EXPECT_EQ(c.MX_Query(QStringLiteral("x.y.com.br")), QString());
    EXPECT_EQ(c.DominioPedido(), QStringLiteral("com.br"));
    // One earlier query plus x.y.com.br, y.com.br and com.br makes 4; exemplo.org then adds just
    // one.
    EXPECT_EQ(r.Consultas().size(), 4u);
    EXPECT_EQ(c.MX_Query(QStringLiteral("exemplo.org")), QString());
    EXPECT_EQ(r.Consultas().size(), 5u);

    // A resolv.conf with no nameserver line ends in kSemDNS.
    ConsultaMX semServidor = Consulta(r, QStringLiteral("# nada\nsearch oficina.com.br\n"));
    EXPECT_EQ(semServidor.MX_Query(QStringLiteral("oficina.com.br")), QString());
    EXPECT_EQ(semServidor.Erro(), QString::fromLatin1(ConsultaMX::kSemDNS));
}

TEST_F(ConsultaMXTeste, OnlyTheServersReplyWithOurIdentifierCounts) {
    RespondedorDNS r([](const QByteArray& q) {
        const QByteArray boa = Resposta(q, {RegistroMX(5, Nome("certo.oficina.com.br"))});
        QByteArray outroId = Resposta(q, {RegistroMX(1, Nome("falso.oficina.com.br"))});
        // Flipping bits in the identifier's low byte makes this reply match the query in
        // everything but its identifier.
        outroId[1] = char(outroId[1] ^ 0x5A);
        const QByteArray falsa = Resposta(q, {RegistroMX(1, Nome("falso.oficina.com.br"))});
        return std::vector<RespondedorDNS::Envio>{{falsa, RespondedorDNS::De::OutraPorta},
                                                  {falsa, RespondedorDNS::De::OutroEndereco},
                                                  {outroId},
                                                  {boa}};
    });
    ConsultaMX c = Consulta(r);
    EXPECT_EQ(c.MX_Query(QStringLiteral("oficina.com.br")), QStringLiteral("certo.oficina.com.br"));

    // A server that never replies ends in kFalhaRecepcao once the wait runs out.
    RespondedorDNS mudo([](const QByteArray&) { return std::vector<RespondedorDNS::Envio>{}; });
    ConsultaMX semResposta = Consulta(mudo);
    EXPECT_EQ(semResposta.MX_Query(QStringLiteral("oficina.com.br")), QString());
    EXPECT_EQ(semResposta.Erro(), QString::fromLatin1(ConsultaMX::kFalhaRecepcao));
}

TEST(LeRespostaMX, PointersFarAwayLoopsAndTruncation) {
    const QByteArray q = MontaConsultaMX(7, QStringLiteral("oficina.com.br"));
    // Two long names sit between the question and the last exchanger, which points into the
    // second of them, past offset 256.
    const auto longo = [](char letra) {
        QByteArray n;
        // Four 40-letter labels of 41 bytes each, then a pointer to the question's name; 'a' gives
        // labels a to d, 'e' gives e to h.
        for (int i = 0; i < 4; ++i) n += char(40) + QByteArray(40, char(letra + i));
        return n + QByteArray("\xC0\x0C", 2);
    };
    const QByteArray primeiro = RegistroMX(30, longo('a'));
    const QByteArray segundo = RegistroMX(20, longo('e'));
    // The 'f' label's offset: header and question, the whole first record, 14 bytes of the second
    // (owner 2, type 2, class 2, TTL 4, length 2, preference 2), then the 41-byte 'e' label.
    const qsizetype alvo = Resposta(q, {}).size() + primeiro.size() + 14 + 41; // the label of 'f'
    ASSERT_GE(alvo, 256);
    // A two-byte pointer: the top two bits mark it and the low 14 bits hold alvo, split over both
    // bytes because alvo is over 255.
    const QByteArray terceiro = RegistroMX(10, QByteArray(1, char(0xC0 | (alvo >> 8))) + char(alvo & 0xFF));
    const QByteArray resposta = Resposta(q, {primeiro, segundo, terceiro});
    const RespostaMX r = LeRespostaMX(resposta);
    ASSERT_EQ(r.trocadores.size(), 3);
    EXPECT_EQ(r.preferido, QString(40, QLatin1Char('f')) + QLatin1Char('.') + QString(40, QLatin1Char('g')) +
                               QLatin1Char('.') + QString(40, QLatin1Char('h')) + QStringLiteral(".oficina.com.br"));
    // Sorted by preference, the record with 30 ends last.
    EXPECT_EQ(r.trocadores[2].preferencia, 30);

    // Every cut of the answer ends with the records it holds whole, never more.
    for (qsizetype n = 0; n < resposta.size(); ++n) {
        // Prefixes of every length, from empty up to one byte short of the whole answer.
        const RespostaMX cortada = LeRespostaMX(resposta.left(n));
        EXPECT_LT(cortada.trocadores.size(), 3) << n;
    }

    const struct {
        const char* caso;
        QByteArray nome;
    } ruins[] = {
        {"pointer to itself", QByteArray(1, '\0')}, // replaced below
        {"pointer past the end", QByteArray("\xFF\xFF", 2)},
        {"label past the end", QByteArray("\x3F" "abc", 4)},
        {"reserved label bits", QByteArray("\x80" "abc\0", 5)},
    };
    for (const auto& ruim : ruins) {
        QByteArray nome = ruim.nome;
        QByteArray a = Resposta(q, {RegistroMX(10, Nome("bom.oficina.com.br"))});
        // The one-byte entry becomes a pointer to its own offset: answer so far, plus 12 bytes of
        // record head, plus 2 of preference.
        if (nome.size() == 1) {
            const qsizetype aqui = a.size() + 12 + 2;
            nome = QByteArray(1, char(0xC0 | (aqui >> 8))) + char(aqui & 0xFF);
        }
        a += RegistroMX(1, nome);
        // Sets the answer count's low byte to 2, so the reader expects the good record and the bad
        // one.
        a[7] = 2;
        const RespostaMX r2 = LeRespostaMX(a);
        // The bad second record is dropped while the good one still counts.
        EXPECT_EQ(r2.preferido, QStringLiteral("bom.oficina.com.br")) << ruim.caso;
        EXPECT_EQ(r2.trocadores.size(), 1) << ruim.caso;
    }

    // Two pointers that point at each other.
    QByteArray laco = Resposta(q, {}, 1);
    // p is the offset of the exchanger's name, just after the preference. The pointer at p targets
    // p + 2 and the one at p + 2 targets p. The data length 6 covers the preference and both
    // pointers.
    const qsizetype p = laco.size() + 12 + 2;
    laco += QByteArray("\xC0\x0C", 2) + U16(15) + U16(1) + QByteArray(4, '\0') + U16(6) + U16(1) +
            char(0xC0 | ((p + 2) >> 8)) + char((p + 2) & 0xFF) + char(0xC0 | (p >> 8)) + char(p & 0xFF);
    EXPECT_TRUE(LeRespostaMX(laco).trocadores.isEmpty());
}

TEST(Ping, LoopbackAnswersWhereTheKernelAllowsIt) {
    // Probes whether the kernel lets this account open an ICMP datagram socket; Ping is expected
    // to succeed only then.
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const bool permitido = fd >= 0;
    if (fd >= 0) close(fd);

    QString host = QStringLiteral("127.0.0.1"), tempo = QStringLiteral("-"), tamanho = QStringLiteral("-");
    bool confere = false;
    if (permitido) {
        EXPECT_TRUE(Ping(host, tempo, tamanho, confere));
        EXPECT_EQ(host, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(tamanho, QStringLiteral("32 bytes"));
        EXPECT_TRUE(confere);
        EXPECT_NE(tempo, QStringLiteral("-"));
    } else {
        EXPECT_FALSE(Ping(host, tempo, tamanho, confere));
        EXPECT_EQ(tempo, QStringLiteral("-"));
    }

    // A name that cannot be resolved (refused before any query leaves the machine).
    QString semNome = QStringLiteral("a..b");
    tempo = QStringLiteral("-");
    // A name with an empty label fails and leaves both host and time as they were.
    EXPECT_FALSE(Ping(semNome, tempo, tamanho, confere));
    EXPECT_EQ(semNome, QStringLiteral("a..b"));
    EXPECT_EQ(tempo, QStringLiteral("-"));
}
