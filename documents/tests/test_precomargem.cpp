// Price and margin computed from each other, rounded half to even to 2 decimals.
#include <gtest/gtest.h>

#include "PrecoMargem.h"

using namespace zorv;

namespace {

TEST(PrecoMargem, MarginFromBothPricesOnlyWhenNeitherIsEmpty) {
    struct Caso {
        double custo, venda;
        std::optional<float> margem;
    };
    const Caso casos[] = {
        {10, 13, 30.0f},
        {3, 4, 33.33f},             // kept as the single-precision number the column holds
        {3, 3.00015, 0.0f},         // 0,005 goes to the even digit
        {3, 3.00045, 0.02f},        // 0,015 too
        {0, 13, std::nullopt},
        {10, 0, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.custo << " -> " << c.venda);
        EXPECT_EQ(CalculaMargem(c.custo, c.venda), c.margem);
    }
}

TEST(PrecoMargem, SalePriceFromCostAndMarginWithoutAGuard) {
    EXPECT_EQ(CalculaPrecoVenda(8, 25.0f), 10.0);
    EXPECT_EQ(CalculaPrecoVenda(0, 25.0f), 0.0);
    EXPECT_EQ(CalculaPrecoVenda(0.5, 1.0f), 0.50); // 0,505 to the even digit
    EXPECT_EQ(CalculaPrecoVenda(0.5, 3.0f), 0.52); // 0,515 to the even digit
    EXPECT_EQ(CalculaPrecoVenda(100, 33.33f), 133.33);
}

} // namespace
