/*
 * Keeps a control's property values in a map keyed by name. WriteProperty drops the key when the
 * value equals its default, so ReadProperty then hands back whatever default the caller passes. A
 * pixmap or image matches the default only when it is null and no default is given.
 */
#include "GPropriedades.h"

#include <QFont>
#include <QImage>
#include <QPixmap>

namespace zorv {

namespace {

// Pictures have no value comparison: an empty picture is the default, any other differs.
bool IgualPadrao(const QVariant& valor, const QVariant& padrao) {
    if (valor.metaType().id() == QMetaType::QPixmap)
        return qvariant_cast<QPixmap>(valor).isNull() && !padrao.isValid();
    if (valor.metaType().id() == QMetaType::QImage)
        return qvariant_cast<QImage>(valor).isNull() && !padrao.isValid();
    // An invalid default matches only an invalid value.
    if (!padrao.isValid()) return !valor.isValid();
    return valor == padrao;
}

} // namespace

QVariant GPropriedades::ReadProperty(const QString& nome, const QVariant& padrao) const {
    return valores_.value(nome, padrao);
}

void GPropriedades::WriteProperty(const QString& nome, const QVariant& valor, const QVariant& padrao) {
    // Removing the key, rather than storing the default, keeps an unchanged property out of the
    // stored layout.
    if (IgualPadrao(valor, padrao))
        valores_.remove(nome);
    else
        valores_.insert(nome, valor);
}

} // namespace zorv
