// Every writer of a file a person names takes every name the file system takes, up to its 255
// bytes; writes in place a file the person may write where nothing can be made or renamed
// beside it (the person's file in a folder of another account), keeping the file's owner and
// mode and leaving nothing beside it; never writes over another account's file in a shared
// folder with the sticky bit, saying whose it is; and a print whose folder is moved while its
// pages are written fails, saying why, leaving nothing in the moved folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ApoioTeste.h"
#include "GravadoresDoUsuario.h"
#include "LimiteDeArquivo.h"
#include "OutraConta.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class NomesEPastas : public GravadoresDoUsuario {
protected:
    // Every writer of a file a person names, the graph's pictures and a report printed to PDF
    // among them.
    std::vector<Gravador> Todos() {
        std::vector<Gravador> gravadores = Gravadores();
        for (Gravador& g : GravadoresDeGrafico())
            gravadores.push_back(std::move(g));
        gravadores.push_back(
            {"relatório impresso em PDF", {}, {}, [this](const QString& d) { return ImprimeRelatorio(d); }});
        return gravadores;
    }
    // A folder of its own for each case.
    QString Pasta() {
        const QString pasta = casa.Arquivo(QStringLiteral("casos/%1/").arg(++casos_));
        EXPECT_TRUE(QDir().mkpath(pasta));
        return pasta;
    }

private:
    int casos_ = 0;
};

} // namespace

TEST_F(NomesEPastas, EveryWriterTakesEveryNameTheFileSystemTakes) {
    for (const Gravador& g : Todos()) {
        const qsizetype sufixo = QFile::encodeName(g.sufixoEscrito).size();
        // 255 bytes as written, and 120 characters of two bytes each.
        for (const QString& inicio : {QString(255 - sufixo, u'r'), QString(120, u'ç')}) {
            const std::string caso = std::string(g.nome) + ", " +
                                     std::to_string(QFile::encodeName(inicio + g.sufixoEscrito).size()) +
                                     " bytes";
            const QString pasta = Pasta();
            const QString escrito = pasta + inicio + g.sufixoEscrito;
            EXPECT_EQ(g.grava(pasta + inicio + g.sufixoDado), QString()) << caso;
            EXPECT_GT(QFileInfo(escrito).size(), 0) << caso;
            EXPECT_EQ(ConteudoDaPasta(pasta), QFileInfo(escrito).fileName().toStdString()) << caso;
        }
    }
}

TEST_F(NomesEPastas, EveryWriterWritesInPlaceAFileThePersonMayWriteWhereNoNewFileIsMade) {
    ASSERT_EQ(::chmod(QFile::encodeName(casa.Dir()).constData(), 0755), 0);
    if (!PodeUsarOutraConta(casa.Dir()))
        GTEST_SKIP() << "só como root, com a pasta ao alcance de outra conta";
    const struct {
        const char* caso;
        mode_t modoPasta;
        uid_t dono; // of the file
        mode_t modoArquivo;
        const char* recusa; // what the person is told, when the file is not written over
    } arranjos[] = {
        {"arquivo da pessoa numa pasta de outra conta", 0755, kOutraConta, 0644, nullptr},
        // The person's report would sit in a file its owner controls and reads.
        {"arquivo de outra conta que todos gravam, numa pasta compartilhada", 01777, 0, 0666,
         "o arquivo pertence à conta root, numa pasta compartilhada; escolha outro nome ou outra pasta"},
    };
    for (const Gravador& g : Todos()) {
        for (const auto& a : arranjos) {
            const std::string caso = std::string(g.nome) + ", " + a.caso;
            const QString pasta = Pasta();
            const QString escrito = pasta + QStringLiteral("arquivo") + g.sufixoEscrito;
            const QByteArray nome = QFile::encodeName(escrito);
            ASSERT_TRUE(GravaBytes(escrito, "anterior"));
            ASSERT_EQ(::chown(nome.constData(), a.dono, a.dono), 0);
            ASSERT_EQ(::chmod(nome.constData(), a.modoArquivo), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), a.modoPasta), 0);
            QString aviso;
            {
                const ComoOutraConta pessoa;
                aviso = g.grava(pasta + QStringLiteral("arquivo") + g.sufixoDado);
            }
            if (a.recusa) {
                EXPECT_TRUE(aviso.contains(QStringLiteral("Não foi possível gravar o arquivo ") + escrito +
                                           QStringLiteral(": ") + QString::fromUtf8(a.recusa)))
                    << caso << ": " << aviso.toStdString();
                EXPECT_EQ(LeBytes(escrito), QByteArray("anterior")) << caso;
            } else {
                EXPECT_EQ(aviso, QString()) << caso;
                EXPECT_NE(LeBytes(escrito), QByteArray("anterior")) << caso;
                EXPECT_GT(QFileInfo(escrito).size(), 0) << caso;
            }
            EXPECT_EQ(ConteudoDaPasta(pasta), QFileInfo(escrito).fileName().toStdString()) << caso;
            struct stat st {};
            ASSERT_EQ(::stat(nome.constData(), &st), 0) << caso;
            EXPECT_EQ(st.st_uid, a.dono) << caso;
            EXPECT_EQ(st.st_mode & 07777, a.modoArquivo) << caso;
        }
    }
}

// A text print sent to a file (a PDF, or plain text) whose folder is moved between its pages.
TEST_F(NomesEPastas, ATextPrintWhoseFolderMovesLeavesNothingBehind) {
    for (const QString& extensao : {QStringLiteral(".pdf"), QStringLiteral(".txt")}) {
        SCOPED_TRACE(extensao.toStdString());
        const QString pasta = Pasta() + QStringLiteral("impressos");
        const QString movida = pasta + QStringLiteral(" movidos");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString destino = pasta + QStringLiteral("/lista") + extensao;
        ASSERT_TRUE(GravaBytes(destino, "anterior"));
        ImpressaoTextoArquivo arquivo(destino, ImpressoraPrograma().pageLayout(),
                                      QStringLiteral("Relatório"));
        arquivo.Pagina({QStringLiteral("Ordem de serviço")}, 80);
        ASSERT_TRUE(QDir().rename(pasta, movida));
        arquivo.Pagina({QStringLiteral("Página 2")}, 80);
        EXPECT_FALSE(arquivo.Termina());
        EXPECT_EQ(arquivo.Erro(),
                  QStringLiteral(
                      "Não foi possível gravar o arquivo %1: a pasta do arquivo não existe ou foi movida")
                      .arg(destino));
        EXPECT_EQ(ConteudoDaPasta(movida), ("lista" + extensao).toStdString());
        EXPECT_EQ(LeBytes(movida + QStringLiteral("/lista") + extensao), "anterior");
        EXPECT_FALSE(QFileInfo::exists(pasta));
    }
}
