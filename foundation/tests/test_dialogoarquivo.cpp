// Every file dialog of the three programs is made by DialogoArquivo: any other way of making
// one (Qt's static functions, a QFileDialog or a file-system model of its own) brings back a
// list that opens each file it shows, the live database's among them.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"

using namespace zorv::teste;

namespace {

TEST(DialogoArquivo, NoFileDialogIsMadeAnyOtherWay) {
    const QString raiz = DiretorioFontes();
    ASSERT_FALSE(raiz.isEmpty());
    static const QRegularExpression outro(QStringLiteral(
        R"(QFileDialog::get\w+\s*\(|new\s+(QFileDialog|QFileSystemModel)\b|\b(QFileDialog|QFileSystemModel)\s+\w+\s*[({;]|\b(QFileDialog|QFileSystemModel)\s*[({])"));
    QStringList achados;
    int lidos = 0;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString relativo = arquivo.mid(raiz.size() + 1);
        // Tests drive the dialogs; build folders hold generated code; the factory is the one place.
        if (relativo.contains(QLatin1String("/tests/")) || relativo.startsWith(QLatin1String("build")) ||
            relativo.startsWith(QLatin1String("foundation/DialogoArquivo.")))
            continue;
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        ++lidos;
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = outro.globalMatch(texto); m.hasNext();)
            achados << relativo + QStringLiteral(": ") + m.next().captured(0);
    }
    EXPECT_GT(lidos, 100) << "the source tree was not found at " << raiz.toStdString();
    EXPECT_EQ(achados, QStringList());
}

} // namespace
