#pragma once
#include <QString>
#include <memory>

#include "GObjeto.h"
#include "GRelationColumns.h"
#include "GTable.h"

namespace zorv {

// A referential-integrity relation: the foreign table's columns point at the base table's.
// BaseTable and ForeignTable are copies that carry only name, title and flags.
class GRelation : public GObjeto {
public:
    struct Flags {
        bool Update = false;
        bool Delete = false;
        bool Trigger = false;
        bool Hidden = false;
        qint16 Tipo = 0;
        QString msg;
        bool System = false;
    };

    GRelation(GObjeto* parent, const QString& nome, std::unique_ptr<GTable> base,
              std::unique_ptr<GTable> estrangeira, const Flags& flags);

    const QString& Name() const { return name_; }
    GTable* BaseTable() const { return base_.get(); }
    GTable* ForeignTable() const { return foreign_.get(); }
    GRelationColumns& RelationColumns() { return columns_; }
    const GRelationColumns& RelationColumns() const { return columns_; }
    bool Update() const { return flags_.Update; }
    bool Delete() const { return flags_.Delete; }
    bool Trigger() const { return flags_.Trigger; }
    // The stored flag: no "~" rule for relations.
    bool Hidden() const { return flags_.Hidden; }
    qint16 Tipo() const { return flags_.Tipo; }
    const QString& msg() const { return flags_.msg; }
    bool System() const { return flags_.System; }
    GObjeto* Parent() const { return parent_; }

private:
    QString name_;
    std::unique_ptr<GTable> base_;
    std::unique_ptr<GTable> foreign_;
    GRelationColumns columns_;
    Flags flags_;
    GObjeto* parent_;
};

} // namespace zorv
