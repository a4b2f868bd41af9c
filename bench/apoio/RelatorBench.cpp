#include "RelatorBench.h"

#include <cstdio>

namespace zorv {

void RelatorBench::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs)
        if (!r.error_occurred && r.iterations > 0)
            tempos_[QString::fromStdString(r.run_name.function_name)] =
                r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
}

double RelatorBench::Tempo(const QString& nome) const {
    return tempos_.value(nome, 0.0);
}

int RelatorBench::Executa(const std::vector<std::pair<QString, QString>>& pares) {
    benchmark::RunSpecifiedBenchmarks(this);
    for (const auto& [nosso, par] : pares) {
        const double a = Tempo(nosso), b = Tempo(par);
        if (a > 0 && b > 0) std::printf("%s / %s: %.3g\n", qPrintable(nosso), qPrintable(par), a / b);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace zorv
