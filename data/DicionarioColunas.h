#pragma once
#include "GColumns.h"

namespace zorv {

// The program-wide column dictionary: every column of every table loaded, under its name.
// The first definition of a name wins; it is never emptied.
GColumns& DicionarioColunas();

} // namespace zorv
