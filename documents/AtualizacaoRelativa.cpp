#include "AtualizacaoRelativa.h"

#include <QStringList>

#include "GDataBase.h"

namespace zorv {

qint32 SomaColunas(GDataBase& banco, const QString& tabela, const QList<Incremento>& incrementos,
                   const QList<ValorChave>& chave) {
    QStringList sets, onde;
    QVariantList valores;
    for (const Incremento& i : incrementos) {
        sets << QStringLiteral("[%1] = Nz([%1], 0) + ?").arg(i.coluna);
        valores << i.valor;
    }
    for (const ValorChave& c : chave) {
        onde << QStringLiteral("[%1] = ?").arg(c.coluna);
        valores << c.valor;
    }
    qint32 afetadas = 0;
    banco.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE %3")
                      .arg(tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))),
                  valores, false, &afetadas);
    return afetadas;
}

} // namespace zorv
