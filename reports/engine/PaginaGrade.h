#pragma once
#include <QStringList>
#include <vector>

#include "LinhaGrade.h"

namespace zorv {

// The lines of a page of the "Texto" character grid, each laid as `AssentaLinha` lays it, with
// the texts aligned alike on one column (`TextoGrade::alinhamento` and `ancora`) kept as one
// column of the page: where a figure must stand off its column on one line (a large amount
// beside another), the whole column moves with it on every line, its heading too, and the
// descriptions beside it give way.
QStringList AssentaPaginaGrade(const std::vector<std::vector<TextoGrade>>& linhas, int colunas);

} // namespace zorv
