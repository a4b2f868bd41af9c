#pragma once
#include <QString>
#include <memory>

#include "GColumn.h"

namespace zorv {

// One column pair of a relation: a column of the base (referenced) table and the column of
// the foreign (referencing) table that points at it. The pair owns both copies.
class GRelationColumn {
public:
    GRelationColumn(const QString& nome, std::unique_ptr<GColumn> base, std::unique_ptr<GColumn> estrangeira,
                    bool oculta, bool sistema)
        : name_(nome), base_(std::move(base)), foreign_(std::move(estrangeira)), hidden_(oculta),
          system_(sistema) {}

    const QString& Name() const { return name_; }
    GColumn* BaseColumn() const { return base_.get(); }
    GColumn* ForeignColumn() const { return foreign_.get(); }
    bool Hidden() const { return hidden_; }
    bool System() const { return system_; }

private:
    QString name_;
    std::unique_ptr<GColumn> base_;
    std::unique_ptr<GColumn> foreign_;
    bool hidden_;
    bool system_;
};

} // namespace zorv
