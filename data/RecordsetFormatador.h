#pragma once
#include <QString>
#include <QVariant>

namespace zorv {

// Whatever formats a field's value for display (the field controller does): the value,
// the column's mask and type, and the text that stands for an empty value.
class RecordsetFormatador {
public:
    virtual ~RecordsetFormatador() = default;
    virtual QString FormatField(const QVariant& valor, const QString& mascara, qint32 tipo,
                                const QString& textoVazio) = 0;
};

} // namespace zorv
