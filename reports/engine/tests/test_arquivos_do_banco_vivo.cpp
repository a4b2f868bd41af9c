// Every writer of a file a person names (a report exported in each format, a query's data, a
// text print sent to a file, a PDF print, a stored media file) refuses a name that comes to a
// file of the live database: through a symbolic or hard link under another name and folder, a
// chain of links, a link to a file SQLite has not made yet, or the file's own name spelled
// another way. The refusal says why, and the database stays whole: the writers run after the
// name was chosen, so a link made meanwhile is caught where the file is written. A resource file
// that lacks the refusal's text, or none at all, changes nothing of that: the same words say it.
// And a writer that cannot put every byte on the disk (a full disk, a file-size limit) says so
// and leaves nothing behind: neither a file cut short under the name nor a temporary one beside.
#include <gtest/gtest.h>

#include "GravadorRecursos.h"
#include "GravadoresDoUsuario.h"
#include "LimiteDeArquivo.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

constexpr int kTextoGravacaoRecusada = 26001;

class ArquivosDoBancoVivo : public GravadoresDoUsuario {};

// The resource file the program reads while the writers run.
enum class Recursos { Completos, SemARecusa, Ausentes };

// The program's texts as the sources hold them.
GravadorRecursos::FonteTextos Textos() {
    return GravadorRecursos::LeFonteTextos(DiretorioFontes() + QStringLiteral("/resources/textos.txt"));
}

// Puts the resource file of the case in the home and opens it (when there is one).
void PreparaRecursos(Recursos recursos) {
    FechaArquivoRecursos();
    if (recursos == Recursos::Completos) {
        ASSERT_TRUE(AbreArquivoRecursos());
        return;
    }
    ASSERT_TRUE(QFile::remove(ctx().ArquivoRecursos));
    if (recursos == Recursos::Ausentes) return;
    const GravadorRecursos::FonteTextos fonte = Textos();
    GravadorRecursos gravador(fonte.chave);
    for (auto it = fonte.textos.cbegin(); it != fonte.textos.cend(); ++it)
        if (it.key() != kTextoGravacaoRecusada) gravador.AdicionaTexto(it.key(), it.value());
    gravador.Grava(ctx().ArquivoRecursos);
    ASSERT_TRUE(AbreArquivoRecursos());
}

class DiscoCheio : public GravadoresDoUsuario {};

} // namespace

TEST_F(ArquivosDoBancoVivo, EveryWriterRefusesTheDatabaseFilesThroughAnyName) {
    const QString recusa = Textos().textos.value(kTextoGravacaoRecusada).section(QStringLiteral("[1]"), 1);
    ASSERT_FALSE(recusa.isEmpty());
    // Without a resource file every text the program asks for is reported missing.
    const struct SemAvisos {
        AvisoRecursos anterior = DefineAvisoRecursos([](const QString&) {});
        ~SemAvisos() { DefineAvisoRecursos(anterior); }
    } semAvisos;
    for (const auto& [recursos, descricao] :
         {std::pair{Recursos::Completos, "recursos completos"},
          std::pair{Recursos::SemARecusa, "recursos sem o texto da recusa"},
          std::pair{Recursos::Ausentes, "sem arquivo de recursos"}}) {
        ASSERT_NO_FATAL_FAILURE(PreparaRecursos(recursos));
        for (const Gravador& g : Gravadores()) {
            for (const BancoVivo::Nome& n : banco->Nomes(g.sufixoEscrito)) {
                const QString caso = QString::fromUtf8(descricao) + QStringLiteral(", ") +
                                     QString::fromUtf8(g.nome) + QStringLiteral(", ") + n.caso;
                const QString dado = n.caminho.chopped(g.sufixoEscrito.size()) + g.sufixoDado;
                const std::string antes = banco->Estado();
                const QString aviso = g.grava(dado);
                EXPECT_EQ(banco->Estado(), antes) << caso.toStdString();
                EXPECT_TRUE(aviso.contains(recusa) && aviso.contains(QFileInfo(n.caminho).fileName()))
                    << caso.toStdString() << ": " << aviso.toStdString();
            }
            banco->Intacto(QString::fromUtf8(descricao) + QStringLiteral(", ") + QString::fromUtf8(g.nome));
        }
    }
}

TEST_F(DiscoCheio, AWriterThatCannotWriteEveryByteSaysSoAndLeavesNoFile) {
    std::vector<Gravador> gravadores = GravadoresDeArquivo();
    for (Gravador& g : GravadoresDeGrafico())
        gravadores.push_back(std::move(g));
    gravadores.push_back(
        {"relatório impresso em PDF", {}, {}, [this](const QString& d) { return ImprimeRelatorio(d); }});
    for (const Gravador& g : gravadores) {
        const QString pasta = casa.Arquivo(QStringLiteral("cheio/%1/").arg(QString::fromUtf8(g.nome)));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString dado = pasta + QStringLiteral("arquivo") + g.sufixoDado,
                      escrito = pasta + QStringLiteral("arquivo") + g.sufixoEscrito;
        // The whole file's size, where the disk has room.
        EXPECT_EQ(g.grava(dado), QString()) << g.nome;
        const qint64 tamanho = QFileInfo(escrito).size();
        ASSERT_GT(tamanho, 1) << g.nome;
        ASSERT_TRUE(QFile::remove(escrito)) << g.nome;
        for (const qint64 limite : LimiteDeArquivo::Cortes(tamanho)) {
            const std::string caso = std::string(g.nome) + ", limite de " + std::to_string(limite) + " bytes";
            QString aviso;
            {
                const LimiteDeArquivo disco(limite);
                aviso = g.grava(dado);
            }
            EXPECT_FALSE(aviso.isEmpty()) << caso;
            EXPECT_EQ(ConteudoDaPasta(pasta), "") << caso;
            QDir(pasta).removeRecursively();
            QDir().mkpath(pasta);
        }
    }
}
