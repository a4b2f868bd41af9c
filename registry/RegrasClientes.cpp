/*
 * Holds the customer record's rules. It picks the CPF or CNPJ mask by person type and validates a
 * customer, with the first failure winning. It also refuses a deletion while other tables still
 * reference the customer or the receivable. Each refusal carries its message and a form column,
 * and the deletion checks query the database through GDataBase with the code as a bound parameter.
 */
#include "RegrasClientes.h"

#include "Digitos.h"
#include "GDataBase.h"
#include "Numeros.h"
#include "Recursos.h"
#include "VbDate.h"

#include <QSqlQuery>

namespace zorv::clientes {

namespace {

// A value is a date when it holds one or is a text that reads as one.
bool EhDataOuVazio(const QVariant& v) {
    // An empty value is accepted here, so a missing birth date passes.
    if (Vazio(v) || EhData(v)) return true;
    return IsDate(v.toString());
}

bool Existe(GDataBase& banco, const QString& sql, const QString& codigo) {
    QSqlQuery q = banco.Execute(sql, {codigo});
    // True when the query returns at least one row.
    return q.next();
}

} // namespace

QString MascaraCpfCnpj(const QString& tipoPessoa) {
    // Any type other than kFisica, an empty one included, gets the CNPJ mask.
    return tipoPessoa == kFisica ? QStringLiteral("999.999.999-99") : QStringLiteral("99.999.999/9999-99");
}

Recusa DocumentoInvalido(const QString& tipoPessoa, const QString& numero) {
    try {
        // A type that is neither kFisica nor kJuridica passes without a check; a refusal points at
        // column 4.
        if (tipoPessoa == kFisica && !CpfValido(numero)) return {QStringLiteral("Cpf_ou_cnpj inválido!"), 4};
        if (tipoPessoa == kJuridica && !CnpjValido(numero)) return {QStringLiteral("CNPJ inváliddo!"), 4};
    } catch (...) {
        // Stored numbers were accepted when a check broke; they still are.
    }
    return {};
}

Recusa ValidaCliente(const DadosCliente& d) {
    // The order sets precedence: person type, then name, then birth date, then the document
    // number.
    if (Vazio(d.tipoPessoa)) return {QStringLiteral("Tipo de pessoa não pode ser vazio!"), 13};
    if (Vazio(d.nome)) return {QStringLiteral("Nome do cliente não pode ser vazio!"), 2};
    if (!EhDataOuVazio(d.nascimento)) return {QStringLiteral("Campo DATA DE NASCIMENTO ilegal!"), 3};
    return DocumentoInvalido(d.tipoPessoa.toString(), d.cpfCnpj);
}

QString RecusaExclusaoCliente(GDataBase& banco, const QString& codigo) {
    // Stops at the first table with a row for this customer; the same message covers all three
    // tables.
    for (const char* tabela : {"Ordem de serviço", "Orçamento", "Contas a receber"}) {
        const QString sql =
            QStringLiteral("SELECT 1 FROM [%1] WHERE [Código do cliente] = ?").arg(QString::fromUtf8(tabela));
        if (Existe(banco, sql, codigo)) return CarregaResString(13621);
    }
    return {};
}

QString RecusaExclusaoConta(GDataBase& banco, const QString& codigo) {
    if (Existe(banco, QStringLiteral("SELECT 1 FROM [Dados da baixa cr] WHERE [Código conta receber] = ?"),
               codigo))
        return CarregaResString(13622);
    return {};
}

} // namespace zorv::clientes
