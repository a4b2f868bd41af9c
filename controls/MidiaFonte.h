#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

namespace zorv {

// What the media field needs of its record source: one binary column read and written
// whole, and the record's update. The bytes are the same in an SQLite BLOB, a PostgreSQL
// bytea and legacy data.
class FonteMidia {
public:
    virtual ~FonteMidia() = default;
    // The column's bytes, or a null value when the column is Null.
    virtual QVariant LeColuna(const QString& campo) = 0;
    // Bytes, or a null value to store Null.
    virtual void GravaColuna(const QString& campo, const QVariant& valor) = 0;
    // Puts the current record in edit mode when the source needs it before a write.
    virtual void PreparaEdicao() {}
    // Writes the pending change of the record.
    virtual void Atualiza() = 0;
};

} // namespace zorv
