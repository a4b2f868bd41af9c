// Applying a backup job, side by side in one temporary folder: ours is GravaConfiguracaoBackup
// over an existing ZORV.INI of 40 keys and an existing job file with 14 schedule items, five
// values changed each time; the peer writes the same three files' final bytes (ZORV.INI, the job
// file, the empty refresh marker), each through QSaveFile.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "Contexto.h"
#include "GravaConfiguracaoBackup.h"
#include "Ini.h"
#include "RelatorBench.h"
#include "TarefaBackup.h"

using namespace zorv;

namespace {

// Holds the temporary folder that both benchmarks share through Comum(); QTemporaryDir removes the
// folder and its files when the object is destroyed.
struct Pasta {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir already exists when cfg asks it for
    // filePath; moving cfg above dir would read an unconstructed QTemporaryDir.
    QString cfg = dir.filePath("servico/DADOS.Cfg");

    Pasta() {
        // The job file goes inside servico, so that subfolder has to exist before
        // GravaTarefaBackup writes to it.
        QDir(dir.path()).mkdir("servico");
        // Points the program's global context at this folder, with a trailing slash, and makes
        // ZORV.INI the ini that the code under test rewrites.
        ctx().g_dir_app = dir.path() + "/";
        ctx().g_ini = dir.filePath("ZORV.INI");
        ConteudoIni ini;
        // Spreads 40 keys over four sections with i % 4, ten keys each; for example, i = 5 writes
        // "Chave 5" = "valor 5" under "Secao 1".
        for (int i = 0; i < 40; ++i)
            ini.Grava(QStringLiteral("Secao %1").arg(i % 4), QStringLiteral("Chave %1").arg(i),
                      QStringLiteral("valor %1").arg(i));
        // The ini, the job file and one apply with Tarefa(0) all happen before any timing, so each
        // timed call changes existing files instead of creating them.
        GravaArquivoIni(ctx().g_ini, ini.Bytes());
        GravaTarefaBackup(cfg, Tarefa(0));
        GravaConfiguracaoBackup(cfg, Tarefa(0));
    }
    // The job with five values that change with n.
    static TarefaBackup Tarefa(int n) {
        TarefaBackup t;
        t.nomeSistema = "ZORV";
        t.nomeBanco = "DADOS.db";
        t.dirBanco = "/srv/zorv/";
        t.backupHabilitado = "1";
        // The five values tied to n are the responsible name, the backup folder, the daily count,
        // the success subject and the minute of every item; for n = 10 they give "Responsável 10",
        // "/srv/backup/3/", "1", "Backup ok 10" and minute 10.
        t.responsavel = QStringLiteral("Responsável %1").arg(n);
        t.dirBackup = QStringLiteral("/srv/backup/%1/").arg(n % 7);
        t.nomeBackup = "Oficina";
        t.backupsDiarios = QString::number(n % 9);
        t.assuntoSucesso = QStringLiteral("Backup ok %1").arg(n);
        // Fourteen items cycle through the first eight words of PalavrasPeriodo(), so that list
        // needs at least eight entries. The time is hour i + 6 and minute n % 60, zero-padded; i =
        // 0 with n = 65 gives "06:05", and i = 13 gives hour 19.
        for (int i = 0; i < 14; ++i)
            t.itens.push_back({PalavrasPeriodo().at(i % 8), QStringLiteral("%1:%2")
                                                                .arg(i + 6, 2, 10, QLatin1Char('0'))
                                                                .arg(n % 60, 2, 10, QLatin1Char('0'))});
        return t;
    }
};

// The static is built on the first call, which each benchmark makes before its loop, so the setup
// stays outside the clock and both benchmarks write to the same files.
Pasta& Comum() {
    static Pasta pasta;
    return pasta;
}

void GravaConfiguracaoBackupBench(benchmark::State& estado) {
    Pasta& p = Comum();
    // n starts at 1, so the first timed call already differs from the Tarefa(0) left by setup, and
    // each later call differs from the one before it.
    int n = 1;
    for (auto _ : estado) {
        const ResultadoConfiguracaoBackup r = GravaConfiguracaoBackup(p.cfg, Pasta::Tarefa(n++));
        // SkipWithError marks the run as failed, but the loop still goes on through the remaining
        // iterations.
        if (!r.Ok()) estado.SkipWithError("apply failed");
    }
}

// QSaveFile writes to a temporary file and replaces the target only on commit(). The && chain
// returns false at the first failed step: open, a short write, or commit.
bool Salva(const QString& arquivo, const QByteArray& bytes) {
    QSaveFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

void QSaveFileBench(benchmark::State& estado) {
    Pasta& p = Comum();
    // Reads the files as they are now, meaning the bytes the ours-side code produced, so the peer
    // writes exactly the same content.
    const QByteArray ini = [&] {
        QFile f(ctx().g_ini);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const QByteArray tarefa = [&] {
        QFile f(p.cfg);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The refresh marker sits next to the job file, in the servico folder, and is written empty.
    const QString marcador = QFileInfo(p.cfg).path() + "/" + NomeMarcadorRefresh();
    for (auto _ : estado) {
        // The three files are written in the same order on every pass; || stops at the first
        // failure, so the remaining writes of that pass are skipped.
        if (!Salva(ctx().g_ini, ini) || !Salva(p.cfg, tarefa) || !Salva(marcador, QByteArray()))
            estado.SkipWithError("write failed");
    }
}

} // namespace

BENCHMARK(GravaConfiguracaoBackupBench)->Name("GravaConfiguracaoBackup")->Unit(benchmark::kMicrosecond);
BENCHMARK(QSaveFileBench)->Name("QSaveFile")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    // Each pair names our benchmark first and its peer second; the reporter's result becomes the
    // exit code.
    const int r = relator.Executa({{QStringLiteral("GravaConfiguracaoBackup"), QStringLiteral("QSaveFile")}});
    benchmark::Shutdown();
    return r;
}
