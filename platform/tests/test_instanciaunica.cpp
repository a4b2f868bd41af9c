#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "EsperaTeste.h"
#include "InstanciaUnica.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"

using namespace zorv;

TEST(InstanciaUnica, SegundaPartidaPedeQueAPrimeiraApareca) {
    QTemporaryDir casa;
    auto primeira = std::make_unique<InstanciaUnica>(casa.path());
    QSignalSpy pedidos(primeira.get(), &InstanciaUnica::AtivacaoPedida);
    ASSERT_TRUE(primeira->Primeira());
    EXPECT_TRUE(primeira->Primeira()); // asking again changes nothing

    InstanciaUnica segunda(casa.path());
    EXPECT_FALSE(segunda.Primeira());
    ASSERT_TRUE(pedidos.wait(5000));
    EXPECT_EQ(pedidos.count(), 1);

    // Another home folder is another program.
    QTemporaryDir outraCasa;
    EXPECT_TRUE(InstanciaUnica(outraCasa.path()).Primeira());

    // Once the first one ends, the next start is the first again.
    primeira.reset();
    InstanciaUnica terceira(casa.path());
    EXPECT_TRUE(terceira.Primeira());
}

TEST(InstanciaUnica, TravaDeProgramaMortoEhRetomada) {
    QTemporaryDir casa;
    // The lock and the socket a program leaves behind when it is killed.
    QFile trava(casa.filePath("ZORV.lock"));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.write("2147483646\nZORV\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    trava.close();
    QFile(casa.filePath("ZORV.sock")).open(QIODevice::WriteOnly);

    InstanciaUnica nova(casa.path());
    EXPECT_TRUE(nova.Primeira());
    InstanciaUnica outra(casa.path());
    QSignalSpy pedidos(&nova, &InstanciaUnica::AtivacaoPedida);
    EXPECT_FALSE(outra.Primeira());
    EXPECT_TRUE(pedidos.wait(5000));
}

// A home folder too deep for a socket's address in it, with TMPDIR as deep: the later start
// still reaches the first, whether the account has a runtime folder, none, or one too deep.
TEST(InstanciaUnica, CasaFundaComTmpdirFundoAindaChamaAPrimeira) {
    const QString longo = QString(90, u'x');
    QTemporaryDir base;
    const QString casa = base.filePath(longo + "/casa/" + longo);
    const QString tmp = base.filePath(longo + "/tmp");
    const teste::PastaEmTmp curta;
    const QString funda = base.filePath(longo + "/run");
    for (const QString& p : {casa, tmp, funda})
        ASSERT_TRUE(QDir().mkpath(p));
    const struct {
        const char* caso;
        QString execucao; // XDG_RUNTIME_DIR; empty: unset
    } casos[] = {{"sem pasta de execução", {}}, {"pasta de execução curta", curta.path()},
                 {"pasta de execução funda", funda}};
    const QByteArray tmpAntes = qgetenv("TMPDIR"), execucaoAntes = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.execucao.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.execucao));
        InstanciaUnica primeira(casa);
        QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
        ASSERT_TRUE(primeira.Primeira());
        EXPECT_FALSE(InstanciaUnica(casa).Primeira());
        EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
    }
    tmpAntes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpAntes);
    execucaoAntes.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", execucaoAntes);
}

namespace {

// The name in /tmp of the program's socket for a home folder too deep, with no runtime folder.
QString NomeEmTmp(const QString& casa, uid_t conta) {
    return QStringLiteral("/tmp/zorv-%1-").arg(conta) +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(casa), QCryptographicHash::Sha1).toHex());
}

// A local socket listening at `nome`; -1 when it could not.
int Ouve(const QString& nome) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    const QByteArray caminho = QFile::encodeName(nome);
    std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
    // Open to every account, as one laid in wait would be.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0 ||
        ::listen(fd, 8) != 0 || ::chmod(caminho.constData(), 0777) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a listener heard from the starts that came to it, once they are gone: the bytes of each.
QByteArray Ouvido(int ouvinte) {
    QByteArray ouvido;
    for (int c; (c = ::accept4(ouvinte, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ::close(c)) {
        ouvido += "<conexão>";
        char pedaco[256];
        for (ssize_t n; (n = ::recv(c, pedaco, sizeof pedaco, MSG_DONTWAIT)) > 0;)
            ouvido.append(pedaco, n);
    }
    return ouvido;
}

uid_t Dono(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// Takes away what stands at the name, whatever it is.
void Remove(const QString& nome) {
    const QFileInfo info(nome);
    if (info.isDir() && !info.isSymLink())
        QDir(nome).removeRecursively();
    else
        QFile::remove(nome);
}

// Runs with XDG_RUNTIME_DIR unset, and puts it back.
class SemPastaDeExecucao {
public:
    SemPastaDeExecucao() : antes_(qgetenv("XDG_RUNTIME_DIR")) { qunsetenv("XDG_RUNTIME_DIR"); }
    ~SemPastaDeExecucao() {
        if (!antes_.isNull()) qputenv("XDG_RUNTIME_DIR", antes_);
    }

private:
    QByteArray antes_;
};

} // namespace

// As an ordinary account, with a home folder too deep for a socket's address and no runtime
// folder: another account took the program's name in /tmp first, with a file, a folder, a link
// to a folder it keeps, or a socket listening there. The second start still reaches the first
// program, the other account hears nothing, and what it put there is left as it was.
TEST(InstanciaUnica, NomeTomadoEmTmpPorOutraContaNaoDesviaNemOuveOChamado) {
    if (::geteuid() != 0) GTEST_SKIP() << "só como root, que faz as vezes de duas contas";
    const teste::PastaEmTmp base(teste::kContaDaPessoa);
    ASSERT_TRUE(base.Dada());
    const QString casa = base.filePath(QString(90, u'x') + QStringLiteral("/casa"));
    {
        const teste::ComoOutraConta pessoa(teste::kContaDaPessoa);
        ASSERT_TRUE(QDir().mkpath(casa));
    }
    const teste::PastaEmTmp daOutra(teste::kOutraConta);
    ASSERT_EQ(::chmod(QFile::encodeName(daOutra.path()).constData(), 0777), 0);
    const SemPastaDeExecucao semExecucao;
    const QString nome = NomeEmTmp(casa, teste::kContaDaPessoa);
    const struct {
        const char* caso;
        std::function<int(const QString&)> toma; // a listener's descriptor, else 0; -1 on failure
    } casos[] = {
        {"um arquivo", [](const QString& n) { return teste::GravaBytes(n, "x") ? 0 : -1; }},
        {"uma pasta",
         [](const QString& n) { return ::mkdir(QFile::encodeName(n).constData(), 0777) == 0 ? 0 : -1; }},
        {"um link para uma pasta da outra conta",
         [&](const QString& n) { return QFile::link(daOutra.path(), n) ? 0 : -1; }},
        {"um socket que ouve", [](const QString& n) { return Ouve(n); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto limpa = [&] {
            for (int i = 0; i < 8; ++i)
                Remove(i > 0 ? nome + QLatin1Char('-') + QString::number(i) : nome);
        };
        limpa();
        int ouvinte = -1;
        {
            const teste::ComoOutraConta outra;
            ouvinte = c.toma(nome);
        }
        ASSERT_GE(ouvinte, 0);
        bool chamada = false;
        QString motivo;
        int pedidosAntes = 0;
        {
            const teste::ComoOutraConta pessoa(teste::kContaDaPessoa);
            InstanciaUnica primeira(casa);
            QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
            ASSERT_TRUE(primeira.Primeira());
            InstanciaUnica segunda(casa);
            EXPECT_FALSE(segunda.Primeira());
            chamada = segunda.Chamada();
            motivo = segunda.MotivoSemChamada();
            EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
            pedidosAntes = pedidos.count();
        }
        EXPECT_TRUE(chamada) << motivo.toStdString();
        EXPECT_EQ(pedidosAntes, 1);
        if (ouvinte > 0) {
            EXPECT_EQ(Ouvido(ouvinte), QByteArray());
            ::close(ouvinte);
        }
        EXPECT_EQ(Dono(nome), teste::kOutraConta);
        // The program's own folder went with it.
        EXPECT_FALSE(QFileInfo::exists(nome + QStringLiteral("-1")));
        limpa();
    }
}

// A home folder that other accounts may write too (with the sticky bit), where another account
// listens first at the program's name: the first program listens elsewhere, the second start
// tells that listener nothing and reaches the first. A start of another account (root, here)
// that reaches the program's socket is not heard.
TEST(InstanciaUnica, SoUmInicioDaMesmaContaEhOuvido) {
    if (::geteuid() != 0) GTEST_SKIP() << "só como root, que faz as vezes de duas contas";
    const teste::PastaEmTmp casa;
    ASSERT_TRUE(casa.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 01777), 0);
    const SemPastaDeExecucao semExecucao;
    int ouvinte = -1;
    {
        const teste::ComoOutraConta outra;
        ouvinte = Ouve(casa.filePath(QStringLiteral("ZORV.sock")));
    }
    ASSERT_GE(ouvinte, 0);
    {
        const teste::ComoOutraConta pessoa(teste::kContaDaPessoa);
        InstanciaUnica primeira(casa.path());
        QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
        ASSERT_TRUE(primeira.Primeira());
        InstanciaUnica segunda(casa.path());
        EXPECT_FALSE(segunda.Primeira());
        EXPECT_TRUE(segunda.Chamada()) << segunda.MotivoSemChamada().toStdString();
        EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
    }
    EXPECT_EQ(Ouvido(ouvinte), QByteArray("<conexão>")); // and not a byte
    ::close(ouvinte);
    Remove(NomeEmTmp(casa.path(), teste::kContaDaPessoa));

    // The program of the person's own home; root asks it to come to the front.
    const teste::PastaEmTmp propria(teste::kContaDaPessoa);
    ASSERT_TRUE(propria.Dada());
    const teste::ComoOutraConta pessoa(teste::kContaDaPessoa);
    InstanciaUnica programa(propria.path());
    QSignalSpy pedidos(&programa, &InstanciaUnica::AtivacaoPedida);
    ASSERT_TRUE(programa.Primeira());
    int raiz = -1;
    {
        ASSERT_EQ(::seteuid(0), 0);
        raiz = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        const QByteArray caminho = QFile::encodeName(propria.filePath(QStringLiteral("ZORV.sock")));
        std::memcpy(endereco.sun_path, caminho.constData(), size_t(caminho.size()));
        EXPECT_EQ(::connect(raiz, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
        EXPECT_EQ(::send(raiz, "ATIVA\n", 6, MSG_NOSIGNAL), 6);
        ASSERT_EQ(::seteuid(teste::kContaDaPessoa), 0);
    }
    // The program hangs up on it without a word.
    char c = 0;
    EXPECT_TRUE(teste::Ate([&] { return ::recv(raiz, &c, 1, MSG_DONTWAIT) == 0; }, 5000));
    ::close(raiz);
    InstanciaUnica segunda(propria.path());
    EXPECT_FALSE(segunda.Primeira());
    EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
    EXPECT_EQ(pedidos.count(), 1);
}
