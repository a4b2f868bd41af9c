// The stock balance job over 1,000,000 movements of 500 parts: its pass ("Id"-ordered chunks,
// one kept bound UPDATE per row, exact fixed point) against one SQL statement that writes the
// same balances from a running SUM per part in "Id" order. Both in one transaction on SQLite,
// over the same table with its balances cleared before every run, and both write every row.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "BancoBench.h"
#include "GDataBase.h"
#include "RelatorBench.h"
#include "SaldoEstoque.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 1000000;

BancoBench& Banco() {
    static const std::unique_ptr<BancoBench> banco = [] {
        auto b = BancoBench::SQLite();
        b->PreencheMovimentos(kLinhas);
        return b;
    }();
    return *banco;
}

void LimpaSaldos(GDataBase& b) {
    b.Execute(QStringLiteral("UPDATE \"Movimentação do estoque\" SET \"Saldo anterior\" = NULL, \"Saldo\" = NULL"),
              true)
        .finish();
}

double PicoMemoriaMB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

void SaldoEstoqueJob(benchmark::State& estado) {
    GDataBase& b = Banco().Dados();
    const double antes = PicoMemoriaMB();
    qint64 gravadas = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        LimpaSaldos(b);
        estado.ResumeTiming();
        b.BeginTrans();
        gravadas = SaldoEstoque(b).Recalcula();
        b.CommitTrans();
    }
    if (gravadas != kLinhas) estado.SkipWithError("the pass did not write every row");
    // The pass reads in chunks: the peak memory must not grow with the table.
    estado.counters["pico_memoria_MB"] = PicoMemoriaMB();
    estado.counters["crescimento_MB"] = PicoMemoriaMB() - antes;
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void SaldoEstoqueJanela(benchmark::State& estado) {
    GDataBase& b = Banco().Dados();
    // The table is read in the order its rows lie (a walk through the part's index would visit
    // them at random) and the balances are written in "Id" order, as the job reads and writes.
    const QString sql = QStringLiteral(
        "WITH s AS MATERIALIZED (SELECT id, saldo - q AS anterior, saldo FROM (SELECT \"Id\" AS id, q, "
        "SUM(q) OVER (PARTITION BY peca ORDER BY \"Id\") AS saldo FROM (SELECT \"Id\", \"Código da peça\" AS "
        "peca, CASE WHEN \"Tipo movimento\" = 'ENTRADA' THEN \"Quantidade\" ELSE -\"Quantidade\" END AS q "
        "FROM \"Movimentação do estoque\" NOT INDEXED)) ORDER BY id) "
        "UPDATE \"Movimentação do estoque\" SET \"Saldo anterior\" = s.anterior, \"Saldo\" = s.saldo FROM s "
        "WHERE \"Movimentação do estoque\".\"Id\" = s.id");
    for (auto _ : estado) {
        estado.PauseTiming();
        LimpaSaldos(b);
        estado.ResumeTiming();
        b.BeginTrans();
        b.Execute(sql, true).finish();
        b.CommitTrans();
    }
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

} // namespace

BENCHMARK(SaldoEstoqueJob)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SaldoEstoqueJanela)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("SaldoEstoqueJob"), QStringLiteral("SaldoEstoqueJanela")}});
    benchmark::Shutdown();
    return r;
}
