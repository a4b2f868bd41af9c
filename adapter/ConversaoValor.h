#pragma once
#include <QString>
#include <QVariant>

#include "EstruturaArquivo.h"

namespace zorv {

// An engine's stored value read as the program holds it, by the column's type number
// (VbDate for dates, -1/0 for logical values, double for numbers, QByteArray for binaries).
QVariant ValorLido(const QVariant& bruto, int tipo);

// The text form of a value of a type: numbers with the decimal separator of the settings,
// dates in the short form, logical values as "Verdadeiro" or "Falso".
QString TextoDoValor(const QVariant& valor, int tipo);

struct ValorConvertido {
    QVariant Valor;           // what is written (Null as an invalid QVariant)
    int TamanhoOriginal = -1; // the text's length before it was cut to the field; -1 when not cut
};

// The value written into the new field: Null by the new type; a constant, or a value of
// another type, converted by the new type (numbers to numbers directly, True as -1, texts
// read with the decimal separator, dates read as dates); money kept to 4 places; a text
// cut to the field's size.
// `tipoOrigem` is the old field's type number; CAMPO_DESCONHECIDO for a constant.
ValorConvertido ConverteValor(const QVariant& valor, int tipoOrigem, const CampoFisico& novo);

} // namespace zorv
