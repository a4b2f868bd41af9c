#pragma once
#include "GColecao.h"
#include "GColumn.h"

namespace zorv {

// Columns of a table, of an index, of a grid, or the program-wide column dictionary.
class GColumns : public GColecao<GColumn> {
public:
    // A new column with the collection's parent and position Count() + 1.
    GColumn* Add(const DadosColuna& dados);
    // Stores an existing column under its own name.
    GColumn* AddExisting(std::unique_ptr<GColumn> coluna);
    // Stores the designated column under `novoNome` (and renames it), keeping the order.
    void ChangeItemName(const QVariant& chave, const QString& novoNome);
    // Per column: name, type code, size, decimals, "True"/"False" for nullable, default.
    QString toString() const;
};

} // namespace zorv
