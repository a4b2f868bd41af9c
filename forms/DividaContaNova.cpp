/*
 * Works out the debt a new receivable row starts with and writes it back into that row only when
 * it differs from the stored one or the column is null.
 */
#include "DividaContaNova.h"

#include "DinheiroDe.h"
#include "GRecordSet.h"

namespace zorv {

Dinheiro DividaDaContaNova(const QString& situacao, Dinheiro valor, Dinheiro divida) {
    if (situacao.trimmed().compare(QLatin1String("ABERTO"), Qt::CaseInsensitive) != 0) return divida;
    // With "ABERTO", a value of 150 and a debt equal to Dinheiro() gives 150, while a debt of 40
    // stays 40.
    return divida == Dinheiro() ? valor : divida;
}

void AplicaDividaDaContaNova(GRecordSet& conta) {
    const QString kDivida = QStringLiteral("Dívida da conta");
    const Dinheiro antes = DinheiroDe(conta.FieldValue(kDivida));
    const Dinheiro depois =
        DividaDaContaNova(conta.FieldValue(QStringLiteral("Situação da conta")).toString(),
                          DinheiroDe(conta.FieldValue(QStringLiteral("Valor"))), antes);
    // A null debt is written even when unchanged, so the column never stays null.
    if (depois != antes || conta.FieldValue(kDivida).isNull())
        conta.SetFieldValue(kDivida, depois.ParaDouble());
}

} // namespace zorv
