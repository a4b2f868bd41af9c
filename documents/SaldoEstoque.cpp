/*
 * Rebuilds each stock movement's previous and running balance by reading the movement table in
 * Id-ordered chunks. LeLote refills one reused vector with the next chunk after the last Id seen.
 * Recalcula folds each row into its part's running balance and writes back only the rows whose
 * stored values are null or differ. Every chunk read and every row write goes through the optional
 * step wrapper.
 */
#include "SaldoEstoque.h"

#include <QHash>
#include <QSqlQuery>

#include "GDataBase.h"

namespace zorv {

SaldoEstoque::SaldoEstoque(GDataBase& banco, int tamanhoLote)
    : banco_(banco), tamanhoLote_(tamanhoLote > 0 ? tamanhoLote : 1) {}

void SaldoEstoque::LeLote(const QVariant& id, std::vector<Linha>& lote) {
    static const QString kColunas = QStringLiteral(
        "SELECT [Id], [Código da peça], [Tipo movimento], [Quantidade], [Saldo anterior], [Saldo] "
        "FROM [Movimentação do estoque]");
    static const QString kOrdem = QStringLiteral(" ORDER BY [Id]");
    QString sql = kColunas;
    QVariantList valores;
    // An invalid id, as on the first call, reads from the table's start; later calls resume just
    // after the last row read.
    if (id.isValid()) {
        sql += QStringLiteral(" WHERE [Id] > ?");
        valores << id;
    }
    sql += kOrdem;
    lote.clear();
    QSqlQuery q = banco_.Execute(banco_.TrataSQL(sql, QString(), tamanhoLote_), valores, true);
    const QString entrada = Estoque::TipoMovimento(SentidoEstoque::Entrada);
    while (q.next()) {
        Linha l;
        l.id = q.value(0);
        const QVariant peca = q.value(1);
        l.semPeca = peca.isNull();
        l.peca = peca.toString();
        l.entrada = q.value(2).toString() == entrada;
        l.quantidade = QuantidadeDe(q.value(3));
        l.anteriorNulo = q.value(4).isNull();
        l.anterior = QuantidadeDe(q.value(4));
        l.saldoNulo = q.value(5).isNull();
        l.saldo = QuantidadeDe(q.value(5));
        lote.push_back(std::move(l));
    }
    q.finish();
}

qint64 SaldoEstoque::Recalcula(const Passo& passo) {
    const auto executa = [&](const std::function<void()>& f) {
        if (passo)
            passo(f);
        else
            f();
    };
    static const QString kGrava = QStringLiteral(
        "UPDATE [Movimentação do estoque] SET [Saldo anterior] = ?, [Saldo] = ? WHERE [Id] = ?");
    const QString grava = banco_.TrataSQL(kGrava);
    qint64 gravadas = 0;
    std::vector<Linha> lote;
    lote.reserve(size_t(tamanhoLote_));
    // Each part's balance so far; the movements without a part make one group of their own.
    QHash<QString, Quantidade> saldos;
    Quantidade saldoSemPeca;
    QVariant id;
    for (;;) {
        executa([&] { LeLote(id, lote); });
        for (const Linha& l : lote) {
            // Movements with a null part code share one running balance, kept apart from a part
            // whose code is an empty string.
            Quantidade& saldo = l.semPeca ? saldoSemPeca : saldos[l.peca];
            const Quantidade anterior = saldo;
            saldo = l.entrada ? anterior + l.quantidade : anterior - l.quantidade;
            // The null flags force a write on their own, because the converted quantities alone
            // cannot tell a null column from a stored value.
            if (l.anteriorNulo || l.saldoNulo || l.anterior != anterior || l.saldo != saldo) {
                executa([&] { banco_.Execute(grava, {anterior.ParaDouble(), saldo.ParaDouble(), l.id}, true); });
                ++gravadas;
            }
            // Advanced for every row, rewritten or not, so the next chunk starts right after this
            // one.
            id = l.id;
        }
        // A short chunk means the table is exhausted. A full chunk reads again; with 4000 rows and
        // a chunk size of 4000, one extra empty read ends the loop.
        if (lote.size() < size_t(tamanhoLote_)) break;
    }
    return gravadas;
}

} // namespace zorv
