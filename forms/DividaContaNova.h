#pragma once
#include <QString>

#include "Dinheiro.h"

namespace zorv {

class GRecordSet;

// A new receivable saved "ABERTO" without a debt (empty or 0) owes its whole value; a debt the
// user gave stays, and any other status is left as it is.
Dinheiro DividaDaContaNova(const QString& situacao, Dinheiro valor, Dinheiro divida);

// The same rule on the row a save is about to write ("Situação da conta", "Valor", "Dívida da
// conta"), for every path that stores a new receivable.
void AplicaDividaDaContaNova(GRecordSet& conta);

} // namespace zorv
