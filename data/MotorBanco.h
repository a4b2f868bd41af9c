#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QSqlError;

#include "GErro.h"
#include "StringConexao.h"
#include "TipoBanco.h"

namespace zorv {

class GColumn;
class GDataBase;
class LeitorLinhas;
struct ScriptEstrutura;

// Who shows the wait while a statement of the query tools keeps the program from its events,
// and lets the user stop it (SQLite's connection; the program has one thread).
class EsperaLeitura {
public:
    virtual ~EsperaLeitura() = default;
    // Called every tenth of a second or so once the statement has run AvisoMs() without the
    // program getting back to its events: shows the wait and lets its events run. True stops
    // the statement.
    virtual bool Aguarda(qint64 decorridoMs, qint64 limiteMs) = 0;
    // The program is back at its events (the statement ended, or is waiting for its next
    // rows): the wait goes.
    virtual void Termina() = 0;
    // How long a statement runs before the wait shows.
    virtual qint64 AvisoMs() const { return 500; }
};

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
    // Runs a kept write with RETURNING and leaves it reset; its first row, by column name, goes
    // to `linha`. Answers whether a row came.
    virtual bool LinhaGuardada(QSqlQuery& q, const QVariantList& valores, QVariantMap& linha,
                               const QString& origem) const;
    // Runs a kept SELECT and hands its rows, typed by `tipos`, to `le`; the statement is left
    // for the caller to reset.
    virtual void LeGuardada(QSqlQuery& q, const QVariantList& valores, const QVector<qint32>& tipos,
                            const std::function<void(LeitorLinhas&)>& le, const QString& origem) const;
    // A SELECT of the row the last INSERT on the connection put into `tabela`, where reading it
    // back costs the engine less than RETURNING; empty where the insert returns its row itself.
    virtual QString LeituraDoInserido(QSqlDatabase& db, const QString& tabela) const {
        Q_UNUSED(db);
        Q_UNUSED(tabela);
        return {};
    }
    // Whether LeituraDoInserido gives a SELECT for the table (without building it).
    virtual bool LeInseridoDepois(QSqlDatabase& db, const QString& tabela) const {
        Q_UNUSED(db);
        Q_UNUSED(tabela);
        return false;
    }

    // The statement that opens a transaction at level 1.
    virtual QString ComandoInicio() const = 0;
    // True where a failed statement aborts the whole transaction, so that statements inside
    // a transaction run under a savepoint of their own.
    virtual bool ProtegeComandos() const { return false; }
    // Whether the transaction steps (BEGIN, COMMIT, savepoints) can be kept prepared and run again.
    virtual bool MantemPassosTransacao() const { return false; }
    // What a SELECT ends with to lock the rows it reads until the transaction ends; empty
    // where the transaction's start already holds the write lock.
    virtual QString TravaParaAtualizar() const { return {}; }
    // Raises when the transaction can no longer be committed (the engine would turn the
    // commit into a rollback without an error).
    virtual void VerificaConfirmacao(QSqlDatabase&) const {}
    // Where the engine tells it, a mark of the data's version as this connection sees it: two
    // equal marks mean nothing was written in between, by this connection or another. Inside a
    // transaction it is the transaction's own view. None where the engine cannot tell.
    virtual std::optional<std::pair<quint32, qint64>> VersaoDados(QSqlDatabase&) const { return std::nullopt; }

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

    // A column as each engine declares and keeps it. Sql is the type as the engine's catalogue
    // reads it back (what the adapter compares); Casas the decimals every write keeps (4 for
    // a NUMERICO column with decimals, on both engines; -1 for any other column); Tamanho the
    // most characters a TEXTO value may hold (0 for any other column).
    struct TipoColuna {
        QString Sql;
        int Casas = -1;
        int Tamanho = 0;
    };
    // The decimals a NUMERICO column with decimals keeps, on both engines.
    static constexpr int kCasasDinheiro = 4;
    // TipoDeclarado's Casas: kCasasDinheiro for a NUMERICO column with decimals, else -1.
    static int CasasGravadas(const GColumn& coluna);
    // The one place that gives a column's declared type: the DDL, the writes and the
    // catalogue comparison all go through it. Sql is empty for a type code outside 0 to 5.
    TipoColuna TipoDeclarado(const GColumn& coluna) const;
    // The column's definition in CREATE TABLE: its declared type and the engine's clauses
    // (collation, default, length check).
    QString DefinicaoColuna(const GColumn& coluna) const;

    // NUMERIC(p,s) when the mask has decimals, else an integer type by the size.
    static QString TipoNumerico(const GColumn& coluna);
    // The scale s of a NUMERICO column: QDecimal, or the digits of the mask after its ",";
    // -1 for a mask without "," (an integer column).
    static int EscalaNumerica(const GColumn& coluna);
    // The value as a write keeps it in the column: money rounded half away from zero to
    // kCasasDinheiro places (ArredondaDinheiro); a text longer than the column raises 3163
    // naming the column, before anything is written.
    QVariant ValorGravado(const GColumn& coluna, const QString& tabela, const QVariant& valor) const;
    // The same with the column's TipoDeclarado already taken (a writer that keeps it).
    static QVariant ValorGravado(const GColumn& coluna, const TipoColuna& tipo, const QString& tabela,
                                 const QVariant& valor);
    // The program's number of an engine error code (SQLite extended result code, PostgreSQL
    // SQLSTATE); kErroFalhaGenerica when the code has no number of its own.
    virtual long NumeroDoErro(const QString& codigoNativo) const = 0;
    // The engine error as the program's error: its number and the engine's own message, or a
    // refusal the program words itself (RecusaPropria).
    GErro Erro(const QSqlError& erro, const QString& origem) const;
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
    // The value an INSERT gives an internally numbered column that it does not fill, where the
    // declaration cannot number it (a statement inside the write, so that RETURNING gives the
    // number as the engines that number by declaration do); empty where the declaration does.
    virtual QString NumeroNoInsert(const QString& tabela, const QString& coluna) const {
        Q_UNUSED(tabela);
        Q_UNUSED(coluna);
        return {};
    }
    // True when the relations go inside CREATE TABLE (the engine cannot add them later).
    virtual bool RelacoesNaTabela() const = 0;
    // Statements run once on a new database before its tables (extensions, functions).
    virtual QStringList PreparacaoEstrutura() const { return {}; }

    // Whether a statement of the query tools may read a table, by the engine's name of it.
    using LeituraPermitida = std::function<bool(const QString& tabela)>;
    // The connection of the query tools: read-only, so that nothing run on it can change the
    // database. Where the engine can refuse a table itself (SQLite's authorizer), every
    // statement run on it reads only the tables `permitida` accepts, calls no function that
    // loads code, and neither writes, attaches nor sets anything.
    virtual QSqlDatabase AbreLeitura(const GDataBase& banco, const QString& nomeConexao,
                                     LeituraPermitida permitida) const = 0;
    // The database role the statements on that connection run under (PostgreSQL): empty where
    // the engine has none, the database lacks it or the login may not take it.
    // `esperado` gets the role's name whether it is there or not.
    virtual QString PapelDeLeitura(QSqlDatabase& db, const GDataBase& banco,
                                   QString* esperado = nullptr) const {
        Q_UNUSED(db);
        Q_UNUSED(banco);
        Q_UNUSED(esperado);
        return {};
    }
    // True where that role is one of the protections of the query tools.
    virtual bool UsaPapelDeLeitura() const { return false; }
    // The statements by which an administrator makes that role for the connection's database,
    // schema and login (those of the README); empty where the engine has none.
    virtual QStringList ComandosPapelDeLeitura(QSqlDatabase& db, const GDataBase& banco) const {
        Q_UNUSED(db);
        Q_UNUSED(banco);
        return {};
    }
    // SQLite, where nothing else limits a statement on that connection: how long one may keep the
    // program from its events before it is stopped (kTempoLeituraSeg unless set), and who shows
    // the wait meanwhile (none unless set). PostgreSQL's statements have the server's limit.
    virtual void DefineEsperaLeitura(QSqlDatabase& db, qint64 limiteMs,
                                     std::shared_ptr<EsperaLeitura> espera) const {
        Q_UNUSED(db);
        Q_UNUSED(limiteMs);
        Q_UNUSED(espera);
    }
    // Checks a rewritten statement on that connection without running it: exactly one
    // statement, a read-only SELECT that writes, locks and loads nothing. Answers the tables
    // it reads, as the engine names them; raises GErro with the reason when refused.
    virtual QStringList VerificaLeitura(QSqlDatabase& db, const QString& sql, const QString& papel) const = 0;
    // Runs a rewritten statement of the query tools on that connection, for its rows: on
    // PostgreSQL inside a READ ONLY transaction under the role, with a time limit, rolled back
    // before the rows are read (the driver holds them by then).
    virtual QSqlQuery ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                     const QString& papel) const;
    // How long a statement of the query tools may run on PostgreSQL, and by default how long one
    // may keep the program from its events on SQLite (seconds).
    static constexpr int kTempoLeituraSeg = 120;

    // Builds the database from the schema; never over an existing one.
    virtual void CriaBanco(GDataBase& banco) const = 0;
    // Compacts and checks the database; the connection is closed and opened again by the caller.
    virtual void Compacta(GDataBase& banco) const = 0;

protected:
    // An engine refusal the program shows in its own words and under its own number (a LIKE
    // pattern the engine refuses, an error of the program's own SQL functions); none for any
    // other error.
    virtual std::optional<GErro> RecusaPropria(const QSqlError& erro, const QString& origem) const {
        Q_UNUSED(erro);
        Q_UNUSED(origem);
        return std::nullopt;
    }
    // The engine's type of a column, as its catalogue reads it back.
    virtual QString TipoDoMotor(const GColumn& coluna, int casas) const = 0;
    // What follows the type in CREATE TABLE: collation, default, the length check of a TEXTO
    // column (named after the column, so that the engine's refusal names it).
    virtual QString ClausulasDaColuna(const GColumn& coluna, const TipoColuna& tipo) const = 0;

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
