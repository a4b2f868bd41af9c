// A run's files put under their names together: an older file waits beside its name, hidden,
// named for what it is and readable by its owner alone, and comes back with its own mode when the
// set is undone; where the folder lets nothing be renamed, the older bytes are written back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ApoioTeste.h"
#include "ArquivosJuntos.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

QStringList Nomes(const QString& pasta) {
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

mode_t Modo(const QString& arquivo) {
    struct stat st {};
    return ::lstat(QFile::encodeName(arquivo).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

TEST(ArquivosJuntos, AnteriorEsperaPrivadoAoLadoEVoltaComSeuModo) {
    PastaEmTmp pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString a = pasta.filePath(QStringLiteral("listagem 1.jpg"));
    const QString b = pasta.filePath(QStringLiteral("listagem 2.jpg"));
    ASSERT_TRUE(GravaBytes(a, "anterior"));
    ASSERT_EQ(::chmod(QFile::encodeName(a).constData(), 0644), 0);

    for (const bool desfaz : {true, false}) {
        SCOPED_TRACE(desfaz ? "desfeito" : "concluído");
        ArquivosJuntos juntos;
        ASSERT_TRUE(juntos.Poe(a, "nova 1")) << juntos.Erro().toStdString();
        ASSERT_TRUE(juntos.Poe(b, "nova 2")) << juntos.Erro().toStdString();
        EXPECT_EQ(LeBytes(a), "nova 1");
        EXPECT_EQ(LeBytes(b), "nova 2");
        // The older file waits beside its name, hidden and saying what it is, its owner's alone.
        const QStringList nomes = Nomes(pasta.path());
        ASSERT_EQ(nomes.size(), 3) << nomes.join(u' ').toStdString();
        const QString afastado = pasta.filePath(nomes[0]);
        EXPECT_TRUE(nomes[0].startsWith(QStringLiteral(".listagem 1.jpg.anterior.")))
            << nomes[0].toStdString();
        EXPECT_EQ(LeBytes(afastado), "anterior");
        EXPECT_EQ(Modo(afastado), mode_t(0600));
        EXPECT_EQ(Modo(a), mode_t(0644)); // the new file takes the older one's mode

        if (desfaz) {
            EXPECT_TRUE(juntos.Desfaz().isEmpty());
            EXPECT_EQ(Nomes(pasta.path()), QStringList(QStringLiteral("listagem 1.jpg")));
            EXPECT_EQ(LeBytes(a), "anterior");
            EXPECT_EQ(Modo(a), mode_t(0644));
        } else {
            juntos.Conclui();
            EXPECT_EQ(Nomes(pasta.path()),
                      QStringList({QStringLiteral("listagem 1.jpg"), QStringLiteral("listagem 2.jpg")}));
            EXPECT_EQ(LeBytes(a), "nova 1");
        }
    }
}

// The person's page in a folder of root's the person may not write: it is written in place, a new
// page cannot be made there, and undoing writes the older page's bytes back.
TEST(ArquivosJuntos, PastaSemEscritaDevolveOsBytesAnteriores) {
    PastaEmTmp casa;
    ASSERT_TRUE(casa.isValid());
    if (!PodeUsarOutraConta(casa.path())) GTEST_SKIP() << "só como root, que faz a pasta de outra conta";
    const QString pasta = casa.filePath(QStringLiteral("figuras"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
    const QString a = pasta + QStringLiteral("/listagem 1.jpg");
    const QString b = pasta + QStringLiteral("/listagem 2.jpg");
    ASSERT_TRUE(GravaBytes(a, "página anterior, mais longa que a nova"));
    ASSERT_EQ(::chown(QFile::encodeName(a).constData(), kOutraConta, kOutraConta), 0);

    const ComoOutraConta pessoa;
    ArquivosJuntos juntos;
    ASSERT_TRUE(juntos.Poe(a, "nova 1")) << juntos.Erro().toStdString();
    EXPECT_EQ(LeBytes(a), "nova 1");
    EXPECT_FALSE(juntos.Poe(b, "nova 2"));
    EXPECT_TRUE(juntos.Erro().contains(b)) << juntos.Erro().toStdString();
    EXPECT_TRUE(juntos.Desfaz().isEmpty());
    EXPECT_EQ(LeBytes(a), "página anterior, mais longa que a nova");
    EXPECT_EQ(Nomes(pasta), QStringList(QStringLiteral("listagem 1.jpg")));
}
