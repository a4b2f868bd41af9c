/*
 * Tests Dinheiro, a money amount counted in ten-thousandths on a 64-bit integer. The tests cover
 * conversion from double, rounding to fewer places either away from zero or half to even, and
 * splitting into parts that add back to the whole. They also cover arithmetic that raises error 6
 * on overflow or on a double it cannot hold. Errors are checked through teste::NumeroDoErro, whose
 * result is compared with the expected error number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

#include "ApoioTeste.h"
#include "Dinheiro.h"
#include "GErro.h"

using namespace zorv;

namespace {

// One unit is a ten-thousandth, so D(12345678) is 1234,5678.
Dinheiro D(qint64 dezMilesimos) {
    return Dinheiro::DeDezMilesimos(dezMilesimos);
}

qint64 Soma(const QList<Dinheiro>& partes) {
    // Starts from a default Dinheiro, which is zero, so an empty list sums to 0.
    return std::accumulate(partes.cbegin(), partes.cend(), Dinheiro()).DezMilesimos();
}

QList<qint64> Contagens(const QList<Dinheiro>& partes) {
    QList<qint64> r;
    for (const Dinheiro& p : partes)
        r << p.DezMilesimos();
    return r;
}

} // namespace

TEST(Dinheiro, NumeroLidoComoEscritoEArredondadoLongeDoZero) {
    struct Caso {
        double valor;
        // longe is the count expected with the default rounding, par the one with MeioParaPar.
        qint64 longe, par;
    } casos[] = {
        // -12,34565 lies just short of its half as a double; it counts as written.
        {-12.34565, -123457, -123456},
        {1.00005, 10001, 10000},
        {2.00015, 20002, 20002},
        {-1.00005, -10001, -10000},
        {0.00005, 1, 0},
        {-0.00005, -1, 0},
        {0.000049999, 0, 0},
        {1234.5, 12345000, 12345000},
        {0.1 + 0.2, 3000, 3000},
        {1e-9, 0, 0},
        {0, 0, 0},
        {12345678901.2345, 123456789012345, 123456789012345},
        {-0.1 - 0.2, -3000, -3000},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Dinheiro::DeDouble(c.valor).DezMilesimos(), c.longe) << c.valor;
        EXPECT_EQ(Dinheiro::DeDouble(c.valor, Arredondamento::MeioParaPar).DezMilesimos(), c.par) << c.valor;
    }
    EXPECT_EQ(ArredondaDinheiro(1.00005), 1.0001);
    EXPECT_EQ(ArredondaDinheiro(-12.34565), -12.3457);
    EXPECT_EQ(D(12345678).ParaDouble(), 1234.5678);
}

// Amounts of up to four places, read from their doubles, the last places and the largest
// included; and doubles just off such an amount.
TEST(Dinheiro, QuatroCasasVoltamExatas) {
    // Division and multiplication by 0.0001 are both tried because they can give different nearby
    // doubles for the same n. ASSERT stops at the first failure instead of flooding the output
    // over sixty thousand cases.
    for (qint64 n = -30000; n <= 30000; ++n) {
        ASSERT_EQ(Dinheiro::DeDouble(double(n) / 10000).DezMilesimos(), n) << n;
        ASSERT_EQ(Dinheiro::DeDouble(double(n) * 0.0001).DezMilesimos(), n) << n;
    }
    for (const qint64 n : {Q_INT64_C(123456789012345), Q_INT64_C(999999999999999), Q_INT64_C(-999999999999999)})
        EXPECT_EQ(Dinheiro::DeDouble(double(n) / 10000).DezMilesimos(), n) << n;
    EXPECT_EQ(Dinheiro::DeDouble(0.1 + 0.2).DezMilesimos(), 3000);
    // 2.675 is held as a double slightly below 2,675, yet the written value 26750 is expected.
    EXPECT_EQ(Dinheiro::DeDouble(2.675).DezMilesimos(), 26750);
    EXPECT_EQ(Dinheiro::DeDouble(std::nextafter(1.5, 2.0)).DezMilesimos(), 15000);
    EXPECT_EQ(Dinheiro::DeDouble(1.23456789).DezMilesimos(), 12346);
}

TEST(Dinheiro, ArredondaAsCasasPelaRegra) {
    struct Caso {
        qint64 valor;
        int casas;
        qint64 longe, par;
    } casos[] = {
        {12500, 0, 10000, 10000},    // 1,25
        {25000, 0, 30000, 20000},    // 2,5
        {35000, 0, 40000, 40000},    // 3,5
        {-25000, 0, -30000, -20000}, // -2,5
        {10050, 2, 10100, 10000},    // 1,005
        {10150, 2, 10200, 10200},    // 1,015
        {-10050, 2, -10100, -10000}, // -1,005
        {10049, 2, 10000, 10000},    // 1,0049
        {10051, 2, 10100, 10100},    // 1,0051
        {12345, 4, 12345, 12345},    // 1,2345 as it is
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(D(c.valor).Arredonda(c.casas).DezMilesimos(), c.longe) << c.valor << " " << c.casas;
        EXPECT_EQ(D(c.valor).Arredonda(c.casas, Arredondamento::MeioParaPar).DezMilesimos(), c.par)
            << c.valor << " " << c.casas;
    }
}

TEST(Dinheiro, ParcelasSomamOTodo) {
    struct Caso {
        qint64 valor;
        int partes, casas;
        QList<qint64> esperadas;
    } casos[] = {
        {100000, 3, 2, {33400, 33300, 33300}},     // 10,00 in 3
        {-100000, 3, 2, {-33400, -33300, -33300}}, // the same, negative
        {100, 3, 2, {100, 0, 0}},                  // one cent in 3
        {1000000, 7, 2, {142900, 142900, 142900, 142900, 142800, 142800, 142800}},
        {100001, 2, 2, {50001, 50000}},        // a rest finer than a cent
        {100000, 3, 0, {40000, 30000, 30000}}, // whole units
        {100000, 3, 4, {33334, 33333, 33333}},
        {0, 4, 2, {0, 0, 0, 0}},
        {123456, 1, 2, {123456}},
    };
    for (const Caso& c : casos) {
        const QList<Dinheiro> partes = D(c.valor).Reparte(c.partes, c.casas);
        EXPECT_EQ(Contagens(partes), c.esperadas) << c.valor << " / " << c.partes;
        EXPECT_EQ(Soma(partes), c.valor);
    }
    // Zero parts cannot be split and raise error 5.
    EXPECT_EQ(teste::NumeroDoErro([] { D(100).Reparte(0); }), 5);
}

TEST(Dinheiro, SomasExatasEEstouro) {
    // Ten times 0,1 is exactly 1, unlike the doubles.
    Dinheiro total;
    for (int i = 0; i < 10; ++i)
        total += Dinheiro::DeDouble(0.1);
    // The total starts at zero, so equality with 1 shows that no error built up over the ten
    // additions.
    EXPECT_EQ(total, Dinheiro::DeDouble(1));
    EXPECT_EQ((D(5) - D(7)).DezMilesimos(), -2);
    EXPECT_EQ((-D(5)).DezMilesimos(), -5);
    EXPECT_EQ((D(15000) * 3).DezMilesimos(), 45000);
    EXPECT_LT(D(-1), D(0));

    const Dinheiro maximo = D(std::numeric_limits<qint64>::max());
    for (const auto& f : std::initializer_list<std::function<void()>>{
             [&] { maximo + D(1); }, [&] { D(std::numeric_limits<qint64>::min()) - D(1); },
             [&] { -D(std::numeric_limits<qint64>::min()); }, [&] { maximo * 2; },
             [] { Dinheiro::DeDouble(1e16); }, [] { Dinheiro::DeDouble(std::nan("")); },
             [] { Dinheiro::DeDouble(-HUGE_VAL); }})
        EXPECT_EQ(teste::NumeroDoErro(f), 6);
}
