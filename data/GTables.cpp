/*
 * Add numbers each new table one past the current count, so positions start at 1 in the order of
 * adding.
 */
#include "GTables.h"

namespace zorv {

GTable* GTables::Add(const QString& nome, const QString& titulo, bool oculta, bool sistema) {
    return Guarda(std::make_unique<GTable>(parent_, nome, titulo, oculta, sistema, Count() + 1), nome);
}

QString GTables::toString() const {
    QString s;
    for (const GTable* t : *this)
        s += t->Name();
    return s;
}

} // namespace zorv
