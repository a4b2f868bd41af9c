#pragma once
#include <QString>

#include "ContasOrdemServico.h"
#include "ItensOrdemServico.h"

namespace zorv {

class GDataBase;

// One row of "Itens do orçamento": the quantity in thousandths.
struct ItemOrcamento {
    QString codigo;
    int seq = 0;
    QString codigoPeca;
    qint64 quantidade = 0;
    Dinheiro unitario;
};

// The quotation's lines and its incremental "Total": a line's amount is Quantidade x Valor unitário
// rounded once to cents; an edit takes the stored amount back before the new one is added. Every
// write runs in the caller's transaction (the grid's row transaction). A quotation never touches
// stock or finance.
class RegrasOrcamento {
public:
    static constexpr const char* kTabela = "Orçamento";
    static constexpr const char* kItens = "Itens do orçamento";

    explicit RegrasOrcamento(GDataBase& banco) : banco_(banco) {}

    static Dinheiro TotalLinha(const ItemOrcamento& i) { return ValorLinha(i.quantidade, i.unitario); }

    // The checks of the row (coluna -1) in their order; one column's check passes.
    RecusaLinha Valida(const ItemOrcamento& item, int coluna) const;
    // After the row was written: its "Descrição" and "Total", and the header's "Total" raised.
    void Aplica(const ItemOrcamento& item) const;
    // Before a stored row is rewritten or deleted: its amount taken off the header's "Total".
    void Desfaz(const ItemOrcamento& gravado) const;

private:
    GDataBase& banco_;
};

} // namespace zorv
