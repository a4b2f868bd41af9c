#pragma once
#include <QString>
#include <vector>

namespace zorv {

// A text on a line of the "Texto" character grid.
struct TextoGrade {
    int coluna = 0; // the column the page gives it, from 0
    QString texto;
    int banda = 0;       // the columns its width limit or band holds (0: none)
    bool numero = false; // an amount: a digit lost would be a wrong amount
};

// The line of `colunas` characters that holds the texts, each one blank apart from the next
// and inside the line: a text stands at its own column where it fits there, else it moves as
// little as that takes, in the order of the columns. Runs of blanks inside a text (a justified
// line) narrow before the text moves left of its column. When the texts cannot all stand whole
// on the line, such runs narrow first, then the texts that run furthest past their bands
// (amounts last) lose their last characters.
QString AssentaLinhaGrade(std::vector<TextoGrade> textos, int colunas);

} // namespace zorv
