#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

// How the recordset orders and compares values in memory (Sort, Filter, Find, seek): text
// without regard to case, an accented letter next to its plain one ("Álvaro" before
// "Bruno"), as the database's own text collation does; numbers by value; dates by moment.
// Null sorts before every value.

// Text as the collation orders it: negative, 0 or positive. Equal only when the texts are
// the same apart from letter case ("joão" equals "JOÃO", not "JOAO").
int ComparaTextoJet(const QString& a, const QString& b);

// The key that orders like ComparaTextoJet when compared code unit by code unit, for
// sorting many rows without folding a text again at every comparison.
QString ChaveTextoJet(const QString& texto);

// Null (an invalid variant, or one holding nullptr or a typed null) of a stored value.
bool ValorNulo(const QVariant& v);

// Two stored values of one column type (TipoColuna): numbers by value, dates by moment,
// texts by the collation; Null first.
int ComparaValores(const QVariant& a, const QVariant& b, qint32 tipo);

// One item of a sort list: a field name as written (brackets and quotes removed) and its
// direction.
struct ItemOrdem {
    QString Campo;
    bool Descendente = false;
};

// "Nome, [Data de emissão] DESC, Valor ASC" taken apart at the commas outside brackets
// and quotes. Raises GErro 3001 for an item without a name.
QList<ItemOrdem> InterpretaOrdem(const QString& ordem);

} // namespace zorv
