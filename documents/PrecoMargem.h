#pragma once
#include <optional>

namespace zorv {

// The part's sale price and profit margin, each computed from the other on leaving its field.
// Double precision, rounded to 2 decimals with a half going to the even digit; the margin is
// kept as the single-precision number its column holds.

// ("Preço de venda" ÷ "Preço de custo" − 1) × 100; nothing when either price is empty or 0.
std::optional<float> CalculaMargem(double precoCusto, double precoVenda);
// "Preço de custo" × (1 + "Margem de lucro" ÷ 100); an empty cost gives 0.
double CalculaPrecoVenda(double precoCusto, float margem);

} // namespace zorv
