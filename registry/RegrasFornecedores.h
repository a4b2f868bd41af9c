#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "RegrasClientes.h"

namespace zorv {

class GDataBase;

// The supplier's checks, its contacts' and the vehicle models' row checks, the statements of
// their child grids, the refused delete and the addresses the supplier's buttons open. Plain
// functions over values and the connection; the forms call them.
namespace fornecedores {

using clientes::Recusa;

// The form's variables that the save's checks read.
struct DadosFornecedor {
    QVariant nome;
    QString tipoPessoa;
    QString cpfCnpj;
    QVariant fundacao;
};

// The save's checks in their order, stopping at the first that fails; the column is the
// failing field's index plus one. Exactly one document check runs: CPF for "FÍSICA", CNPJ for
// anything else, an empty person type included.
Recusa ValidaFornecedor(const DadosFornecedor& d);

// A contact row (grid columns 1-6): the birth date for a single cell, then the phones for the
// whole row.
Recusa ValidaContato(const QVariantList& colunas, bool todaLinha);
// A model row: its description.
Recusa ValidaModelo(const QVariantList& colunas);

// The child grids' statements in the Jet form the database rewrites, the key quoted.
QString SqlGradeContatos(const QString& codigoFornecedor);
QString SqlGradeModelos(const QString& marca);

// The refusal of a supplier's delete while invoices or payables name it (text 14211); empty
// when nothing does.
QString RecusaExclusaoFornecedor(GDataBase& banco, const QString& codigo);

// What the e-mail button opens: "mailto:" with the address alone ("mailto:" for an empty one);
// nothing for an address that could carry headers or more recipients ("?", "&", blanks,
// control characters).
std::optional<QUrl> EnderecoEmail(const QString& email);
// What the home-page button opens: an http or https address, "http://" put in front of a text
// without a scheme; nothing for another scheme or an empty text.
std::optional<QUrl> EnderecoPagina(const QString& pagina);

} // namespace fornecedores
} // namespace zorv
