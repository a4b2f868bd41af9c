#include "SaldoEstoque.h"

#include <QSqlQuery>

#include "GDataBase.h"

namespace zorv {

SaldoEstoque::SaldoEstoque(GDataBase& banco, int tamanhoLote)
    : banco_(banco), tamanhoLote_(tamanhoLote > 0 ? tamanhoLote : 1) {}

void SaldoEstoque::LeLote(bool semPeca, const QString& peca, const QVariant& id, std::vector<Linha>& lote) {
    static const QString kColunas = QStringLiteral(
        "SELECT [Id], [Código da peça], [Tipo movimento], [Quantidade], [Saldo anterior], [Saldo] "
        "FROM [Movimentação do estoque] ");
    QString sql = kColunas;
    QVariantList valores;
    if (semPeca) {
        sql += QStringLiteral("WHERE [Código da peça] IS NULL");
        if (id.isValid()) {
            sql += QStringLiteral(" AND [Id] > ?");
            valores << id;
        }
    } else if (id.isValid()) {
        sql += QStringLiteral("WHERE [Código da peça] > ? OR ([Código da peça] = ? AND [Id] > ?)");
        valores << peca << peca << id;
    } else {
        sql += QStringLiteral("WHERE [Código da peça] IS NOT NULL");
    }
    sql += QStringLiteral(" ORDER BY [Código da peça], [Id]");
    lote.clear();
    QSqlQuery q = banco_.Execute(banco_.TrataSQL(sql, QString(), tamanhoLote_), valores, true);
    while (q.next()) {
        Linha l;
        l.id = q.value(0);
        l.peca = q.value(1).toString();
        l.entrada = q.value(2).toString() == Estoque::TipoMovimento(SentidoEstoque::Entrada);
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
    for (const bool semPeca : {true, false}) {
        QString peca;
        QVariant id;
        bool primeira = true;
        Quantidade saldo;
        for (;;) {
            executa([&] { LeLote(semPeca, peca, id, lote); });
            for (const Linha& l : lote) {
                if (primeira || l.peca != peca) saldo = Quantidade();
                primeira = false;
                const Quantidade anterior = saldo;
                saldo = l.entrada ? anterior + l.quantidade : anterior - l.quantidade;
                if (l.anteriorNulo || l.saldoNulo || l.anterior != anterior || l.saldo != saldo) {
                    executa([&] { banco_.Execute(grava, {anterior.ParaDouble(), saldo.ParaDouble(), l.id}, true); });
                    ++gravadas;
                }
                peca = l.peca;
                id = l.id;
            }
            if (lote.size() < size_t(tamanhoLote_)) break;
        }
    }
    return gravadas;
}

} // namespace zorv
