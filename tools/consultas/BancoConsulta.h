#pragma once
#include <memory>

#include "VerificaConsulta.h"

namespace zorv {

// The statement check of the query windows over the program's database and the logged
// group's view right, whose long statements show the wait (EsperaConsulta).
std::unique_ptr<VerificaConsulta> CriaVerificacao();

} // namespace zorv
