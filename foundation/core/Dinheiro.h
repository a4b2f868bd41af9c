#pragma once
#include <QList>
#include <QtGlobal>
#include <compare>

namespace zorv {

// How a value that falls exactly halfway between two steps is rounded.
enum class Arredondamento {
    MeioLongeDoZero, // 2,5 -> 3 and -2,5 -> -3: the rule of every write to the database
    MeioParaPar,     // 2,5 -> 2 and 3,5 -> 4
};

// An amount of money as a whole number of ten-thousandths, the precision the database keeps
// for currency: sums and differences are exact, and a split always adds up to the whole.
// A result beyond the range of a 64-bit count raises GErro 6 (overflow).
class Dinheiro {
public:
    constexpr Dinheiro() = default;
    static constexpr Dinheiro DeDezMilesimos(qint64 n) { return Dinheiro(n); }
    // The number as the program shows it (15 significant digits) rounded to ten-thousandths,
    // so that 1,00005 counts as the half it is written as, not as the double below it.
    // A value that is not finite raises GErro 6.
    static Dinheiro DeDouble(double valor, Arredondamento regra = Arredondamento::MeioLongeDoZero);

    constexpr qint64 DezMilesimos() const { return n_; }
    // The nearest double to the amount.
    double ParaDouble() const { return double(n_) / 10000.0; }

    // Rounded to `casas` decimals (0 to 4).
    Dinheiro Arredonda(int casas, Arredondamento regra = Arredondamento::MeioLongeDoZero) const;
    // `partes` amounts that add up to this one exactly: each the amount divided by the count,
    // cut to `casas` decimals, and what is left over given a step (a cent for 2 decimals)
    // at a time to the first parts, the same sign as the amount. A rest finer than a step
    // goes to the first part. `partes` below 1 raises GErro 5.
    QList<Dinheiro> Reparte(int partes, int casas = 2) const;

    Dinheiro operator-() const;
    Dinheiro operator+(Dinheiro o) const;
    Dinheiro operator-(Dinheiro o) const;
    Dinheiro operator*(qint64 vezes) const;
    Dinheiro& operator+=(Dinheiro o) { return *this = *this + o; }
    Dinheiro& operator-=(Dinheiro o) { return *this = *this - o; }
    constexpr auto operator<=>(const Dinheiro&) const = default;

private:
    constexpr explicit Dinheiro(qint64 n) : n_(n) {}
    qint64 n_ = 0;
};

// A number as a money column stores it: rounded half away from zero to ten-thousandths.
double ArredondaDinheiro(double valor);

} // namespace zorv
