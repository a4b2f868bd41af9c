#pragma once
#include <QString>
#include <QStringView>
#include <vector>

namespace zorv {

// A text on a line of the "Texto" character grid.
struct TextoGrade {
    int coluna = 0; // the column the page gives it, from 0
    QString texto;
    int banda = 0;       // the columns its width limit or band holds (0: none)
    bool numero = false; // handed as a number: a figure whatever its text reads
};

// Whether a text reads as a figure (an amount, a number, a date, a time, a code of digits, with
// its sign, separators, currency sign and %): such a text cut short reads as another figure.
bool EhCifra(QStringView texto);

// A description less its last character: a whole one (a surrogate pair, a letter with its
// combining marks), or its whole last word when that word holds a digit, since part of a number
// reads as another number.
void EncurtaDescricao(QString& texto);

// The line of `colunas` characters that holds the texts, each one blank apart from the next
// and inside the line: a text stands at its own column where it fits there, else it moves as
// little as that takes, in the order of the columns. Runs of blanks inside a text (a justified
// line) narrow before the text moves left of its column. When the texts cannot all stand whole
// on the line, such runs narrow first; then descriptions, those that run furthest past their
// bands first, lose their last characters (`EncurtaDescricao`); then figures (`EhCifra`, or
// handed as numbers), never cut, give way to a run of "#" as wide as the room left to them.
// A column is one character of the written text (one UTF-16 unit); texts come composed (NFC).
QString AssentaLinhaGrade(std::vector<TextoGrade> textos, int colunas);

} // namespace zorv
