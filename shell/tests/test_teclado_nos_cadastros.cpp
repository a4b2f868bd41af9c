// Tab into the grids of the record forms and Insert after a save, on SQLite.
#include "TecladoNosCadastros.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, TecladoNosCadastros, ::testing::Values(Motor::SQLite), NomeMotorTeste);
