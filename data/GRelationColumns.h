/*
 * A collection of relation column pairs. Add builds a pair that owns both column copies and stores
 * it under its name through Guarda.
 */
#pragma once
#include "GColecao.h"
#include "GRelationColumn.h"

namespace zorv {

class GRelationColumns : public GColecao<GRelationColumn> {
public:
    GRelationColumn* Add(const QString& nome, std::unique_ptr<GColumn> base,
                         std::unique_ptr<GColumn> estrangeira, bool oculta, bool sistema) {
        return Guarda(
            std::make_unique<GRelationColumn>(nome, std::move(base), std::move(estrangeira), oculta, sistema),
            nome);
    }
};

} // namespace zorv
