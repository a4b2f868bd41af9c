// A file written over in place (the person's file in a folder of another account) is never left
// a mix of two writers: the write holds locks that another program's record and whole-file locks
// and another writer in place respect, waits a moment for one held elsewhere, and then says the
// file is in use, the older file whole. A disk that really fills refuses a file longer than the
// older one before touching it, and still takes one that fits in the older file's room; where
// the file system cannot reserve, an older file with holes is refused whole too.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ApoioTeste.h"
#include "ArquivoAtomico.h"
#include "DiscoPequeno.h"
#include "DiscoSemReserva.h"
#include "EscritaNoLugar.h"
#include "LimiteDeArquivo.h"
#include "Monotonico.h"
#include "OutraConta.h"
#include "PythonDebian.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

QString Falhou(const QString& destino, const QString& motivo) {
    return QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, motivo);
}

// The person's file, with `bytes`, in a folder of root's the person may not write (in `casa`,
// open to others): what is written there goes in place.
QString ArquivoDaPessoa(const QString& casa, const QByteArray& bytes) {
    const QString pasta = casa + QStringLiteral("/relatórios");
    EXPECT_TRUE(QDir().mkpath(pasta));
    EXPECT_EQ(::chmod(QFile::encodeName(casa).constData(), 0755), 0);
    EXPECT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
    const QString destino = pasta + QStringLiteral("/lista.html");
    EXPECT_TRUE(GravaBytes(destino, bytes));
    EXPECT_EQ(::chown(QFile::encodeName(destino).constData(), kOutraConta, kOutraConta), 0);
    return destino;
}

// Another program holding a lock on the whole file until it is told to let go: a record lock
// (lockf) or a whole-file lock (flock), the two kinds programs take.
class OutroProgramaTrava {
public:
    OutroProgramaTrava(const QString& arquivo, const char* trava) {
        programa_.start(PythonDoDebian(), {QStringLiteral("-c"),
                                           QStringLiteral("import fcntl, sys\n"
                                                          "f = open(sys.argv[1], 'r+b')\n"
                                                          "fcntl.%1(f, fcntl.LOCK_EX)\n"
                                                          "print('travado', flush=True)\n"
                                                          "sys.stdin.read()\n")
                                               .arg(QLatin1String(trava)),
                                           arquivo});
        travado_ = programa_.waitForReadyRead(-1) && programa_.readLine().trimmed() == "travado";
    }
    ~OutroProgramaTrava() { Solta(); }
    bool Travado() const { return travado_; }
    // The program lets go of the file and ends.
    void Solta() {
        if (programa_.state() == QProcess::NotRunning) return;
        programa_.closeWriteChannel();
        programa_.waitForFinished(-1);
    }

private:
    QProcess programa_;
    bool travado_ = false;
};

// The waits of the program answered by the test: each one advances the program's clock at once
// and runs `aoEsperar`.
class EsperasDoTeste {
public:
    explicit EsperasDoTeste(std::function<void()> aoEsperar) {
        fonte_ = DefineFonteMonotonica([this] { return agora_; });
        dormidor_ = DefineDormidor([this, aoEsperar](qint64 ms) {
            agora_ += ms;
            ++esperas_;
            aoEsperar();
        });
    }
    ~EsperasDoTeste() {
        DefineFonteMonotonica(fonte_);
        DefineDormidor(dormidor_);
    }
    EsperasDoTeste(const EsperasDoTeste&) = delete;
    EsperasDoTeste& operator=(const EsperasDoTeste&) = delete;
    qint64 Esperado() const { return agora_; }
    int Esperas() const { return esperas_; }

private:
    qint64 agora_ = 0;
    int esperas_ = 0;
    FonteMonotonica fonte_;
    Dormidor dormidor_;
};

} // namespace

TEST(EscritaNoLugarTeste, ArquivoTravadoPorOutroProgramaEsperaUmPoucoEDizQueEstaEmUso) {
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0755), 0);
    if (!PodeUsarOutraConta(casa.path())) GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    const struct {
        const char* caso;
        const char* trava;
        bool soltaAoEsperar;
    } casos[] = {
        {"o outro programa solta o registro enquanto a gravação espera", "lockf", true},
        {"o outro programa fica com o registro", "lockf", false},
        {"o outro programa solta o arquivo inteiro enquanto a gravação espera", "flock", true},
        {"o outro programa fica com o arquivo inteiro", "flock", false},
    };
    const QByteArray novo(256 * 1024, 'n');
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString destino = ArquivoDaPessoa(casa.filePath(QString::fromUtf8(c.caso)), "anterior");
        OutroProgramaTrava outro(destino, c.trava);
        ASSERT_TRUE(outro.Travado());
        QString erro;
        bool gravado = false;
        int esperas = 0;
        qint64 esperado = 0;
        {
            const EsperasDoTeste relogio([&] {
                if (c.soltaAoEsperar) outro.Solta();
            });
            const ComoOutraConta pessoa;
            gravado = GravaArquivoDoUsuario(destino, novo, &erro);
            esperas = relogio.Esperas();
            esperado = relogio.Esperado();
        }
        EXPECT_GT(esperas, 0);
        if (c.soltaAoEsperar) {
            EXPECT_TRUE(gravado) << erro.toStdString();
            EXPECT_EQ(LeBytes(destino), novo);
        } else {
            EXPECT_FALSE(gravado);
            EXPECT_EQ(erro, Falhou(destino, QStringLiteral("o arquivo está em uso por outro programa")));
            EXPECT_GE(esperado, EscritaNoLugar::kEsperaMs);
            EXPECT_EQ(LeBytes(destino), "anterior");
        }
        EXPECT_EQ(ConteudoDaPasta(QFileInfo(destino).path()), "lista.html");
    }
}

// Two exports to the same file at once: the file ends as one of them, whole, and each says what
// became of it (written, or the file in use).
TEST(EscritaNoLugarTeste, DoisEscritoresAoMesmoTempoNaoDeixamMistura) {
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0755), 0);
    if (!PodeUsarOutraConta(casa.path())) GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    const QByteArray conteudos[] = {QByteArray(6 * 1024 * 1024, 'a'), QByteArray(6 * 1024 * 1024 - 4096, 'b')};
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE("rodada " + std::to_string(rodada));
        const QString destino = ArquivoDaPessoa(casa.filePath(QString::number(rodada)), "anterior");
        QString erros[2];
        bool gravados[2] = {};
        {
            const ComoOutraConta pessoa;
            std::latch largada(2);
            const auto escritor = [&](int i) {
                largada.arrive_and_wait();
                gravados[i] = GravaArquivoDoUsuario(destino, conteudos[i], &erros[i]);
            };
            std::thread primeiro(escritor, 0), segundo(escritor, 1);
            primeiro.join();
            segundo.join();
        }
        const QByteArray final = LeBytes(destino);
        EXPECT_TRUE(final == conteudos[0] || final == conteudos[1])
            << final.size() << " bytes, começando por " << final.left(1).toStdString() << " e terminando por "
            << final.right(1).toStdString();
        EXPECT_TRUE(gravados[0] || gravados[1]);
        for (int i = 0; i < 2; ++i) {
            if (!gravados[i])
                EXPECT_EQ(erros[i], Falhou(destino, QStringLiteral("o arquivo está em uso por outro programa")));
            // The one that wrote last is the file.
            if (final == conteudos[i]) EXPECT_TRUE(gravados[i]) << erros[i].toStdString();
        }
        EXPECT_EQ(ConteudoDaPasta(QFileInfo(destino).path()), "lista.html");
    }
}

// A full disk of 2 MB: a new file longer than the older one needs room the disk has not, and is
// refused with the older file whole; one that fits in the older file's room is written; with room
// given back, the longer one is written too.
TEST(EscritaNoLugarTeste, DiscoCheioRecusaOQueNaoCabeComOAnteriorInteiro) {
    DiscoPequeno disco(2 * 1024 * 1024);
    if (!disco.Montado() || !PodeUsarOutraConta(disco.Pasta()))
        GTEST_SKIP() << "só como root, onde se monta um disco pequeno";
    const QByteArray anterior(100 * 1024, 'a');
    const QString destino = ArquivoDaPessoa(disco.Pasta(), anterior);
    ASSERT_TRUE(disco.Enche(48 * 1024));
    const struct {
        const char* caso;
        qint64 tamanho;
        char letra;
        qint64 liberado; // given back before the write
        const char* motivo;
    } casos[] = {
        {"200 KB sobre 100 KB, 48 KB livres", 200 * 1024, 'x', 0, "não há espaço livre no disco"},
        {"100 KB sobre 100 KB", 100 * 1024, 'y', 0, nullptr},
        {"200 KB sobre 100 KB, com espaço", 200 * 1024, 'z', 512 * 1024, nullptr},
    };
    QByteArray esperado = anterior;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.liberado) ASSERT_TRUE(disco.Libera(c.liberado));
        const QByteArray novo(c.tamanho, c.letra);
        QString erro;
        bool gravado = false;
        {
            const ComoOutraConta pessoa;
            gravado = GravaArquivoDoUsuario(destino, novo, &erro);
        }
        if (c.motivo) {
            EXPECT_FALSE(gravado);
            EXPECT_EQ(erro, Falhou(destino, QString::fromUtf8(c.motivo)));
        } else {
            EXPECT_TRUE(gravado) << erro.toStdString();
            esperado = novo;
        }
        EXPECT_EQ(LeBytes(destino), esperado);
        EXPECT_EQ(ConteudoDaPasta(QFileInfo(destino).path()), "lista.html");
    }
}

// Where the file system cannot reserve: an older file of 1 MB with holes between its first and
// last 16 KB, on a full disk of 2 MB, written over by 1 MB. Writing over its holes takes room the
// disk has not: the write is refused with the older file byte for byte as it was; with room given
// back, it is written.
TEST(EscritaNoLugarTeste, ArquivoComBuracosOndeODiscoNaoReservaFicaInteiroNaRecusa) {
    if (!NoFilhoSemReserva()) {
        if (::geteuid() != 0) GTEST_SKIP() << "só como root, onde se monta um disco pequeno";
        return RodaSemReserva(
            QStringLiteral("EscritaNoLugarTeste.ArquivoComBuracosOndeODiscoNaoReservaFicaInteiroNaRecusa"));
    }
    ASSERT_TRUE(ProibeReserva());
    DiscoPequeno disco(2 * 1024 * 1024);
    ASSERT_TRUE(disco.Montado());
    const QString destino = disco.Pasta() + QStringLiteral("/lista.html");
    constexpr qint64 kTamanho = 1024 * 1024;
    constexpr qint64 kPonta = 16 * 1024;
    QByteArray anterior(kTamanho, '\0');
    anterior.replace(0, kPonta, QByteArray(kPonta, 'a'));
    anterior.replace(kTamanho - kPonta, kPonta, QByteArray(kPonta, 'b'));
    {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(anterior.left(kPonta)), kPonta);
        ASSERT_TRUE(f.seek(kTamanho - kPonta));
        ASSERT_EQ(f.write(anterior.right(kPonta)), kPonta);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &st), 0);
    ASSERT_LT(st.st_blocks * 512, 4 * kPonta) << "o arquivo anterior não tem buracos";
    ASSERT_TRUE(disco.Enche(48 * 1024));

    const QByteArray novo(kTamanho, 'n');
    const int origem = ::memfd_create("novo", MFD_CLOEXEC);
    ASSERT_GE(origem, 0);
    ASSERT_EQ(::write(origem, novo.constData(), size_t(novo.size())), novo.size());
    const EscritaNoLugar recusada = EscreveNoLugar(destino, origem);
    EXPECT_EQ(recusada.fim, EscritaNoLugar::Fim::Recusado) << recusada.motivo.toStdString();
    EXPECT_EQ(recusada.motivo, QStringLiteral("não há espaço livre no disco"));
    EXPECT_TRUE(LeBytes(destino) == anterior) << "o arquivo anterior não ficou inteiro";

    ASSERT_TRUE(disco.Libera(kTamanho + 256 * 1024));
    const EscritaNoLugar gravada = EscreveNoLugar(destino, origem);
    EXPECT_EQ(gravada.fim, EscritaNoLugar::Fim::Gravado) << gravada.motivo.toStdString();
    EXPECT_TRUE(LeBytes(destino) == novo);
    ::close(origem);
}
