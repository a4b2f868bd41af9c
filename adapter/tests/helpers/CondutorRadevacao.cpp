// Runs the adapter's run in a process of its own, the decisions answered from a file:
//   zorv_adapter_condutor --dir HOME [--decisoes FILE] [--limite-arquivo BYTES]
// or holds a database open until killed:
//   zorv_adapter_condutor --segura FILE
// Prints the messages shown, then "resultado N"; the exit code is N (Radevacao::Resultado).
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#include "../ApoioAdaptador.h"
#include "Radevacao.h"

using namespace zorv;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto valor = [&](const char* nome) {
        const qsizetype i = args.indexOf(QLatin1String(nome));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    };
    if (const QString arquivo = valor("--segura"); !arquivo.isEmpty()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(arquivo);
        if (!db.open()) return 2;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        std::printf("pronto\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    if (const QString limite = valor("--limite-arquivo"); !limite.isEmpty()) {
        // A full disk: writes past the limit fail with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t n = limite.toULongLong();
        const rlimit r{n, n};
        setrlimit(RLIMIT_FSIZE, &r);
    }
    IniciaContexto(args);
    ctx().g_estacao = QStringLiteral("TESTE - ");
    AbreArquivoRecursos();
    CarregaTextosContexto();
    ConfiguracaoBanco cfg;
    LeConfiguracaoBanco(-1, cfg);
    teste::DecisoesTabela decisoes;
    teste::DecisoesPadrao(decisoes);
    decisoes.estado = &radeva();
    if (const QString arquivo = valor("--decisoes"); !arquivo.isEmpty()) decisoes.Le(arquivo);
    const QString pasta = cfg.Tipo == BANCO_POSTGRESQL ? ctx().g_dir_app : cfg.Diretorio;
    Radevacao run(cfg, pasta, ctx().g_dir_app + QStringLiteral("ZORV.XML"), QStringLiteral("ZORV"), radeva(),
                  decisoes);
    const int r = int(run.Executa());
    for (const QString& m : decisoes.mensagens)
        std::printf("mensagem %s\n", qPrintable(m));
    std::printf("resultado %d\n", r);
    return r;
}
