#pragma once

namespace zorv {

class ModeloCadastro;

// Shows the form's header again once the grid's row operation is over (its transaction committed
// or rolled back), so the totals the item rules wrote into the header row show as stored; a row
// deleted by the Excluir command raises no status change that would show them. The calls of one
// operation (a delete of several rows) show it once.
void ReleCabecalhoAposGrade(ModeloCadastro& form);

} // namespace zorv
