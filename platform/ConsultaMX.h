#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "ResolverInfo.h"

namespace zorv {

struct TrocadorMX {
    QString nome;
    int preferencia = 0;
    bool operator==(const TrocadorMX&) const = default;
};

// What an MX answer holds: the number of answers the header announces, the exchangers read
// (sorted by preference, equal ones in arrival order) and the preferred one.
struct RespostaMX {
    int contagem = 0;
    QList<TrocadorMX> trocadores;
    QString preferido;
};

// The query datagram for the MX records of a domain.
QByteArray MontaConsultaMX(quint16 identificador, const QString& dominio);
// Reads an answer of `tamanho` bytes; never reads past them, follows at most 16 compression
// pointers per name, and stops at the first malformed record with what was found.
RespostaMX LeRespostaMX(const char* dados, qsizetype tamanho);
inline RespostaMX LeRespostaMX(const QByteArray& a) { return LeRespostaMX(a.constData(), a.size()); }

// Asks the workstation's first name server for the mail exchanger of a domain over UDP. It
// blocks the caller while it waits for the answer.
class ConsultaMX {
public:
    // The texts a failed look-up gives.
    static constexpr const char* kSemDNS = "No DNS entries found, MX Query cannot contine.";
    static constexpr const char* kDominioInvalido = "No Valid Domain Specified";
    static constexpr const char* kFalhaEnvio = "Problem sending MX query";
    static constexpr const char* kFalhaRecepcao = "Problem receiving MX query";

    // The preferred exchanger, or empty; erro() then says why when it was a failure. An
    // empty domain asks for the local domain's exchanger; a subdomain of the local base
    // domain without exchangers is asked again one label shorter.
    QString MX_Query(const QString& dominio);
    const QString& Erro() const { return erro_; }

    const QList<TrocadorMX>& Trocadores() const { return resposta_.trocadores; }
    const QString& DominioPedido() const { return pedido_; }
    const ResolverInfo& DNS() const { return dns_; }

    // For tests: the resolver file read, the server's port and the wait for an answer.
    void DefineResolvConf(const QString& caminho) { resolvConf_ = caminho; }
    void DefinePortaDNS(quint16 porta) { porta_ = porta; }
    void DefineEsperaMs(int ms) { esperaMs_ = ms; }

private:
    QString Consulta(const QString& dominio);

    QString resolvConf_ = QString::fromLatin1(ResolverInfo::kResolvConf);
    quint16 porta_ = 53;
    int esperaMs_ = 5000;
    bool dnsLido_ = false;
    ResolverInfo dns_;
    QString pedido_;
    RespostaMX resposta_;
    QString erro_;
};

} // namespace zorv
