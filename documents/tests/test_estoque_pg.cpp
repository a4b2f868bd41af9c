// The stock rules on PostgreSQL.
#include "CasosEstoque.h"

namespace zorv::teste {
// The same four suites are bound to PostgreSQL only, so their cases are written once in
// CasosEstoque.h and run against each engine from its own file.
INSTANTIATE_TEST_SUITE_P(PostgreSQL, EstoqueColunas, ::testing::Values(Motor::PostgreSQL), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, SaldoMovimentos, ::testing::Values(Motor::PostgreSQL), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, MovimentosAvulsos, ::testing::Values(Motor::PostgreSQL), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, EstoqueInicial, ::testing::Values(Motor::PostgreSQL), NomeDoMotor);
} // namespace zorv::teste
