#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

class GDataBase;

// The key counters of SYS~Sequencial, shared by every workstation on the database. Each call
// runs as one short transaction (a savepoint inside one already open), with its values
// bound. A failure is tried again up to 10 times half a second apart; after that, or at once
// for a value wider than its column's mask, the error box shows it and the GErro reaches the
// caller, with nothing reserved.

// The counter's key from the parent-key values: joined by "~", dates as "yyyy-mm-dd",
// numbers as the program writes them, cut to 100 characters; " " when there are none.
QString ChaveSequencial(const QVariantList& partes);

// Reserves the next value: text for a text column (padded to an all-"9" or all-"#" mask),
// a VbDate for a date column, a double otherwise. A new counter starts at `inicial`
// (unreserved), or at the increment when `inicial` is empty.
QVariant ProximoSequencial(GDataBase& banco, const QString& tabela, const QString& campo, const QVariant& inicial,
                           qint32 incremento, const QVariantList& partes);
// For a caller whose open transaction also stores the row that takes the value: the reservation
// and its confirmation in one step, which leaves what ProximoSequencial then ConfirmaSequencial
// leave once that transaction commits. Raises 3034 outside a transaction.
QVariant ProximoSequencialConfirmado(GDataBase& banco, const QString& tabela, const QString& campo,
                                     const QVariant& inicial, qint32 incremento, const QVariantList& partes);
// Counts one pending reservation as saved.
void ConfirmaSequencial(GDataBase& banco, const QString& tabela, const QString& campo, const QVariantList& partes);
// Gives a reservation back: the counter steps back only when this station and run made the
// last reservation; the pending count falls either way.
void DevolveSequencial(GDataBase& banco, const QString& tabela, const QString& campo, const QVariantList& partes);

// The stored text of a counter value in the column: a text column with an all-"9" mask is
// filled with "0" on the left, an all-"#" mask with blanks. Raises 3163 naming table and
// column when the value is wider than the mask (or the text column).
QString TextoSequencial(const QString& tabela, const QString& campo, int tipoColuna, const QString& mascara,
                        int tamanho, const QString& valor);

} // namespace zorv
