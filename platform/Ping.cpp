/*
 * Sends one ICMP echo over an unprivileged datagram ICMP socket and waits for the matching reply
 * within one time budget. A target that is not a dotted IPv4 address is resolved first through
 * ResolverInfo. A reply counts only when its type, sequence and source all match; its data is then
 * compared with the random bytes sent.
 */
#include "Ping.h"

#include <QRandomGenerator>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ResolverInfo.h"

namespace zorv {
namespace {

constexpr int kEsperaMs = 255;
constexpr int kBytesEco = 32;

// Closes the socket when Ping returns by any path; a negative fd means socket() failed and is left
// alone.
struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) close(fd);
    }
};

} // namespace

bool Ping(QString& host, QString& tempo, QString& tamanho, bool& confere) {
    const QString endereco = EnderecoIPv4Valido(host) ? host.trimmed() : GetIPAddress(host);
    if (endereco.isEmpty()) return false;
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    if (inet_pton(AF_INET, endereco.toLatin1().constData(), &destino.sin_addr) != 1) return false;

    const Descritor s{socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)};
    if (s.fd < 0) return false;

    unsigned char pacote[sizeof(icmphdr) + kBytesEco] = {};
    auto* cabecalho = reinterpret_cast<icmphdr*>(pacote);
    cabecalho->type = ICMP_ECHO;
    // A random sequence tells this echo's reply apart from others the socket may receive.
    const auto sequencia = quint16(QRandomGenerator::global()->bounded(65536));
    cabecalho->un.echo.sequence = htons(sequencia);
    unsigned char* dados = pacote + sizeof(icmphdr);
    // Data bytes run from 1 to 255, never zero, so the echoed copy can be checked byte for byte.
    for (int i = 0; i < kBytesEco; ++i) dados[i] = static_cast<unsigned char>(QRandomGenerator::global()->bounded(1, 256));

    // The kernel fills in the identifier and the checksum of an echo on this kind of socket.
    const auto inicio = std::chrono::steady_clock::now();
    if (sendto(s.fd, pacote, sizeof pacote, 0, reinterpret_cast<sockaddr*>(&destino), sizeof destino) < 0)
        return false;

    // Each pass recomputes the time left, so stray packets never stretch the whole wait past
    // kEsperaMs: after 200 ms, poll waits at most 55 ms. A poll timeout or error ends with false.
    for (;;) {
        const auto passado = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - inicio)
                                 .count();
        if (passado >= kEsperaMs) return false;
        pollfd p{s.fd, POLLIN, 0};
        if (poll(&p, 1, int(kEsperaMs - passado)) <= 0) return false;

        unsigned char resposta[278];
        sockaddr_in origem{};
        socklen_t tamanhoOrigem = sizeof origem;
        const ssize_t n = recvfrom(s.fd, resposta, sizeof resposta, 0, reinterpret_cast<sockaddr*>(&origem),
                                   &tamanhoOrigem);
        if (n < ssize_t(sizeof(icmphdr))) continue;
        const auto* eco = reinterpret_cast<const icmphdr*>(resposta);
        // Replies too short for a header, of another type or sequence, or from another address are
        // skipped, and the loop waits again.
        if (eco->type != ICMP_ECHOREPLY || ntohs(eco->un.echo.sequence) != sequencia) continue;
        if (origem.sin_addr.s_addr != destino.sin_addr.s_addr) continue;

        const auto ida = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - inicio)
                             .count();
        // The header sits at the buffer's start, so the data is what follows it: a 40-byte reply
        // gives 32.
        const qsizetype tamanhoDados = n - qsizetype(sizeof(icmphdr));
        char texto[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &origem.sin_addr, texto, sizeof texto);
        host = QString::fromLatin1(texto);
        // Whole milliseconds, so a reply under 1 ms reads 0.
        tempo = QString::number(ida);
        tamanho = QString::number(tamanhoDados) + QStringLiteral(" bytes");
        confere = tamanhoDados == kBytesEco &&
                  std::equal(dados, dados + kBytesEco, resposta + sizeof(icmphdr));
        return true;
    }
}

} // namespace zorv
