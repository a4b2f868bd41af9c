// Inserting 100,000 stock movements: through GConnection (its kept prepared statement, bound
// values, the program's value conversions) against the sqlite3 C API with one prepared
// statement reused for every row. Both in one transaction, into a database made from ZORV.XML.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "BancoBench.h"
#include "FuncoesSQLite.h"
#include "GDataBase.h"
#include "RelatorBench.h"
#include "VbDate.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 100000;

// Zero-pads i to eight digits; i = 42 gives "ES-00000042-001-000", a distinct code for each row
// from 1 to 100,000.
QString CodLan(int i) {
    return QStringLiteral("ES-%1-001-000").arg(i, 8, 10, QLatin1Char('0'));
}
// Only 500 part codes exist and they repeat; both i = 1 and i = 501 give "00000001".
QString Peca(int i) {
    return QStringLiteral("%1").arg(i % 500, 8, 10, QLatin1Char('0'));
}

void InsercaoGConnection(benchmark::State& estado) {
    for (auto _ : estado) {
        // A new database is built on every pass with the clock paused, so each timed run inserts
        // into an empty table.
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        GConnection c;
        banco->Abre(c)->OpenConnection();
        const QString sql = QString::fromUtf8(BancoBench::InsereMovimento());
        // One fixed date serves every row and is built outside the clock.
        const VbDate data = VbDate::DeDataHora(QDate(2013, 5, 31), QTime(10, 0));
        estado.ResumeTiming();

        // All rows go into a single transaction, matching the BEGIN IMMEDIATE/COMMIT used on the
        // sqlite3 side.
        c.BeginTrans();
        // The nine values follow the same order as positions 1 to 9 bound in InsercaoSqlite3.
        for (int i = 1; i <= kLinhas; ++i)
            c.Execute(sql,
                      QVariantList{i, CodLan(i), QStringLiteral("ENTRADA"), QStringLiteral("PEÇA %1").arg(i),
                                   QVariant::fromValue(data), Peca(i), 1.5, double(i), double(i) + 1.5});
        c.CommitTrans();
    }
    // Items processed are rows, so the report shows rows per second over the three iterations.
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void InsercaoSqlite3(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        sqlite3* db = banco->AbreSqlite3();
        // Without a handle there is nothing to insert into; break ends the benchmark after marking
        // it skipped.
        if (!db) {
            estado.SkipWithError("sqlite3_open_v2");
            break;
        }
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        // The date text is built once; it outlives every step, which is why it is bound with
        // SQLITE_STATIC.
        const QByteArray data = VbDate::DeDataHora(QDate(2013, 5, 31), QTime(10, 0)).TextoDataHora().toUtf8();
        estado.ResumeTiming();

        // IMMEDIATE takes the write lock at the start of the transaction instead of at the first
        // insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        // Prepared once and reused for every row; each row needs only new bindings, a step and a
        // reset.
        sqlite3_prepare_v2(db, BancoBench::InsereMovimento(), -1, &st, nullptr);
        for (int i = 1; i <= kLinhas; ++i) {
            const QByteArray codLan = CodLan(i).toUtf8();
            const QByteArray descricao = QStringLiteral("PEÇA %1").arg(i).toUtf8();
            const QByteArray peca = Peca(i).toUtf8();
            sqlite3_bind_int(st, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because codLan, descricao and peca are
            // destroyed at the end of each pass.
            sqlite3_bind_text(st, 2, codLan.constData(), int(codLan.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, "ENTRADA", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 4, descricao.constData(), int(descricao.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, data.constData(), int(data.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, 6, peca.constData(), int(peca.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 7, 1.5);
            sqlite3_bind_double(st, 8, double(i));
            sqlite3_bind_double(st, 9, double(i) + 1.5);
            // A failed step breaks out of the row loop, but the statement is still finalised, the
            // commit still runs and the handle is still closed below.
            if (sqlite3_step(st) != SQLITE_DONE) {
                estado.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            // The reset makes the statement ready to step again with the next row's bindings.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

} // namespace

// Fixed at three iterations, since each one inserts 100,000 rows into a freshly built database.
BENCHMARK(InsercaoGConnection)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(InsercaoSqlite3)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r =
        relator.Executa({{QStringLiteral("InsercaoGConnection"), QStringLiteral("InsercaoSqlite3")}});
    benchmark::Shutdown();
    return r;
}
