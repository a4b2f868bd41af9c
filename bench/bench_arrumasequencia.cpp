// Rebuilding the item counters of "Itens da os" (100,000 items in 10,000 orders): the repair's
// ArrumaSequencia (on SQLite one INSERT ... SELECT ... GROUP BY that also checks each group is
// one it writes as its own loop would, under a savepoint, then a look for a group it left
// without a key) against one INSERT ... SELECT ... GROUP BY through the sqlite3 C API over the
// same rows. Each run starts from an empty counter table. Both run on the program's
// connection (the peer through its engine handle), so both find the pages it cached.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BancoBench.h"
#include "GDataBase.h"
#include "RelatorBench.h"
#include "ReparacaoBanco.h"

namespace {

using namespace zorv;

constexpr int kOrdens = 10000;
constexpr int kItensPorOrdem = 10;

BancoBench& Banco() {
    static const std::unique_ptr<BancoBench> banco = [] {
        auto b = BancoBench::SQLite();
        GDataBase& d = b->Dados();
        d.BeginTrans();
        for (int o = 1; o <= kOrdens; ++o) {
            const QString codigo = QStringLiteral("%1").arg(o, 8, 10, QLatin1Char('0'));
            d.Execute(QStringLiteral("INSERT INTO [Ordem de serviço] ([Código da os]) VALUES (?)"), {codigo});
            for (int s = 1; s <= kItensPorOrdem; ++s)
                d.Execute(QStringLiteral("INSERT INTO [Itens da os] ([Código da os], [Seq]) VALUES (?, ?)"),
                          {codigo, s * 3 + o % 7});
        }
        d.CommitTrans();
        return b;
    }();
    return *banco;
}

void LimpaContadores(GDataBase& d) { d.Execute(QStringLiteral("DELETE FROM [SYS~Sequencial]")); }

void ArrumaSequenciaItens(benchmark::State& estado) {
    GDataBase& d = Banco().Dados();
    for (auto _ : estado) {
        estado.PauseTiming();
        LimpaContadores(d);
        estado.ResumeTiming();
        d.BeginTrans();
        const bool ok = ArrumaSequencia(d, QStringLiteral("Itens da os"), QStringLiteral("Seq"),
                                        {QStringLiteral("Código da os")});
        d.CommitTrans();
        if (!ok) {
            estado.SkipWithError("ArrumaSequencia");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kOrdens * kItensPorOrdem);
}

void GroupBySqlite3(benchmark::State& estado) {
    GDataBase& d = Banco().Dados();
    sqlite3* db = Banco().Sqlite3DaConexao();
    if (!db) {
        estado.SkipWithError("no sqlite3 handle");
        return;
    }
    const char* sql = "INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", \"SYS~Valor\") "
                      "SELECT 'Itens da os', 'Seq', \"Código da os\", substr('000' || MAX(\"Seq\"), -3) "
                      "FROM \"Itens da os\" GROUP BY \"Código da os\" HAVING MAX(\"Seq\") IS NOT NULL";
    for (auto _ : estado) {
        estado.PauseTiming();
        LimpaContadores(d);
        estado.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        char* erro = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
            estado.SkipWithError(erro ? erro : "sqlite3_exec");
            sqlite3_free(erro);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            break;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    estado.SetItemsProcessed(estado.iterations() * kOrdens * kItensPorOrdem);
}

} // namespace

BENCHMARK(ArrumaSequenciaItens)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupBySqlite3)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("ArrumaSequenciaItens"), QStringLiteral("GroupBySqlite3")}});
    benchmark::Shutdown();
    return r;
}
