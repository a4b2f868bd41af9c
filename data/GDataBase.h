#pragma once
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "DialetoCompartilhado.h"
#include "GBdTrans.h"
#include "GObjeto.h"
#include "GQuerys.h"
#include "GRelations.h"
#include "GTables.h"
#include "StringConexao.h"
#include "TipoBanco.h"

namespace zorv {

class GRecordSet;
class LeitorLinhas;
class MotorBanco;
class EscritasGuardadas;

// One database as the program sees it: its connection settings, the Qt SQL connection
// opened from them, the schema model loaded from the structure file, creation, repair and
// transactions. Created by GConnection::Add.
class GDataBase : public QObject, public GObjeto {
    Q_OBJECT
public:
    explicit GDataBase(const QString& nome);
    ~GDataBase() override;

    // The transaction event source; null after CloseConnection.
    GBdTrans* BdTrans() const { return bdTrans_.get(); }
    // Kept by the recordsets bound to this database.
    bool vgInTransaction = false;

    // Set by the adapter: creation then leaves the relations and saved queries for later.
    void SetAdapting(bool v) { adapting_ = v; }
    bool Adapting() const { return adapting_; }

    const QString& Name() const { return name_; }
    QString Alias() const { return name_; }

    qint32 DataBaseType() const { return dataBaseType_; }
    void SetDataBaseType(qint32 v) { dataBaseType_ = v; }
    const QString& StringConnection() const { return stringConnection_; }
    void SetStringConnection(const QString& v) { stringConnection_ = v; }
    const QString& Username() const { return username_; }
    void SetUsername(const QString& v) { username_ = v; }
    qint32 TimeOut() const { return timeOut_; }
    void SetTimeOut(qint32 v) { timeOut_ = v; }
    // The server login password on PostgreSQL. SQLite files carry no password: stock Qt's
    // SQLite has no encryption, so a password given for an SQLite database is not used.
    const QString& Password() const { return password_; }
    void SetPassword(const QString& v) { password_ = v; }
    const QString& Server() const { return server_; }
    void SetServer(const QString& v) { server_ = v; }
    const QString& DataBaseName() const { return dataBaseName_; }
    void SetDataBaseName(const QString& v) { dataBaseName_ = v; }
    // The folder of the database file, always ending with "/" when set; empty means the
    // program folder.
    const QString& DataBaseDir() const { return dataBaseDir_; }
    void SetDataBaseDir(const QString& v);
    const QString& Provider() const { return provider_; }
    void SetProvider(const QString& v) { provider_ = v; }
    const QString& Driver() const { return driver_; }
    void SetDriver(const QString& v) { driver_ = v; }
    // Read as "True" or "False"; written as "True", "False" or a number (0 is false).
    QString TrustedConnection() const;
    void SetTrustedConnection(const QString& v);
    bool Trusted() const { return trusted_; }
    // Read as decimal text; written as a text holding a 16-bit integer.
    QString Dialeto() const { return QString::number(dialeto_); }
    void SetDialeto(const QString& v);
    qint16 MaxLocks() const { return maxLocks_; }
    void SetMaxLocks(qint16 v) { maxLocks_ = v; }
    // How long a statement waits for a lock held by another connection before it fails
    // with 3218 (milliseconds).
    int TempoEsperaBloqueio() const { return tempoBloqueio_; }
    void SetTempoEsperaBloqueio(int ms) { tempoBloqueio_ = ms; }

    GTables& Tables() { return *tables_; }
    const GTables& Tables() const { return *tables_; }
    GQuerys& Querys() { return *querys_; }
    const GQuerys& Querys() const { return *querys_; }
    GRelations& Relations() { return *relations_; }
    const GRelations& Relations() const { return *relations_; }

    qint16 TransactionCount() const { return transactionCount_; }

    // Loads the schema, builds the connection from the template and opens it. A database
    // that is provably missing raises 65500 unless vgCreateDb is set, in which case it is
    // created from the schema and opened. Any other failure raises the engine's error.
    void OpenConnection(bool vgCreateDb = false, bool vgConnectOnly = false);
    // Closes the connection and releases the event source; never raises.
    void CloseConnection() noexcept;
    // A new recordset over this database, opened on the statement: the settings given to it
    // (a Jet database turns the default cursor type into 2) and the statement rewritten
    // for the dialect with the clauses, unless Native. TopN must fit 16 bits (else error 6).
    std::unique_ptr<GRecordSet>
    OpenRecordSet(const QString& vgSQL, qint32 CursorType = -1, qint32 Options = -1, qint32 LockType = -1,
                  qint32 UpdateCriteria = -1, const QString& SelectColumns = QString(), qint32 TopN = -1,
                  const QString& Where = QString(), const QString& OrderBy = QString(), bool Native = false);
    bool Conectado() const;
    // The open Qt SQL connection (invalid when closed).
    QSqlDatabase Connection() const;

    // The connection parts built from the template and the settings.
    QList<ParteConexao> PartesConexao(bool vgConnectOnly = false) const;
    // Full path of an SQLite database file: the template's "Data Source", else the folder
    // and the name; a relative path lies in the program folder.
    QString CaminhoArquivo() const;

    // Creates the database from the schema: tables with their columns and indexes, then
    // (unless Adapting) relations and saved queries. Raises 3204 when the database exists.
    void CreateDatabase();
    void CreateMDBDataBase();
    // Relations and saved queries of an existing database (the adapter's second step).
    void CreateMDBRelations();
    void CreateMDBQuerys();
    // The saved queries the last creation could not make as views, by name.
    const QStringList& ConsultasNaoCriadas() const { return consultasNaoCriadas_; }

    // Compacts and checks the database and reconnects. The empty text on success, resource
    // text 130 when the database has no connection afterwards.
    QString ReparaBD();

    // Runs one statement (rewritten for the dialect unless vgNative) with its values bound;
    // a statement that yields rows (a SELECT, a write with RETURNING) gives them to the caller,
    // a write the number of rows it touched in vgRecordsAffected. Inside a
    // transaction on PostgreSQL the statement runs under a savepoint, so a failed statement leaves the
    // transaction usable, as other engines do.
    QSqlQuery Execute(const QString& vgSQL, bool vgNative = false, qint32* vgRecordsAffected = nullptr);
    QSqlQuery Execute(const QString& vgSQL, const QVariantList& valores, bool vgNative = false,
                      qint32* vgRecordsAffected = nullptr);
    // Values written in braces: a single number in braces must bind as a value, never
    // convert to the native flag.
    QSqlQuery Execute(const QString& vgSQL, std::initializer_list<QVariant> valores, bool vgNative = false,
                      qint32* vgRecordsAffected = nullptr) {
        return Execute(vgSQL, QVariantList(valores), vgNative, vgRecordsAffected);
    }

    // Runs one statement as Execute does (rewritten for the dialect unless vgNative), but keeps
    // its prepared form for the next values, a SELECT or a write with RETURNING included: `le`
    // reads its rows, after which the statement is reset. For a read that runs again and again
    // (a row read back by its key).
    void ExecuteGuardada(const QString& vgSQL, const QVariantList& valores,
                         const std::function<void(QSqlQuery&)>& le, bool vgNative = true);
    // Runs one native write with RETURNING as ExecuteGuardada does and answers its first row by
    // column name (empty when it gave none).
    QVariantMap LinhaGuardada(const QString& sql, const QVariantList& valores);
    // Runs one native SELECT as ExecuteGuardada does and hands its rows, typed by `tipos`
    // (TIPO_*), to `le`, which reads them straight from the engine where it can.
    void LeGuardada(const QString& sql, const QVariantList& valores, const QVector<qint32>& tipos,
                    const std::function<void(LeitorLinhas&)>& le);

    // Runs one transaction command (BEGIN, COMMIT, ROLLBACK, a savepoint's) of the caller's
    // own, outside the transaction count and its events, kept prepared where the engine can.
    void ExecutaComandoTransacao(const QString& sql, const QString& origem);

    // Level 1 begins a real transaction (a write transaction on SQLite); deeper levels are
    // savepoints. A failed step raises after its "before" event, leaving the count as it was.
    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();

    // The statement rewritten for this database's dialect.
    QString TrataSQL(const QString& vgSQL, const QString& SelectColumns = QString(), qint32 TopN = -1,
                     const QString& Where = QString(), const QString& OrderBy = QString()) const;
    // The name shortened when over 30 characters (NomeCurto).
    QString GetFieldNameShort(const QString& vgFieldName) const;

    // Type-name conversions kept for callers of the model.
    static qint32 ConvFieldTypeByTypeName(QString& nomeTipo);
    static qint32 ConvIndexTypeByTypeName(const QString& texto);
    static bool ConvFieldNullable(const QString& texto);
    static qint32 GetFieldDefDb(const GColumn* coluna, const QString& delimitador);

    // The engine of this database's kind (raises for a kind this platform does not open).
    const zorv::MotorBanco& MotorDoBanco() const;
    // The engine's mark of the data's version on this connection (MotorBanco::VersaoDados).
    std::optional<std::pair<quint32, qint64>> VersaoDados() const;

    // Reloads the schema model from the structure file.
    void LoadSchemaXml();

    // What RecordsetEscrita keeps of the inserts and updates it built for this connection and
    // schema: empty after either is replaced.
    std::shared_ptr<EscritasGuardadas>& EscritasDoBanco() const { return escritas_; }

signals:
    // The connection is about to close (CloseConnection, or a new OpenConnection): whoever
    // still reads from it finishes now and lets go of it.
    void BeforeCloseConnection();
    // The schema model is about to be replaced by `novas` (a new OpenConnection or
    // LoadSchemaXml): whoever holds a table of the old one takes it from them.
    void AntesDeTrocarEsquema(zorv::GTables* novas);

private:
    friend class MotorSQLite;
    friend class MotorPostgreSQL;

    void ExigeConexao(const char* origem) const;
    void AbreConexao(bool vgConnectOnly);
    // Runs `executa` under the statement's own savepoint where the engine needs one.
    QSqlQuery Protegido(const std::function<QSqlQuery()>& executa, const QString& origem);
    // Runs a statement kept prepared for the next run (prepared now the first time).
    QSqlQuery ExecutaMantida(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                             qint32* afetados, const QString& origem);
    // Runs `roda` on the kept statement of `sql` (prepared now the first time), which is reset
    // and kept again after it.
    void Guardada(const QString& sql, const QString& origem, const std::function<void(QSqlQuery&)>& roda);
    // What a write that gives no rows answers.
    QSqlQuery SemLinhas() const;
    void FechaConexao() noexcept;
    // One transaction step between its two events; `variacao` +1 opens a level, -1 ends one
    // (refused with 3034 and `semTransacao` when none is open). `passo` gets the level.
    void PassoTransacao(const char* origem, void (GBdTrans::*antes)(), void (GBdTrans::*depois)(),
                        int variacao, const char* semTransacao, const std::function<void(int)>& passo);

    QString name_;
    std::unique_ptr<GBdTrans> bdTrans_;
    bool adapting_ = false;
    qint32 dataBaseType_ = BANCO_NAO_DEFINIDO;
    QString username_;
    QString password_;
    QString server_;
    QString dataBaseDir_;
    QString dataBaseName_;
    qint16 dialeto_ = -1;
    QString provider_;
    QString driver_;
    qint32 timeOut_ = 1500;
    bool trusted_ = false;
    QString stringConnection_;
    qint16 maxLocks_ = 9500;
    qint16 transactionCount_ = 0;
    int tempoBloqueio_ = 500;
    std::unique_ptr<GTables> tables_;
    std::unique_ptr<GQuerys> querys_;
    std::unique_ptr<GRelations> relations_;
    QString nomeConexao_;
    bool conectado_ = false;
    mutable std::unique_ptr<zorv::MotorBanco> motorObj_;
    mutable qint32 motorTipo_ = BANCO_NAO_DEFINIDO;
    QStringList consultasNaoCriadas_;
    // Shared with the other connections of the same kind and schema.
    mutable std::shared_ptr<const DialetoCompartilhado> reescrita_;
    mutable QHash<PedidoReescrita, QString> reescritas_;
    // Recent statements rewritten, by where their text lies: callers that ask with the same
    // literal again and again find it without hashing the text.
    mutable std::array<std::optional<std::pair<PedidoReescrita, QString>>, 32> recentes_;
    // Writes prepared once per connection and run again with new values.
    QHash<QString, QSqlQuery> preparados_;
    // The inserts and updates RecordsetEscrita built on this connection and schema (dropped with
    // either).
    mutable std::shared_ptr<EscritasGuardadas> escritas_;
    // The open connection, and the one inactive query every kept write answers (a caller
    // that runs another statement on it gets a result of its own).
    QSqlDatabase conexao_;
    QSqlQuery semLinhas_;
};

} // namespace zorv
