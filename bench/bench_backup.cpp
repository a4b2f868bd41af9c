// The backup job's work on a 1 GB SQLite database: its consistent copy through the online
// backup API plus the zip of the copy through ZipZLib, against "zip -5" of the same file. Each
// side runs in a child process of its own (ours is this program started again), so its time and
// its peak resident memory, read with wait4, are its own. Our side also runs on a database a
// quarter of the size: its peak must not grow with the database.
// The same for a PostgreSQL database of about 1 GB (on the server of ZORV_PG_SOCKET, or a
// private one started for the run): the job's pg_dump and zip against "pg_dump --format=custom"
// followed by "zip -5" of its dump.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BancoBench.h"
#include "CopiaBanco.h"
#include "RelatorBench.h"
#include "ZipZLib.h"

namespace {

using namespace zorv;

const char* const kLadoNosso = "--copia-e-zip";
const char* const kLadoNossoPg = "--despejo-e-zip";

std::unique_ptr<ServidorPgBench> g_servidor;
QMap<qint64, QString> g_bancosPg; // by size, the databases made on the server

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

// `megabytes` 0: the arguments name a database of their own.
void Roda(benchmark::State& estado, const QString& programa,
          const std::function<QStringList(const QString&)>& args, qint64 megabytes) {
    const QString banco = megabytes > 0 ? Banco(megabytes) : QString();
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
    if (!banco.isEmpty()) estado.counters["banco_MB"] = double(QFileInfo(banco).size()) / (1024.0 * 1024.0);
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

// psql on the benchmark's server as its superuser; false when it failed.
bool Psql(const QString& banco, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("psql"),
            {QStringLiteral("--no-psqlrc"), QStringLiteral("-q"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), g_servidor->Socket(),
             QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), banco,
             QStringLiteral("-c"), sql});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The size of a database on the server in MB; 0 when it cannot be read.
double TamanhoPg(const QString& banco) {
    QProcess p;
    p.start(QStringLiteral("psql"),
            {QStringLiteral("--no-psqlrc"), QStringLiteral("-tA"), QStringLiteral("-h"), g_servidor->Socket(),
             QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-d"), banco,
             QStringLiteral("-c"), QStringLiteral("SELECT pg_database_size(current_database())")});
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toDouble() / (1024.0 * 1024.0);
}

// The same kind of rows as the SQLite database's, on the server, made once per run. Empty when
// there is no server.
QString BancoPg(qint64 megabytes) {
    if (g_bancosPg.contains(megabytes)) return g_bancosPg[megabytes];
    if (!g_servidor) g_servidor = std::make_unique<ServidorPgBench>();
    if (g_servidor->Socket().isEmpty()) return {};
    const QString banco = QStringLiteral("bench_backup_%1_%2").arg(megabytes).arg(::getpid());
    const qint64 linhas = megabytes * 1024 * 1024 / 215; // about 215 bytes a row with its index entry
    const bool ok =
        Psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(banco)) &&
        Psql(banco,
             QStringLiteral(
                 "CREATE TABLE movimento(id integer PRIMARY KEY, cod text, descricao text, data timestamp, "
                 "quantidade numeric, saldo numeric, extra bytea);"
                 "INSERT INTO movimento SELECT i, 'ES-' || lpad(i::text, 8, '0') || '-001-000', "
                 "'PEÇA ' || (i % 5000) || ' - FILTRO DE ÓLEO PARA MOTOR ' || (i % 97), "
                 "timestamp '2013-05-01 10:00' + (i % 28) * interval '1 day', i % 13, i * 1.5, "
                 "decode(md5(i::text) || md5((-i)::text) || md5((i * 7)::text), 'hex') "
                 "FROM generate_series(1, %1) i;"
                 "CREATE INDEX movimento_cod ON movimento(cod)")
                 .arg(linhas)) &&
        Psql(banco, QStringLiteral("VACUUM ANALYZE movimento")); // not inside the statements' transaction
    if (!ok) Psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    return g_bancosPg[megabytes] = ok ? banco : QString();
}

void BackupPg(benchmark::State& estado) {
    const QString banco = BancoPg(1024);
    if (banco.isEmpty()) {
        estado.SkipWithError("no PostgreSQL server");
        return;
    }
    Roda(
        estado, QCoreApplication::applicationFilePath(),
        [&](const QString&) {
            return QStringList{QString::fromLatin1(kLadoNossoPg), g_servidor->Socket(), banco,
                               Pasta().filePath("saida.zip")};
        },
        0);
    estado.counters["banco_MB"] = TamanhoPg(banco);
}

void PgDumpZip5(benchmark::State& estado) {
    const QString banco = BancoPg(1024);
    if (banco.isEmpty()) {
        estado.SkipWithError("no PostgreSQL server");
        return;
    }
    const QString despejo = Pasta().filePath(QStringLiteral("despejo.dump"));
    Roda(
        estado, QStringLiteral("bash"),
        [&](const QString&) {
            return QStringList{
                QStringLiteral("-c"),
                QStringLiteral("rm -f \"$4\" && pg_dump --format=custom --host=\"$1\" --username=postgres "
                               "--file=\"$4\" \"$2\" && zip -5 -q -j \"$3\" \"$4\""),
                QStringLiteral("peer"),
                g_servidor->Socket(),
                banco,
                Pasta().filePath("saida.zip"),
                despejo};
        },
        0);
}

void Zip5(benchmark::State& estado) {
    Roda(
        estado, QStringLiteral("zip"),
        [](const QString& banco) {
            return QStringList{"-5", "-q", "-j", Pasta().filePath("saida.zip"), banco};
        },
        1024);
}

// Our side alone, as the job does it: the copy (or the dump) in a work folder beside the archive,
// the zip, then the check of the written archive.
int LadoNosso(const std::function<QString(const QString& copia)>& copia, const QString& entrada,
              const QString& zip) {
    QTemporaryDir trabalho(QFileInfo(zip).absolutePath() + QStringLiteral("/.trabalho-XXXXXX"));
    const QString arquivo = trabalho.filePath(QStringLiteral("copia.tmp"));
    if (!copia(arquivo).isEmpty()) return 1;
    ZipZLib z;
    z.ZipFileName(zip);
    z.ZipAddFile(arquivo, entrada);
    z.Zip();
    // The job reads the central directory back before the archive takes its slot.
    return z.Codigo() == ZipZLib::SemErros && z.Confere() ? 0 : 2;
}

} // namespace

BENCHMARK(CopiaEZip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Zip5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CopiaEZipQuarto)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BackupPg)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PgDumpZip5)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kLadoNosso) == 0) {
        const QString banco = QFile::decodeName(argv[2]);
        return LadoNosso([&](const QString& copia) { return CopiaBancoSQLite(banco, copia); },
                         QFileInfo(banco).fileName(), QFile::decodeName(argv[3]));
    }
    if (argc == 5 && qstrcmp(argv[1], kLadoNossoPg) == 0) {
        const ConexaoPostgreSQL c{
            QFile::decodeName(argv[2]), {}, QFile::decodeName(argv[3]), QStringLiteral("postgres"), {}};
        return LadoNosso([&](const QString& copia) { return CopiaBancoPostgreSQL(c, copia); },
                         c.banco + QStringLiteral(".dump"), QFile::decodeName(argv[4]));
    }
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("CopiaEZip"), QStringLiteral("Zip5")},
                                   {QStringLiteral("BackupPg"), QStringLiteral("PgDumpZip5")}});
    benchmark::Shutdown();
    for (const QString& banco : std::as_const(g_bancosPg))
        if (!banco.isEmpty()) Psql(QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(banco));
    g_servidor.reset();
    return r;
}
