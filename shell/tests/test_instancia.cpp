#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "InicioTeste.h"

namespace zorv::teste {
namespace {

class Instancia : public InicioTeste {};

// A second ZORV on the same home folder ends at once and asks this one, still in its first
// settings dialog, to come forward.
TEST_F(Instancia, SegundoProgramaEncerraEChamaOPrimeiro) {
    const QString programa = QDir(DiretorioCompartilhado()).filePath(QStringLiteral("ZORV"));
    ASSERT_TRUE(QFile::exists(programa)) << programa.toStdString();
    int saida = -1;
    bool terminou = false;
    passos = {[&](frmControle&) {
        QProcess segundo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        segundo.setProcessEnvironment(env);
        QEventLoop espera;
        QObject::connect(&segundo, &QProcess::finished, &espera, &QEventLoop::quit);
        QTimer::singleShot(30000, &espera, &QEventLoop::quit);
        segundo.start(programa, {QStringLiteral("--dir"), casa.Dir()});
        espera.exec();
        terminou = segundo.state() == QProcess::NotRunning;
        saida = segundo.exitCode();
        if (!terminou) segundo.kill();
        for (int i = 0; i < 50 && sessao().AtivacoesPedidas == 0; ++i)
            QTest::qWait(100);
    }};
    EXPECT_FALSE(Inicia()); // the dialog is then left open: cancelled
    EXPECT_TRUE(terminou);
    EXPECT_EQ(saida, 0);
    EXPECT_EQ(sessao().AtivacoesPedidas, 1);
}

TEST_F(Instancia, PastaOndeATravaNaoPodeSerCriada) {
    // Not even root may create a folder under /proc.
    const QString pasta = QStringLiteral("/proc/zorv-casa-de-teste");
    EXPECT_FALSE(Main({QStringLiteral("ZORV"), QStringLiteral("--dir"), pasta}));
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].texto.contains(pasta)) << caixas[0].texto.toStdString();
    EXPECT_EQ(caixas[0].estilo, CAIXA_PARE);
    EXPECT_TRUE(modos.isEmpty());
}

} // namespace
} // namespace zorv::teste
