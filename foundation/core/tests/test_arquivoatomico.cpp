// The writer of files put in place whole: bytes written through its file in one piece or in
// many, or by another writer through the new file's name, take the destination's name only once
// every byte reached the disk. A disk that cannot hold them leaves the older file byte for byte
// and nothing beside it, and the failure names the file and says why, in the same words for
// every way of writing. A file a person names keeps the mode rule: written over, it keeps its
// own mode; new, it gets 0666 less the umask; made read-only by its owner, it is not replaced.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "ArquivoAtomico.h"
#include "LimiteDeArquivo.h"
#include "MascaraDeModo.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// More than QFile keeps in its buffer, so that a write goes straight to the disk and may get
// only partway.
constexpr qint64 kTamanho = 64 * 1024;
const QByteArray kAnterior("o arquivo anterior");

QByteArray Conteudo() {
    return QByteArray(kTamanho, 'z');
}

// One way of writing the whole content to `destino`; what the writer said of its failure
// (empty when the file took its name).
struct Maneira {
    const char* nome;
    std::function<QString(const QString& destino)> grava;
};

const Maneira kManeiras[] = {
    {"de uma vez",
     [](const QString& destino) {
         QString erro;
         return GravaArquivoDoUsuario(destino, Conteudo(), &erro) ? QString() : erro;
     }},
    {"em pedaços pelo arquivo",
     [](const QString& destino) {
         ArquivoAtomico a(destino, ArquivoAtomico::kModoDoUsuario);
         if (!a.Abre()) return a.Erro();
         for (qint64 feito = 0; feito < kTamanho; feito += 1000)
             a.Arquivo().write(Conteudo().left(std::min<qint64>(1000, kTamanho - feito)));
         return a.Conclui() ? QString() : a.Erro();
     }},
    {"por outro escritor, pelo nome",
     [](const QString& destino) {
         ArquivoAtomico a(destino, ArquivoAtomico::kModoDoUsuario);
         if (!a.Abre()) return a.Erro();
         QFile outro(a.Temporario());
         const bool inteiro = outro.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                              outro.write(Conteudo()) == kTamanho && outro.flush();
         outro.close();
         return a.Conclui(inteiro) ? QString() : a.Erro();
     }},
};

void GravaAnterior(const QString& caminho) {
    ASSERT_TRUE(GravaBytes(caminho, kAnterior));
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0640), 0);
}

} // namespace

TEST(ArquivoAtomicoTeste, DiscoSemEspacoDeixaOAnteriorInteiroEDizPorque) {
    const QString porque = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const Maneira& m : kManeiras) {
        for (const qint64 limite : LimiteDeArquivo::Cortes(kTamanho)) {
            SCOPED_TRACE(std::string(m.nome) + ", limite de " + std::to_string(limite) + " bytes");
            QTemporaryDir pasta;
            ASSERT_TRUE(pasta.isValid());
            const QString destino = pasta.filePath(QStringLiteral("relatório.html"));
            ASSERT_NO_FATAL_FAILURE(GravaAnterior(destino));
            QString erro;
            {
                const LimiteDeArquivo disco(limite);
                erro = m.grava(destino);
            }
            EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, porque));
            EXPECT_EQ(LeBytes(destino), kAnterior);
            EXPECT_EQ(ModoDoArquivo(destino), QStringLiteral("640"));
            EXPECT_EQ(ConteudoDaPasta(pasta.path()), "relatório.html");
        }
    }
}

TEST(ArquivoAtomicoTeste, InteiroTomaONomeComOModoDoArquivoDoUsuario) {
    const MascaraDeModo mascara(022);
    for (const Maneira& m : kManeiras) {
        SCOPED_TRACE(m.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString sobre = pasta.filePath(QStringLiteral("sobre.txt"));
        const QString novo = pasta.filePath(QStringLiteral("novo.txt"));
        ASSERT_NO_FATAL_FAILURE(GravaAnterior(sobre));
        EXPECT_EQ(m.grava(sobre), QString());
        EXPECT_EQ(m.grava(novo), QString());
        EXPECT_EQ(LeBytes(sobre), Conteudo());
        EXPECT_EQ(LeBytes(novo), Conteudo());
        EXPECT_EQ(ModoDoArquivo(sobre), QStringLiteral("640"));
        EXPECT_EQ(ModoDoArquivo(novo), QStringLiteral("644"));
        EXPECT_EQ(ConteudoDaPasta(pasta.path()), "novo.txt, sobre.txt");
    }
}

// An older file its owner made read-only stays as it is, for whoever may not write it, and the
// refusal says why: in place it would have refused the bytes, and the rename must not go round
// that. The write runs in a process of its own, as an account without root's reach when the
// tests run as root.
TEST(ArquivoAtomicoTeste, ArquivoSoDeLeituraFicaComoEstava) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    const QString destino = pasta.filePath(QStringLiteral("protegido.txt"));
    ASSERT_NO_FATAL_FAILURE(GravaAnterior(destino));
    ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), 0444), 0);
    const QByteArray esperado = QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(destino, QString::fromLocal8Bit(std::strerror(EACCES)))
                                    .toUtf8();
    int canal[2];
    ASSERT_EQ(::pipe(canal), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(canal[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        QString erro;
        const bool gravou = GravaArquivoDoUsuario(destino, Conteudo(), &erro);
        const QByteArray dito = erro.toUtf8();
        const bool enviado = ::write(canal[1], dito.constData(), size_t(dito.size())) == dito.size();
        ::_exit(gravou ? 1 : enviado ? 0 : 2);
    }
    ::close(canal[1]);
    QByteArray dito;
    char pedaco[512];
    for (ssize_t n; (n = ::read(canal[0], pedaco, sizeof pedaco)) > 0;)
        dito.append(pedaco, n);
    ::close(canal[0]);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "1: substituído; 2: sem resposta; 3: sem outra conta";
    EXPECT_EQ(dito, esperado);
    EXPECT_EQ(LeBytes(destino), kAnterior);
    EXPECT_EQ(ModoDoArquivo(destino), QStringLiteral("444"));
    EXPECT_EQ(ConteudoDaPasta(pasta.path()), "protegido.txt");
}
