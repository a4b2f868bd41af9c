// The first field on opening and the leaving of a field across document windows, on the private
// PostgreSQL server.
#include "PrimeiroCampo.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, PrimeiroCampo, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
