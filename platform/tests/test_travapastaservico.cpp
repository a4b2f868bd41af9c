#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PastaEmTmp.h"
#include "TravaPastaServico.h"

using namespace zorv;

namespace {

// The account a process of the test switches to, to stand for another user of the machine.
constexpr uid_t kOutraConta = 65534;

bool Cria(const QString& arquivo, mode_t modo) {
    const int fd =
        ::open(QFile::encodeName(arquivo).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (fd < 0) return false;
    ::close(fd);
    return ::chmod(QFile::encodeName(arquivo).constData(), modo) == 0;
}

// Runs `faz` in a child process, which reports the character it returns and then waits to be
// killed, holding what it took. The child's pid and its character; 0 when it did not report.
std::pair<pid_t, char> Filho(const std::function<char()>& faz) {
    int canal[2];
    if (::pipe(canal) != 0) return {-1, 0};
    const pid_t filho = ::fork();
    if (filho == 0) {
        const char c = faz();
        [[maybe_unused]] const ssize_t n = ::write(canal[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(canal[1]);
    char c = 0;
    if (filho < 0 || ::read(canal[0], &c, 1) != 1) c = 0;
    ::close(canal[0]);
    return {filho, c};
}

void Mata(pid_t filho) {
    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
}

} // namespace

// A service in another process holds the folder: it is seen with its pid, no second one gets
// the lock, and one descriptor of the file that it opens and closes does not release it.
// Killed, it leaves its file behind, which reads as nobody.
TEST(TravaPastaServico, DonoVivoEhVistoEArquivoDeixadoNaoConta) {
    QTemporaryDir pasta;
    const auto [filho, c] = Filho([&] {
        auto* trava = new TravaPastaServico(pasta.path()); // held until the child is killed
        const bool tomou = trava->Toma();
        {
            QFile outro(TravaPastaServico::Arquivo(pasta.path()));
            outro.open(QIODevice::ReadOnly);
        }
        return tomou ? 'S' : 'N';
    });
    ASSERT_GT(filho, 0);
    EXPECT_EQ(c, 'S');
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), filho);
    EXPECT_FALSE(TravaPastaServico(pasta.path()).Toma());

    Mata(filho);
    EXPECT_TRUE(QFile::exists(TravaPastaServico::Arquivo(pasta.path())));
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), 0);
    TravaPastaServico nova(pasta.path());
    EXPECT_TRUE(nova.Toma());
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), ::getpid());

    QTemporaryDir vazia;
    EXPECT_EQ(TravaPastaServico::Dono(vazia.path()), 0);
}

// Whatever stands at the lock file's name before a start: the service takes only a plain file of
// its own account with no other name, made private (0600) whatever mode it had, and says why it
// refuses anything else, never following a link nor waiting on a FIFO.
TEST(TravaPastaServico, SoTomaUmArquivoProprioEOFazParticular) {
    int leitor = -1;
    const struct {
        const char* caso;
        std::function<bool(const QString& arquivo, const QString& fora)> planta; // false: not here
        const char* recusa;                                                      // nullptr: taken
    } casos[] = {
        {"nada", [](const QString&, const QString&) { return true; }, nullptr},
        {"arquivo desta conta legível por todos",
         [](const QString& a, const QString&) { return Cria(a, 0644); }, nullptr},
        {"link simbólico para um arquivo",
         [](const QString& a, const QString& fora) { return Cria(fora, 0600) && QFile::link(fora, a); },
         "é um link simbólico"},
        {"link simbólico para nada",
         [](const QString& a, const QString& fora) { return QFile::link(fora, a); }, "é um link simbólico"},
        {"pasta", [](const QString& a, const QString&) { return QDir().mkdir(a); }, "é uma pasta"},
        {"FIFO",
         [](const QString& a, const QString&) {
             return ::mkfifo(QFile::encodeName(a).constData(), 0600) == 0;
         },
         "não é um arquivo comum"},
        {"link físico do arquivo de outra pasta",
         [](const QString& a, const QString& fora) {
             return Cria(fora, 0600) &&
                    ::link(QFile::encodeName(fora).constData(), QFile::encodeName(a).constData()) == 0;
         },
         "tem também outro nome, fora desta pasta (2 nomes)"},
        {"arquivo desta conta preso por uma trava de leitura",
         [&leitor](const QString& a, const QString&) {
             if (!Cria(a, 0600)) return false;
             leitor = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC);
             struct flock f {};
             f.l_type = F_RDLCK;
             return ::fcntl(leitor, F_OFD_SETLK, &f) == 0;
         },
         "está presa por um processo que não é o serviço (trava de leitura)"},
        {"arquivo de outra conta",
         [](const QString& a, const QString&) {
             return ::geteuid() == 0 && Cria(a, 0644) &&
                    ::chown(QFile::encodeName(a).constData(), kOutraConta, kOutraConta) == 0;
         },
         "pertence a outra conta (uid 65534)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir pasta, outra;
        const QString arquivo = TravaPastaServico::Arquivo(pasta.path());
        const QString fora = outra.filePath("alvo");
        if (!c.planta(arquivo, fora)) {
            std::cout << "caso \"" << c.caso
                      << "\" só roda como root (CI): a conta precisa dar o arquivo a outra\n";
            continue;
        }
        const bool existia = QFile::exists(fora);
        TravaPastaServico trava(pasta.path());
        QString motivo;
        EXPECT_EQ(trava.Toma(&motivo), c.recusa == nullptr) << motivo.toStdString();
        EXPECT_EQ(motivo.toStdString(), c.recusa ? c.recusa : "");
        struct stat st {};
        if (!c.recusa) {
            ASSERT_EQ(::lstat(QFile::encodeName(arquivo).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), ::getpid());
        }
        // Nothing was created or written through a link.
        EXPECT_EQ(QFile::exists(fora), existia);
        if (existia) EXPECT_EQ(QFileInfo(fora).size(), 0);
        if (leitor >= 0) ::close(leitor);
        leitor = -1;
    }
}

// A service that ran leaves its lock file readable by its own account alone: another account
// cannot open it, so it cannot hold a lock on it that would keep the service from starting again;
// to that account the folder reads as taken, so its window starts no service there.
TEST(TravaPastaServico, OutraContaNaoSeguraATrava) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "só como root (CI): um processo trocado para outra conta faz o papel dela";
    const teste::PastaEmTmp pasta; // reached by the other account, whatever TMPDIR is
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0755), 0);
    { ASSERT_TRUE(TravaPastaServico(pasta.path()).Toma()); }
    const QByteArray arquivo = QFile::encodeName(TravaPastaServico::Arquivo(pasta.path()));

    // 'C': could not become the other account; 'N': could not open the file, and sees the folder
    // taken (a file it cannot open is one its own service could never take); 'L': could not open
    // it but sees the folder free; 'T': holds a read lock on it; 'A': opened it without the lock.
    const auto [filho, c] = Filho([&] {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOutraConta, kOutraConta, kOutraConta) != 0 ||
            ::setresuid(kOutraConta, kOutraConta, kOutraConta) != 0)
            return 'C';
        const int fd = ::open(arquivo.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        struct flock f {};
        f.l_type = F_RDLCK;
        if (fd < 0) return TravaPastaServico::Presa(pasta.path()) ? 'N' : 'L';
        return ::fcntl(fd, F_OFD_SETLK, &f) == 0 ? 'T' : 'A';
    });
    ASSERT_GT(filho, 0);
    EXPECT_EQ(c, 'N');
    TravaPastaServico outra(pasta.path());
    QString motivo;
    EXPECT_TRUE(outra.Toma(&motivo)) << motivo.toStdString();
    Mata(filho);
}
