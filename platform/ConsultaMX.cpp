/*
 * Looks up a domain's mail exchangers with one DNS query over UDP. MX_Query reads the resolver
 * settings into dns_. Consulta then builds the datagram with MontaConsultaMX, sends it to the
 * first server, waits for the matching reply and parses it with LeRespostaMX. Leitor checks every
 * read against the reply's length. Results, the domain asked and the failure text stay in the
 * object until the next MX_Query.
 */
#include "ConsultaMX.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QUdpSocket>
#include <algorithm>
#include <optional>

namespace zorv {
namespace {

constexpr quint16 kTipoMX = 15;
// Caps the pointers one name may follow, so a pointer loop fails instead of spinning.
constexpr int kMaxPonteiros = 16;
constexpr qsizetype kMaxNome = 255;

struct Leitor {
    const unsigned char* d;
    qsizetype n;

    // Written as pos <= n - bytes so that no sum can overflow; with n 12 and pos 10, 2 bytes pass
    // and 3 fail.
    bool Tem(qsizetype pos, qsizetype bytes) const { return pos >= 0 && bytes >= 0 && pos <= n - bytes; }
    quint16 U16(qsizetype pos) const { return quint16(d[pos] << 8 | d[pos + 1]); }

    // The name at pos; on success pos moves past it where it stands (past its end byte, or
    // past the first pointer).
    std::optional<QString> Nome(qsizetype& pos) const {
        QByteArray nome;
        qsizetype p = pos;
        qsizetype depois = -1;
        int ponteiros = 0;
        for (;;) {
            if (!Tem(p, 1)) return std::nullopt;
            const unsigned char b = d[p];
            if (b == 0) {
                if (depois < 0) depois = p + 1;
                break;
            }
            if ((b & 0xC0) == 0xC0) {
                if (!Tem(p, 2) || ++ponteiros > kMaxPonteiros) return std::nullopt;
                if (depois < 0) depois = p + 2;
                // The low 14 bits of a pointer give the new offset; for example, bytes 0xC0 0x0C
                // jump to offset 12.
                p = qsizetype(b & 0x3F) << 8 | d[p + 1];
                continue;
            }
            if ((b & 0xC0) != 0) return std::nullopt;
            if (!Tem(p + 1, b)) return std::nullopt;
            if (!nome.isEmpty()) nome.append('.');
            nome.append(reinterpret_cast<const char*>(d + p + 1), b);
            if (nome.size() > kMaxNome) return std::nullopt;
            p += 1 + b;
        }
        // After a pointer, reading goes on past its two bytes, not at the end of the name it led
        // to.
        pos = depois;
        return QString::fromLatin1(nome);
    }
};

} // namespace

QByteArray MontaConsultaMX(quint16 identificador, const QString& dominio) {
    QByteArray q;
    q.append(char(identificador >> 8)).append(char(identificador & 0xFF));
    // Flag byte 0x01 asks for recursion; there is one question, and the answer, authority and
    // extra counts are zero.
    q.append('\x01').append('\x00');
    q.append('\x00').append('\x01');
    q.append(6, '\x00');
    for (const QString& rotulo : dominio.split(QLatin1Char('.'))) {
        // A label is cut to 63 bytes so that its length byte never looks like a pointer.
        const QByteArray r = rotulo.toLatin1().left(63);
        q.append(char(r.size())).append(r);
    }
    q.append('\x00');
    q.append('\x00').append(char(kTipoMX));
    q.append('\x00').append('\x01');
    return q;
}

RespostaMX LeRespostaMX(const char* dados, qsizetype tamanho) {
    RespostaMX r;
    const Leitor l{reinterpret_cast<const unsigned char*>(dados), tamanho};
    if (!l.Tem(0, 12)) return r;
    // The announced answer count is kept even when fewer records can be read.
    r.contagem = l.U16(6);
    qsizetype pos = 12;
    for (int q = l.U16(4); q > 0; --q) {
        if (!l.Nome(pos) || !l.Tem(pos, 4)) return r;
        pos += 4;
    }
    int melhor = 0;
    for (int i = 0; i < r.contagem; ++i) {
        if (!l.Nome(pos) || !l.Tem(pos, 10)) break;
        const quint16 tipo = l.U16(pos);
        const qsizetype tamanhoDados = l.U16(pos + 8);
        const qsizetype inicioDados = pos + 10;
        // Reading stops at any record that is not MX, or that is too short to hold a preference
        // and a name.
        if (tipo != kTipoMX || tamanhoDados < 3 || !l.Tem(inicioDados, tamanhoDados)) break;
        const int preferencia = l.U16(inicioDados);
        qsizetype posNome = inicioDados + 2;
        const std::optional<QString> nome = l.Nome(posNome);
        if (!nome || posNome > inicioDados + tamanhoDados) break;
        if (!nome->trimmed().isEmpty()) {
            // The first non-empty name sets melhor; a later one replaces it only with a strictly
            // lower preference, so on a tie the earlier exchanger stays preferred.
            if (r.trocadores.isEmpty() || preferencia < melhor) {
                melhor = preferencia;
                r.preferido = *nome;
            }
            r.trocadores.append({*nome, preferencia});
        }
        pos = inicioDados + tamanhoDados;
    }
    std::stable_sort(r.trocadores.begin(), r.trocadores.end(),
                     [](const TrocadorMX& a, const TrocadorMX& b) { return a.preferencia < b.preferencia; });
    return r;
}

QString ConsultaMX::MX_Query(const QString& dominio) {
    resposta_ = RespostaMX();
    pedido_.clear();
    erro_.clear();
    // The resolver file is read again for as long as it lists no server.
    if (!dnsLido_ || dns_.servidores.isEmpty()) {
        dns_ = ResolverInfo::Le(resolvConf_);
        dnsLido_ = true;
    }
    if (dns_.servidores.isEmpty()) {
        erro_ = QString::fromLatin1(kSemDNS);
        return QString();
    }
    return Consulta(dominio.trimmed().isEmpty() ? dns_.dominio : dominio.trimmed());
}

QString ConsultaMX::Consulta(const QString& dominio) {
    resposta_ = RespostaMX();
    // Domains of four characters or fewer, such as "a.bc", are refused.
    if (dominio.size() <= 4) {
        erro_ = QString::fromLatin1(kDominioInvalido);
        return QString();
    }
    pedido_ = dominio;

    // A server entry that is not an address literal is resolved by name; if that resolve or the
    // bind fails, the result is empty and erro_ is left empty.
    QHostAddress servidor(dns_.servidores.first());
    if (servidor.isNull()) {
        const QHostInfo info = QHostInfo::fromName(dns_.servidores.first());
        if (info.addresses().isEmpty()) return QString();
        servidor = info.addresses().first();
    }
    QUdpSocket socket;
    const bool v6 = servidor.protocol() == QAbstractSocket::IPv6Protocol;
    if (!socket.bind(v6 ? QHostAddress(QHostAddress::AnyIPv6) : QHostAddress(QHostAddress::AnyIPv4), 0))
        return QString();

    const auto identificador = quint16(QRandomGenerator::system()->bounded(65536));
    const QByteArray consulta = MontaConsultaMX(identificador, dominio);
    if (socket.writeDatagram(consulta, servidor, porta_) != consulta.size()) {
        erro_ = QString::fromLatin1(kFalhaEnvio);
        return QString();
    }

    // Only a datagram from the server's address and port that carries our identifier is
    // the answer; anything else is dropped and the wait goes on.
    QDeadlineTimer prazo(esperaMs_);
    std::optional<QByteArray> resposta;
    while (!resposta) {
        // Each wait gets only what is left of the whole deadline, so datagrams that are dropped
        // don't lengthen it.
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(int(prazo.remainingTime()))) break;
        while (socket.hasPendingDatagrams() && !resposta) {
            const QNetworkDatagram d = socket.receiveDatagram(2048);
            const QByteArray& a = d.data();
            if (!d.isValid() || d.senderPort() != porta_ || !d.senderAddress().isEqual(servidor)) continue;
            if (a.size() < 2 || quint16(uchar(a[0]) << 8 | uchar(a[1])) != identificador) continue;
            resposta = a;
        }
        if (prazo.hasExpired()) break;
    }
    if (!resposta) {
        erro_ = QString::fromLatin1(kFalhaRecepcao);
        return QString();
    }

    resposta_ = LeRespostaMX(*resposta);
    // Any announced answer ends the search, even when no exchanger name was read.
    if (resposta_.contagem != 0) return resposta_.preferido;
    const qsizetype onde = dns_.dominioBase.isEmpty()
                               ? -1
                               : dominio.indexOf(dns_.dominioBase, 0, Qt::CaseInsensitive);
    // With dominioBase "example.org", asking for "mail.example.org" finds the base at 5 and asks
    // for "example.org" next; the base itself, found at 0, is not shortened again.
    if (onde >= 1) {
        const qsizetype ponto = dominio.indexOf(QLatin1Char('.'));
        if (ponto >= 0) return Consulta(dominio.mid(ponto + 1));
    }
    return QString();
}

} // namespace zorv
