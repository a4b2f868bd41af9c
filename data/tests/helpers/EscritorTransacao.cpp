// Writes batches of rows into the test schema, one transaction per batch, forever: the
// tests kill it at any moment. Each batch puts 50 rows in "Lote" and one row saying so in
// "Espelho". It reports "inicio N" when batch N has begun and "ok N" once it is committed.
#include <QCoreApplication>
#include <cstdio>

#include "Contexto.h"
#include "GConnection.h"
#include "StringConexao.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s PASTA ESTRUTURA ARQUIVO\n", argv[0]);
        return 2;
    }
    using namespace zorv;
    ctx().g_dir_app = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    ctx().ArquivoEstrutura = QString::fromLocal8Bit(argv[2]);
    try {
        GConnection conexao;
        GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
        b->SetDataBaseType(BANCO_SQLITE);
        b->SetDataBaseDir(QString::fromLocal8Bit(argv[1]));
        b->SetDataBaseName(QString::fromLocal8Bit(argv[3]));
        b->SetStringConnection(ModeloConexaoSQLite());
        b->SetTempoEsperaBloqueio(5000);
        b->OpenConnection();
        QSqlQuery ultimo = b->Execute(QStringLiteral("SELECT coalesce(max(\"Lote\"), 0) FROM \"Lote\""));
        int lote = ultimo.next() ? ultimo.value(0).toInt() : 0;
        ultimo = QSqlQuery();
        for (;;) {
            ++lote;
            b->BeginTrans();
            std::printf("inicio %d\n", lote);
            std::fflush(stdout);
            for (int item = 1; item <= 50; ++item)
                b->Execute(
                    QStringLiteral("INSERT INTO \"Lote\" (\"Lote\", \"Item\", \"Texto\") VALUES (?, ?, ?)"),
                    {lote, item, QStringLiteral("linha %1 do lote %2").arg(item).arg(lote)});
            b->Execute(QStringLiteral("INSERT INTO \"Espelho\" (\"Lote\", \"Itens\") VALUES (?, 50)"),
                       {lote});
            b->CommitTrans();
            std::printf("ok %d\n", lote);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
