// The amounts and texts the service-order documents compute from the order's own columns.
#include <gtest/gtest.h>

#include "RelatorioDocumento.h"

using namespace zorv;

namespace {

// Amounts are written as double literals so each case reads in plain decimals, but the comparisons
// are between Dinheiro values, not doubles.
Dinheiro D(double v) { return Dinheiro::DeDouble(v); }

} // namespace

TEST(ValoresOrdem, DescontoPercentualArredondaMetadesParaOPar) {
    const struct {
        double total, desconto;
        bool percentual;
        double esperado;
    } casos[] = {
        {250, 10, true, 25},        {250, 10, false, 10},      {0.25, 10, true, 0.02},    {0.35, 10, true, 0.04},
        {0.45, 10, true, 0.04},     {-0.25, 10, true, -0.02},  {100.1, 2.5, true, 2.5},   {33.33, 33.33, true, 11.11},
        {1234567.89, 12.34, true, 152345.68}, {0.05, 50, true, 0.02}, {0.07, 50, true, 0.04}, {0, 10, true, 0},
    };
    // A percentual discount is total × desconto / 100 in cents, with halves going to the even
    // cent: 0.025 gives 0.02, 0.035 gives 0.04, 0.045 gives 0.04. A non-percentual one is desconto
    // itself (10 off 250).
    for (const auto& c : casos)
        EXPECT_EQ(ValoresOrdem::Desconto(D(c.total), D(c.desconto), c.percentual), D(c.esperado))
            << c.total << " x " << c.desconto << "% = " << c.esperado;
}

TEST(ValoresOrdem, MaoDeObraEhOTotalMenosAsPecas) {
    ValoresOrdem v;
    v.total = D(400);
    v.pecas = D(150);
    EXPECT_EQ(v.MaoDeObra(), D(250));
    // As doubles, 100.1 − 100.2 is not exactly −0.1, so this case checks that MaoDeObra gives the
    // exact cent.
    v.total = D(100.1);
    v.pecas = D(100.2);
    EXPECT_EQ(v.MaoDeObra(), D(-0.1)) << "exato, sem o erro do double";
}

TEST(ValoresOrdem, TextosDoVeiculoEDoEndereco) {
    EXPECT_EQ(TextoVeiculo(QStringLiteral("fiat"), QStringLiteral("uno")), QStringLiteral("fiat - uno"));
    // Two null values read as empty texts, which leaves only the separator.
    EXPECT_EQ(TextoVeiculo(QVariant(), QVariant()), QStringLiteral(" - "));
    EXPECT_EQ(LinhaEnderecoEmpresa(QStringLiteral("CENTRO"), QStringLiteral("SÃO PAULO"), QStringLiteral("SP")),
              QStringLiteral("CENTRO - SÃO PAULO - SP"));
}
