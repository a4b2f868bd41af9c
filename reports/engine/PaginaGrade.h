#pragma once
#include <QStringList>
#include <vector>

#include "LinhaGrade.h"

namespace zorv {

// The lines of a page of the "Texto" character grid, each laid as `AssentaLinha` lays it, with
// the texts aligned alike on one column on several lines (`TextoGrade::alinhamento` and
// `ancora`) kept as one column of the page. Where figures alone cannot stand in their columns on
// a line (a large amount beside another, or past the line's end), their columns move as far on
// every line, headings too, and hold there: the texts before them make room. Where a line's
// descriptions push a column's figure right, or pull a column left, the column moves as far on
// every line. On a line heading a column of amounts, a heading that would stand over another
// column's figures moves left with its column and the columns before it, no further than the
// headings before it let it follow (a heading pushed right by the one before it stands where it
// is pushed), and an amounts' column run into moves right where the line has room, as long as
// every text stays whole and every figure at its column. A blank is kept between a heading and
// another column's figures where the line has room for it; where it has not, they may meet; and
// where even so the line is short, a heading narrower than its figures stands inside them,
// pushed right by the heading before it.
QStringList AssentaPaginaGrade(const std::vector<std::vector<TextoGrade>>& linhas, int colunas);

} // namespace zorv
