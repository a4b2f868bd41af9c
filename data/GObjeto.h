#pragma once

namespace zorv {

// Common base of the objects that can be the parent of a schema item (the database, a
// table, an index, a relation); a caller that needs the concrete kind casts.
class GObjeto {
public:
    GObjeto() = default;
    GObjeto(const GObjeto&) = delete;
    GObjeto& operator=(const GObjeto&) = delete;
    virtual ~GObjeto() = default;
};

} // namespace zorv
