/*
 * Add builds a relation under the collection's parent and stores it under its name through Guarda,
 * returning the stored relation.
 */
#pragma once
#include "GColecao.h"
#include "GRelation.h"

namespace zorv {

class GRelations : public GColecao<GRelation> {
public:
    GRelation* Add(const QString& nome, std::unique_ptr<GTable> base, std::unique_ptr<GTable> estrangeira,
                   const GRelation::Flags& flags) {
        return Guarda(
            std::make_unique<GRelation>(parent_, nome, std::move(base), std::move(estrangeira), flags), nome);
    }
};

} // namespace zorv
