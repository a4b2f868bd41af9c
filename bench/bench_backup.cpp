// The backup job's work on a 1 GB SQLite database: its consistent copy through the online
// backup API plus the zip of the copy through ZipZLib, against "zip -5" of the same file. Each
// side runs in a child process of its own (ours is this program started again), so its time and
// its peak resident memory, read with wait4, are its own. Our side also runs on a database a
// quarter of the size: its peak must not grow with the database.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CopiaBanco.h"
#include "RelatorBench.h"
#include "ZipZLib.h"

namespace {

using namespace zorv;

const char* const kLadoNosso = "--copia-e-zip";

QTemporaryDir& Pasta() {
    static QTemporaryDir pasta;
    return pasta;
}

// Stock-movement-like rows: codes and descriptions that compress, a random tail that does not.
QString Banco(qint64 megabytes) {
    const QString arquivo = Pasta().filePath(QStringLiteral("DADOS-%1.db").arg(megabytes));
    if (QFile::exists(arquivo)) return arquivo;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                 "CREATE TABLE movimento(id INTEGER PRIMARY KEY, cod TEXT, descricao TEXT, data TEXT, "
                 "quantidade REAL, saldo REAL, extra BLOB)",
                 nullptr, nullptr, nullptr);
    const qint64 linhas = megabytes * 1024 * 1024 / 178; // about 178 bytes a row with its index entry
    const QByteArray sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO movimento SELECT i, 'ES-' || printf('%08d', i) || '-001-000', "
                       "'PEÇA ' || (i % 5000) || ' - FILTRO DE ÓLEO PARA MOTOR ' || (i % 97), "
                       "'2013-05-' || printf('%02d', 1 + i % 28) || ' 10:00:00', i % 13, i * 1.5, "
                       "randomblob(48) FROM n")
            .arg(linhas)
            .toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE INDEX movimento_cod ON movimento(cod)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return arquivo;
}

// Runs the program and waits for it; its peak resident memory in MB, or -1 when it failed.
double Filho(const QString& programa, const QStringList& argumentos) {
    QList<QByteArray> args{QFile::encodeName(programa)};
    for (const QString& a : argumentos)
        args << QFile::encodeName(a);
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int estado = 0;
    rusage uso{};
    if (pid < 0 || ::wait4(pid, &estado, 0, &uso) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    return double(uso.ru_maxrss) / 1024.0;
}

void Roda(benchmark::State& estado, const QString& programa,
          const std::function<QStringList(const QString&)>& args, qint64 megabytes) {
    const QString banco = Banco(megabytes);
    double pico = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        const QString zip = Pasta().filePath(QStringLiteral("saida.zip"));
        QFile::remove(zip);
        estado.ResumeTiming();
        pico = Filho(programa, args(banco));
        if (pico < 0) {
            estado.SkipWithError("the child process failed");
            break;
        }
    }
    estado.counters["pico_MB"] = pico;
    estado.counters["banco_MB"] = double(QFileInfo(banco).size()) / (1024.0 * 1024.0);
}

QStringList ArgsNosso(const QString& banco) {
    return {QString::fromLatin1(kLadoNosso), banco, Pasta().filePath("saida.zip")};
}

void CopiaEZip(benchmark::State& estado) {
    Roda(estado, QCoreApplication::applicationFilePath(), ArgsNosso, 1024);
}

void CopiaEZipQuarto(benchmark::State& estado) {
    Roda(estado, QCoreApplication::applicationFilePath(), ArgsNosso, 256);
}

void Zip5(benchmark::State& estado) {
    Roda(
        estado, QStringLiteral("zip"),
        [](const QString& banco) {
            return QStringList{"-5", "-q", "-j", Pasta().filePath("saida.zip"), banco};
        },
        1024);
}

// Our side alone, as the job does it: the copy in a work folder beside the archive, the zip, then
// the check of the written archive.
int LadoNosso(const QString& banco, const QString& zip) {
    QTemporaryDir trabalho(QFileInfo(zip).absolutePath() + QStringLiteral("/.trabalho-XXXXXX"));
    const QString copia = trabalho.filePath(QStringLiteral("copia.tmp"));
    if (!CopiaBancoSQLite(banco, copia).isEmpty()) return 1;
    ZipZLib z;
    z.ZipFileName(zip);
    z.ZipAddFile(copia, QFileInfo(banco).fileName());
    z.Zip();
    // The job reads the central directory back before the archive takes its slot.
    return z.Codigo() == ZipZLib::SemErros && z.Confere() ? 0 : 2;
}

} // namespace

BENCHMARK(CopiaEZip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Zip5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CopiaEZipQuarto)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kLadoNosso) == 0)
        return LadoNosso(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("CopiaEZip"), QStringLiteral("Zip5")}});
    benchmark::Shutdown();
    return r;
}
