#include "ConfereOriginais.h"

#include <QDateTime>

#include "FormataCampos.h"
#include "GRecordSet.h"
#include "Numeros.h"

namespace zorv {

namespace {

bool EhNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool EhData(const QVariant& v) {
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime || t == QMetaType::QTime;
}

QDateTime ComoDataHora(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QTime) return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

} // namespace

bool MesmoValor(const QVariant& a, const QVariant& b) {
    const bool semA = SemValor(a), semB = SemValor(b);
    if (semA || semB) return semA == semB;
    if (EhNumero(a) && EhNumero(b)) return a.toDouble() == b.toDouble();
    if (EhData(a) && EhData(b)) return ComoDataHora(a) == ComoDataHora(b);
    return a.toString() == b.toString();
}

QList<int> ConfereOriginais(const QList<FormataCampos*>& campos, GRecordSet& rs) {
    QList<int> diferentes;
    for (int i = 0; i < campos.size(); ++i) {
        const FormataCampos* c = campos[i];
        if (!c || c->DataField().isEmpty()) continue;
        if (!MesmoValor(c->OriginalValue(), rs.FieldValue(c->DataField()))) diferentes << i;
    }
    return diferentes;
}

} // namespace zorv
