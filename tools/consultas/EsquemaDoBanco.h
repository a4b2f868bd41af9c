#pragma once
#include "EsquemaConsultas.h"

namespace zorv {

class GDataBase;

// The schema view of an open database's tables, in schema order.
EsquemaConsultas EsquemaDoBanco(const GDataBase& banco);

} // namespace zorv
