// Opening a GRecordSet on a 100,000-row table and walking every row, reading three columns
// (a text, a date, a number) by name, against the same walk through the engine's own C
// interface: sqlite3 on SQLite, libpq on PostgreSQL. The database is made from ZORV.XML.
// The PostgreSQL pair runs on the server named by ZORV_PG_SOCKET, or else on a private one
// started for the run as the tests start theirs (see README, "Benchmarks").
//
// Then one key seek over the same rows held in memory, against one pass of a filter over
// them: a seek must cost no more than a twentieth of the pass.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <libpq-fe.h>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "BancoBench.h"
#include "FuncoesSQLite.h"
#include "GRecordSet.h"
#include "RelatorBench.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 100000;

// Every row; the statement is the same text for both engines.
const QString kConsulta = QStringLiteral("SELECT * FROM \"Movimentação do estoque\"");

// Made at first use and kept for all the runs; let go before the server stops.
BancosMovimentos g_bancos(kLinhas);

BancoBench& SQLite() {
    return g_bancos.SQLite();
}

// One open and walk over every row; answers the rows walked.
int Volta(GDataBase& banco) {
    GRecordSet rs;
    rs.SetDataBase(&banco);
    QString sql = kConsulta;
    rs.OpenRecordSet(sql, nullptr, true);
    double soma = 0;
    qint64 texto = 0;
    int linhas = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        texto += rs.FieldValue(QStringLiteral("Descrição")).toString().size();
        benchmark::DoNotOptimize(rs.FieldValue(QStringLiteral("Data")));
        soma += rs.FieldValue(QStringLiteral("Quantidade")).toDouble();
        ++linhas;
    }
    benchmark::DoNotOptimize(soma);
    benchmark::DoNotOptimize(texto);
    return linhas;
}

void Percorre(benchmark::State& estado, GDataBase& banco) {
    for (auto _ : estado)
        if (Volta(banco) != kLinhas) estado.SkipWithError("contagem de linhas errada");
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void RecordsetSQLite(benchmark::State& estado) {
    Percorre(estado, SQLite().Dados());
}

void Sqlite3(benchmark::State& estado) {
    sqlite3* db = SQLite().AbreSqlite3(true);
    if (!db) {
        estado.SkipWithError("sqlite3_open_v2");
        return;
    }
    const QByteArray sql = kConsulta.toUtf8();
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // Found by name, as the recordset finds them.
        int descricao = -1, data = -1, quantidade = -1;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const QString nome = QString::fromUtf8(sqlite3_column_name(st, i));
            if (nome == QLatin1String("Descrição"))
                descricao = i;
            else if (nome == QLatin1String("Data"))
                data = i;
            else if (nome == QLatin1String("Quantidade"))
                quantidade = i;
        }
        double soma = 0;
        qint64 texto = 0;
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            texto += sqlite3_column_bytes(st, descricao);
            benchmark::DoNotOptimize(sqlite3_column_text(st, descricao));
            benchmark::DoNotOptimize(sqlite3_column_text(st, data));
            soma += sqlite3_column_double(st, quantidade);
            ++linhas;
        }
        sqlite3_finalize(st);
        if (linhas != kLinhas) estado.SkipWithError("contagem de linhas errada");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
    }
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

// With the allocator's defaults, a result freed at the top of the heap goes back to the system
// and the next walk takes it again page by page, or not, depending on what the program
// allocated before: the peer run alone took five times as long per walk as after the
// recordset. Both PostgreSQL sides keep the heap they grew.
void HeapMantido() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

void RecordsetPostgreSQL(benchmark::State& estado) {
    BancoBench* pg = g_bancos.PostgreSQL(estado);
    if (!pg) return;
    HeapMantido();
    // The first large result of the program grows its heap page by page, and a connection's
    // first statements fill its caches: whichever side ran first paid for that alone. Each
    // side walks once outside the clock.
    Volta(pg->Dados());
    Percorre(estado, pg->Dados());
}

void Libpq(benchmark::State& estado) {
    BancoBench* pg = g_bancos.PostgreSQL(estado);
    if (!pg) return;
    PGconn* c = PQconnectdb(pg->ConexaoLibpq().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        estado.SkipWithError(PQerrorMessage(c));
        PQfinish(c);
        return;
    }
    HeapMantido();
    const QByteArray sql = kConsulta.toUtf8();
    const auto volta = [&] {
        PGresult* r = PQexec(c, sql.constData());
        const int descricao = PQfnumber(r, "\"Descrição\"");
        const int data = PQfnumber(r, "\"Data\"");
        const int quantidade = PQfnumber(r, "\"Quantidade\"");
        double soma = 0;
        qint64 texto = 0;
        const int linhas = PQntuples(r);
        for (int i = 0; i < linhas; ++i) {
            texto += PQgetlength(r, i, descricao);
            benchmark::DoNotOptimize(PQgetvalue(r, i, data));
            soma += std::strtod(PQgetvalue(r, i, quantidade), nullptr);
        }
        PQclear(r);
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
        return linhas;
    };
    volta();
    for (auto _ : estado)
        if (volta() != kLinhas) estado.SkipWithError("contagem de linhas errada");
    PQfinish(c);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

// The table's rows held by a recordset whose index is the movement code.
std::unique_ptr<GRecordSet> RecordsetDaTabela() {
    auto rs = std::make_unique<GRecordSet>();
    rs->SetDataBase(&SQLite().Dados());
    rs->SetSource(QStringLiteral("Movimentação do estoque"));
    rs->OpenRecordSet();
    rs->MoveLast();
    return rs;
}

QString Codigo(int i) {
    return QStringLiteral("ES-%1-001-000").arg(i, 8, 10, QLatin1Char('0'));
}

// A seek "=" by the index of the movement code, each time another code. The order the
// seek walks is built at its first call (outside the clock) and kept while the rows stay.
void Busca(benchmark::State& estado) {
    auto rs = RecordsetDaTabela();
    const QString indice = QStringLiteral("Cod~lan A61A1349");
    rs->SeekRecord(indice, QStringLiteral("="), {Codigo(1)});
    int i = 0;
    for (auto _ : estado) {
        i = i % kLinhas + 7919;
        rs->SeekRecord(indice, QStringLiteral("="), {Codigo(i % kLinhas + 1)});
        if (rs->NoMatch()) estado.SkipWithError("a busca não achou a linha");
    }
}

// One pass of a filter on the same column over the same rows.
void Filtro(benchmark::State& estado) {
    auto rs = RecordsetDaTabela();
    for (auto _ : estado) {
        rs->SetFilter(QStringLiteral("[Cod~lan] = '") + Codigo(50000) + QLatin1Char('\''));
        if (rs->RecordCount() != 1) estado.SkipWithError("o filtro não achou a linha");
        estado.PauseTiming();
        rs->SetFilter(QString());
        estado.ResumeTiming();
    }
}

} // namespace

BENCHMARK(RecordsetSQLite)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite3)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsetPostgreSQL)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Libpq)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Busca)->Unit(benchmark::kMicrosecond);
BENCHMARK(Filtro)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("RecordsetSQLite"), QStringLiteral("Sqlite3")},
                                   {QStringLiteral("RecordsetPostgreSQL"), QStringLiteral("Libpq")},
                                   {QStringLiteral("Busca"), QStringLiteral("Filtro")}});
    g_bancos.Solta();
    benchmark::Shutdown();
    return r;
}
