#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// What the workstation knows about its name servers and its domain, read from the system
// resolver file.
struct ResolverInfo {
    QStringList servidores; // the "nameserver" lines, in order
    QString dominio;        // "domain", else the first "search" entry, else from the reverse name
    QString dominioBase;    // the last two labels of the domain (all of it when shorter)

    static constexpr const char* kResolvConf = "/etc/resolv.conf";
    static ResolverInfo Le(const QString& caminho = QString::fromLatin1(kResolvConf));
};

// The last two labels of a domain, or the whole text when it has fewer.
QString DominioBase(const QString& dominio);

// The first IPv4 address of a host name, in dotted form; the local host's when the name is
// empty. Empty when the name does not resolve.
QString GetIPAddress(const QString& host);
// The workstation's host name.
QString GetIPHost();
// The host name of an address (reverse look-up); empty when there is none.
QString NomeDoEndereco(const QString& endereco);

// Four numeric parts, the first at most 239 and the others at most 255.
bool EnderecoIPv4Valido(const QString& texto);

} // namespace zorv
