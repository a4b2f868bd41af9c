/*
 * Runs the quorvel program under ZORV_SHARE_DIR as a child process and checks its switches, help,
 * root refusal, signal handling, lock-file checks and log through its exit status and output. The
 * tests also drive the process backend directly through ServicoProcesso. Executa is the usual way
 * in, with ZORV_SERVICO set to "processo". Tests that signal the program first wait, through
 * CapturaSinal and teste::Ate, until its handler is installed; a signal sent earlier would take
 * its default action.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

#include "EsperaTeste.h"
#include "ModuloBackup.h"
#include "RelogioFixo.h"
#include "ServicoProcesso.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// The program's path is built from the environment on each call, so every test follows the same
// ZORV_SHARE_DIR.
QString Quorvel() {
    return qEnvironmentVariable("ZORV_SHARE_DIR") + "/quorvel";
}

// Status -1 stands for a run that timed out or did not exit normally; out and err hold trimmed
// UTF-8 text.
struct Saida {
    int status = -1;
    QString out, err;
};

// The environment starts from the test's current one, so variables the test sets or unsets
// beforehand (SUDO_USER, PKEXEC_UID) reach the child. A run lasting over 30 s is killed and
// reported as a default Saida: status -1 with empty texts.
Saida Executa(const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZORV_SERVICO", "processo");
    p.setProcessEnvironment(env);
    p.start(Quorvel(), argumentos);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A crash reads as -1 rather than as its exit code, so a test expecting 0 or 1 fails on it.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

// Only the first line of the pid file is used, read as a decimal number.
pid_t PidGravado(const ServicoProcesso& ctl) {
    QFile f(ctl.ArquivoPid());
    f.open(QIODevice::ReadOnly);
    return static_cast<pid_t>(f.readLine().trimmed().toLongLong());
}

// Signal 0 sends nothing; kill only reports whether the pid exists and may be signalled. The /proc
// entry must be present as well.
bool Vivo(pid_t pid) {
    return QFile::exists(QString("/proc/%1/exe").arg(pid)) && ::kill(pid, 0) == 0;
}

// The process has its handler for `sinal` installed (its caught-signal mask in /proc says so).
bool CapturaSinal(qint64 pid, int sinal) {
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("SigCgt:"))
            return (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1;
    return false;
}

} // namespace

// The switches are accepted with either '-' or '/', in either case and with surrounding spaces ("
// -i "). Repeating an install or a removal fails with status 1 and its message on stderr.
TEST(Quorvel, SwitchesInstallAndRemoveWithTheirTextsAndStatus) {
    QTemporaryDir svc;
    ServicoProcesso ctl(svc.path());
    const Saida instala = Executa({"--dir", svc.path(), "  -i ", "--conta", "nobody"});
    EXPECT_EQ(instala.status, 0);
    EXPECT_EQ(instala.out, "Backup service instalado com sucesso!");
    EXPECT_TRUE(ctl.Instalado());
    EXPECT_EQ(ctl.Estado(), ESTADO_PARADO);

    const Saida deNovo = Executa({"/I", "--dir", svc.path(), "--conta", "nobody"});
    EXPECT_EQ(deNovo.status, 1);
    EXPECT_EQ(deNovo.err, "Ocorreu um erro ao realizar a instalação do serviço!");
    EXPECT_EQ(ctl.Instala({Quorvel(), svc.path(), "nobody"}), ERRO_SERVICO_JA_INSTALADO);

    const Saida remove = Executa({"--dir", svc.path(), "/u"});
    EXPECT_EQ(remove.status, 0);
    EXPECT_EQ(remove.out, "Backup Service foi desinstalado com sucesso!");
    EXPECT_FALSE(ctl.Instalado());
    const Saida removeDeNovo = Executa({"--dir", svc.path(), "-U"});
    EXPECT_EQ(removeDeNovo.status, 1);
    EXPECT_EQ(removeDeNovo.err, "Ocorreu um erro ao realizar a desinstalação do serviço!");
    EXPECT_EQ(ctl.Inicia(), ERRO_SERVICO_NAO_INSTALADO);
    EXPECT_EQ(ctl.Para(), ERRO_SERVICO_NAO_INSTALADO);
    // Once the record is gone, the state cannot be known and reads as unknown rather than stopped.
    EXPECT_EQ(ctl.Estado(), ESTADO_DESCONHECIDO);
}

// Help on -h and --help; an install that would run the service as root is refused, naming
// --conta, unless root is named explicitly for service mode under the process backend.
TEST(Quorvel, AjudaEContaRootRecusada) {
    const QString recusa =
        QString::fromUtf8("O serviço não pode rodar como root: informe a conta com --conta USUÁRIO.");
    const struct {
        QStringList args;
        int status;
        // Passing cases are matched by containment, failing ones by the exact stderr text.
        QString saida; // a piece of stdout (status 0) or the whole of stderr
        bool instalado;
    } casos[] = {
        {{"-h"}, 0, "quorvel [--dir PASTA] -I [--conta", false},
        {{"--help"}, 0, "quorvel -h | --help", false},
        {{"-I", "--conta", "root"}, 1, recusa, false},
        {{"-I", "--conta", "0"}, 1, recusa, false},
        {{"-I", "--conta", "root", "--servico"}, 0, "Backup service instalado com sucesso!", true},
        {{"-I"},
         ::geteuid() == 0 ? 1 : 0,
         ::geteuid() == 0 ? recusa : "Backup service instalado com sucesso!",
         ::geteuid() != 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QTemporaryDir svc;
        // These are cleared for every case, so the child sees neither of them and cannot take the
        // account from them.
        qunsetenv("SUDO_USER");
        qunsetenv("PKEXEC_UID");
        const Saida s = Executa(QStringList{"--dir", svc.path()} + c.args);
        EXPECT_EQ(s.status, c.status);
        if (c.status == 0)
            EXPECT_TRUE(s.out.contains(c.saida)) << s.out.toStdString();
        else
            EXPECT_EQ(s.err, c.saida);
        // A refused install must leave no service record in the folder.
        EXPECT_EQ(ServicoProcesso(svc.path()).Instalado(), c.instalado);
    }
}

// Both the bare folder and an unknown switch end in the manual-start refusal.
TEST(Quorvel, StartByHandPrintsItsMessageAndEnds) {
    QTemporaryDir svc;
    for (const QStringList& args :
         {QStringList{"--dir", svc.path()}, QStringList{"--dir", svc.path(), "/X"}}) {
        const Saida s = Executa(args);
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.err, "Este programa deve ser iniciado como um serviço.");
    }
}

TEST(Quorvel, ServiceModeEndsCleanlyOnSigtermAndSigint) {
    QTemporaryDir svc;
    for (int sinal : {SIGTERM, SIGINT}) {
        QProcess p;
        p.start(Quorvel(), {"--servico", "--dir", svc.path()});
        ASSERT_TRUE(p.waitForStarted());
        // The signal is sent only after its handler shows in /proc; sent sooner, it would end the
        // process abnormally and the exit checks would fail.
        ASSERT_TRUE(teste::Ate([&] { return CapturaSinal(p.processId(), sinal); }, 10000));
        // A 200 ms wait that ends without the process finishing shows that service mode keeps
        // running until signalled.
        EXPECT_FALSE(p.waitForFinished(200));
        ::kill(static_cast<pid_t>(p.processId()), sinal);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }
}

// A lock file that cannot be the service's own ends the start at once: the reason goes to the
// log (which keeps its earlier lines) and to the error output, and the status is a failure.
TEST(Quorvel, ArquivoDeTravaAlheioImpedeOInicioEDizPorque) {
    const struct {
        const char* caso;
        // Each case plants an unsuitable lock file at the path the service uses.
        std::function<bool(const QByteArray& trava)> planta; // false: not here
        const char* motivo;
    } casos[] = {
        {"link simbólico", [](const QByteArray& t) { return ::symlink("/dev/null", t.constData()) == 0; },
         "é um link simbólico"},
        {"arquivo de outra conta",
         [](const QByteArray& t) {
             // O_EXCL makes a new file. Giving it to uid 65534 needs privilege, so without root
             // the case is skipped.
             const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
             const bool dada = fd >= 0 && ::fchown(fd, 65534, 65534) == 0;
             if (fd >= 0) ::close(fd);
             return dada;
         },
         "pertence a outra conta (uid 65534)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir svc;
        const QString trava = svc.filePath(".quorvel.lock");
        if (!c.planta(QFile::encodeName(trava))) {
            std::cout << "caso \"" << c.caso << "\" só roda como root (CI)\n";
            continue;
        }
        // A log with an earlier line is written first; the test then checks that the line survives
        // the failed start.
        QFile log(svc.filePath("Quorvel.Log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("anterior\r\n");
        log.close();
        const Saida s = Executa({"--servico", "--dir", svc.path()});
        const QString texto = QString::fromUtf8("O arquivo de trava ") + trava + " " +
                              QString::fromUtf8(c.motivo) +
                              QString::fromUtf8(". O serviço não foi iniciado.");
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.err.contains(texto)) << s.err.toStdString();
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // The log is stored in Windows-1252 and is decoded before comparison.
        const QString linhas = DeWin1252(log.readAll());
        log.close();
        EXPECT_TRUE(linhas.startsWith("anterior\r\n")) << linhas.toStdString();
        // Each log line ends with " - ", the message and CRLF, after a time prefix.
        EXPECT_TRUE(linhas.endsWith(" - " + texto + "\r\n")) << linhas.toStdString();
    }
}

TEST(Quorvel, ProcessBackendStartsStopsAndReadsTheState) {
    QTemporaryDir svc;
    ServicoProcesso ctl(svc.path());
    ASSERT_EQ(ctl.Instala({Quorvel(), svc.path(), "nobody"}), SERVICO_OK);
    ASSERT_EQ(ctl.Inicia(), SERVICO_OK);
    // The pid is read at once, since later steps compare against this exact process.
    const pid_t pid = PidGravado(ctl);
    EXPECT_EQ(ctl.Estado(), ESTADO_RODANDO);
    EXPECT_EQ(ctl.Inicia(), ERRO_SERVICO_JA_RODANDO);
    ASSERT_TRUE(teste::Ate([&] { return CapturaSinal(pid, SIGTERM); }, 10000));

    // Held stopped, the program cannot act on the SIGTERM yet: "stop pending" until it runs again.
    ::kill(pid, SIGSTOP);
    EXPECT_EQ(ctl.Para(), SERVICO_OK);
    EXPECT_EQ(ctl.Estado(), ESTADO_PARANDO);
    ::kill(pid, SIGCONT);
    // Estado returns an int, so the enum is cast for the comparison.
    ASSERT_TRUE(teste::Ate([&] { return ctl.Estado() == int(ESTADO_PARADO); }, 10000))
        << "estado " << ctl.Estado();
    EXPECT_FALSE(Vivo(pid));
    // Stopping a service that is already stopped is reported as not active.
    EXPECT_EQ(ctl.Para(), ERRO_SERVICO_NAO_ATIVO);

    // Started again and removed while running: the program is stopped and the record goes.
    ASSERT_EQ(ctl.Inicia(), SERVICO_OK);
    const pid_t outro = PidGravado(ctl);
    ASSERT_TRUE(teste::Ate([&] { return CapturaSinal(outro, SIGTERM); }, 10000));
    // Remove also has to end the running program, and it may do so after returning; hence the wait
    // that follows.
    EXPECT_EQ(ctl.Remove(), SERVICO_OK);
    ASSERT_TRUE(teste::Ate([&] { return !Vivo(outro); }, 10000));
    EXPECT_FALSE(ctl.Instalado());
}

TEST(Quorvel, KilledProgramOrReusedPidReadsAsStopped) {
    QTemporaryDir svc;
    ServicoProcesso ctl(svc.path());
    ASSERT_EQ(ctl.Instala({Quorvel(), svc.path(), "nobody"}), SERVICO_OK);
    ASSERT_EQ(ctl.Inicia(), SERVICO_OK);
    const pid_t pid = PidGravado(ctl);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(teste::Ate([&] { return ctl.Estado() == int(ESTADO_PARADO); }, 10000))
        << "estado " << ctl.Estado();

    // The recorded pid now belongs to another program (this test): not the service.
    QFile f(ctl.ArquivoPid());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The test's own pid is alive, so only an identity check can tell the service's state; being
    // alive is not enough.
    f.write(QByteArray::number(::getpid()) + "\n");
    f.close();
    EXPECT_EQ(ctl.Estado(), ESTADO_PARADO);
    EXPECT_EQ(ctl.Para(), ERRO_SERVICO_NAO_ATIVO);
    EXPECT_EQ(ctl.Remove(), SERVICO_OK);
}

TEST(Quorvel, LogWrittenOnlyWhenItsFileIsThere) {
    QTemporaryDir svc;
    // The clock is fixed at 23:59:58 so the log's time prefixes are known in advance.
    teste::RelogioFixo relogio(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58)));
    IniciaModulo({"quorvel", "--dir", svc.path()});
    // The service folder is stored with a trailing slash.
    EXPECT_EQ(modulo().vgDirServico, svc.path() + "/");
    EXPECT_EQ(modulo().vgArqIni, svc.path() + "/Quorvel.ini");
    // The log is off when its file is absent at start-up; the later GravaLog then writes nothing,
    // so the folder stays empty.
    EXPECT_FALSE(modulo().vgLogAtivo);
    GravaLog("nada");
    EXPECT_EQ(QDir(svc.path()).entryList(QDir::Files), QStringList());

    QFile log(svc.filePath("Quorvel.Log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("anterior\r\n");
    log.close();
    // The log is turned on only by starting the module again after the file exists.
    IniciaModulo({"quorvel", "--dir", svc.path()});
    EXPECT_TRUE(modulo().vgLogAtivo);
    GravaLog("Cópia concluída");
    // Three seconds after 23:59:58 gives 00:00:01: the prefix is only HH:mm:ss and wraps at
    // midnight.
    relogio.Avanca(3);
    GravaLog("fim");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(),
              "anterior\r\n" + ParaWin1252("23:59:58 - Cópia concluída") + "\r\n00:00:01 - fim\r\n");
}
