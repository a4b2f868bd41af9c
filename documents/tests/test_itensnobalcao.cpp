// The documents' items and installments at the counter, on SQLite.
#include "ItensNoBalcao.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, ItensNoBalcao, ::testing::Values(Motor::SQLite), NomeMotorTeste);
