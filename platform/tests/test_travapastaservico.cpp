#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "TravaPastaServico.h"

using namespace zorv;

// A service in another process holds the folder: it is seen with its pid, no second one gets
// the lock, and one descriptor of the file that it opens and closes does not release it.
// Killed, it leaves its file behind, which reads as nobody.
TEST(TravaPastaServico, DonoVivoEhVistoEArquivoDeixadoNaoConta) {
    QTemporaryDir pasta;
    int pronto[2];
    ASSERT_EQ(::pipe(pronto), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        TravaPastaServico trava(pasta.path());
        const bool tomou = trava.Toma();
        {
            QFile outro(TravaPastaServico::Arquivo(pasta.path()));
            outro.open(QIODevice::ReadOnly);
        }
        const char c = tomou ? 'S' : 'N';
        [[maybe_unused]] const ssize_t n = ::write(pronto[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(pronto[1]);
    char c = 0;
    ASSERT_EQ(::read(pronto[0], &c, 1), 1);
    ::close(pronto[0]);
    EXPECT_EQ(c, 'S');
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), filho);
    EXPECT_FALSE(TravaPastaServico(pasta.path()).Toma());

    ::kill(filho, SIGKILL);
    ::waitpid(filho, nullptr, 0);
    EXPECT_TRUE(QFile::exists(TravaPastaServico::Arquivo(pasta.path())));
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), 0);
    TravaPastaServico nova(pasta.path());
    EXPECT_TRUE(nova.Toma());
    EXPECT_EQ(TravaPastaServico::Dono(pasta.path()), ::getpid());

    QTemporaryDir vazia;
    EXPECT_EQ(TravaPastaServico::Dono(vazia.path()), 0);
}
