/*
 * Converts between cost, sale price and margin, rounding each result through Dinheiro.
 */
#include "PrecoMargem.h"

#include "Dinheiro.h"

namespace zorv {

namespace {

double DuasCasas(double valor) {
    return Dinheiro::DeDouble(valor, Arredondamento::MeioParaPar).Arredonda(2, Arredondamento::MeioParaPar).ParaDouble();
}

} // namespace

std::optional<float> CalculaMargem(double precoCusto, double precoVenda) {
    if (precoCusto == 0 || precoVenda == 0) return std::nullopt;
    // Example: cost 80 and sale 100 give (1.25 − 1) × 100 = 25.00.
    return float(DuasCasas((precoVenda / precoCusto - 1.0) * 100.0));
}

double CalculaPrecoVenda(double precoCusto, float margem) {
    // Example: cost 80 with margin 25 gives 80 × 1.25 = 100.00.
    return DuasCasas(precoCusto * (1.0 + double(margem) / 100.0));
}

} // namespace zorv
