#pragma once
// A file system that cannot reserve room ahead (some network and older ones): from the call
// on, fallocate fails in this process as it fails there (EOPNOTSUPP), for good, so it is called
// only in a child process a test starts (RodaSemReserva). Everything else still reaches the real
// file system.
#include <QCoreApplication>
#include <QProcess>
#include <cerrno>
#include <cstddef>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace zorv::teste {

inline bool ProibeReserva() {
    sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fallocate, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog programa{sizeof filtro / sizeof filtro[0], filtro};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programa) == 0;
}

constexpr const char* kSemReserva = "ZORV_TESTE_SEM_RESERVA";

// Whether this process is the child RodaSemReserva started: the test it runs calls ProibeReserva
// first.
inline bool NoFilhoSemReserva() {
    return !qEnvironmentVariableIsEmpty(kSemReserva);
}

// Runs the test `teste` ("Suite.Nome") of this program again in a child process where it runs
// with NoFilhoSemReserva true, and fails when that test did not pass there.
inline void RodaSemReserva(const QString& teste) {
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(kSemReserva), QStringLiteral("1"));
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + teste});
    ASSERT_TRUE(filho.waitForFinished(-1));
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}

} // namespace zorv::teste
