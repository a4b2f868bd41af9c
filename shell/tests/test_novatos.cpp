// What a newcomer meets in the main window, on SQLite.
#include "Novatos.h"

using namespace zorv;
using namespace zorv::teste;

INSTANTIATE_TEST_SUITE_P(SQLite, Novatos, ::testing::Values(Motor::SQLite), NomeMotorTeste);
