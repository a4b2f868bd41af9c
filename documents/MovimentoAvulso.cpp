/*
 * Applies a loose stock entry or exit and takes it back; the two kinds differ only by their
 * TipoAvulso. Aplica writes the movement, copies the part's description into the row by its "Id"
 * and moves the stock. Desfaz returns the stock and, on a delete, removes the movement.
 */
#include "MovimentoAvulso.h"

#include <QSqlQuery>

#include "GDataBase.h"
#include "MovimentoGerado.h"

namespace zorv {

const TipoAvulso kEntradaAvulsa{633, "Entradas avulsas", "Id entradas avulsas", SentidoEstoque::Entrada,
                                "ENT. AVULSA MOT.: ", 32, 14990, 14995};
const TipoAvulso kSaidaAvulsa{634, "Saídas avulsas", "Id saídas avulsas", SentidoEstoque::Saida,
                              "SAÍDA AVULSA MOT.: ", 30, 15250, 15255};

QString MovimentoAvulso::DescricaoMovimento(const TipoAvulso& tipo, const QString& motivo) {
    // left keeps the whole reason when it is shorter; with the entry's 32, a 40-character reason
    // keeps its first 32.
    return QString::fromUtf8(tipo.prefixo) + motivo.left(tipo.caracteresMotivo);
}

QString MovimentoAvulso::Aplica(const LinhaAvulsa& linha, bool nova) {
    MovimentoGerado(banco_, tipo_.formID)
        .Grava(linha.intLan, tipo_.sentido, DescricaoMovimento(tipo_, linha.motivo), linha.data, linha.peca,
               linha.quantidade, nova);
    QString descricao;
    {
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT [Descrição] FROM [Peças ou serviços] WHERE [Código da peça] = ?"), {linha.peca});
        if (q.next()) descricao = q.value(0).toString();
    }
    banco_.Execute(QStringLiteral("UPDATE [%1] SET [Descrição] = ? WHERE [Id] = ?").arg(QString::fromUtf8(tipo_.tabela)),
                   {descricao, linha.id});
    Estoque(banco_).Movimenta(linha.peca, tipo_.sentido, linha.quantidade);
    return descricao;
}

void MovimentoAvulso::Desfaz(const LinhaAvulsa& linha, bool excluiMovimento) {
    Estoque(banco_).Devolve(linha.peca, tipo_.sentido, linha.quantidade);
    if (excluiMovimento) MovimentoGerado(banco_, tipo_.formID).Exclui(linha.intLan);
}

} // namespace zorv
