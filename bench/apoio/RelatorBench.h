#pragma once
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace zorv {

// Runs the registered benchmarks and ends with one line per pair of ours and its peer,
// "<ours> / <peer>: <ratio>" (mean real time per iteration of each), so that every benchmark
// reports alike, followed by each side's real time per row where both count their rows
// (SetItemsProcessed). A pair whose side was skipped or failed prints nothing.
class RelatorBench : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Mean real time of the benchmark registered as `nome` (arguments ignored); 0 when none.
    double Tempo(const QString& nome) const;
    // Runs everything and prints the pairs; answers the process's exit status.
    int Executa(const std::vector<std::pair<QString, QString>>& pares);

private:
    QMap<QString, double> tempos_;
    QMap<QString, double> linhas_;
};

} // namespace zorv
