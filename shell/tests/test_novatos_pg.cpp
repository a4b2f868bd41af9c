// What a newcomer meets in the main window, on the private PostgreSQL server.
#include "Novatos.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, Novatos, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
