#pragma once
#include <QString>
#include <vector>

#include "CifraTexto.h"

namespace zorv {

// How a text stands on the column it is aligned on.
enum class AlinhamentoGrade { Esquerda, Direita, Centro };

// A text on a line of the "Texto" character grid.
struct TextoGrade {
    int coluna = 0; // the column the page gives it, from 0
    QString texto;
    int banda = 0;       // the columns its width limit or band holds (0: none)
    bool numero = false; // handed as a number: a figure whatever its text reads
    // The column it is aligned on (its first, its last or its band's first) and how: the texts
    // of a page aligned alike on one column make one column of the page.
    AlinhamentoGrade alinhamento = AlinhamentoGrade::Esquerda;
    int ancora = 0;
    // Its column holds for the whole page: the texts before it move left out of its way, a
    // description with no room left giving up its last characters, rather than move it.
    bool fixa = false;
};

// A laid line and, for each text given (in the order given), how many columns right (above 0) or
// left of its column it stands (0 for a figure given way to marks and a text that gave way whole).
struct LinhaAssentada {
    QString linha;
    std::vector<int> desvios;
};

// The line of `colunas` characters that holds the texts, each one blank apart from the next
// and inside the line: a text stands at its own column where it fits there, else it moves as
// little as that takes, in the order of the columns. Runs of blanks inside a text (a justified
// line) narrow before the text moves left of its column; a text that holds its column (`fixa`)
// stays, the texts before it moving left and, with no room left, the nearest description before
// it giving up its last characters (never all of them). When the texts
// cannot all stand whole on the line, such runs narrow first; then descriptions, those that run
// furthest past their bands first, give way (`EncurtaDescricao`); then figures (`EhCifra`, or
// handed as numbers), never cut, give way to a run of "#" as wide as the room left to them.
// A column is one character of the written text (one UTF-16 unit); texts come composed (NFC).
LinhaAssentada AssentaLinha(std::vector<TextoGrade> textos, int colunas);

inline QString AssentaLinhaGrade(std::vector<TextoGrade> textos, int colunas) {
    return AssentaLinha(std::move(textos), colunas).linha;
}

} // namespace zorv
