#pragma once
#include <QString>
#include <QVariant>

#include "Estoque.h"

namespace zorv {

class GDataBase;

// A part's own stock rules: its initial-stock movement of origin 308, kept in step with
// "Estoque inicial", the recomputed "Estoque atual", and the refusal to delete a part that
// documents still name.
class PecaServico {
public:
    static constexpr int kOrigem = 308;
    static constexpr const char* kDescricaoInicial = "ESTOQUE INICIAL";

    explicit PecaServico(GDataBase& banco) : banco_(banco) {}

    // After the part's save: writes (or rewrites, dated `data`) its initial-stock movement
    // when the initial stock is above 0, then recomputes "Estoque atual" from the row as it
    // stands; answers that value. `nova`: the part was just inserted.
    Quantidade GravaSalvamento(const QString& codigo, qint64 intLan, Quantidade estoqueInicial, const QVariant& data,
                               bool nova = false);
    // Deletes the initial-stock movement, when there is one.
    void ExcluiEstoqueInicial(qint64 intLan);
    // True when an order, quotation or invoice item, a loose entry or exit, or a movement
    // other than its own initial-stock entry names the part.
    bool EmUso(const QString& codigo, qint64 intLan);

private:
    GDataBase& banco_;
};

} // namespace zorv
