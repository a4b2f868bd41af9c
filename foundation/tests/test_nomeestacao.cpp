/*
 * Checks the order in which NomeEstacao picks a station name. It uses the computer-name source
 * first, then the environment variable whose name comes from resource string 1137, then the stored
 * "Estacao" setting, and asks through its callback only when all three give nothing. The fixture
 * points user-scope QSettings at a temporary directory and clears that variable before and after
 * each test, so the host's own settings and environment never feed a case.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "NomeEstacao.h"
#include "Recursos.h"

namespace zorv::teste {
namespace {

class NomeDaEstacao : public ::testing::Test {
protected:
    void SetUp() override {
        // This runs before any QSettings object is built, so that GravaNomeEstacao and the remove
        // in the loop write only into the temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        ASSERT_TRUE(AbreArquivoRecursos());
        variavel = CarregaResString(1137);
        ASSERT_FALSE(variavel.isEmpty());
        qunsetenv(variavel.toLocal8Bit().constData());
    }
    void TearDown() override {
        DefineFonteNomeComputador(nullptr);
        qunsetenv(variavel.toLocal8Bit().constData());
        FechaArquivoRecursos();
    }
    CasaTemporaria casa;
    QTemporaryDir config;
    QString variavel;
};

TEST_F(NomeDaEstacao, FontesEmOrdem) {
    int pedidos = 0;
    const auto pede = [&] {
        ++pedidos;
        return QStringLiteral("DIALOGO");
    };
    struct Caso {
        QString computador, ambiente, guardado, esperado;
        int pedidos;
    };
    // A 49-character computer name is still taken, but a 50-character one is passed over, so "AMB"
    // from the environment wins. A name holding a NUL is cut there, so "PC\0LIXO" gives "PC".
    const QString longo(50, QLatin1Char('X'));
    const Caso casos[] = {
        {QStringLiteral("PC1"), QStringLiteral("AMB"), QStringLiteral("GUARD"), QStringLiteral("PC1"), 0},
        {QString(longo).chopped(1), QString(), QString(), QString(longo).chopped(1), 0},
        {longo, QStringLiteral("AMB"), QString(), QStringLiteral("AMB"), 0},
        {QStringLiteral("PC") + QChar(0) + QStringLiteral("LIXO"), QString(), QString(), QStringLiteral("PC"), 0},
        {QString(), QString(), QStringLiteral("GUARD"), QStringLiteral("GUARD"), 0},
        {QString(), QString(), QString(), QStringLiteral("DIALOGO"), 1},
    };
    for (const Caso& c : casos) {
        pedidos = 0;
        // The lambda holds c by reference, so it is valid only while this iteration runs.
        DefineFonteNomeComputador([&] { return c.computador; });
        if (c.ambiente.isEmpty())
            qunsetenv(variavel.toLocal8Bit().constData());
        else
            qputenv(variavel.toLocal8Bit().constData(), c.ambiente.toLocal8Bit());
        // The stored key is cleared for every case so that "GUARD" from an earlier case cannot
        // answer a later one. The first case also shows that a stored name loses to the computer
        // name.
        QSettings(QStringLiteral("TRELMA"), QStringLiteral("ZORV")).remove(QStringLiteral("Estacao"));
        if (!c.guardado.isEmpty()) GravaNomeEstacao(c.guardado);
        EXPECT_EQ(NomeEstacao(pede), c.esperado) << c.computador.toStdString();
        // The callback runs exactly once in the last case, where every source is empty, and never
        // otherwise.
        EXPECT_EQ(pedidos, c.pedidos);
    }
}

} // namespace
} // namespace zorv::teste
