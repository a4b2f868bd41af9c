#pragma once
// A call that may wait for ever when the fault is there (a pipe opened with no reader): it runs
// in a child process the system ends after a bound, so the test fails instead of hanging.
#include <QByteArray>
#include <cerrno>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace zorv::teste {

// What `faz` returned in a child process (the process's ids and state as the test left them),
// or nothing when the child did not end by itself within `segundos`.
inline std::optional<QByteArray> NoFilhoComPrazo(const std::function<QByteArray()>& faz,
                                                 unsigned segundos = 20) {
    int canal[2];
    if (::pipe(canal) != 0) return std::nullopt;
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        ::alarm(segundos);
        const QByteArray r = faz();
        for (qsizetype feito = 0; feito < r.size();) {
            const ssize_t n = ::write(canal[1], r.constData() + feito, size_t(r.size() - feito));
            if (n <= 0) ::_exit(1);
            feito += n;
        }
        ::_exit(0);
    }
    ::close(canal[1]);
    QByteArray r;
    char pedaco[4096];
    for (ssize_t n; filho > 0 && (n = ::read(canal[0], pedaco, sizeof pedaco)) != 0;) {
        if (n < 0 && errno != EINTR) break;
        if (n > 0) r.append(pedaco, n);
    }
    ::close(canal[0]);
    int estado = 0;
    if (filho < 0 || ::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return std::nullopt;
    return r;
}

} // namespace zorv::teste
