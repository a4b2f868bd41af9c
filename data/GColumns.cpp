/*
 * Keeps columns as an ordered collection keyed by name. Additions go through the base's Guarda,
 * and a rename is allowed only when no other column already has the new key.
 */
#include "GColumns.h"

namespace zorv {

GColumn* GColumns::Add(const DadosColuna& dados) {
    return Guarda(std::make_unique<GColumn>(parent_, dados, Count() + 1), dados.Name);
}

GColumn* GColumns::AddExisting(std::unique_ptr<GColumn> coluna) {
    // The name is read before the move, because coluna is empty once it has been moved into
    // Guarda.
    const QString nome = coluna->Name();
    return Guarda(std::move(coluna), nome);
}

void GColumns::ChangeItemName(const QVariant& chave, const QString& novoNome) {
    GColumn* alvo = Item(chave);
    if (!alvo) return;
    // Both names go through Chave before they are compared. The target itself is skipped, so it
    // may keep its own key.
    for (const auto& c : itens_)
        if (c.get() != alvo && Chave(c->Name()) == Chave(novoNome))
            throw GErro(457, QStringLiteral("GColumns"),
                        QStringLiteral("Esta chave já está associada a um elemento desta coleção: ") +
                            novoNome);
    alvo->SetName(novoNome);
    // Reindexa runs only after SetName, so lookups by the new name find the column.
    Reindexa();
}

QString GColumns::toString() const {
    QString s;
    for (const GColumn* c : *this)
        s += c->Name() + QString::number(c->ColumnType()) + QString::number(c->Size()) +
             QString::number(c->QDecimal()) +
             (c->Nullable() ? QStringLiteral("True") : QStringLiteral("False")) + c->Default();
    return s;
}

} // namespace zorv
