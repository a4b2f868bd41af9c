/*
 * Keeps a part's initial-stock movement and its "Estoque atual" in step after each save, and tells
 * whether other data still names the part. The movement goes through MovimentoGerado with origin
 * kOrigem and is keyed by the part's Int~lan. EmUso uses that same key to leave the part's own
 * movement out of the check.
 */
#include "PecaServico.h"

#include <QSqlQuery>

#include "GDataBase.h"
#include "MovimentoGerado.h"

namespace zorv {

Quantidade PecaServico::GravaSalvamento(const QString& codigo, qint64 intLan, Quantidade estoqueInicial,
                                        const QVariant& data, bool nova) {
    // Only a positive initial stock writes a movement, and it is always an Entrada.
    if (estoqueInicial > Quantidade())
        MovimentoGerado(banco_, kOrigem)
            .Grava(intLan, SentidoEstoque::Entrada, QString::fromUtf8(kDescricaoInicial), data, codigo, estoqueInicial, nova);
    // Recomputed after the write, so a movement written just above is counted.
    return Estoque(banco_).RecalculaAtual(codigo);
}

void PecaServico::ExcluiEstoqueInicial(qint64 intLan) {
    MovimentoGerado(banco_, kOrigem).Exclui(intLan);
}

bool PecaServico::EmUso(const QString& codigo, qint64 intLan) {
    // ZORV.XML ties none of these tables to the part, so the check is the program's.
    static const char* const kDocumentos[] = {"Itens da os", "Itens do orçamento", "Itens da nota de entrada",
                                              "Entradas avulsas", "Saídas avulsas"};
    const auto existe = [&](const QString& sql, const QVariantList& valores) {
        QSqlQuery q = banco_.Execute(banco_.TrataSQL(sql, QString(), 1), valores, true);
        return q.next();
    };
    // Stops at the first table that names the part.
    for (const char* tabela : kDocumentos)
        if (existe(QStringLiteral("SELECT [Código da peça] FROM [%1] WHERE [Código da peça] = ?")
                       .arg(QString::fromUtf8(tabela)),
                   {codigo}))
            return true;
    // The part's own initial-stock movement is left out by its key, while movements with a null
    // [Cod~lan] still count. A part whose only movement is its initial stock, and which appears in
    // none of the tables, is not in use.
    return existe(QStringLiteral("SELECT [Id] FROM [Movimentação do estoque] WHERE [Código da peça] = ? "
                                 "AND ([Cod~lan] IS NULL OR [Cod~lan] <> ?)"),
                  {codigo, MovimentoGerado(banco_, kOrigem).Chave(intLan)});
}

} // namespace zorv
