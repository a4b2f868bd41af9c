#pragma once
#include <QString>

namespace zorv {

// One ICMP echo to a host (a dotted IPv4 address, or a name resolved first), waiting at most
// 255 ms. True when the host asked answered. On an answer the outputs are set: the host
// becomes the address that replied, the round-trip time in milliseconds, the data size
// ("32 bytes") and whether the data came back unchanged. Where the kernel does not allow an
// unprivileged ICMP socket (net.ipv4.ping_group_range), or the name does not resolve, the
// answer is False and the outputs are left alone.
bool Ping(QString& host, QString& tempo, QString& tamanho, bool& confere);

} // namespace zorv
