#pragma once
#include "GColecao.h"
#include "GIndex.h"

namespace zorv {

class GIndexes : public GColecao<GIndex> {
public:
    GIndex* Add(const QString& nome, const QString& titulo, qint32 tipo, bool oculto, bool sistema,
                qint16 cluster, qint16 fillFactor);
    // Per index its name and its type number.
    QString toString() const;
    // The primary index, or nothing.
    GIndex* Primario() const;
};

} // namespace zorv
