// The late interest rule: the worked examples, the grace, the base date, the fixed mode's
// periods, rounding halves to even, and the mended edges (nothing owed, empty grace, long
// delays, empty rate).
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "JurosAtraso.h"

using namespace zorv;

namespace {

Dinheiro D(double v) {
    return Dinheiro::DeDouble(v);
}
QDate Dia(int d, int m, int a = 2013) {
    return QDate(a, m, d);
}

struct Caso {
    const char* nome;
    QVariant taxa, carencia, modo;
    ContaEmAtraso conta;
    QDate referencia;
    double juros;
};

TEST(JurosAtraso, ExemplosECasosDeBorda) {
    const ContaEmAtraso mil{Dia(10, 3), {}, D(1000)};
    const QVariant perc = 0, fixo = 1;
    const Caso casos[] = {
        {"dentro da carência", 2, 5, perc, mil, Dia(15, 3), 0},
        {"carência + 1 conta tudo", 2, 5, perc, mil, Dia(16, 3), 4},
        {"dez dias", 2, 5, perc, mil, Dia(20, 3), 6.67},
        {"da última baixa", 2, 5, perc, {Dia(10, 3), Dia(25, 3), D(400)}, Dia(4, 4), 2.67},
        {"antes do vencimento", 2, 5, perc, mil, Dia(8, 3), 0},
        {"meio para par", 1, 0, perc, {Dia(1, 3), {}, D(25)}, Dia(16, 3), 0.12},
        {"fixo na carência", 15, 5, fixo, mil, Dia(15, 3), 0},
        {"fixo 6 dias", 15, 5, fixo, mil, Dia(16, 3), 15},
        {"fixo 29 dias", 15, 5, fixo, mil, Dia(8, 4), 15},
        {"fixo 30 dias", 15, 5, fixo, mil, Dia(9, 4), 30},
        {"fixo 65 dias", 15, 5, fixo, mil, Dia(14, 5), 45},
        {"modo vazio é fixo", 15, 5, QVariant(), mil, Dia(16, 3), 15},
        // Settled in part before it fell due: the delay counts from the due date.
        {"baixa antes do vencimento", 2, 0, perc, {Dia(10, 3), Dia(1, 3), D(1000)}, Dia(20, 3), 6.67},
        {"nada devido, fixo", 15, 0, fixo, {Dia(10, 3), {}, D(0)}, Dia(20, 3), 0},
        {"crédito, percentual", 2, 0, perc, {Dia(10, 3), {}, D(-50)}, Dia(20, 3), 0},
        {"carência vazia não dá juros negativos", 2, QVariant(), perc, mil, Dia(1, 3), 0},
        {"atraso além de 32767 dias", 1, 0, perc, {Dia(1, 1, 1900), {}, D(30)}, Dia(1, 1, 2000), 365.24},
    };
    for (const Caso& c : casos) {
        const auto j = JurosAtraso({c.taxa, c.carencia, c.modo}).Calcula(c.conta, c.referencia);
        ASSERT_TRUE(j.has_value()) << c.nome;
        EXPECT_EQ(j->DezMilesimos(), D(c.juros).DezMilesimos()) << c.nome;
    }
}

TEST(JurosAtraso, TaxaVaziaNaoDaValor) {
    EXPECT_FALSE(JurosAtraso({QVariant(), 0, 0}).Calcula({Dia(1, 3), {}, D(10)}, Dia(20, 3)).has_value());
}

TEST(JurosAtraso, VarianteDosRelatoriosComoTexto) {
    ctx().g_sep_decimal = QStringLiteral(",");
    // A negative grace: only the early zero keeps a delay below one day free.
    JurosAtraso regra({1, -5, 0});
    EXPECT_LT(*regra.Calcula({Dia(10, 3), {}, D(1000)}, Dia(6, 3)), Dinheiro());
    regra.ZeroAntesDeUmDia(true);
    EXPECT_EQ(regra.Calcula({Dia(10, 3), {}, D(1000)}, Dia(6, 3))->DezMilesimos(), 0);
    EXPECT_EQ(JurosAtraso::Texto(*regra.Calcula({Dia(10, 3), {}, D(750)}, Dia(1, 4))), "5,5");
    EXPECT_EQ(JurosAtraso::Texto(D(12.5)), "12,5");
    EXPECT_EQ(JurosAtraso::Texto(D(7)), "7");
    EXPECT_EQ(JurosAtraso::Texto(D(0)), "0");
}

} // namespace
