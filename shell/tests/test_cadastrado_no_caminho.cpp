// Look-ups over rows registered while their form is open, on SQLite.
#include "CadastradoNoCaminho.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, CadastradoNoCaminho, ::testing::Values(Motor::SQLite), NomeMotorTeste);
