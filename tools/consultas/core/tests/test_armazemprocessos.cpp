/*
 * Runs a helper program twice at the same time against one INI file, each run saving entries under
 * its own letter for a fixed number of rounds and deleting some earlier ones. It then reads the
 * file back through ArmazemConsultas and checks each entry's number, user, manual flag, filter,
 * order and twelve-column SQL. It also checks the exact set of surviving names and the raw bytes
 * past the last entry.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

#include "ArmazemConsultas.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"

using namespace zorv;

// Two stations save and delete in one store at the same time; the lock and the whole-file
// write keep every entry whole, numbered without gaps, none lost and none mixed.
TEST(ArmazemProcessos, DuasEstacoesNaoSeMisturam) {
    // Sets the shared SQL word table to its defaults before the store is read below, so the result
    // does not depend on whatever an earlier test left in ctx().
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    teste::CasaTemporaria casa;
    const QString arquivo = casa.Arquivo(QStringLiteral("ZORV VIEW.INI"));
    const QString programa =
        QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_consultas_gravador");
    const int rodadas = 40;
    QProcess a, b;
    // Both children are started before either is waited on, so their rounds run at the same time
    // on the same file.
    a.start(programa, {arquivo, QStringLiteral("A"), QString::number(rodadas)});
    b.start(programa, {arquivo, QStringLiteral("B"), QString::number(rodadas)});
    // Each child gets two minutes; a child still running after that fails the test before any file
    // is read.
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);

    QSet<QString> esperados;
    for (const char* p : {"A", "B"})
        for (int k = 0; k < rodadas; ++k) {
            // Round k deletes k - 2 when k % 3 == 2.
            const bool apagado = k + 2 < rodadas && (k + 2) % 3 == 2;
            if (!apagado) esperados << QLatin1String(p) + QString::number(k);
        }
    const ArmazemConsultas armazem(arquivo);
    const auto entradas = armazem.Entradas();
    QSet<QString> achados;
    int numero = 0;
    for (const EntradaConsulta& e : entradas) {
        // Entries must come back numbered 1, 2, 3 … in read order, so a delete may not leave a
        // hole in the numbering.
        EXPECT_EQ(e.Numero, ++numero);
        achados << e.Nome;
        EXPECT_EQ(e.Usuario, e.Nome.left(1));
        // An odd round is expected to be saved as a manual edit: A7 gives 7 % 2 != 0, so true; B12
        // gives false.
        EXPECT_EQ(e.EdicaoManual, e.Nome.mid(1).toInt() % 2 != 0) << e.Nome.toStdString();
        EXPECT_EQ(e.Filtro, QStringLiteral("Clientes.Nome = '") + e.Nome + u'\'');
        EXPECT_EQ(e.Ordem, QStringLiteral("Clientes.Nome"));
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(e.Sql.contains(QStringLiteral("[Coluna %1 de %2]").arg(i).arg(e.Nome)))
                << e.Sql.toStdString();
        // There must be exactly twelve markers, all carrying this entry's own name, so no text of
        // another entry was written into it.
        EXPECT_EQ(e.Sql.count(QStringLiteral("Coluna")), 12) << e.Sql.toStdString();
    }
    EXPECT_EQ(achados, esperados);
    // The count is checked apart from the sets, because a name saved twice would collapse into one
    // set element.
    EXPECT_EQ(int(entradas.size()), int(esperados.size()));
    // No key is left past the last entry.
    QByteArray bytes;
    ASSERT_TRUE(LeArquivoIni(arquivo, bytes));
    // For 54 entries this looks for " 55=" and " 55.1=" in the raw bytes, that is, keys numbered
    // one past the last entry.
    EXPECT_FALSE(bytes.contains(QStringLiteral(" %1=").arg(entradas.size() + 1).toLatin1()));
    EXPECT_FALSE(bytes.contains(QStringLiteral(" %1.1=").arg(entradas.size() + 1).toLatin1()));
}
