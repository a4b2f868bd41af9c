// The counter's day on the private PostgreSQL server.
#include "DiaNoBalcao.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, DiaNoBalcao, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
