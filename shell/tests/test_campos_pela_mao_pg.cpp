// The filter dialog's "%" on PostgreSQL.
#include "FiltroPelaMao.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, FiltroPelaMao, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
