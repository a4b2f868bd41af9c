/*
 * Compares a form's bound fields, by their original values, with the columns of the recordset's
 * current row, and collects the positions that differ. Each pair goes through MesmoValor, which
 * picks a comparison by the kind of both values.
 */
#include "ConfereOriginais.h"

#include "FormataCampos.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "VbDate.h"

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

} // namespace

bool MesmoValor(const QVariant& a, const QVariant& b) {
    const bool semA = SemValor(a), semB = SemValor(b);
    if (semA || semB) return semA == semB;
    if (EhNumero(a) && EhNumero(b)) return a.toDouble() == b.toDouble();
    // A field's date is a VbDate, a column's may be a QDateTime: both read as the same kind.
    if (EhData(a) && EhData(b)) return DataDoVariant(a)->ParaDateTime() == DataDoVariant(b)->ParaDateTime();
    // Any pair of mixed kinds, such as a number against a text, falls back to comparing their
    // texts.
    return a.toString() == b.toString();
}

QList<int> ConfereOriginais(const QList<FormataCampos*>& campos, GRecordSet& rs) {
    QList<int> diferentes;
    for (int i = 0; i < campos.size(); ++i) {
        const FormataCampos* c = campos[i];
        // A null or unbound entry is skipped but keeps its index, so the positions returned still
        // match `campos`.
        if (!c || c->DataField().isEmpty()) continue;
        if (!MesmoValor(c->OriginalValue(), rs.FieldValue(c->DataField()))) diferentes << i;
    }
    return diferentes;
}

} // namespace zorv
