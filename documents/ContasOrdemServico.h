#pragma once
#include <QList>
#include <QVariant>

#include "DinheiroDe.h"

namespace zorv {

// The order's discount: a percentage of the amount when `percentual`, else an amount.
struct DescontoOrdem {
    bool percentual = false;
    Dinheiro valor;
};

// A quantity read exactly at its mask's three decimals, in thousandths (never rounded further).
qint64 QuantidadeMilesimos(const QVariant& valor);
double QuantidadeDouble(qint64 milesimos);

// The line amount Q x P: the exact product, rounded once to cents, half to even.
Dinheiro ValorLinha(qint64 quantidadeMilesimos, Dinheiro preco);
// The line's "Subtotal": the exact line amount less the order's discount of it, rounded once.
Dinheiro SubtotalItem(qint64 quantidadeMilesimos, Dinheiro preco, const DescontoOrdem& desconto);
// "Valor total liq": the total less the order's discount of it, rounded to cents, half to even.
Dinheiro TotalLiquido(Dinheiro total, const DescontoOrdem& desconto);

// The unit amount `total` ÷ quantity raised by `acrescimo` percent, computed exactly and rounded
// once to cents, half to even (a cost price from a line total, and its sale price with a margin).
Dinheiro UnitarioComAcrescimo(Dinheiro total, qint64 quantidadeMilesimos, Dinheiro acrescimo = {});

// `parcelas` installments of the total: each the rounded quotient (cents, half to even), the last
// the total less the others, so the series adds up to the total. Below 1 installment, or a split
// whose installments would be below 0,01 or whose last would not be positive, raises 5.
QList<Dinheiro> DivideEmParcelas(Dinheiro total, int parcelas);

// The largest count, up to `parcelas`, that DivideEmParcelas accepts for the total; 0 when even
// one installment is not possible (a total below 0,01).
int MaximoDeParcelas(Dinheiro total, int parcelas);

// The refusal of a split into more installments than the total allows, naming the largest count.
QString RecusaParcelas(int maximo);

} // namespace zorv
