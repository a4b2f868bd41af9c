// Saves "Contas a pagar" rows the way the data grid does, over and over, while other
// processes save the same rows: the rows are read once, and a save later edits a row from the
// value held (Valor + 1). A refused save (the row changed since it was read, or a lock) reads
// the row again and tries again, at most 10 times. Every other round saves inside a
// transaction. Prints "feitas N recusadas M" at the end.
#include <QCoreApplication>
#include <cstdio>

#include "ClausulasSQL.h"
#include "Contexto.h"
#include "GConnection.h"
#include "GRecordSet.h"
#include "StringConexao.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "uso: %s sqlite|pg PASTA ESTRUTURA BANCO RODADAS\n", argv[0]);
        return 2;
    }
    using namespace zorv;
    const bool sqlite = qstrcmp(argv[1], "sqlite") == 0;
    const QString pasta = QString::fromLocal8Bit(argv[2]);
    ctx().g_dir_app = pasta + QLatin1Char('/');
    ctx().ArquivoEstrutura = QString::fromLocal8Bit(argv[3]);
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    const int rodadas = QString::fromLocal8Bit(argv[5]).toInt();
    constexpr long kMudouDesdeALeitura = -2147217864;
    constexpr long kBloqueio = 3218;
    constexpr int kTentativas = 10;
    try {
        GConnection conexao;
        GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
        if (sqlite) {
            b->SetDataBaseType(BANCO_SQLITE);
            b->SetDataBaseDir(pasta);
            b->SetDataBaseName(QString::fromLocal8Bit(argv[4]));
            b->SetStringConnection(ModeloConexaoSQLite());
        } else {
            b->SetDataBaseType(BANCO_POSTGRESQL);
            b->SetServer(qEnvironmentVariable("ZORV_PG_SOCKET"));
            b->SetUsername(QStringLiteral("postgres"));
            b->SetDataBaseName(QString::fromLocal8Bit(argv[4]));
            b->SetStringConnection(
                QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER];Password=[PASSWORD]"));
        }
        b->SetTempoEsperaBloqueio(2000);
        b->OpenConnection();
        GRecordSet rs;
        rs.SetDataBase(b);
        rs.SetSource(QStringLiteral("Contas a pagar"));
        rs.SetSort(QStringLiteral("[Código conta pagar]"));
        rs.OpenRecordSet();
        const int linhas = rs.RecordCount();
        int feitas = 0, recusadas = 0;
        for (int k = 0; k < rodadas; ++k) {
            rs.MoveFirst();
            rs.Move(k % linhas);
            const bool transacao = k % 2 == 1;
            for (int tentativa = 0; tentativa <= kTentativas; ++tentativa) {
                const double valor = rs.FieldValue(QStringLiteral("Valor")).toDouble();
                try {
                    if (transacao) b->BeginTrans();
                    rs.Edit();
                    rs.SetFieldValue(QStringLiteral("Valor"), valor + 1);
                    rs.Update();
                    if (transacao) b->CommitTrans();
                    ++feitas;
                    break;
                } catch (const GErro& e) {
                    if (b->TransactionCount() > 0) b->RollBackTrans();
                    rs.CancelUpdate();
                    if (e.Numero() != kMudouDesdeALeitura && e.Numero() != kBloqueio) throw;
                    ++recusadas;
                    rs.Resync();
                }
            }
        }
        std::printf("feitas %d recusadas %d\n", feitas, recusadas);
        std::fflush(stdout);
    } catch (const GErro& e) {
        std::fprintf(stderr, "erro %ld: %s\n", e.Numero(), e.Descricao().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
