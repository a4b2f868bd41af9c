#pragma once
#include <QString>
#include <QVariant>

#include "Dinheiro.h"

namespace zorv {

class GDataBase;

// A quantity of stock: three decimals in the columns, kept exactly in the same fixed point
// as money (ten-thousandths), so balances and sums never drift.
using Quantidade = Dinheiro;

// The direction of a stock move, as "Tipo movimento" names it.
enum class SentidoEstoque { Entrada, Saida };

// The four stock columns of a part ("Estoque inicial", "Entradas", "Saídas", "Estoque atual")
// and the one way every document moves them: bound relative updates inside the caller's
// transaction, so two workstations moving the same part lose no update.
class Estoque {
public:
    static constexpr const char* kTabela = "Peças ou serviços";
    static constexpr const char* kTabelaMovimento = "Movimentação do estoque";
    // "Tipo movimento" of an entry and of an exit.
    static QString TipoMovimento(SentidoEstoque sentido);

    explicit Estoque(GDataBase& banco) : banco_(banco) {}

    // Adds the quantity to "Entradas" (or "Saídas") and moves "Estoque atual" with it.
    // A part that does not exist raises 3021 (no current record).
    void Movimenta(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade);
    // Takes back what Movimenta did with the same values.
    void Devolve(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade);
    // "Estoque atual" := "Estoque inicial" + "Entradas" − "Saídas" from the row as it stands;
    // answers the stored value.
    Quantidade RecalculaAtual(const QString& codigoPeca);

    struct Colunas {
        Quantidade inicial, entradas, saidas, atual;
    };
    // The part's four columns (Null counts as 0); raises 3021 for a missing part.
    Colunas Le(const QString& codigoPeca);

private:
    void Soma(const QString& codigoPeca, SentidoEstoque sentido, Quantidade quantidade);

    GDataBase& banco_;
};

// A number read from a quantity column; Null gives 0.
Quantidade QuantidadeDe(const QVariant& valor);

} // namespace zorv
