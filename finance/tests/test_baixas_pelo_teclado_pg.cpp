// The settlement dialogs by the hand at the counter (BaixasPeloTeclado.h), on PostgreSQL.
#include "BaixasPeloTeclado.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, BaixasPeloTeclado, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
