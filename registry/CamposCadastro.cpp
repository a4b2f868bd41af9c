/*
 * Sets up the CPF/CNPJ field of a registry form for the current person type. It applies the mask,
 * then sets the field's lock and enablement from the form's editing state; a failed mask while
 * editing leaves the field empty and disabled.
 */
#include "CamposCadastro.h"

#include "ComandosCadastroInterno.h"
#include "FormataCampos.h"
#include "ModeloCadastro.h"
#include "Numeros.h"
#include "RegrasClientes.h"
#include "VbDate.h"

namespace zorv {

bool AjustaMascaraCpfCnpj(FormataCampos* c, const QString& tipoPessoa) {
    if (!c) return false;
    try {
        c->SetMask(clientes::MascaraCpfCnpj(tipoPessoa));
        // Writing the field's own text back runs the number it already holds through the new mask.
        c->SetText(c->Text());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void AtualizaCampoCpfCnpj(ModeloCadastro& form, FormataCampos* c, const QString& tipoPessoa) {
    if (!c) return;
    GuardaPriVez guarda(form);
    Ignora([&] {
        const bool ajustou = AjustaMascaraCpfCnpj(c, tipoPessoa);
        // The field is unlocked only while the form is editing and the field is editable; in every
        // other case it is locked.
        c->SetLocked(!(form.vgAlterar() == kVerdadeiro && c->Editable));
        c->SetEnabled(true);
        if (!ajustou) {
            c->SetText(QString());
            if (form.vgAlterar() == kVerdadeiro) c->SetEnabled(false);
        }
    });
}

} // namespace zorv
