/*
 * Holds a schema's saved queries, each created with the collection's parent and stored under its
 * name.
 */
#pragma once
#include "GColecao.h"
#include "GQuery.h"

namespace zorv {

class GQuerys : public GColecao<GQuery> {
public:
    GQuery* Add(const QString& nome, const QString& titulo, const QString& sql) {
        return Guarda(std::make_unique<GQuery>(parent_, nome, titulo, sql), nome);
    }
};

} // namespace zorv
