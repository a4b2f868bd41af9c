#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "Estoque.h"

namespace zorv {

class GDataBase;

// The running balance of every stock movement: within each part, in the order of "Id", the
// first movement starts from 0, "Saldo anterior" is the previous row's "Saldo", and "Saldo"
// adds the quantity for "ENTRADA" and subtracts it for anything else. The rows are read in
// "Id"-ordered chunks with each part's running balance kept aside, so memory grows with the
// parts, never with the movements, and the table is read and written in the order its rows
// lie (a walk part by part visits the pages at random and rereads them from the file). Each
// row is written by one kept, bound UPDATE, and only when its balances change.
class SaldoEstoque {
public:
    // Runs one step of the pass (a chunk read, a row's write) and may run it again after a
    // lock; the job gives the bounded retry routine, tests may give a plain call.
    using Passo = std::function<void(const std::function<void()>&)>;

    explicit SaldoEstoque(GDataBase& banco, int tamanhoLote = 4000);

    // One pass inside the caller's transaction. Answers the number of rows rewritten.
    qint64 Recalcula(const Passo& passo = nullptr);

private:
    struct Linha {
        QVariant id;
        QString peca;
        bool semPeca = false;
        bool entrada = false;
        Quantidade quantidade, anterior, saldo;
        bool anteriorNulo = true, saldoNulo = true;
    };
    // The next chunk after `id` (the first chunk for an invalid one).
    void LeLote(const QVariant& id, std::vector<Linha>& lote);

    GDataBase& banco_;
    int tamanhoLote_;
};

} // namespace zorv
