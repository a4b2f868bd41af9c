// The settlement dialogs by the hand at the counter (BaixasPeloTeclado.h), on SQLite.
#include "BaixasPeloTeclado.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, BaixasPeloTeclado, ::testing::Values(Motor::SQLite), NomeMotorTeste);
