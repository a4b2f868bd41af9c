// The first field on opening and the leaving of a field across document windows, on SQLite.
#include "PrimeiroCampo.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, PrimeiroCampo, ::testing::Values(Motor::SQLite), NomeMotorTeste);
