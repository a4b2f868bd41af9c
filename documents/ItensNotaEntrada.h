#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "ContasOrdemServico.h"
#include "ItensOrdemServico.h"

namespace zorv {

class GDataBase;

// One row of "Itens da nota de entrada": the quantity in thousandths.
struct ItemNota {
    QString codigoEntrada;
    int item = 0;
    QString codigoPeca;
    qint64 quantidade = 0;
    Dinheiro unitario, desconto;
    qint64 intLan = 0;
};

// What an invoice item books: its "ENTRADA" movement (origin 609), the part's "Entradas" and
// "Estoque atual" (any part code, a service too), its cost price and, when the invoice says so,
// its sale price from the margin, and the invoice's three totals. Every write runs in the caller's
// transaction (the grid's row transaction) as a bound relative update where it adds.
class ItensNotaEntrada {
public:
    static constexpr const char* kTabela = "Itens da nota de entrada";

    explicit ItensNotaEntrada(GDataBase& banco) : banco_(banco) {}

    static QString ChaveLigacao(qint64 intLan);
    // g = r2(q x u) and t = r2(q x u - d), each rounded once.
    static Dinheiro Bruto(const ItemNota& i) { return ValorLinha(i.quantidade, i.unitario); }
    static Dinheiro TotalLinha(const ItemNota& i);

    // The checks of the row (coluna -1) in their order, the discount within 0 and the gross
    // amount last; one column's check passes.
    RecusaLinha Valida(const ItemNota& item, int coluna) const;
    // The sale price column 6 shows: with "Atualiza preço" on, what saving the row stores; else
    // the part's current "Preço de venda".
    Dinheiro PrecoVendaMostrado(const ItemNota& item, bool atualizaPreco) const;

    // After the row was written (`novo`: just inserted): movement, totals, stock, the row's
    // description, date and total, and the part's prices from the new values.
    void Aplica(const ItemNota& item, bool novo) const;
    // Before a stored row is rewritten: totals and stock taken back; prices and movement stay.
    void Desfaz(const ItemNota& gravado) const;
    // Before a stored row is deleted: taken back, and its movement deleted.
    void Exclui(const ItemNota& gravado) const;

    // Every item of the invoice gets the invoice's date, in one transaction of its own.
    void AtualizaDataItens(const QString& codigoEntrada, const QVariant& data) const;

private:
    void SomaTotais(const QString& codigoEntrada, Dinheiro bruto, Dinheiro desconto, Dinheiro total) const;

    GDataBase& banco_;
};

} // namespace zorv
