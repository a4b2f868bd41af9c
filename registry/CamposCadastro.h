#pragma once
#include <QVariant>

namespace zorv {

class FormataCampos;
class ModeloCadastro;

// The CPF or CNPJ mask for the person type put on the number's field, the number re-formatted
// under it; false when that failed.
bool AjustaMascaraCpfCnpj(FormataCampos* c, const QString& tipoPessoa);

// The number's field after a change of state or person type: its mask, and locked unless the
// form is editing; a mask that failed while editing leaves it disabled and empty. Runs with
// the form's loading guard up; failures are ignored.
void AtualizaCampoCpfCnpj(ModeloCadastro& form, FormataCampos* c, const QString& tipoPessoa);

} // namespace zorv
