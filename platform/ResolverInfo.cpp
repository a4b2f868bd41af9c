/*
 * Reads the resolver file into name servers and a domain, and wraps the C resolver calls for the
 * host name and for forward and reverse look-ups. When the file names no domain, Le falls back to
 * the first search entry and then to the reverse name of the first name server. A missing or
 * unreadable file leaves every field empty.
 */
#include "ResolverInfo.h"

#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zorv {

ResolverInfo ResolverInfo::Le(const QString& caminho) {
    ResolverInfo r;
    QString busca;
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly)) {
        static const QRegularExpression brancos(QStringLiteral("\\s+"));
        while (!f.atEnd()) {
            const QString linha = QString::fromLatin1(f.readLine()).trimmed();
            // Lines starting with # or ; are skipped, as are lines with fewer than two words.
            if (linha.startsWith(QLatin1Char('#')) || linha.startsWith(QLatin1Char(';'))) continue;
            const QStringList partes = linha.split(brancos, Qt::SkipEmptyParts);
            if (partes.size() < 2) continue;
            // Every nameserver is kept in order, a later domain line replaces an earlier one, and
            // only the first entry of the first search line is kept.
            if (partes[0] == QLatin1String("nameserver"))
                r.servidores.append(partes[1]);
            else if (partes[0] == QLatin1String("domain"))
                r.dominio = partes[1];
            else if (partes[0] == QLatin1String("search") && busca.isEmpty())
                busca = partes[1];
        }
    }
    if (r.dominio.isEmpty()) r.dominio = busca;

    QString base = r.dominio;
    // Falls back to the first server's reverse name: for ns1.corp.example.org the domain is
    // corp.example.org and the base, taken from the whole name, is example.org. A name with no dot
    // leaves the domain empty but becomes the base itself.
    if (r.dominio.isEmpty() && !r.servidores.isEmpty()) {
        const QString reverso = NomeDoEndereco(r.servidores.first());
        const qsizetype ponto = reverso.indexOf(QLatin1Char('.'));
        if (ponto >= 0) r.dominio = reverso.mid(ponto + 1);
        base = reverso;
    }
    r.dominioBase = DominioBase(base);
    return r;
}

QString DominioBase(const QString& dominio) {
    const QStringList rotulos = dominio.split(QLatin1Char('.'));
    // Empty text or a single label has fewer than two parts and comes back unchanged: localhost
    // stays localhost, while a.b.c gives b.c.
    if (rotulos.size() < 2) return dominio;
    return rotulos[rotulos.size() - 2] + QLatin1Char('.') + rotulos.last();
}

QString GetIPHost() {
    char nome[256] = {};
    // The zeroed buffer, passed as one byte shorter than it is, keeps a NUL at the end even when a
    // long name is truncated.
    if (gethostname(nome, sizeof nome - 1) != 0) return QString();
    return QString::fromLocal8Bit(nome);
}

QString GetIPAddress(const QString& host) {
    QString nome = host.trimmed();
    if (nome.isEmpty()) nome = GetIPHost();
    if (nome.isEmpty()) return QString();
    addrinfo dica{};
    dica.ai_family = AF_INET;
    addrinfo* lista = nullptr;
    // Only IPv4 results are asked for and only the first is used; the list is freed before the
    // answer is returned.
    if (getaddrinfo(nome.toLocal8Bit().constData(), nullptr, &dica, &lista) != 0 || !lista) return QString();
    char texto[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(lista->ai_addr);
    const bool ok = inet_ntop(AF_INET, &sin->sin_addr, texto, sizeof texto) != nullptr;
    freeaddrinfo(lista);
    return ok ? QString::fromLatin1(texto) : QString();
}

QString NomeDoEndereco(const QString& endereco) {
    sockaddr_storage ss{};
    socklen_t tamanho = 0;
    const QByteArray e = endereco.trimmed().toLatin1();
    auto* v4 = reinterpret_cast<sockaddr_in*>(&ss);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&ss);
    if (inet_pton(AF_INET, e.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        tamanho = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, e.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        tamanho = sizeof(sockaddr_in6);
    } else {
        return QString();
    }
    char nome[NI_MAXHOST] = {};
    // NI_NAMEREQD makes the look-up fail, and so return empty, when no name exists, rather than
    // hand back the address as text.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&ss), tamanho, nome, sizeof nome, nullptr, 0, NI_NAMEREQD) != 0)
        return QString();
    return QString::fromLatin1(nome);
}

bool EnderecoIPv4Valido(const QString& texto) {
    const QStringList partes = texto.trimmed().split(QLatin1Char('.'));
    if (partes.size() != 4) return false;
    for (qsizetype i = 0; i < 4; ++i) {
        const QString& p = partes[i];
        if (p.isEmpty() || p.size() > 3) return false;
        // isDigit alone would also accept non-ASCII digits, all of which lie above '9'; the code
        // point check keeps ASCII digits only.
        for (QChar c : p)
            if (!c.isDigit() || c.unicode() > '9') return false;
        if (p.toInt() > (i == 0 ? 239 : 255)) return false;
    }
    return true;
}

} // namespace zorv
