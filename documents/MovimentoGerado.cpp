/*
 * Writes and deletes the stock movement tied to one source row. Each call opens a new
 * GravadorLancamento on this object's bank and origin, and finds the movement by the key built
 * from the origin and the row's Int~lan.
 */
#include "MovimentoGerado.h"

#include "ChaveLancamento.h"
#include "GRecordSet.h"

namespace zorv {

QString MovimentoGerado::Chave(qint64 intLan) const {
    return ChaveLancamento(origem_, intLan);
}

void MovimentoGerado::Grava(qint64 intLan, SentidoEstoque sentido, const QString& descricao, const QVariant& data,
                            const QString& peca, Quantidade quantidade, bool origemNova) {
    GravadorLancamento(banco_, origem_)
        .Grava(
            Chave(intLan),
            [&](ColunasLancamento& m) {
                // The direction is stored as the movement type that Estoque::TipoMovimento gives
                // for it, and the quantity is stored as a double.
                m.SetFieldValue(QStringLiteral("Tipo movimento"), Estoque::TipoMovimento(sentido));
                m.SetFieldValue(QStringLiteral("Descrição"), descricao);
                m.SetFieldValue(QStringLiteral("Data"), data);
                m.SetFieldValue(QStringLiteral("Código da peça"), peca);
                m.SetFieldValue(QStringLiteral("Quantidade"), quantidade.ParaDouble());
            },
            origemNova);
}

void MovimentoGerado::Exclui(qint64 intLan) {
    GravadorLancamento(banco_, origem_).Exclui(Chave(intLan));
}

} // namespace zorv
