/*
 * Builds one index of a schema table. The title falls back to the name when empty, the column
 * collection gets the index as its parent, and a name holding "~" always reads as hidden.
 */
#include "GIndex.h"

namespace zorv {

GIndex::GIndex(GObjeto* parent, const QString& nome, const QString& titulo, qint32 tipo, bool oculto,
               bool sistema, qint16 cluster, qint16 fillFactor, qint16 posicao)
    : name_(nome), title_(titulo.isEmpty() ? nome : titulo), index_(posicao), indexType_(tipo),
      hidden_(oculto), system_(sistema), cluster_(cluster), fillFactor_(fillFactor), parent_(parent) {
    columns_.SetParent(this);
}

bool GIndex::Hidden() const {
    return hidden_ || name_.contains(QLatin1Char('~'));
}

} // namespace zorv
