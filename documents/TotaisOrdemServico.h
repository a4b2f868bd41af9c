#pragma once
#include <QString>
#include <optional>

#include "ContasOrdemServico.h"

namespace zorv {

class GDataBase;

// The order's "Valor total" and discount as its row stands.
struct TotalOrdem {
    Dinheiro total;
    DescontoOrdem desconto;
};
// Read for every item written (the statement stays prepared); none without the order's row.
std::optional<TotalOrdem> LeTotalOrdem(GDataBase& banco, const QString& codigoOS);

// "Valor total liq" of the order from its row as it stands (total and discount), in the caller's
// transaction.
void RecalculaTotalLiquido(GDataBase& banco, const QString& codigoOS);

// The totals job: every order's three totals rebuilt from its items' rounded line amounts
// "Quantidade" x "Valor unitário" (not the stored "Subtotal", which carries the discount), in one
// transaction. Every step, the transaction's start included, goes through the bounded retry
// routine (RepeticaoPasso), its counts set back at each pass.
class RecalculoTotaisOS {
public:
    enum class Resultado { Concluido, OrdemAusente, PecaAusente };

    explicit RecalculoTotaisOS(GDataBase& banco) : banco_(banco) {}

    // Commits when Concluido; otherwise (and on any GErro, which reaches the caller) everything
    // is rolled back.
    Resultado Executa();

private:
    Resultado Passagens();

    GDataBase& banco_;
};

} // namespace zorv
