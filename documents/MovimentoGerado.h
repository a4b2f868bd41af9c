#pragma once
#include <QString>
#include <QVariant>

#include "Estoque.h"

namespace zorv {

class GDataBase;

// The stock movement that a source row generates, written through the link-key writer:
// rewritten when the source row changes, keeping its first "Id", and deleted with it. The
// balance columns are left alone; only the stock job writes them.
class MovimentoGerado {
public:
    MovimentoGerado(GDataBase& banco, int origem) : banco_(banco), origem_(origem) {}

    // Rewrites the movement its key finds, or adds one with a new "Id" from the key counter
    // (`origemNova`: the source row was just inserted, see GravadorLancamento::Grava).
    void Grava(qint64 intLan, SentidoEstoque sentido, const QString& descricao, const QVariant& data,
               const QString& peca, Quantidade quantidade, bool origemNova = false);
    // Deletes the movement its key finds; nothing when there is none.
    void Exclui(qint64 intLan);
    // The link key of the source row.
    QString Chave(qint64 intLan) const;

private:
    GDataBase& banco_;
    int origem_;
};

} // namespace zorv
