// The writer of files put in place whole: bytes written through its file in one piece or in
// many, or by another writer through the new file's name, take the destination's name only once
// every byte reached the disk. A disk that cannot hold them leaves the older file byte for byte
// and nothing beside it, and the failure names the file and says why, in the same words for
// every way of writing. A file a person names keeps the mode rule: written over, it keeps its
// own mode; new, it gets 0666 less the umask; made read-only by its owner, it is not replaced.
// The new file goes wherever its folder went when the write fails, never into a moved folder
// when it succeeds; any name the file system takes can be written; where nothing can be made or
// renamed beside a file the person may write, it is written in place.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "ArquivoAtomico.h"
#include "DiscoSemReserva.h"
#include "LimiteDeArquivo.h"
#include "MascaraDeModo.h"
#include "OutraConta.h"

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
// (empty when the file took its name). A way with a pause runs `pausa` once every byte went to
// the new file and before it takes the name.
struct Maneira {
    const char* nome;
    bool comPausa;
    std::function<QString(const QString& destino, const std::function<void()>& pausa)> grava;
    QString operator()(const QString& destino, const std::function<void()>& pausa) const {
        return grava(destino, pausa);
    }
    QString operator()(const QString& destino) const {
        return grava(destino, [] {});
    }
};

const Maneira kManeiras[] = {
    {"de uma vez", false,
     [](const QString& destino, const std::function<void()>&) {
         QString erro;
         return GravaArquivoDoUsuario(destino, Conteudo(), &erro) ? QString() : erro;
     }},
    {"em pedaços pelo arquivo", true,
     [](const QString& destino, const std::function<void()>& pausa) {
         ArquivoAtomico a(destino, ArquivoAtomico::kModoDoUsuario);
         if (!a.Abre()) return a.Erro();
         for (qint64 feito = 0; feito < kTamanho; feito += 1000)
             a.Arquivo().write(Conteudo().left(std::min<qint64>(1000, kTamanho - feito)));
         a.Arquivo().flush();
         pausa();
         return a.Conclui() ? QString() : a.Erro();
     }},
    {"por outro escritor, pelo nome", true,
     [](const QString& destino, const std::function<void()>& pausa) {
         ArquivoAtomico a(destino, ArquivoAtomico::kModoDoUsuario);
         if (!a.Abre()) return a.Erro();
         QFile outro(a.Temporario());
         const bool inteiro = outro.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                              outro.write(Conteudo()) == kTamanho && outro.flush();
         outro.close();
         pausa();
         return a.Conclui(inteiro) ? QString() : a.Erro();
     }},
};

QString Falhou(const char* acao, const QString& destino, const QString& motivo) {
    return QStringLiteral("Não foi possível %1 o arquivo %2: %3").arg(QLatin1String(acao), destino, motivo);
}

void GravaAnterior(const QString& caminho) {
    ASSERT_TRUE(GravaBytes(caminho, kAnterior));
    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0640), 0);
}

} // namespace

TEST(ArquivoAtomicoTeste, DiscoSemEspacoDeixaOAnteriorInteiroEDizPorque) {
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
                erro = m(destino);
            }
            EXPECT_EQ(erro,
                      Falhou("gravar", destino, QStringLiteral("o arquivo passa do tamanho permitido")));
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
        EXPECT_EQ(m(sobre), QString());
        EXPECT_EQ(m(novo), QString());
        EXPECT_EQ(LeBytes(sobre), Conteudo());
        EXPECT_EQ(LeBytes(novo), Conteudo());
        EXPECT_EQ(ModoDoArquivo(sobre), QStringLiteral("640"));
        EXPECT_EQ(ModoDoArquivo(novo), QStringLiteral("644"));
        EXPECT_EQ(ConteudoDaPasta(pasta.path()), "novo.txt, sobre.txt");
    }
}

// A folder moved while the file is written takes neither the new file nor its leftovers: the
// write fails, saying why, and the moved folder holds its older file byte for byte and nothing
// else. A folder made anew at the name meanwhile is where the person named the file: it takes it.
TEST(ArquivoAtomicoTeste, PastaMovidaNaoLevaONovoNemFicaComEle) {
    for (const Maneira& m : kManeiras) {
        if (!m.comPausa) continue;
        for (const bool refeita : {false, true}) {
            SCOPED_TRACE(std::string(m.nome) + (refeita ? ", pasta refeita" : ", pasta movida"));
            QTemporaryDir casa;
            ASSERT_TRUE(casa.isValid());
            const QString pasta = casa.filePath(QStringLiteral("relatórios"));
            const QString movida = casa.filePath(QStringLiteral("movida"));
            ASSERT_TRUE(QDir().mkdir(pasta));
            const QString destino = pasta + QStringLiteral("/saida.pdf");
            ASSERT_NO_FATAL_FAILURE(GravaAnterior(destino));
            const QString erro = m(destino, [&] {
                ASSERT_TRUE(QDir().rename(pasta, movida));
                if (refeita) ASSERT_TRUE(QDir().mkdir(pasta));
            });
            if (refeita) {
                EXPECT_EQ(erro, QString());
                EXPECT_EQ(LeBytes(destino), Conteudo());
                EXPECT_EQ(ConteudoDaPasta(pasta), "saida.pdf");
            } else {
                EXPECT_EQ(erro, Falhou("gravar", destino,
                                       QStringLiteral("a pasta do arquivo não existe ou foi movida")));
                EXPECT_FALSE(QFileInfo::exists(pasta));
            }
            EXPECT_EQ(LeBytes(movida + QStringLiteral("/saida.pdf")), kAnterior);
            EXPECT_EQ(ConteudoDaPasta(movida), "saida.pdf");
            EXPECT_EQ(ConteudoDaPasta(casa.path()), refeita ? "movida, relatórios" : "movida");
        }
    }
}

// Every name the file system takes is written, up to its 255 bytes, plain or in characters of
// two bytes; one byte more is refused before anything is made, saying why.
TEST(ArquivoAtomicoTeste, TodoNomeQueOSistemaTomaEhGravado) {
    const QString longos[] = {
        QString(239, u'r') + QStringLiteral(".pdf"), // 243 bytes
        QString(251, u'r') + QStringLiteral(".pdf"), // 255
        QString(120, u'ç'),                          // 240
        QString(120, u'ç') + QStringLiteral(".pdf"), // 244
        QString(127, u'ç') + QStringLiteral("r"),    // 255
    };
    for (const Maneira& m : kManeiras) {
        for (const QString& nome : longos) {
            SCOPED_TRACE(std::string(m.nome) + ", " + std::to_string(QFile::encodeName(nome).size()) +
                         " bytes");
            QTemporaryDir pasta;
            ASSERT_TRUE(pasta.isValid());
            const QString destino = pasta.filePath(nome);
            EXPECT_EQ(m(destino), QString());
            EXPECT_EQ(LeBytes(destino), Conteudo());
            EXPECT_EQ(ConteudoDaPasta(pasta.path()), nome.toStdString());
        }
        SCOPED_TRACE(std::string(m.nome) + ", 256 bytes");
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString destino = pasta.filePath(QString(128, u'ç'));
        EXPECT_EQ(m(destino), Falhou("criar", destino, QStringLiteral("o nome do arquivo é longo demais")));
        EXPECT_EQ(ConteudoDaPasta(pasta.path()), "");
    }
}

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kDaemon = 1;
const char* const kIncompleto = "o arquivo passa do tamanho permitido; o arquivo pode ter ficado incompleto";

// A folder and the file in it, as the person (the other account) finds them.
struct Arranjo {
    const char* caso;
    mode_t modoPasta; // the folder is root's
    uid_t dono;       // of the file: the person's, root's or another account's
    mode_t modoArquivo; // 0: no file there
    bool discoCheio;    // the disk fills while the file is written over in place
    const char* motivo; // the refusal's reason; null when written
    const char* acao = "gravar";
    bool anteriorLongo = false; // the older file is longer than the new one
};

const Arranjo kArranjos[] = {
    {"arquivo da pessoa numa pasta de outra conta", 0755, kOutraConta, 0644, false, nullptr},
    {"arquivo da pessoa, mais longo, numa pasta de outra conta", 0755, kOutraConta, 0644, false, nullptr,
     "gravar", true},
    // The room is reserved before any older byte is touched.
    {"arquivo da pessoa numa pasta de outra conta, disco cheio", 0755, kOutraConta, 0644, true,
     "o arquivo passa do tamanho permitido"},
    // The older file already holds the room; the write over it is what fails.
    {"arquivo da pessoa, mais longo, numa pasta de outra conta, disco cheio", 0755, kOutraConta, 0644, true,
     kIncompleto, "gravar", true},
    {"arquivo de root que todos gravam, numa pasta compartilhada", 01777, kRoot, 0666, false,
     "o arquivo pertence à conta root, numa pasta compartilhada; escolha outro nome ou outra pasta"},
    {"arquivo de outra conta que todos gravam, numa pasta compartilhada", 01777, kDaemon, 0666, false,
     "o arquivo pertence à conta daemon, numa pasta compartilhada; escolha outro nome ou outra pasta"},
    // The person may not make a file in a folder its group shares: written in place, or not at all.
    {"arquivo de root que todos gravam, numa pasta compartilhada do grupo", 01775, kRoot, 0666, false,
     "o arquivo pertence à conta root, numa pasta compartilhada; escolha outro nome ou outra pasta"},
    {"arquivo só de leitura da pessoa numa pasta de outra conta", 0755, kOutraConta, 0444, false,
     "não há permissão de gravação"},
    // In place it would refuse the bytes: the rename must not go round that.
    {"arquivo só de leitura da pessoa numa pasta que todos gravam", 0777, kOutraConta, 0444, false,
     "não há permissão de gravação"},
    {"arquivo só de leitura de outra conta numa pasta que todos gravam", 0777, kRoot, 0444, false,
     "não há permissão de gravação"},
    {"arquivo de outra conta numa pasta compartilhada", 01777, kRoot, 0644, false, "não há permissão de gravação"},
    {"arquivo novo numa pasta de outra conta", 0755, kOutraConta, 0, false, "não há permissão de gravação",
     "criar"},
};

} // namespace

// Written as an ordinary account, a file the person may write is written in place where nothing
// can be made or renamed beside it: it keeps its owner and mode, and nothing is left beside it.
// A disk without room for the new file refuses it with the older file whole; only a disk that
// fills while the older bytes are written over says the file may now be incomplete. Another
// account's file in a shared folder with the sticky bit is never written over, even when its mode
// lets everyone write it: the refusal names its owner. A file the person may not write stays as
// it was, and the refusal says why.
TEST(ArquivoAtomicoTeste, ArquivoGravavelNumaPastaQueNaoTomaNovoEhGravadoNoLugar) {
    if (NoFilhoSemReserva()) ASSERT_TRUE(ProibeReserva());
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0755), 0);
    if (!PodeUsarOutraConta(casa.path()))
        GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    int n = 0;
    for (const Arranjo& a : kArranjos) {
        for (const Maneira& m : kManeiras) {
            if (a.discoCheio && !m.comPausa) continue;
            SCOPED_TRACE(std::string(a.caso) + ", " + m.nome);
            const QString pasta = casa.filePath(QString::number(++n));
            ASSERT_TRUE(QDir().mkdir(pasta));
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), a.modoPasta), 0);
            const QString destino = pasta + QStringLiteral("/lista.txt");
            const QByteArray nome = QFile::encodeName(destino);
            const QByteArray anterior = a.anteriorLongo ? QByteArray(2 * kTamanho, 'a') : kAnterior;
            if (a.modoArquivo) {
                ASSERT_TRUE(GravaBytes(destino, anterior));
                ASSERT_EQ(::chown(nome.constData(), a.dono, a.dono), 0);
                ASSERT_EQ(::chmod(nome.constData(), a.modoArquivo), 0);
            }
            QString erro;
            {
                std::optional<LimiteDeArquivo> disco;
                const ComoOutraConta pessoa;
                erro = m(destino, [&] {
                    if (a.discoCheio) disco.emplace(kTamanho / 2);
                });
            }
            if (!a.motivo) {
                EXPECT_EQ(erro, QString());
                EXPECT_EQ(LeBytes(destino), Conteudo());
            } else {
                EXPECT_EQ(erro, Falhou(a.acao, destino, QString::fromUtf8(a.motivo)));
                if (a.motivo != kIncompleto)
                    EXPECT_EQ(LeBytes(destino), a.modoArquivo ? anterior : QByteArray("<ausente>"));
            }
            EXPECT_EQ(ConteudoDaPasta(pasta), a.modoArquivo ? "lista.txt" : "");
            if (!a.modoArquivo) continue;
            struct stat st {};
            ASSERT_EQ(::stat(nome.constData(), &st), 0);
            EXPECT_EQ(st.st_uid, a.dono);
            EXPECT_EQ(st.st_mode & 07777, a.modoArquivo);
        }
    }
}

// The same where the file system cannot reserve room ahead: the part past the older file's end
// is written first, and a disk without room for it leaves the older file whole.
TEST(ArquivoAtomicoTeste, OMesmoNoLugarOndeODiscoNaoReserva) {
    if (NoFilhoSemReserva()) GTEST_SKIP() << "só no processo de fora";
    if (!PodeUsarOutraConta(QDir::temp().filePath(QStringLiteral("casa"))))
        GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    RodaSemReserva(
        QStringLiteral("ArquivoAtomicoTeste.ArquivoGravavelNumaPastaQueNaoTomaNovoEhGravadoNoLugar"));
}
