#pragma once
#include <QString>
#include <QVariant>

namespace zorv {

class GDataBase;

// The customer's checks and the refusals of deletes that would leave documents pointing at
// nothing. Plain functions over values and the connection; the customer form calls them.
namespace clientes {

inline const QString kFisica = QStringLiteral("FÍSICA");
inline const QString kJuridica = QStringLiteral("JURÍDICA");

// A refused check: the message and the failing field's index plus one (0 when it passed).
struct Recusa {
    QString mensagem;
    short coluna = 0;
    bool Aceita() const { return mensagem.isEmpty(); }
};

// The form's variables that the checks read.
struct DadosCliente {
    QVariant tipoPessoa;
    QVariant nome;
    QVariant nascimento;
    QString cpfCnpj;
};

// The CNPJ mask for anything but "FÍSICA" (an empty person type included).
QString MascaraCpfCnpj(const QString& tipoPessoa);

// The document check for the person type: "Cpf_ou_cnpj inválido!" or "CNPJ inváliddo!";
// empty when the number passes, is empty, or the type is neither list value. A check that
// fails inside counts as passed.
Recusa DocumentoInvalido(const QString& tipoPessoa, const QString& numero);

// The save's checks in their order, stopping at the first that fails.
Recusa ValidaCliente(const DadosCliente& d);

// The refusal of a customer's delete while orders, quotations or receivables name it (text
// 13621); empty when nothing does.
QString RecusaExclusaoCliente(GDataBase& banco, const QString& codigo);

// The refusal of a receivable's delete while it has settlement rows (text 13622).
QString RecusaExclusaoConta(GDataBase& banco, const QString& codigo);

} // namespace clientes
} // namespace zorv
