#pragma once
#include <QDate>
#include <QVariant>

#include "GDataBase.h"
#include "MotorBanco.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv {

// A date as a column's value to write: Null for no date.
inline QVariant ValorDeData(const QDate& d) {
    return d.isValid() ? QVariant::fromValue(VbDate::DeData(d)) : QVariant();
}

// A date column's value as the engine returns it; no date for Null.
inline QDate DataDoBanco(const GDataBase& banco, const QVariant& v) {
    const auto d = DataDoVariant(banco.MotorDoBanco().ValorDoBanco(v, TIPO_DATA));
    return d ? d->Data() : QDate();
}

} // namespace zorv
