/*
 * Keeps the query builder's fourteen function names in one static array, built on the first call
 * and returned by reference, so every caller shares the same list.
 */
#include "FuncoesSQL.h"

namespace zorv {

const std::array<QString, 14>& FuncoesSQLPadrao() {
    static const std::array<QString, 14> f = {
        QStringLiteral("DAY"),    QStringLiteral("MONTH"), QStringLiteral("YEAR"),   QStringLiteral("FORMAT"),
        QStringLiteral("FORMAT"), QStringLiteral("COUNT"), QStringLiteral("SUM"),    QStringLiteral("AVG"),
        QStringLiteral("MIN"),    QStringLiteral("MAX"),   QStringLiteral("STDEVP"), QStringLiteral("STDEV"),
        QStringLiteral("VARP"),   QStringLiteral("VAR")};
    return f;
}

} // namespace zorv
