#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace zorv {

class GColumn;

// The comparison of a key seek: one value per index column from the first, one operator
// ("=", ">", ">=", "<", "<=", "LIKE"). A column whose value is empty takes part only with
// "=". A date without a time compares with the whole of that day. Built once per index,
// operator, number and shapes of values (ChaveModelo) and filled for each seek, either as
// a filter over the rows in memory or as an SQL condition whose values are bound.
class BuscaChave {
public:
    // Raises GErro 3001 for an unknown operator and 9 for more values than columns.
    BuscaChave(const QList<const GColumn*>& colunas, const QString& operador, const QVariantList& valores);

    // What makes two seeks share one model: operator, number of values, their shapes.
    static QString ChaveModelo(const QList<const GColumn*>& colunas, const QString& operador,
                               const QVariantList& valores);

    // A filter expression for the rows in memory; "= NULL" / "<> NULL" test for Null.
    QString Filtro(const QVariantList& valores) const;
    // A condition with "?" for each value, in the order of `ligados`; IS NULL / IS NOT
    // NULL test for Null; the "*" of a LIKE value becomes "%".
    QString CondicaoSQL(const QVariantList& valores, QVariantList& ligados) const;

    // The shape of a value, by its text: empty; for DATA also date only, date and time, or
    // time only (a text that is not a date counts as a time and compares with NULL).
    enum class Forma { Vazia, Data, DataHora, Hora, Valor };
    static Forma FormaDoValor(const QVariant& valor, qint32 tipoColuna);

private:
    struct Peca {
        int valor = 0;
        QString coluna;
        qint32 tipo = 0;
        bool nulavel = false;
        Forma forma = Forma::Vazia;
    };
    QString op_;
    QVector<Peca> pecas_;
};

} // namespace zorv
