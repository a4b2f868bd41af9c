#include "Dinheiro.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "GErro.h"

namespace zorv {

namespace {

[[noreturn]] void Estouro() {
    throw GErro(6, QStringLiteral("Dinheiro"), QStringLiteral("Overflow"));
}

qint64 Potencia10(int e) {
    qint64 p = 1;
    while (e-- > 0)
        p *= 10;
    return p;
}

// n / passo rounded by the rule; n may be negative, passo is positive.
qint64 DivideArredondando(qint64 n, qint64 passo, Arredondamento regra) {
    qint64 q = n / passo;
    const qint64 resto = n % passo;
    const qint64 dobro = (resto < 0 ? -resto : resto) * 2;
    const bool afasta =
        dobro > passo || (dobro == passo && (regra == Arredondamento::MeioLongeDoZero || q % 2 != 0));
    if (afasta) q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Dinheiro Dinheiro::DeDouble(double valor, Arredondamento regra) {
    if (!std::isfinite(valor)) Estouro();
    if (valor == 0) return Dinheiro();
    // A value whose ten-thousandths come out whole (nearly every stored amount) is that number:
    // the product is off by at most half a unit in its last bit, less than half a unit of the
    // 15th significant digit below 10^15, so the digits read below give the same.
    const double dezMilesimos = valor * 10000.0;
    if (std::fabs(dezMilesimos) < 1e15 && dezMilesimos == std::nearbyint(dezMilesimos))
        return Dinheiro(qint64(dezMilesimos));
    // 15 significant digits d1...d15 and the exponent e: |valor| = d1.d2...d15 x 10^e.
    char buf[64];
    const auto fim =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14).ptr;
    const std::string_view s(buf, size_t(fim - buf));
    const size_t posE = s.find('e');
    qint64 digitos = 0;
    for (char c : s.substr(0, posE))
        if (c >= '0' && c <= '9') digitos = digitos * 10 + (c - '0');
    int e = 0;
    std::from_chars(s.data() + posE + 1 + (s[posE + 1] == '+' ? 1 : 0), s.data() + s.size(), e);
    // In ten-thousandths: digitos x 10^(e + 4 - 14).
    const int deslocamento = e - 10;
    qint64 n = 0;
    if (deslocamento >= 0) {
        if (deslocamento > 18 || __builtin_mul_overflow(digitos, Potencia10(deslocamento), &n)) Estouro();
    } else if (deslocamento >= -15) {
        n = DivideArredondando(digitos, Potencia10(-deslocamento), regra);
    }
    return Dinheiro(valor < 0 ? -n : n);
}

Dinheiro Dinheiro::Arredonda(int casas, Arredondamento regra) const {
    if (casas >= 4) return *this;
    const qint64 passo = Potencia10(4 - qMax(casas, 0));
    return Dinheiro(DivideArredondando(n_, passo, regra) * passo);
}

QList<Dinheiro> Dinheiro::Reparte(int partes, int casas) const {
    if (partes < 1)
        throw GErro(
            5, QStringLiteral("Dinheiro"),
            QStringLiteral("Chamada de procedimento ou argumento inválido: não há partes a repartir."));
    const qint64 passo = Potencia10(4 - qBound(0, casas, 4));
    const qint64 cada = n_ / partes / passo * passo;
    qint64 sobra = n_ - cada * partes;
    const qint64 degrau = n_ < 0 ? -passo : passo;
    QList<Dinheiro> r;
    r.reserve(partes);
    for (int i = 0; i < partes; ++i) {
        qint64 parte = cada;
        if (sobra / degrau > 0) {
            parte += degrau;
            sobra -= degrau;
        }
        r << Dinheiro(parte);
    }
    r[0].n_ += sobra;
    return r;
}

Dinheiro Dinheiro::operator-() const {
    qint64 r;
    if (__builtin_sub_overflow(qint64(0), n_, &r)) Estouro();
    return Dinheiro(r);
}

Dinheiro Dinheiro::operator+(Dinheiro o) const {
    qint64 r;
    if (__builtin_add_overflow(n_, o.n_, &r)) Estouro();
    return Dinheiro(r);
}

Dinheiro Dinheiro::operator-(Dinheiro o) const {
    qint64 r;
    if (__builtin_sub_overflow(n_, o.n_, &r)) Estouro();
    return Dinheiro(r);
}

Dinheiro Dinheiro::operator*(qint64 vezes) const {
    qint64 r;
    if (__builtin_mul_overflow(n_, vezes, &r)) Estouro();
    return Dinheiro(r);
}

double ArredondaDinheiro(double valor) {
    return Dinheiro::DeDouble(valor).ParaDouble();
}

} // namespace zorv
