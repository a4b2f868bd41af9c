// The counter's day on SQLite.
#include "DiaNoBalcao.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, DiaNoBalcao, ::testing::Values(Motor::SQLite), NomeMotorTeste);
