#pragma once
#include <QString>

namespace zorv {

class GObjeto;

// A saved query of the schema: name, caption and SQL text.
class GQuery {
public:
    GQuery(GObjeto* parent, const QString& nome, const QString& titulo, const QString& sql)
        : name_(nome), title_(titulo.isEmpty() ? nome : titulo), query_(sql), parent_(parent) {}

    const QString& Name() const { return name_; }
    const QString& Title() const { return title_; }
    const QString& Query() const { return query_; }
    GObjeto* Parent() const { return parent_; }

private:
    QString name_;
    QString title_;
    QString query_;
    GObjeto* parent_;
};

} // namespace zorv
