#pragma once

namespace zorv {

// Puts the program's key counters and rights (over the application database and the logged
// group) behind the record forms, unless other services are already in place.
void InstalaCadastroPrograma();

} // namespace zorv
