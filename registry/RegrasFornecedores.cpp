/*
 * Holds the supplier form's rules, which are free functions with no shared state apart from two
 * function-local static regular expressions. The save check runs its tests in a fixed order and
 * reports the first failure. The contact and model row checks hand column tables to the customer
 * rules' Checa. The grid statements replace the WHERE clause with a quoted key. The delete refusal
 * probes two tables with a bound parameter. The e-mail and home-page texts become URLs, or nothing
 * when they could open something other than a plain address.
 */
#include "RegrasFornecedores.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "ClausulasSQL.h"
#include "Digitos.h"
#include "GDataBase.h"
#include "GradesCliente.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv::fornecedores {

namespace {

// Resource text returned when any invoice or payable still names the supplier.
constexpr int kTextoExclusaoRecusada = 14211;

} // namespace

// Order decides which message shows. An empty person type goes to the CNPJ branch, so a valid CPF
// with no type returns "CNPJ inválido!" at column 4 before the empty-type check at column 14 is
// reached.
Recusa ValidaFornecedor(const DadosFornecedor& d) {
    if (Vazio(d.nome)) return {QStringLiteral("Nome fantasia/nome não pode ser vazio!"), 2};
    if (d.tipoPessoa == clientes::kFisica) {
        if (!CpfValido(d.cpfCnpj)) return {QStringLiteral("CPF inválido!"), 4};
    } else if (!CnpjValido(d.cpfCnpj)) {
        return {QStringLiteral("CNPJ inválido!"), 4};
    }
    if (clientes::DataIlegal(d.fundacao)) return {QStringLiteral("Campo DATA FUNDAÇÃO ilegal!"), 16};
    if (Vazio(d.tipoPessoa)) return {QStringLiteral("Tipo de pessoa não pode ser vazio!"), 14};
    return {};
}

Recusa ValidaContato(const QVariantList& colunas, bool todaLinha) {
    return clientes::Checa(colunas, todaLinha,
                           {{2, clientes::DataIlegal, "Campo DATA NASCIMENTO ilegal!"},
                            {3, clientes::Vazia, "Fone não pode ser vazio!"},
                            {5, clientes::Vazia, "Celular não pode ser vazio!"}});
}

Recusa ValidaModelo(const QVariantList& colunas) {
    return clientes::Checa(colunas, true, {{1, clientes::Vazia, "Descrição do modelo não pode ser vazio!"}});
}

QString SqlGradeContatos(const QString& codigoFornecedor) {
    return TrocaClausulaSQL(QStringLiteral("SELECT * FROM [Contatos fornecedor]"), SQL_WHERE,
                            QStringLiteral("[Código do fornecedor] = ") + LiteralTexto(codigoFornecedor));
}

QString SqlGradeModelos(const QString& marca) {
    return TrocaClausulaSQL(QStringLiteral("SELECT * FROM Modelo"), SQL_WHERE,
                            QStringLiteral("Marca = ") + LiteralTexto(marca));
}

// Stops at the first table with a matching row, so both tables give the same text. The code is
// bound as a parameter; only the fixed table names are spliced into the brackets.
QString RecusaExclusaoFornecedor(GDataBase& banco, const QString& codigo) {
    for (const char* tabela : {"Nota de entrada", "Contas a pagar"}) {
        const QString sql = QStringLiteral("SELECT 1 FROM [%1] WHERE [Código do fornecedor] = ?")
                                .arg(QString::fromUtf8(tabela));
        QSqlQuery q = banco.Execute(sql, {codigo});
        if (q.next()) return CarregaResString(kTextoExclusaoRecusada);
    }
    return {};
}

std::optional<QUrl> EnderecoEmail(const QString& email) {
    static const QRegularExpression proibidos(QStringLiteral("[?&\\s\\x00-\\x1f\\x7f]"));
    const QString endereco = email.trimmed();
    if (endereco.contains(proibidos)) return std::nullopt;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(endereco, QUrl::DecodedMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<QUrl> EnderecoPagina(const QString& pagina) {
    // "host:8080" is a port, not a scheme.
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    QString texto = pagina.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    if (!esquema.match(texto).hasMatch()) texto.prepend(QStringLiteral("http://"));
    const QUrl url(texto, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (s != QLatin1String("http") && s != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace zorv::fornecedores
