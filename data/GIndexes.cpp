/*
 * Keeps a table's indexes in order of addition. Add numbers each new index one past the current
 * count, so the first gets 1. Primario answers the first index whose type is INDICE_PRIMARIO.
 */
#include "GIndexes.h"

namespace zorv {

GIndex* GIndexes::Add(const QString& nome, const QString& titulo, qint32 tipo, bool oculto, bool sistema,
                      qint16 cluster, qint16 fillFactor) {
    return Guarda(std::make_unique<GIndex>(parent_, nome, titulo, tipo, oculto, sistema, cluster, fillFactor,
                                           qint16(Count() + 1)),
                  nome);
}

QString GIndexes::toString() const {
    QString s;
    for (const GIndex* i : *this)
        s += i->Name() + QString::number(i->IndexType());
    return s;
}

GIndex* GIndexes::Primario() const {
    for (GIndex* i : *this)
        if (i->IndexType() == INDICE_PRIMARIO) return i;
    return nullptr;
}

} // namespace zorv
