#include "CamposCadastro.h"

#include <QRegularExpression>

#include "ComandosCadastroInterno.h"
#include "FormataCampos.h"
#include "ModeloCadastro.h"
#include "Numeros.h"
#include "RegrasClientes.h"
#include "VbDate.h"

namespace zorv {

QVariant DataDaTela(const FormataCampos* c) {
    const QVariant v = c->Value();
    if (EhData(v)) return v;
    QString texto = c->Text();
    texto.remove(QRegularExpression(QStringLiteral("[\\s/_]")));
    return texto.isEmpty() ? QVariant() : QVariant(c->Text());
}

bool AjustaMascaraCpfCnpj(FormataCampos* c, const QString& tipoPessoa) {
    if (!c) return false;
    try {
        c->SetMask(clientes::MascaraCpfCnpj(tipoPessoa));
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
        c->SetLocked(!(form.vgAlterar() == kVerdadeiro && c->Editable));
        c->SetEnabled(true);
        if (!ajustou) {
            c->SetText(QString());
            if (form.vgAlterar() == kVerdadeiro) c->SetEnabled(false);
        }
    });
}

} // namespace zorv
