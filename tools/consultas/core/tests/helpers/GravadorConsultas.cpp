// A station saving and deleting saved queries in one shared store, for the test that runs two
// of them at once: gravador <file> <prefix> <rounds>. Round k saves "<prefix>k" and, every third
// round, deletes the query saved two rounds before. Exits 1 at the first failed operation.
#include <QCoreApplication>
#include <QStringList>

#include "ArmazemConsultas.h"
#include "ClausulasSQL.h"
#include "Contexto.h"

using namespace zorv;

// A statement long enough for several pieces, each piece telling its query's name.
QString Comando(const QString& nome) {
    QStringList colunas;
    for (int i = 0; i < 12; ++i)
        colunas << QStringLiteral("Clientes.[Coluna %1 de %2]").arg(i).arg(nome);
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM Clientes WHERE Clientes.Nome = '") + nome +
           QStringLiteral("' ORDER BY Clientes.Nome");
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    const ArmazemConsultas armazem(a.at(1));
    const QString prefixo = a.at(2);
    const int rodadas = a.at(3).toInt();
    for (int k = 0; k < rodadas; ++k) {
        const QString nome = prefixo + QString::number(k);
        if (armazem.Grava(nome, k % 2 != 0, Comando(nome), prefixo, prefixo) !=
            ArmazemConsultas::Resultado::Ok)
            return 1;
        if (k % 3 == 2 && armazem.Apaga(prefixo + QString::number(k - 2)) != ArmazemConsultas::Resultado::Ok)
            return 1;
    }
    return 0;
}
