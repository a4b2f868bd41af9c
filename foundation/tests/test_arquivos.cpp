/*
 * Checks ExisteArquivo's result codes and which texts AbreArquivo opens or refuses. The fixture
 * routes the file, http, https and mailto schemes of QDesktopServices to a Receptor, so an
 * accepted text ends up as a URL in its list. A refusal goes through the warning hook set with
 * DefineAvisoAbertura, and Registra collects it in g_avisos. SetUp installs the handlers and the
 * hook after the resources open. TearDown removes the handlers, puts the previous hook back and
 * then closes the resources.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Arquivos.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Recursos.h"

using namespace zorv;

namespace {

// Receives what QDesktopServices would hand to the desktop, so no program starts.
class Receptor : public QObject {
    Q_OBJECT
public:
    // Every URL the handlers received, in arrival order; each case clears it first, so a size of 1
    // means exactly one open.
    QList<QUrl> abertos;
public slots:
    // setUrlHandler looks this slot up by the name "Abre", so the name and the QUrl parameter must
    // stay as they are.
    void Abre(const QUrl& url) { abertos << url; }
};

// Registra is a free function handed to DefineAvisoAbertura, so what it records lives here; SetUp
// empties it for each test.
QStringList g_avisos;
// Records "title | message", the form RecusaProgramasEOutrosEsquemas compares against.
void Registra(const QString& mensagem, const QString& titulo) {
    g_avisos << titulo + QStringLiteral(" | ") + mensagem;
}

// Writes one byte and applies the mode with chmod after closing, so the file gets exactly `modo`
// whatever the umask. The open is not checked. Returns the path so a call can build a case.
QString Cria(const QString& caminho, int modo) {
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write("x");
    f.close();
    ::chmod(QFile::encodeName(caminho).constData(), modo);
    return caminho;
}

class Arquivos : public ::testing::Test {
protected:
    void SetUp() override {
        ctx().g_titulo = QStringLiteral("ZORV");
        ASSERT_TRUE(AbreArquivoRecursos());
        // These four schemes are routed to the receptor, so none of the tested texts reaches a
        // real program.
        for (const char* esquema : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(esquema), &receptor, "Abre");
        // Keeps the hook that was in place so TearDown can restore it.
        anterior = DefineAvisoAbertura(&Registra);
        g_avisos.clear();
    }
    void TearDown() override {
        for (const char* esquema : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(esquema));
        DefineAvisoAbertura(anterior);
        FechaArquivoRecursos();
    }
    teste::CasaTemporaria casa;
    Receptor receptor;
    AvisoAbertura anterior = nullptr;
};

} // namespace

// The table fixes the codes. Anything that exists, or a wildcard that matches, gives -1, including
// a folder, a trailing slash and an unreadable file. A missing name, a name in other case, a path
// through a file or a wildcard matching nothing gives 0. An empty path, an embedded NUL or a
// 5000-character name gives 2.
TEST(ExisteArquivo, Casos) {
    QTemporaryDir t;
    Cria(t.filePath("nota.txt"), 0644);
    // Mode 0: the file can't be read, yet the table still expects -1 for it.
    Cria(t.filePath(".oculto"), 0);
    QDir(t.path()).mkdir("pasta");
    const struct {
        QString caminho;
        int esperado;
    } casos[] = {
        {"", 2},
        {"/", -1},
        {t.path(), -1},
        {t.path() + "/", -1},
        {t.filePath("pasta"), -1},
        {t.filePath("nota.txt"), -1},
        {t.filePath(".oculto"), -1},
        {t.filePath("NOTA.TXT"), 0},
        {t.filePath("falta.txt"), 0},
        {t.filePath("nota.txt/dentro"), 0},
        {t.filePath("*.txt"), -1},
        {t.filePath("n?ta.*"), -1},
        {t.filePath("*.*"), -1},
        {t.filePath("*.pdf"), 0},
        {t.filePath("falta/*.txt"), 0},
        {t.filePath("nota") + QChar(0) + ".txt", 2},
        {t.filePath(QString(5000, QLatin1Char('n'))), 2},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExisteArquivo(c.caminho), c.esperado) << qPrintable(c.caminho);
}

TEST_F(Arquivos, AbreEnderecosEDocumentos) {
    const QString doc = Cria(casa.Arquivo("Relatório.pdf"), 0644);
    const struct {
        QString texto;
        QUrl url;
    } casos[] = {
        {doc, QUrl::fromLocalFile(doc)},
        {"https://www.exemplo.com.br/ajuda?x=1", QUrl("https://www.exemplo.com.br/ajuda?x=1")},
        {"HTTP://Exemplo.com", QUrl("http://exemplo.com")},
        {"mailto:oficina@exemplo.com.br?subject=OS", QUrl("mailto:oficina@exemplo.com.br?subject=OS")},
    };
    for (const auto& c : casos) {
        receptor.abertos.clear();
        EXPECT_TRUE(AbreArquivo(c.texto)) << qPrintable(c.texto);
        ASSERT_EQ(receptor.abertos.size(), 1) << qPrintable(c.texto);
        EXPECT_EQ(receptor.abertos.front(), c.url);
    }
    EXPECT_TRUE(g_avisos.isEmpty());
}

// Refused texts include an executable (0755), one executable only by others (0641) and a .txt link
// to a program. Also refused are a missing file, a folder, a device, an empty text and file URLs
// written as text. So are other schemes, addresses with no host or target, and one with a space.
TEST_F(Arquivos, RecusaProgramasEOutrosEsquemas) {
    const QString doc = Cria(casa.Arquivo("nota.txt"), 0644);
    const QString programa = Cria(casa.Arquivo("programa"), 0755);
    const QString soOutros = Cria(casa.Arquivo("script.sh"), 0641);
    const QString link = casa.Arquivo("leia-me.txt");
    QFile::link(programa, link);
    const QString recusados[] = {
        programa,
        soOutros,
        link,
        casa.Arquivo("falta.pdf"),
        casa.Dir(),
        "/dev/null",
        "",
        "file://" + doc,
        "FILE:" + doc,
        "javascript:alert(1)",
        "smb://servidor/publico/nota.txt",
        "http:",
        "https:///sem-servidor",
        "mailto:",
        "http://exemplo.com/com espaço",
    };
    // Every refusal must warn once with resource string 73 under the context title. The text is
    // checked non-empty so the comparison tests real content.
    const QString mensagem = CarregaResString(73);
    ASSERT_FALSE(mensagem.isEmpty());
    for (const QString& texto : recusados) {
        g_avisos.clear();
        EXPECT_FALSE(AbreArquivo(texto)) << qPrintable(texto);
        EXPECT_EQ(g_avisos, QStringList{"ZORV | " + mensagem}) << qPrintable(texto);
    }
    // No refused text reached any handler.
    EXPECT_TRUE(receptor.abertos.isEmpty());
}

#include "test_arquivos.moc"
