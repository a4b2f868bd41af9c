#include "MovimentoGerado.h"

#include <QSqlQuery>

#include "GDataBase.h"
#include "Sequencial.h"
#include "Textos.h"

namespace zorv {

QString MovimentoGerado::Chave(qint64 intLan) const {
    return PreencheEsquerda(origem_, 3, QStringLiteral("0")) + QLatin1Char('-') +
           PreencheEsquerda(intLan, 8, QStringLiteral("0")) + QStringLiteral("-001-000");
}

void MovimentoGerado::Grava(qint64 intLan, SentidoEstoque sentido, const QString& descricao, const QVariant& data,
                            const QString& peca, Quantidade quantidade) {
    const QString chave = Chave(intLan);
    const QVariantList valores = {Estoque::TipoMovimento(sentido), descricao, data, peca, quantidade.ParaDouble(), chave};
    qint32 linhas = 0;
    banco_.Execute(QStringLiteral("UPDATE [Movimentação do estoque] SET [Tipo movimento] = ?, [Descrição] = ?, "
                                  "[Data] = ?, [Código da peça] = ?, [Quantidade] = ? WHERE [Cod~lan] = ?"),
                   valores, false, &linhas);
    if (linhas > 0) return;
    const QString tabela = QString::fromUtf8(Estoque::kTabelaMovimento);
    const QVariant id = ProximoSequencial(banco_, tabela, QStringLiteral("Id"), 0, 1, {});
    banco_.Execute(QStringLiteral("INSERT INTO [Movimentação do estoque] ([Tipo movimento], [Descrição], [Data], "
                                  "[Código da peça], [Quantidade], [Cod~lan], [Id]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   valores + QVariantList{id});
    ConfirmaSequencial(banco_, tabela, QStringLiteral("Id"), {});
}

void MovimentoGerado::Exclui(qint64 intLan) {
    banco_.Execute(QStringLiteral("DELETE FROM [Movimentação do estoque] WHERE [Cod~lan] = ?"), {Chave(intLan)});
}

} // namespace zorv
