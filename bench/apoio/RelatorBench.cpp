/*
 * Extends the console reporter. As runs arrive, it keeps by function name the mean real time per
 * iteration and the rows per iteration. After all benchmarks it prints the ratio for each pair.
 */
#include "RelatorBench.h"

#include <cstdio>

namespace zorv {

void RelatorBench::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        // Failed runs and runs without iterations record nothing, so their pairs are left out.
        if (r.error_occurred || r.iterations <= 0) continue;
        const QString nome = QString::fromStdString(r.run_name.function_name);
        tempos_[nome] = r.real_accumulated_time / double(r.iterations);
        // SetItemsProcessed gives a rate over the CPU time: the rows of one iteration.
        const auto itens = r.counters.find("items_per_second");
        if (itens != r.counters.end() && r.cpu_accumulated_time > 0)
            linhas_[nome] = itens->second.value * r.cpu_accumulated_time / double(r.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
}

double RelatorBench::Tempo(const QString& nome) const {
    return tempos_.value(nome, 0.0);
}

int RelatorBench::Executa(const std::vector<std::pair<QString, QString>>& pares) {
    benchmark::RunSpecifiedBenchmarks(this);
    for (const auto& [nosso, par] : pares) {
        const double a = Tempo(nosso), b = Tempo(par);
        // A side with no recorded time reads as 0, and its pair prints nothing.
        if (a <= 0 || b <= 0) continue;
        std::printf("%s / %s: %.3g", qPrintable(nosso), qPrintable(par), a / b);
        const double la = linhas_.value(nosso), lb = linhas_.value(par);
        if (la >= 1 && lb >= 1) std::printf("  (per row: %.3g us / %.3g us)", a / la * 1e6, b / lb * 1e6);
        std::printf("\n");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace zorv
