#pragma once
#include <QString>
#include <QStringView>
#include <functional>

namespace zorv {

// Whether a text reads as a figure: an amount, a number, a date, a time, a code of digits, a
// telephone, with its sign, separators, currency mark, % and a closing D or C (debit, credit),
// in one word or in several ("R$ 1 234,56", "(11) 5555 1234", "980,00 C"). Such a text cut short
// reads as another figure.
bool EhCifra(QStringView texto);

// The first form of a description, shortened from its end, that `cabe` takes: a whole character
// at a time (a surrogate pair, a letter with its combining marks), a word holding a digit whole,
// since part of a number reads as another number. A run of words that together make a figure
// (`EhCifra`) is kept whole while the words before it give way, or gives way whole when even
// alone it does not fit: to a run of "#" as wide as the room left to it (at most its own width).
// Empty when nothing fits.
QString EncurtaDescricao(const QString& texto, const std::function<bool(const QString&)>& cabe);

} // namespace zorv
