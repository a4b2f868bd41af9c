/*
 * Holds the rules for the customer form's child grids. It builds each grid's SELECT with the
 * customer in WHERE, and it checks rows against tables of Checagem entries, stopping at the first
 * failure. It also computes the services value of an order and picks row colours by status. Cells
 * are read by 1-based column, and a missing or non-numeric cell counts as empty or 0, so none of
 * the checks here throws on short rows.
 */
#include "GradesCliente.h"

#include "ClausulasSQL.h"
#include "Dinheiro.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "VbDate.h"

#include <QRegularExpression>

namespace zorv::clientes {

namespace {

enum ClausulaSQL : int { ClausulaWhere = 7, ClausulaOrderBy = 10 };

// Grid columns are 1-based; QVariantList::value gives a null QVariant past the end, so a short row
// reads its missing cells as null.
QVariant Celula(const QVariantList& colunas, int coluna) {
    return colunas.value(coluna - 1);
}

// A number cell; a text that is no number counts as 0.
double NumeroOuZero(const QVariant& v) {
    if (VariantNumerico(v)) return v.toDouble();
    if (EhNulo(v) || EhVazioVariant(v) || EhData(v)) return 0;
    // The text must contain at least one digit, with only digits, dots, commas, an optional sign
    // and surrounding spaces: " -1.234,5 " is parsed, while "12a" or "." give 0.
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?[0-9.,]*[0-9][0-9.,]*\\s*$"));
    const QString texto = v.toString();
    return numero.match(texto).hasMatch() ? ValorNumerico(texto) : 0;
}

bool EhDataValida(const QVariant& v) {
    if (EhData(v)) return !Vazio(v);
    return !Vazio(v) && IsDate(v.toString());
}

// Zero, negatives, empty cells and texts that are no number all fail this check.
bool NaoPositivo(const QVariant& v) {
    return !(NumeroOuZero(v) > 0);
}
bool SemData(const QVariant& v) {
    return !EhDataValida(v);
}

} // namespace

// The first failing check gives the message and its column. With todaLinha false the loop stops
// after the first check whether it failed or not, so later checks never run for a single cell.
Recusa Checa(const QVariantList& colunas, bool todaLinha, std::initializer_list<Checagem> checagens) {
    for (const Checagem& c : checagens) {
        if (c.falha(Celula(colunas, c.coluna))) return {QString::fromUtf8(c.mensagem), short(c.coluna)};
        if (!todaLinha) break;
    }
    return {};
}

bool Vazia(const QVariant& v) {
    return Vazio(v);
}
bool DataIlegal(const QVariant& v) {
    // An empty cell passes; only a filled cell that does not read as a date fails.
    return !Vazio(v) && !EhDataValida(v);
}

QString SqlGradeCliente(int indice, const QString& codigoCliente) {
    static const char* const base[] = {"SELECT * FROM [Veiculos do cliente]",
                                       "SELECT * FROM [Ordem de serviço]",
                                       "SELECT * FROM [Contas a receber]"};
    // An index outside the three grids gives an empty statement.
    if (indice < GradeVeiculos || indice > GradeContasReceber) return {};
    QString sql = TrocaClausulaSQL(QString::fromUtf8(base[indice]), ClausulaWhere,
                                   QStringLiteral("[Código do cliente] = ") + LiteralTexto(codigoCliente));
    // Only the orders grid gets an ORDER BY, newest order number first; the other grids keep their
    // base statement's order.
    if (indice == GradeOS)
        sql = TrocaClausulaSQL(sql, ClausulaOrderBy, QStringLiteral("[Código da os] DESC"));
    return sql;
}

Recusa ValidaVeiculo(const QVariantList& colunas, bool todaLinha) {
    return Checa(colunas, todaLinha,
                 {{1, Vazia, "Placa ou Chassi não pode ser vazio!"},
                  {2, Vazia, "Marca não pode ser vazio!"},
                  {3, Vazia, "Modelo não pode ser vazio!"},
                  {4, NaoPositivo, "Ano inválido!"},
                  {6, Vazia, "Cor não pode ser vazio!"},
                  {7, NaoPositivo, "Km inválido!"},
                  {8, Vazia, "Combustivel não pode ser vazio!"}});
}

Recusa ValidaContaReceber(const QVariantList& colunas, bool todaLinha) {
    return Checa(colunas, todaLinha,
                 {{3, Vazia, "Situação da conta não pode ser vazio!"},
                  {5, SemData, "Data de emissão não pode ser vazio!"},
                  {6, SemData, "Data vencimento não pode ser vazio!"},
                  {7, NaoPositivo, "Valor inválido!"},
                  {9, DataIlegal, "Campo DATA ÚLTIMA BAIXA ilegal!"}});
}

// Each operand goes through NumeroOuZero, so a missing or non-numeric value counts as 0: a total
// of 150 with a null parts value gives 150.
double ValorServicos(const QVariant& valorTotal, const QVariant& valorPecas) {
    return (Dinheiro::DeDouble(NumeroOuZero(valorTotal)) - Dinheiro::DeDouble(NumeroOuZero(valorPecas)))
        .ParaDouble();
}

// The comparisons are exact and case-sensitive; any other status, including an empty one, gives
// nullopt, and the grid keeps its own colour.
std::optional<quint32> CorLinhaOS(const QString& situacao) {
    if (situacao == QLatin1String("ABERTA")) return 0x80FFFFu;
    if (situacao == QLatin1String("PENDENTE")) return 0x8080FFu;
    if (situacao == QStringLiteral("AGUARDANDO PEÇAS")) return 0xFFFF80u;
    return std::nullopt;
}

std::optional<quint32> CorLinhaContasReceber(const QString& situacao) {
    if (situacao == QLatin1String("ABERTO")) return 0xC0FFC0u;
    return std::nullopt;
}

} // namespace zorv::clientes
