#pragma once

namespace zorv {

class ServicosCadastro;

// The program's key counters and rights, over the application's database and the logged
// group.
ServicosCadastro& CadastroDoPrograma();

// Puts the program's key counters and rights behind the record forms, unless other services
// are already in place.
void InstalaCadastroPrograma();

} // namespace zorv
