#pragma once
#include "GColecao.h"
#include "GTable.h"

namespace zorv {

class GTables : public GColecao<GTable> {
public:
    GTable* Add(const QString& nome, const QString& titulo, bool oculta, bool sistema);
    // All names joined with no separator.
    QString toString() const;
};

} // namespace zorv
