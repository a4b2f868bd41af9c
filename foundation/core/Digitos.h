#pragma once
#include <QString>
#include <array>

namespace zorv {

// Brazilian taxpayer numbers. Cleaning drops every ".", "/", "-", "," and ":" and trims
// trailing blanks; any other character stays and counts as 0 in the sums.

// One check digit ("0"-"9") of the digits weighted 2, 3, 4... from the right; empty for an
// empty text after cleaning.
QString DigitoCpf(const QString& digitos);
// True when empty after cleaning, or when the last two characters are the check digits of the
// rest. Any length from 3 on is accepted, and so are texts of repeated digits: numbers stored
// over the years were checked this way.
bool CpfValido(const QString& cpf);
// True when empty after cleaning, or 14 characters whose 13th and 14th are the check digits.
bool CnpjValido(const QString& cnpj);

// True when the upper-cased abbreviation is one entry of the "|"-separated list of resource
// string 1160.
bool UfValida(const QString& uf);

// The standard CRC-32 (ISO 3309 / IEEE 802.3) of the text's Windows-1252 bytes, as a signed
// 32-bit value: "123456789" gives -873187034 (0xCBF43926).
qint32 CalculaCRC32(const QString& texto);

// Fills the reflected CRC table of the polynomial and returns the start value unchanged.
using TabelaCRC32 = std::array<quint32, 256>;
qint32 GeraTabelaCRC32(quint32 polinomio, qint32 inicial, TabelaCRC32& tabela);

} // namespace zorv
