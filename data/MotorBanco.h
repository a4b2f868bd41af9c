#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "StringConexao.h"
#include "TipoBanco.h"

namespace zorv {

class GColumn;
class GDataBase;
struct ScriptEstrutura;

// What differs between the engines, kept in one object per engine: how a connection is
// opened and prepared, how a statement and a transaction step run, how values travel, how
// column types are declared, how a database is created and compacted.
class MotorBanco {
public:
    virtual ~MotorBanco() = default;

    virtual TipoBanco Tipo() const = 0;

    // Opens the Qt SQL connection `nomeConexao` for the database. Raises GErro 3024 only
    // when the database is provably missing (no file at the path; no such database on the
    // server, or one without any table); other failures raise the engine's error.
    virtual QSqlDatabase Abre(const GDataBase& banco, const QString& nomeConexao,
                              const QList<ParteConexao>& partes, bool connectOnly) const = 0;

    // Runs one statement with its values bound, raising the mapped error on failure.
    virtual QSqlQuery Executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                              qint32* afetados, const QString& origem) const;
    // The two halves of Executa, for a statement prepared once and run many times.
    QSqlQuery Prepara(QSqlDatabase& db, const QString& sql, const QString& origem) const;
    void ExecutaPreparada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                          const QString& origem) const;
    // Runs a prepared write that is kept for the next values, and leaves it reset. Answers
    // false when it gave rows after all: they are then the caller's to read through q.
    virtual bool ExecutaGuardada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                                 const QString& origem) const;

    // The statement that opens a transaction at level 1.
    virtual QString ComandoInicio() const = 0;
    // True where a failed statement aborts the whole transaction, so that statements inside
    // a transaction run under a savepoint of their own.
    virtual bool ProtegeComandos() const { return false; }
    // Raises when the transaction can no longer be committed (the engine would turn the
    // commit into a rollback without an error).
    virtual void VerificaConfirmacao(QSqlDatabase&) const {}

    // Closes the connection, lets go of the handle and forgets the connection's name (what
    // a failed open, or a close, leaves to clean).
    static void Descarta(QSqlDatabase& db, const QString& nomeConexao) noexcept;

    // A value as it is bound: dates as "yyyy-mm-dd hh:mm:ss" (a time alone on 30/12/1899),
    // logical values as -1/0, Empty and Null as NULL.
    QVariant ValorParaBanco(const QVariant& valor) const;
    // A value read back, typed by the column type: VbDate for DATA, qint32 -1/0 for LOGICO,
    // double for NUMERICO, QString for TEXTO and MEMO, QByteArray for IMAGEM; NULL as an
    // invalid QVariant.
    QVariant ValorDoBanco(const QVariant& valor, qint32 tipoColuna) const;

    // A name in double quotes, inner quotes doubled; the name is first brought within the
    // engine's length through NomeCurto.
    QString Identificador(const QString& nome) const;
    // A name in double quotes, inner quotes doubled, as it stands.
    static QString Aspas(const QString& nome);

    // NUMERIC(p,s) when the mask has decimals, else an integer type by the size; the same
    // on both engines so that the declared types read back alike.
    static QString TipoNumerico(const GColumn& coluna);
    // The scale s of a NUMERICO column: QDecimal, or the digits of the mask after its ",";
    // -1 for a mask without "," (an integer column).
    static int EscalaNumerica(const GColumn& coluna);
    // True when the engine keeps a NUMERIC value to its column's declared scale; where it
    // does not, the writes round money themselves (RecordsetEscrita::Armazenado).
    virtual bool EscalaNaColuna() const { return false; }
    // The declared type of a column (with its collation, default and check clauses); empty
    // for a type code outside 0 to 5.
    virtual QString TipoDeclarado(const GColumn& coluna) const = 0;
    // The declared type of an internally numbered column; chaveUnica when it is the table's
    // only key column and the engine declares that key on the column itself.
    virtual QString ColunaAutoNumerada(const GColumn& coluna, bool chaveUnica) const = 0;
    // True when an auto-numbered single-column key is declared on the column (SQLite).
    virtual bool ChaveNaColunaAutoNumerada() const = 0;
    // Statements that number an internally numbered column the declaration cannot number.
    virtual QStringList NumeracaoAutomatica(const QString& tabela, const QString& coluna) const {
        Q_UNUSED(tabela);
        Q_UNUSED(coluna);
        return {};
    }
    // True when the relations go inside CREATE TABLE (the engine cannot add them later).
    virtual bool RelacoesNaTabela() const = 0;
    // Statements run once on a new database before its tables (extensions, functions).
    virtual QStringList PreparacaoEstrutura() const { return {}; }

    // Builds the database from the schema; never over an existing one.
    virtual void CriaBanco(GDataBase& banco) const = 0;
    // Compacts and checks the database; the connection is closed and opened again by the caller.
    virtual void Compacta(GDataBase& banco) const = 0;

protected:
    // Runs the statements of the lists in order; the first failure raises.
    void ExecutaListas(QSqlDatabase& db, std::initializer_list<const QStringList*> listas,
                       const QString& origem) const;
    // Makes the script's saved queries inside the transaction open on db, each under a
    // savepoint of its own; one the engine refuses, or whose view does not run, is left out.
    // Answers the names left out.
    QStringList CriaConsultas(QSqlDatabase& db, const ScriptEstrutura& script, const QString& origem) const;
};

// The engine of a database kind; raises for a kind this platform does not open.
std::unique_ptr<MotorBanco> CriaMotor(qint32 tipo);

} // namespace zorv
