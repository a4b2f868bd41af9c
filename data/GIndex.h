#pragma once
#include <QString>

#include "GColumns.h"
#include "GObjeto.h"

namespace zorv {

// Kinds of GIndex::IndexType; any other value is a plain index.
enum TipoIndice : qint32 {
    INDICE_PRIMARIO = 1,
    INDICE_UNICO = 2,
};

// An index of a table; its columns carry the descending flag.
class GIndex : public GObjeto {
public:
    GIndex(GObjeto* parent, const QString& nome, const QString& titulo, qint32 tipo, bool oculto,
           bool sistema, qint16 cluster, qint16 fillFactor, qint16 posicao);

    const QString& Name() const { return name_; }
    const QString& Title() const { return title_; }
    qint16 Index() const { return index_; }
    qint32 IndexType() const { return indexType_; }
    GColumns& Columns() { return columns_; }
    const GColumns& Columns() const { return columns_; }
    // True whenever the name holds "~", whatever the stored flag says.
    bool Hidden() const;
    bool System() const { return system_; }
    qint16 Cluster() const { return cluster_; }
    qint16 FillFactor() const { return fillFactor_; }
    GObjeto* Parent() const { return parent_; }

private:
    QString name_;
    QString title_;
    qint16 index_;
    qint32 indexType_;
    GColumns columns_;
    bool hidden_;
    bool system_;
    qint16 cluster_;
    qint16 fillFactor_;
    GObjeto* parent_;
};

} // namespace zorv
