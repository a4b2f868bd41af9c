/*
 * Does a service order's money arithmetic in 128-bit integers over a ten-thousandths fixed point,
 * so intermediate products cannot overflow. Quantities arrive as thousandths, and prices,
 * discounts and percentages as ten-thousandths. Each function forms one numerator and one
 * denominator and hands them to Centavos, which rounds once to cents, half to even, and raises 6
 * if the result does not fit a qint64. Installment splits use the same rounding for each share and
 * give what remains to the last, and MaximoDeParcelas searches downward for the largest count that
 * DivideEmParcelas accepts.
 */
#include "ContasOrdemServico.h"

#include <algorithm>
#include <limits>

#include "GErro.h"
#include "Recursos.h"

namespace zorv {

namespace {

using Inteiro = __int128;

constexpr qint64 kDezMilesimosPorCentavo = 100;
constexpr Inteiro kDezMilesimosPorUnidade = 10000;

// num / den in cents, rounded half to even on the exact fraction; den > 0.
Dinheiro Centavos(Inteiro num, Inteiro den) {
    // Division truncates toward zero. With num 25 and den 10, q is 2 and the remainder doubled
    // equals den, and q is even, so the result stays 2 cents. With num 35, q is 3, which is odd,
    // so it becomes 4. With num -35, q is -3 and becomes -4.
    Inteiro q = num / den;
    const Inteiro resto = num % den;
    const Inteiro dobro = (resto < 0 ? -resto : resto) * 2;
    if (dobro > den || (dobro == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
    const Inteiro dez = q * kDezMilesimosPorCentavo;
    if (dez > Inteiro(std::numeric_limits<qint64>::max()) ||
        dez < Inteiro(std::numeric_limits<qint64>::min()))
        throw GErro(6, QStringLiteral("ContasOrdemServico"), QStringLiteral("Overflow"));
    return Dinheiro::DeDezMilesimos(qint64(dez));
}

// A percentage in ten-thousandths of a percent over the whole: 100 % is 1,000,000.
constexpr Inteiro kCemPorCento = 100 * kDezMilesimosPorUnidade;

} // namespace

qint64 QuantidadeMilesimos(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return 0;
    bool ok = false;
    const double d = valor.toDouble(&ok);
    if (!ok) return 0;
    // Example: a stored 1.2345 is 12345 ten-thousandths, which gives 1234 plus 1 for the trailing
    // 5, so 1235 thousandths.
    const qint64 dez = Dinheiro::DeDouble(d).DezMilesimos();
    // The fourth place of a stored quantity is never typed; a stray one rounds away.
    return dez / 10 + (dez % 10 >= 5 ? 1 : 0) - (dez % 10 <= -5 ? 1 : 0);
}

double QuantidadeDouble(qint64 milesimos) {
    return double(milesimos) / 1000.0;
}

Dinheiro ValorLinha(qint64 q, Dinheiro preco) {
    // q/1000 x p/10000 in cents: q x p / 100000.
    return Centavos(Inteiro(q) * preco.DezMilesimos(), Inteiro(1000) * kDezMilesimosPorCentavo);
}

Dinheiro SubtotalItem(qint64 q, Dinheiro preco, const DescontoOrdem& desconto) {
    // Thousandths times ten-thousandths gives ten-millionths. Example: q 1500 (1.5) times price
    // 23333 (2.3333) is 34999500. Divided by 100000, that is q 349 with a remainder of 99500;
    // doubled, the remainder exceeds den, so the result rounds to 350 cents.
    const Inteiro linha = Inteiro(q) * preco.DezMilesimos(); // ten-millionths
    if (desconto.percentual)
        return Centavos(linha * (kCemPorCento - desconto.valor.DezMilesimos()),
                        Inteiro(1000) * kDezMilesimosPorCentavo * kCemPorCento);
    // A fixed discount in ten-thousandths is multiplied by 1000 to reach the same ten-millionths
    // as the line before it is subtracted.
    return Centavos(linha - Inteiro(desconto.valor.DezMilesimos()) * 1000,
                    Inteiro(1000) * kDezMilesimosPorCentavo);
}

Dinheiro TotalLiquido(Dinheiro total, const DescontoOrdem& desconto) {
    const Inteiro t = total.DezMilesimos();
    if (desconto.percentual)
        return Centavos(t * (kCemPorCento - desconto.valor.DezMilesimos()),
                        kDezMilesimosPorCentavo * kCemPorCento);
    // Here the total and the discount are both in ten-thousandths, so dividing by 100 gives cents.
    return Centavos(t - desconto.valor.DezMilesimos(), kDezMilesimosPorCentavo);
}

Dinheiro UnitarioComAcrescimo(Dinheiro total, qint64 q, Dinheiro acrescimo) {
    if (q == 0) throw GErro(11, QStringLiteral("ContasOrdemServico"), QStringLiteral("Divisão por zero"));
    // total/10^4 x (10^6 + a)/10^6 ÷ (q/10^3), in cents.
    Inteiro num = Inteiro(total.DezMilesimos()) * (kCemPorCento + acrescimo.DezMilesimos()) * 100000;
    Inteiro den = Inteiro(q) * kDezMilesimosPorUnidade * kCemPorCento;
    // A negative quantity moves its sign to the numerator, keeping den positive as Centavos
    // requires.
    if (den < 0) num = -num, den = -den;
    return Centavos(num, den);
}

namespace {

// The rounded share of each installment but the last, and the last (the rest).
std::pair<Dinheiro, Dinheiro> Partes(Dinheiro total, int parcelas) {
    // The total in ten-thousandths over parcelas times 100 gives each share in cents. Example:
    // 10,00 is 100000, and over 3 that is 333.33, so each share is 333 cents and the last is 10,00
    // − 6,66 = 3,34.
    const Dinheiro cada = Centavos(total.DezMilesimos(), Inteiro(parcelas) * kDezMilesimosPorCentavo);
    return {cada, total - cada * (parcelas - 1)};
}

bool DivisaoValida(Dinheiro total, int parcelas) {
    const auto [cada, ultima] = Partes(total, parcelas);
    // Each regular share must be at least one cent, and the remainder left for the last must be
    // above zero.
    return cada >= Dinheiro::DeDezMilesimos(kDezMilesimosPorCentavo) && ultima > Dinheiro();
}

} // namespace

int MaximoDeParcelas(Dinheiro total, int parcelas) {
    // No split has more installments than the total has cents.
    const qint64 centavos = total.DezMilesimos() / kDezMilesimosPorCentavo;
    // Example: a total of 0,05 with 10 asked starts at 5. A zero or negative total gives no cents,
    // so the loop never runs and the answer is 0.
    for (qint64 n = std::min<qint64>(parcelas, centavos); n >= 1; --n)
        if (DivisaoValida(total, int(n))) return int(n);
    return 0;
}

QString RecusaParcelas(int maximo) {
    return CarregaResString(12302).arg(maximo);
}

QList<Dinheiro> DivideEmParcelas(Dinheiro total, int parcelas) {
    if (parcelas < 1)
        throw GErro(5, QStringLiteral("DivideEmParcelas"),
                    QStringLiteral("Chamada de procedimento ou argumento inválido: não há parcelas."));
    if (!DivisaoValida(total, parcelas))
        throw GErro(
            5, QStringLiteral("DivideEmParcelas"),
            QStringLiteral("Chamada de procedimento ou argumento inválido: parcelas menores que 0,01."));
    const auto [cada, ultima] = Partes(total, parcelas);
    // Every share is set to the rounded quotient first; only the last is then replaced by the
    // remainder.
    QList<Dinheiro> r(parcelas, cada);
    r.back() = ultima;
    return r;
}

} // namespace zorv
