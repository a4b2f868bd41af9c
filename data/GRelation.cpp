/*
 * Builds a relation that owns both table copies, and makes it the parent of its column collection.
 */
#include "GRelation.h"

namespace zorv {

GRelation::GRelation(GObjeto* parent, const QString& nome, std::unique_ptr<GTable> base,
                     std::unique_ptr<GTable> estrangeira, const Flags& flags)
    : name_(nome), base_(std::move(base)), foreign_(std::move(estrangeira)), flags_(flags), parent_(parent) {
    columns_.SetParent(this);
}

} // namespace zorv
