// The stock rules on SQLite.
#include "CasosEstoque.h"

namespace zorv::teste {
// Each suite from CasosEstoque.h is bound here to SQLite alone, and NomeDoMotor turns the Motor
// value into each test instance's name suffix.
INSTANTIATE_TEST_SUITE_P(SQLite, EstoqueColunas, ::testing::Values(Motor::SQLite), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(SQLite, SaldoMovimentos, ::testing::Values(Motor::SQLite), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(SQLite, MovimentosAvulsos, ::testing::Values(Motor::SQLite), NomeDoMotor);
INSTANTIATE_TEST_SUITE_P(SQLite, EstoqueInicial, ::testing::Values(Motor::SQLite), NomeDoMotor);
} // namespace zorv::teste
