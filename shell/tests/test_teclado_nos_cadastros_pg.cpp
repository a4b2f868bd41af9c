// Tab into the grids of the record forms and Insert after a save, on the private PostgreSQL server.
#include "TecladoNosCadastros.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, TecladoNosCadastros, ::testing::Values(Motor::PostgreSQL),
                         NomeMotorTeste);
