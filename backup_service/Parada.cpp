/*
 * Turns SIGTERM and SIGINT into a Qt signal through a pipe. The handler writes one byte, a socket
 * notifier on the read end calls LePipe from the event loop, and Solicita sets the shared atomic
 * flag and emits PedidoDeParada once.
 */
#include "Parada.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zorv {
namespace {

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_parada{false};

// Only write(2) runs here, which may be called from a signal handler. errno is restored so the
// interrupted code sees its own value. If the nonblocking pipe is full the byte is dropped, but a
// byte is then already waiting.
extern "C" void AoSinalDeParada(int) {
    const int salvo = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
    errno = salvo;
}

} // namespace

Parada& Parada::Instancia() {
    static Parada p;
    return p;
}

void Parada::InstalaSinais() {
    // A second call does nothing. A failed pipe2 leaves both ends at -1 and installs no handler.
    if (g_pipe[0] >= 0) return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notificador = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notificador, &QSocketNotifier::activated, this, &Parada::LePipe);
    struct sigaction sa = {};
    sa.sa_handler = AoSinalDeParada;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void Parada::LePipe() {
    char buf[64];
    // Drains every pending byte so the notifier does not fire again for signals already seen. Once
    // the pipe is empty, the nonblocking read returns -1 and ends the loop.
    while (::read(g_pipe[0], buf, sizeof buf) > 0) {
    }
    Solicita();
}

bool Parada::Solicitada() const {
    return g_parada.load();
}

void Parada::Solicita() {
    // Only the first request emits; later signals find the flag already set.
    if (g_parada.exchange(true)) return;
    emit PedidoDeParada();
}

void Parada::Espera() {
    if (Solicitada()) return;
    QEventLoop laco;
    connect(this, &Parada::PedidoDeParada, &laco, &QEventLoop::quit);
    // Checked again after the connect, so a request that landed between the two checks does not
    // leave the loop waiting.
    if (!Solicitada()) laco.exec();
}

void Parada::LimpaParaTeste() {
    g_parada = false;
}

} // namespace zorv
