#pragma once
#include <QString>

namespace zorv {

// The password a new database's settings start with: ZORV.INI, section "Geral", key
// "Senha padrão do banco", stored in the scrambled-text encoding; when the key is missing,
// the program's six-digit default.
QString SenhaPadraoBanco();

} // namespace zorv
