// What is typed, kept or refused, on the private PostgreSQL server.
#include "Digitado.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(PostgreSQL, Digitado, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);
