/*
 * Exercises ZipZLib by writing real archives in a temporary folder and reading them back with the
 * system's unzip. It covers the settings and result texts, and the checks made before anything is
 * written. It also covers entries whose contents and names must come back intact, progress
 * reports, cancellation, a source file that shrinks while it is read, and writes that fail at a
 * file-size limit. Results are read as the text of ZipLastError, a number such as "-20". unzip's
 * listing and output are the only judge of what landed in the archive.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "DeflateParalelo.h"
#include "ZipZLib.h"

using namespace zorv;

namespace {

// The same seed gives the same bytes, so a failing case repeats; random bytes barely compress.
QByteArray Aleatorio(qsizetype n, quint32 semente) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(semente);
    for (auto& c : b)
        c = char(g.bounded(256));
    return b;
}

// Runs the system's own unzip; the exit status and what it printed.
std::pair<int, QByteArray> Unzip(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("unzip"), argumentos);
    // An unzip that does not end normally reports -1 instead of an exit code, so a crash is never
    // read as success.
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

QStringList Entradas(const QString& zip) {
    const auto [codigo, saida] = Unzip({"-Z1", zip});
    // A failed listing becomes a single entry. It is an empty string when unzip calls the archive
    // empty and "<ilegivel>" otherwise, so a test can tell a well-formed archive with no entries
    // from a broken one.
    if (codigo != 0) return {saida.trimmed() == "Empty zipfile." ? QString() : QStringLiteral("<ilegivel>")};
    return QString::fromLatin1(saida).split('\n', Qt::SkipEmptyParts);
}

class Zip : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, removed with the fixture.
    QTemporaryDir dir;
    QString Caminho(const QString& nome) const { return dir.filePath(nome); }
};

TEST(ZipZLibPropriedades, NivelBlocoTextosEEstadoInicial) {
    ZipZLib z;
    EXPECT_EQ(z.ZipLastError(), "0");
    EXPECT_EQ(z.ZipGetMessageError(), "No errors...");
    EXPECT_EQ(z.ZipLevelCompression(), -1);
    // Levels 0, 1, 9 and -1 are kept as given; 5 and -2 read back as -1.
    for (auto [dado, lido] : {std::pair{5, -1}, {9, 9}, {0, 0}, {1, 1}, {-1, -1}, {-2, -1}}) {
        z.ZipLevelCompression(dado);
        EXPECT_EQ(z.ZipLevelCompression(), lido) << dado;
    }
    // 65536 is not kept: the block size still reads 16384.
    z.ZipBlockSizeToRead(65536);
    EXPECT_EQ(z.ZipBlockSizeToRead(), 16384);
    const std::pair<int, const char*> textos[] = {{10, "Action canceled by user!"},
                                                  {-3, "No zip file name informed!"},
                                                  {-5, "No files to zip!"},
                                                  {-10, "Error in zip file creation!"},
                                                  {-20, "File not found!"},
                                                  {-30, "Error reading file!"},
                                                  {-40, "Error writing in new zip file!"},
                                                  {-50, "Error adding new file in zip!"},
                                                  {7, ""}};
    for (auto [codigo, texto] : textos)
        EXPECT_EQ(ZipZLib::TextoResultado(codigo), texto) << codigo;
    // Cancelling sets the last error to 10 even when no zip is running.
    z.ZipCancel();
    EXPECT_EQ(z.ZipLastError(), "10");
}

TEST_F(Zip, SemNomeOuSemArquivosNadaECriado) {
    ZipZLib semNada;
    semNada.Zip();
    // With neither a name nor files the result is -3, not -5.
    EXPECT_EQ(semNada.ZipLastError(), "-3"); // the name is tested first

    ZipZLib semArquivos;
    semArquivos.ZipFileName(Caminho("a.zip"));
    semArquivos.Zip();
    EXPECT_EQ(semArquivos.ZipLastError(), "-5");

    ZipZLib pastaAusente;
    pastaAusente.ZipFileName(Caminho("nao/existe/a.zip"));
    pastaAusente.ZipAddFile(Caminho("x"));
    pastaAusente.Zip();
    // The missing folders are not created, and the temporary folder stays empty, so no partial
    // file is left behind.
    EXPECT_EQ(pastaAusente.ZipLastError(), "-10");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(Zip, ArquivoAusenteDeixaArquivoSemEntradas) {
    ASSERT_TRUE(teste::GravaBytes(Caminho("b.dat"), "conteudo"));
    ZipZLib z;
    z.ZipFileName(Caminho("a.zip"));
    z.ZipAddFile(Caminho("falta.dat"), "falta.dat");
    z.ZipAddFile(Caminho("b.dat"), "b.dat");
    // Of the three, only b.dat can be read; the missing file and the folder are not.
    z.ZipAddFile(dir.path()); // a folder is not a file either
    z.Zip();
    EXPECT_EQ(z.ZipLastError(), "-20");
    EXPECT_EQ(z.ZipGetMessageError(), "File not found!");
    ASSERT_TRUE(QFile::exists(Caminho("a.zip")));
    // b.dat, added after the missing file, is not written either.
    EXPECT_EQ(Entradas(Caminho("a.zip")), QStringList({""})); // a whole archive with no entry
}

TEST_F(Zip, EntradasIntegrasNomesETamanhosDeBloco) {
    struct Caso {
        const char* arquivo;
        qsizetype tamanho;
        const char* nome; // "" : stored under its path
    };
    // The sizes cover an empty file, an exact multiple of 16384, a multiple plus a 77-byte tail,
    // more than three DeflateParalelo pieces, and a long run of one byte.
    const Caso casos[] = {{"vazio.dat", 0, "vazio.dat"},
                          {"dois_blocos.dat", 2 * 16384, "DADOS.db"},
                          {"impar.dat", 3 * 16384 + 77, ""},
                          {"pedacos.dat", 3 * DeflateParalelo::kPedaco + 77, "pedacos.dat"},
                          {"texto.dat", 200000, "t.txt"}};
    ZipZLib z;
    z.ZipFileName(Caminho("a.zip"));
    QList<QByteArray> conteudos;
    for (const Caso& c : casos) {
        // Text compresses, random bytes do not: both paths of deflate are walked. A random run
        // repeated over several pieces is matched across their borders, through the dictionary.
        if (c.tamanho == 200000)
            conteudos.push_back(QByteArray(c.tamanho, 'a'));
        else if (c.tamanho > DeflateParalelo::kPedaco)
            conteudos.push_back(Aleatorio(1000, 9).repeated(c.tamanho / 1000 + 1).left(c.tamanho));
        else
            conteudos.push_back(Aleatorio(c.tamanho, 7));
        ASSERT_TRUE(teste::GravaBytes(Caminho(c.arquivo), conteudos.back()));
        z.ZipAddFile(Caminho(c.arquivo), c.nome);
    }
    // ListaArquivos ends each entry with QChar(0). A path with a stored name carries QChar(1) and
    // then the name, while the entry given "" holds just its path.
    EXPECT_EQ(z.ListaArquivos(), Caminho("vazio.dat") + QChar(1) + "vazio.dat" + QChar(0) +
                                     Caminho("dois_blocos.dat") + QChar(1) + "DADOS.db" + QChar(0) +
                                     Caminho("impar.dat") + QChar(0) + Caminho("pedacos.dat") + QChar(1) +
                                     "pedacos.dat" + QChar(0) + Caminho("texto.dat") + QChar(1) + "t.txt" +
                                     QChar(0));
    std::optional<double> ultimoGeral;
    QStringList porArquivo;
    // Each call carries the overall percentage and, when present, the file's path, QChar(0) and
    // that file's own percentage.
    z.ZipParent([&](std::optional<double> geral, std::optional<QString> proprio) {
        ultimoGeral = geral;
        if (proprio) porArquivo << *proprio;
    });
    z.Zip();
    ASSERT_EQ(z.ZipLastError(), "0");
    // unzip -t checks every entry's CRC; 0 means all passed.
    EXPECT_EQ(Unzip({"-tq", Caminho("a.zip")}).first, 0);
    const QString impar = Caminho("impar.dat");
    // Entries keep the order they were added in; impar.dat, with no name, is stored under its full
    // path.
    EXPECT_EQ(Entradas(Caminho("a.zip")),
              QStringList({"vazio.dat", "DADOS.db", impar, "pedacos.dat", "t.txt"}));
    for (int i = 0; i < 5; ++i) {
        const QString nome = QString::fromUtf8(casos[i].nome).isEmpty() ? impar : casos[i].nome;
        EXPECT_EQ(Unzip({"-p", Caminho("a.zip"), nome}).second, conteudos[i]) << casos[i].arquivo;
    }
    ASSERT_TRUE(ultimoGeral.has_value());
    EXPECT_DOUBLE_EQ(*ultimoGeral, 100);
    EXPECT_EQ(porArquivo.last(), Caminho("texto.dat") + QChar(0) + "100");
    // dois_blocos.dat is exactly two 16384-byte blocks, so after its first block it reports 50.
    EXPECT_TRUE(porArquivo.contains(Caminho("dois_blocos.dat") + QChar(0) + "50"));
}

TEST_F(Zip, CancelamentoEArquivoQueEncolheParamOLaco) {
    // Ten blocks of 16384 bytes give several callbacks within the first file.
    ASSERT_TRUE(teste::GravaBytes(Caminho("grande.dat"), Aleatorio(10 * 16384, 3)));
    ASSERT_TRUE(teste::GravaBytes(Caminho("depois.dat"), "x"));
    {
        ZipZLib z;
        z.ZipFileName(Caminho("c.zip"));
        z.ZipAddFile(Caminho("grande.dat"), "grande.dat");
        z.ZipAddFile(Caminho("depois.dat"), "depois.dat");
        int blocos = 0;
        z.ZipParent([&](auto, auto) {
            // Cancelling inside the second callback stops the loop at once. There is no third call
            // and depois.dat never reaches the archive, while grande.dat's entry is still listed.
            if (++blocos == 2) z.ZipCancel();
        });
        z.Zip();
        EXPECT_EQ(z.ZipLastError(), "10");
        EXPECT_EQ(blocos, 2);
        EXPECT_EQ(Entradas(Caminho("c.zip")), QStringList({"grande.dat"}));
    }
    {
        ZipZLib z;
        z.ZipFileName(Caminho("d.zip"));
        z.ZipAddFile(Caminho("grande.dat"), "grande.dat");
        // Every callback cuts the source to one block plus 100 bytes, so a later read comes up
        // short and the zip ends with -30.
        z.ZipParent([&](auto, auto) { QFile::resize(Caminho("grande.dat"), 16384 + 100); });
        z.Zip();
        EXPECT_EQ(z.ZipLastError(), "-30");
    }
}

// The archive's writes hit the file-size limit: the close that writes the central directory
// fails too, and that must count.
TEST_F(Zip, EscritaQueFalhaDa40) {
    ASSERT_TRUE(teste::GravaBytes(Caminho("grande.dat"), Aleatorio(1 << 20, 5)));
    // 300000 bytes stops the writes inside the entry's data. The second limit lies just above the
    // source's size, so the failure falls near the end, where the close writes the central
    // directory. Both must give -40 and an archive unzip rejects.
    for (qint64 limite : {qint64(300000), qint64(1 << 20) + 200}) {
        // The limit is set in a forked child so it does not bind the test process. The child
        // ignores SIGXFSZ, so a write past the limit fails instead of killing it.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{rlim_t(limite), rlim_t(limite)};
            ::setrlimit(RLIMIT_FSIZE, &r);
            ZipZLib z;
            z.ZipFileName(Caminho("e.zip"));
            z.ZipAddFile(Caminho("grande.dat"), "grande.dat");
            z.Zip();
            ::_exit(-z.Codigo());
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFEXITED(estado));
        // The child exits with minus its code, so -40 reads back as 40.
        EXPECT_EQ(WEXITSTATUS(estado), 40) << limite;
        EXPECT_NE(Unzip({"-tq", Caminho("e.zip")}).first, 0) << limite;
    }
}

} // namespace
