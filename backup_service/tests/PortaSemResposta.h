#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port where a connection never completes: the listening socket's queue (backlog 0)
// is filled by one connection that is never accepted, so the kernel drops every further SYN.
class PortaSemResposta {
public:
    PortaSemResposta() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(escuta_, 0);
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        enchimento_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(enchimento_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~PortaSemResposta() {
        ::close(enchimento_);
        ::close(escuta_);
    }
    PortaSemResposta(const PortaSemResposta&) = delete;
    PortaSemResposta& operator=(const PortaSemResposta&) = delete;
    int Porta() const { return porta_; }

private:
    int escuta_ = -1, enchimento_ = -1, porta_ = 0;
};
