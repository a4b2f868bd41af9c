// A file written over in place (the person's file in a folder of another account) is never left
// a mix of two writers: the write holds a lock that another program's record locks and another
// writer in place respect, waits a moment for one held elsewhere, and then says the file is in
// use, the older file whole. A disk that really fills refuses a file longer than the older one
// before touching it, and still takes one that fits in the older file's room.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ApoioTeste.h"
#include "ArquivoAtomico.h"
#include "DiscoPequeno.h"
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

// Another program holding a record lock on the whole file until it is told to let go.
class OutroProgramaTrava {
public:
    explicit OutroProgramaTrava(const QString& arquivo) {
        programa_.start(PythonDoDebian(), {QStringLiteral("-c"), QStringLiteral("import fcntl, sys\n"
                                                                                "f = open(sys.argv[1], 'r+b')\n"
                                                                                "fcntl.lockf(f, fcntl.LOCK_EX)\n"
                                                                                "print('travado', flush=True)\n"
                                                                                "sys.stdin.read()\n"),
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
        bool soltaAoEsperar;
    } casos[] = {
        {"o outro programa solta o arquivo enquanto a gravação espera", true},
        {"o outro programa fica com o arquivo", false},
    };
    const QByteArray novo(256 * 1024, 'n');
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString destino = ArquivoDaPessoa(casa.filePath(QString::fromUtf8(c.caso)), "anterior");
        OutroProgramaTrava outro(destino);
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
