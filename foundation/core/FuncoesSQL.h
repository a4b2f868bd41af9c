#pragma once
#include <QString>
#include <array>

namespace zorv {

// The fourteen functions of the query builder (DAY, MONTH, YEAR, FORMAT twice, COUNT, SUM,
// AVG, MIN, MAX, STDEVP, STDEV, VARP, VAR); start-up copies them into sessao().g_funcoes_sql.
const std::array<QString, 14>& FuncoesSQLPadrao();

} // namespace zorv
