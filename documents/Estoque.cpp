/*
 * Keeps a part's stock columns through bound relative UPDATEs on the caller's database, so each
 * change adds to the stored value instead of overwriting it. Movimenta and Devolve both go through
 * Soma, Devolve with the quantity negated, and the direction picks which column grows.
 * RecalculaAtual rebuilds the current stock from the other three columns and reads it back through
 * Le. Each path that names a part raises 3021 when no row has its code.
 */
#include "Estoque.h"

#include <QSqlQuery>
#include <QVariant>

#include "GDataBase.h"
#include "GErro.h"

namespace zorv {

namespace {

constexpr long kErroSemRegistroAtual = 3021;

GErro PecaAusente(const QString& codigo) {
    return GErro(kErroSemRegistroAtual, QStringLiteral("Estoque"),
                 QStringLiteral("Nenhum registro atual: a peça %1 não existe.").arg(codigo));
}

} // namespace

Quantidade QuantidadeDe(const QVariant& valor) {
    // A Null or invalid variant is a zero quantity; anything else goes through a double into the
    // fixed point.
    if (valor.isNull() || !valor.isValid()) return Quantidade();
    return Quantidade::DeDouble(valor.toDouble());
}

QString Estoque::TipoMovimento(SentidoEstoque sentido) {
    return sentido == SentidoEstoque::Entrada ? QStringLiteral("ENTRADA") : QStringLiteral("SAÍDA");
}

void Estoque::Movimenta(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade) {
    Soma(codigoPeca, sentido, quantidade);
}

void Estoque::Devolve(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade) {
    Soma(codigoPeca, sentido, -quantidade);
}

void Estoque::Soma(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade) {
    // One statement per direction, so the kept prepared write is reused.
    static const QString kEntrada = QStringLiteral(
        "UPDATE [Peças ou serviços] SET [Entradas] = COALESCE([Entradas], 0) + ?, "
        "[Estoque atual] = COALESCE([Estoque atual], 0) + ? WHERE [Código da peça] = ?");
    static const QString kSaida = QStringLiteral(
        "UPDATE [Peças ou serviços] SET [Saídas] = COALESCE([Saídas], 0) + ?, "
        "[Estoque atual] = COALESCE([Estoque atual], 0) - ? WHERE [Código da peça] = ?");
    // The same value is bound twice: once added to the direction's column, and once added to or
    // subtracted from the current stock.
    const double q = quantidade.ParaDouble();
    qint32 linhas = 0;
    banco_.Execute(sentido == SentidoEstoque::Entrada ? kEntrada : kSaida, {q, q, codigoPeca}, false, &linhas);
    // No row touched means no part has that code; without this check a move on a missing part
    // would pass silently.
    if (linhas == 0) throw PecaAusente(codigoPeca);
}

Quantidade Estoque::RecalculaAtual(const QString& codigoPeca) {
    qint32 linhas = 0;
    banco_.Execute(QStringLiteral("UPDATE [Peças ou serviços] SET [Estoque atual] = COALESCE([Estoque inicial], "
                                  "0) + COALESCE([Entradas], 0) - COALESCE([Saídas], 0) "
                                  "WHERE [Código da peça] = ?"),
                   {codigoPeca}, false, &linhas);
    if (linhas == 0) throw PecaAusente(codigoPeca);
    // The row is read back after the update, so the answer is the value as the engine stored it.
    return Le(codigoPeca).atual;
}

Estoque::Colunas Estoque::Le(const QString& codigoPeca) {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Estoque inicial], [Entradas], [Saídas], [Estoque atual] "
                                                "FROM [Peças ou serviços] WHERE [Código da peça] = ?"),
                                 {codigoPeca});
    if (!q.next()) throw PecaAusente(codigoPeca);
    return {QuantidadeDe(q.value(0)), QuantidadeDe(q.value(1)), QuantidadeDe(q.value(2)), QuantidadeDe(q.value(3))};
}

} // namespace zorv
