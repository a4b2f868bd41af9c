#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "Dinheiro.h"

namespace zorv {

class GDataBase;

// One confirmation of the receivables settlement dialog.
struct PedidoBaixa {
    QString cliente;
    QDate data;
    QString forma;
    Dinheiro desconto, juros, total;
    QStringList contas; // the checked accounts' codes, in list order
};

// A settlement row as written.
struct LinhaBaixa {
    QString conta;
    int lancamento = 0;
    Dinheiro juros, descontos, pago, dividaAntes;
    bool quitada = false;
};

struct ResultadoBaixa {
    std::vector<LinhaBaixa> linhas;
    Dinheiro troco;
};

// Spreads the money handed over ("Total" less the interest plus the discount) over the checked
// open accounts of one customer in list order, in one transaction: each account reached gets a
// settlement row and its debt, status and date through BaixaContaReceber. Accounts with no
// debt are passed over. Interest and discount are shared in proportion to what each account
// receives, out of the smaller of that money and the debts it meets, the last account taking
// the rounding's rest, so the rows add up to the typed interest and discount and their
// payments to "Total" less the change.
class BaixaParcelas {
public:
    explicit BaixaParcelas(GDataBase& banco) : banco_(banco) {}

    // Raises the engine's error; the transaction is then rolled back.
    ResultadoBaixa Executa(const PedidoBaixa& pedido) const;

    // The rows and the change without writing, for the debts given in list order.
    static ResultadoBaixa Reparte(const PedidoBaixa& pedido, const std::vector<Dinheiro>& dividas);

private:
    GDataBase& banco_;
};

} // namespace zorv
