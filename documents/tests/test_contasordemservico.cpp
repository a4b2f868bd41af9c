// The order's amounts: one rounding on the exact decimal, half to even, and splits that add up.
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "ContasOrdemServico.h"

using namespace zorv;

namespace {

Dinheiro R(double v) {
    return Dinheiro::DeDouble(v);
}

} // namespace

TEST(ContasOrdemServico, LinhaSubtotalELiquidoArredondamUmaVezParaOPar) {
    struct Caso {
        double q, p;
        bool perc;
        double desconto, linha, subtotal;
    };
    const Caso casos[] = {
        {2, 50, true, 10, 100, 90},       // the worked example: 10 % off
        {2, 50, false, 5, 100, 95},       // an amount off each line
        {1.5, 0.05, false, 0, 0.08, 0.08}, // 0,075: the half goes to the even 8
        {0.5, 0.05, false, 0, 0.02, 0.02}, // 0,025: the half goes to the even 2
        {0.001, 0.01, false, 0, 0, 0},     // 0,00001 stays below half a cent
        {3, 0.35, true, 50, 1.05, 0.52},   // 0,525 exact: half to even 0,52
        {1, 10, false, 15, 10, -5},        // an amount larger than the line
    };
    for (const Caso& c : casos) {
        const qint64 q = QuantidadeMilesimos(c.q);
        EXPECT_EQ(ValorLinha(q, R(c.p)), R(c.linha)) << c.q << " x " << c.p;
        EXPECT_EQ(SubtotalItem(q, R(c.p), {c.perc, R(c.desconto)}), R(c.subtotal)) << c.q << " x " << c.p;
    }
    EXPECT_EQ(TotalLiquido(R(250), {true, R(10)}), R(225));
    EXPECT_EQ(TotalLiquido(R(250), {false, R(10)}), R(240));
    EXPECT_EQ(TotalLiquido(R(0.25), {true, R(10)}), R(0.22)); // 0,225 -> 0,22
    EXPECT_EQ(TotalLiquido(R(0.35), {true, R(10)}), R(0.32)); // 0,315 -> 0,32
}

TEST(ContasOrdemServico, QuantidadeLidaNasTresCasas) {
    EXPECT_EQ(QuantidadeMilesimos(QVariant(1.001)), 1001);
    EXPECT_EQ(QuantidadeMilesimos(QVariant(9999.999)), 9999999);
    EXPECT_EQ(QuantidadeMilesimos(QVariant()), 0);
    EXPECT_EQ(QuantidadeMilesimos(QVariant(QStringLiteral("x"))), 0);
}

TEST(ContasOrdemServico, ParcelasSomamOTotalEAUltimaLevaADiferenca) {
    struct Caso {
        double total;
        int n;
        QList<double> esperado;
    };
    const Caso casos[] = {
        {100, 3, {33.33, 33.33, 33.34}},
        {100, 1, {100}},
        {0.05, 2, {0.02, 0.03}}, // 0,025 each: half to even 0,02, the last 0,03
        {10, 4, {2.5, 2.5, 2.5, 2.5}},
        {200, 3, {66.67, 66.67, 66.66}},
    };
    for (const Caso& c : casos) {
        const QList<Dinheiro> r = DivideEmParcelas(R(c.total), c.n);
        ASSERT_EQ(r.size(), c.n);
        Dinheiro soma;
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(r[i], R(c.esperado[i])) << c.total << "/" << c.n << " #" << i;
            soma += r[i];
        }
        EXPECT_EQ(soma, R(c.total));
    }
    EXPECT_EQ(teste::NumeroDoErro([] { DivideEmParcelas(R(10), 0); }), 5);
}

// A split is refused when an installment would be below 0,01 or the last not positive; the
// largest count the total allows is what the refusal names.
TEST(ContasOrdemServico, ParcelasAbaixoDeUmCentavoSaoRecusadas) {
    const struct {
        double total;
        int n;
        int maximo;
    } casos[] = {
        {0.10, 12, 10}, {0.10, 10, 10}, {0.10, 11, 10}, {0.05, 3, 3}, {0.01, 1, 1}, {0.01, 2, 1},
        {0.66, 12, 11}, {0.65, 12, 12}, {0.20, 30, 20}, {0.004, 1, 0}, {100, 3, 3},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(MaximoDeParcelas(R(c.total), c.n), c.maximo) << c.total << "/" << c.n;
        if (c.maximo < c.n) {
            EXPECT_EQ(teste::NumeroDoErro([&] { DivideEmParcelas(R(c.total), c.n); }), 5) << c.total << "/" << c.n;
            continue;
        }
        const QList<Dinheiro> r = DivideEmParcelas(R(c.total), c.n);
        Dinheiro soma;
        for (const Dinheiro& v : r) {
            EXPECT_GE(v, R(0.01)) << c.total << "/" << c.n;
            soma += v;
        }
        EXPECT_EQ(soma, R(c.total));
    }
}
