#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

class GDataBase;
struct EscritaGuardada;
struct InsercaoGuardada;
struct AtualizacaoGuardada;
class EscritasGuardadas;

// The statements through which a recordset writes one row of its table: names quoted for
// the engine, every value bound, a Null compared with IS NULL.
class RecordsetEscrita {
public:
    struct Valor {
        QString Coluna;
        QVariant Dado;
    };

    RecordsetEscrita(GDataBase& banco, const QString& tabela);

    // INSERT of the columns given, answering the stored row (every column, by name as the
    // engine names it), so that numbered keys, internally numbered columns and defaults are
    // known on every engine.
    // With `leLinha` false, an engine that reads the stored row back after the insert skips the
    // read and answers an empty row; LinhaInserida reads it later.
    QVariantMap Insere(const QList<Valor>& valores, bool leLinha = true) const;
    // The row the last insert on the connection stored, where the engine reads it back by
    // itself (empty elsewhere, or when the row is gone).
    QVariantMap LinhaInserida() const;
    // UPDATE ... WHERE criterio; exactly one row must change: none raises -2147217864 (the
    // row was changed or deleted since it was read), more than one raises 3600 and nothing
    // is written.
    void Atualiza(const QList<Valor>& valores, const QList<Valor>& criterio) const;
    // DELETE ... WHERE criterio; exactly one row must go: none raises -2147217885, more than
    // one raises 3600 and nothing is deleted.
    void Exclui(const QList<Valor>& criterio) const;
    // Whether a row of the table meets the criterion.
    bool Existe(const QList<Valor>& criterio) const;

    // The value as the column keeps it (MotorBanco::ValorGravado): money rounded half away
    // from zero to ten-thousandths, a text longer than its column refused with 3163. Insere
    // and Atualiza write every value so.
    QVariant Armazenado(const QString& coluna, const QVariant& dado) const;

    // The last statement run and its values (what a failure report shows).
    const QString& UltimoComando() const { return ultimo_; }
    const QVariantList& UltimosValores() const { return ultimosValores_; }

    // A value as a generated statement writes it for a column type: numbers read from their
    // text with the program's decimal separator (Null written as 0 when `nuloComoVazio`),
    // texts (Null as '' when `nuloComoVazio`), dates from their text or value, logical
    // values -1/0.
    static QVariant ValorParaColuna(const QVariant& valor, qint32 tipoColuna, bool nuloComoVazio);

private:
    QString Onde(const QList<Valor>& criterio, QVariantList& ligados) const;
    // The statements the connection keeps for its kind of database (made when there are none),
    // and dropping them all.
    EscritasGuardadas& Guardadas() const;
    void EsqueceGuardadas() const;
    // The columns of a statement writing these values, as the schema stands now.
    void MontaColunas(EscritaGuardada& e, const QList<Valor>& valores) const;
    // The INSERT of these columns as the schema stands now.
    InsercaoGuardada MontaInsercao(const QList<Valor>& valores) const;
    // The UPDATE of these columns by this criterion as the schema stands now.
    AtualizacaoGuardada MontaAtualizacao(const QList<Valor>& valores, const QList<Valor>& criterio) const;
    // Runs under a savepoint of its own (or a transaction of its own when none is open) and
    // keeps the change only when exactly one row was affected.
    void ExecutaUmaLinha(const QString& sql, const QVariantList& valores, long erroNenhuma,
                         const QString& descricaoNenhuma, const QString& origem) const;

    GDataBase& banco_;
    QString tabela_;
    mutable QString ultimo_;
    mutable QVariantList ultimosValores_;
};

} // namespace zorv
