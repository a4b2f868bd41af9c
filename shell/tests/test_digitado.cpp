// What is typed, kept or refused, on SQLite.
#include "Digitado.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, Digitado, ::testing::Values(Motor::SQLite), NomeMotorTeste);
