#pragma once
#include <QString>
#include <memory>

#include "GColumns.h"
#include "GIndexes.h"
#include "GObjeto.h"

namespace zorv {

// A table of the schema model with its columns and indexes.
class GTable : public GObjeto {
public:
    GTable(GObjeto* parent, const QString& nome, const QString& titulo, bool oculta, bool sistema,
           qint32 posicao);

    const QString& Name() const { return name_; }
    QString Index() const { return QString::number(index_); }
    const QString& Title() const { return title_; }
    // True whenever the name holds "~", whatever the stored flag says.
    bool Hidden() const;
    bool System() const { return system_; }
    GColumns& Columns() { return columns_; }
    const GColumns& Columns() const { return columns_; }
    GIndexes& Indexes() { return indexes_; }
    const GIndexes& Indexes() const { return indexes_; }
    GObjeto* Parent() const { return parent_; }

    // A table script is not produced: the new name defaults to the table's and the answer is
    // always false.
    bool ScriptTable(QString& novoNome, bool& renomeia) const;

private:
    QString name_;
    qint32 index_;
    QString title_;
    bool hidden_;
    bool system_;
    GColumns columns_;
    GIndexes indexes_;
    GObjeto* parent_;
};

} // namespace zorv
