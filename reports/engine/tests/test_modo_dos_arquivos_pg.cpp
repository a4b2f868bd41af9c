// Every writer of a file a person names gives it the mode other desktop programs give: a new file
// gets 0666 less the umask, a file written over keeps the mode it had; the export of a query's
// rows too when they come from the PostgreSQL server, whose files are none of its concern.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ApoioTeste.h"
#include "GravadoresDoUsuario.h"
#include "LogCopia.h"
#include "MascaraDeModo.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ModoDosArquivos : public GravadoresDoUsuario {};

// Runs the writer under umasks 022 and 077, on a new name and over a file of mode 0640, each time
// in a name of its own in `pasta`, and checks the mode the file ends with.
void ConfereModos(const Gravador& g, const QString& pasta) {
    constexpr mode_t kModoAnterior = 0640;
    struct Caso {
        mode_t mascara;
        bool existe;
        mode_t esperado;
    };
    const Caso casos[] = {
        {022, false, 0644}, {077, false, 0600}, {022, true, kModoAnterior}, {077, true, kModoAnterior}};
    QDir().mkpath(pasta);
    for (const Caso& c : casos) {
        const QString caso = QStringLiteral("%1, umask %2, %3")
                                 .arg(QString::fromUtf8(g.nome), QString::number(c.mascara, 8),
                                      c.existe ? QStringLiteral("sobre um arquivo") : QStringLiteral("novo"));
        SCOPED_TRACE(caso.toStdString());
        const QString base = QDir(pasta).filePath(QStringLiteral("arquivo%1").arg(QDir(pasta).count()));
        const QString escrito = base + g.sufixoEscrito;
        if (c.existe) {
            ASSERT_TRUE(GravaBytes(escrito, "anterior"));
            ASSERT_EQ(::chmod(QFile::encodeName(escrito).constData(), kModoAnterior), 0);
        }
        QString aviso;
        {
            const MascaraDeModo mascara(c.mascara);
            aviso = g.grava(base + g.sufixoDado);
        }
        EXPECT_EQ(aviso, QString());
        EXPECT_NE(LeBytes(escrito), QByteArray("anterior"));
        EXPECT_EQ(ModoDoArquivo(escrito), QString::number(c.esperado, 8));
    }
}

} // namespace

TEST_F(ModoDosArquivos, ANewFileFollowsTheUmaskAndAnOverwrittenOneKeepsItsMode) {
    std::vector<Gravador> gravadores = Gravadores();
    for (Gravador& g : GravadoresDeGrafico())
        gravadores.push_back(std::move(g));
    gravadores.push_back({"registro de erros da cópia", {}, {}, [](const QString& dado) {
                              LogCopia log(dado, [] {});
                              return Descricao([&] {
                                  log.Registra(1, QStringLiteral("Cores"), QStringLiteral("Cor"), 3022,
                                               QStringLiteral("Chave repetida"));
                              });
                          }});
    for (const Gravador& g : gravadores)
        ConfereModos(g, casa.Arquivo(QStringLiteral("gravados")));
}

TEST(ModoDosDadosDoServidor, TheExportOfAQuerysRowsTakesTheSameRule) {
    if (!TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
    BancoDeTeste b(Motor::PostgreSQL);
    b.Sql(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"), {QStringLiteral("AZUL")});
    ConfereModos({"dados da consulta no PostgreSQL",
                  {},
                  {},
                  [&b](const QString& dado) { return ExportaCores(&b.Banco(), dado); }},
                 b.Casa().Arquivo(QStringLiteral("gravados")));
}
