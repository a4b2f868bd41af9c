#pragma once
// Interim: stands in for the shared link-key writer until it lands; replaced by it.
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorv {

class GDataBase;

struct TabelaGerada {
    QString tabela;
    QString colunaChave; // the row's own key, from its counter
    bool chaveTexto;
};
inline TabelaGerada GeradaMovimento() {
    return {QStringLiteral("Movimentação do estoque"), QStringLiteral("Id"), false};
}
inline TabelaGerada GeradaReceber() {
    return {QStringLiteral("Contas a receber"), QStringLiteral("Código conta receber"), true};
}
struct ColunaGerada {
    QString coluna;
    QVariant valor;
};
QString ChaveLigacaoGerada(int origem, qint64 intLan);
qint64 ValorInterno(const QVariantMap& linha);
// Answers true when the row was added.
bool GravaGerada(GDataBase& banco, const TabelaGerada& t, const QString& chave, const QList<ColunaGerada>& colunas);
void ExcluiGerada(GDataBase& banco, const TabelaGerada& t, const QString& chave);

} // namespace zorv
