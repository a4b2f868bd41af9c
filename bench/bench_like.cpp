// A LIKE over 100,000 customers' names: the program's like() (case folded over every code point,
// the pattern read once per statement) against the engine's built-in LIKE (ASCII folding only)
// on the same rows of the same file, through a connection without the program's functions. Both
// count the matches of one statement through the sqlite3 C API.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BancoBench.h"
#include "GDataBase.h"
#include "RelatorBench.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 100000;
// As the program writes a pattern: with "\" as its escape.
constexpr const char* kConta =
    "SELECT count(*) FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE '%silva%' ESCAPE '\\'";

// Made at its first use and let go before the program's end, while Qt still runs.
std::unique_ptr<BancoBench> banco;

BancoBench& Banco() {
    if (!banco) {
        banco = BancoBench::SQLite();
        // Names of a few first names and surnames, accented ones among them, and a number.
        banco->Dados().Execute(
            QStringLiteral(
                "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "SELECT printf('%08d', i), "
                "CASE i % 6 WHEN 0 THEN 'JOÃO' WHEN 1 THEN 'MARIA' WHEN 2 THEN 'JOSÉ' WHEN 3 THEN 'ANA' "
                "WHEN 4 THEN 'ANTÔNIO' ELSE 'FRANCISCA' END || ' ' || "
                "CASE (i / 6) % 7 WHEN 0 THEN 'DA SILVA' WHEN 1 THEN 'DE SOUZA' WHEN 2 THEN 'CONCEIÇÃO' "
                "WHEN 3 THEN 'PEREIRA' WHEN 4 THEN 'SILVA SANTOS' WHEN 5 THEN 'OLIVEIRA' ELSE 'GONÇALVES' "
                "END "
                "|| ' ' || i FROM n")
                .arg(kLinhas),
            true);
    }
    return *banco;
}

// Runs the count on the connection; false with the engine's message on failure.
bool Conta(benchmark::State& estado, sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kConta, -1, &st, nullptr) != SQLITE_OK || sqlite3_step(st) != SQLITE_ROW) {
        estado.SkipWithError(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return false;
    }
    benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    return true;
}

void LikeDoPrograma(benchmark::State& estado) {
    sqlite3* db = Banco().AbreSqlite3(true);
    if (!db) return estado.SkipWithError("sqlite3_open_v2");
    for (auto _ : estado)
        if (!Conta(estado, db)) break;
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void LikeDoSqlite3(benchmark::State& estado) {
    // The engine's own like(): a connection without the program's functions.
    sqlite3* db = Banco().AbreSqlite3(true, false);
    if (!db) return estado.SkipWithError("sqlite3_open_v2");
    for (auto _ : estado)
        if (!Conta(estado, db)) break;
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

} // namespace

BENCHMARK(LikeDoPrograma)->Unit(benchmark::kMillisecond);
BENCHMARK(LikeDoSqlite3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("LikeDoPrograma"), QStringLiteral("LikeDoSqlite3")}});
    banco.reset();
    benchmark::Shutdown();
    return r;
}
