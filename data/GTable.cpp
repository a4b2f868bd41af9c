/*
 * Builds a schema table and registers it as parent of its columns and indexes. The title falls
 * back to the name, and a name holding "~" counts as hidden whatever the stored flag says.
 */
#include "GTable.h"

namespace zorv {

GTable::GTable(GObjeto* parent, const QString& nome, const QString& titulo, bool oculta, bool sistema,
               qint32 posicao)
    : name_(nome), index_(posicao), title_(titulo.isEmpty() ? nome : titulo), hidden_(oculta),
      system_(sistema), parent_(parent) {
    columns_.SetParent(this);
    indexes_.SetParent(this);
}

bool GTable::Hidden() const {
    return hidden_ || name_.contains(QLatin1Char('~'));
}

bool GTable::ScriptTable(QString& novoNome, bool& renomeia) const {
    Q_UNUSED(renomeia);
    if (novoNome.isEmpty()) novoNome = name_;
    return false;
}

} // namespace zorv
