// The documents' items and installments at the counter, on the private PostgreSQL server.
#include "ItensNoBalcao.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, ItensNoBalcao, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
