#pragma once
#include <QString>
#include <functional>

namespace zorv {

class GDataBase;

// "Valor total liq" of the order from its row as it stands (total and discount), in the caller's
// transaction.
void RecalculaTotalLiquido(GDataBase& banco, const QString& codigoOS);

// The totals job: every order's three totals rebuilt from its items' rounded line amounts
// "Quantidade" x "Valor unitário" (not the stored "Subtotal", which carries the discount), in one
// transaction. Each step runs through `passo`, each pass starts with `novaPassagem`, so the
// caller's retry routine decides how locks are waited out.
class RecalculoTotaisOS {
public:
    enum class Resultado { Concluido, OrdemAusente, PecaAusente };
    using Passo = std::function<void(const std::function<void()>&)>;
    using NovaPassagem = std::function<void()>;

    RecalculoTotaisOS(GDataBase& banco, Passo passo, NovaPassagem novaPassagem)
        : banco_(banco), passo_(std::move(passo)), novaPassagem_(std::move(novaPassagem)) {}

    // Commits when Concluido; otherwise (and on any GErro, which reaches the caller) everything
    // is rolled back.
    Resultado Executa();

private:
    GDataBase& banco_;
    Passo passo_;
    NovaPassagem novaPassagem_;
};

} // namespace zorv
