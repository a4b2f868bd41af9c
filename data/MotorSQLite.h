#pragma once
#include "MotorBanco.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zorv {

// SQLite: one file, opened with mode=rw so that a missing file is never created by opening
// it; WAL journal, foreign keys on, a short busy timeout so that a lock comes back as 3218;
// write transactions begin IMMEDIATE. SQLite files have no password here (stock Qt's SQLite
// has no encryption).
class MotorSQLite : public MotorBanco {
public:
    TipoBanco Tipo() const override { return BANCO_SQLITE; }
    QSqlDatabase Abre(const GDataBase& banco, const QString& nomeConexao, const QList<ParteConexao>& partes,
                      bool connectOnly) const override;
    // Binds and steps the statement through its own handle: Qt's binding costs more than
    // SQLite's insert itself.
    bool ExecutaGuardada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                         const QString& origem) const override;
    // The same for a write with RETURNING, its row read from the statement itself.
    bool LinhaGuardada(QSqlQuery& q, const QVariantList& valores, QVariantMap& linha,
                       const QString& origem) const override;
    // A kept SELECT bound and stepped through its handle, its rows read straight from it.
    void LeGuardada(QSqlQuery& q, const QVariantList& valores, const QVector<qint32>& tipos,
                    const std::function<void(LeitorLinhas&)>& le, const QString& origem) const override;
    // By its rowid: RETURNING builds and frees a temporary table on every insert.
    QString LeituraDoInserido(QSqlDatabase& db, const QString& tabela) const override;
    bool LeInseridoDepois(QSqlDatabase& db, const QString& tabela) const override;
    QString ComandoInicio() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool MantemPassosTransacao() const override { return true; }
    // The file's data version (moves with every commit, this connection's or another's, seen
    // when a read or a transaction begins) and this connection's count of rows written.
    std::optional<std::pair<quint32, qint64>> VersaoDados(QSqlDatabase& db) const override;
    long NumeroDoErro(const QString& codigoNativo) const override;
    QString ColunaAutoNumerada(const GColumn& coluna, bool chaveUnica) const override;
    bool ChaveNaColunaAutoNumerada() const override { return true; }
    // A row inserted without a number gets the highest number of the column plus one.
    QStringList NumeracaoAutomatica(const QString& tabela, const QString& coluna) const override;
    QString NumeroNoInsert(const QString& tabela, const QString& coluna) const override;
    bool RelacoesNaTabela() const override { return true; }
    void CriaBanco(GDataBase& banco) const override;
    void Compacta(GDataBase& banco) const override;
    QSqlDatabase AbreLeitura(const GDataBase& banco, const QString& nomeConexao,
                             LeituraPermitida permitida) const override;
    QStringList VerificaLeitura(QSqlDatabase& db, const QString& sql, const QString& papel) const override;
    QSqlQuery ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                             const QString& papel) const override;
    void DefineEsperaLeitura(QSqlDatabase& db, qint64 limiteMs,
                             std::shared_ptr<EsperaLeitura> espera) const override;

    // Opens a file that must exist and prepares the connection as every connection is.
    // Foreign keys are enforced unless the adapter is filling the database: its relations
    // are checked when the adapter makes them (GDataBase::CreateMDBRelations).
    QSqlDatabase AbreArquivo(const QString& caminho, const QString& nomeConexao, int esperaMs,
                             bool chavesEstrangeiras = true) const;
    // The native handle of an open connection.
    static sqlite3* Handle(const QSqlDatabase& db);

protected:
    // The refusals of the program's like() and the program's own errors inside its functions
    // (FuncoesSQLite), which reach here as the statement's message.
    std::optional<GErro> RecusaPropria(const QSqlError& erro, const QString& origem) const override;
    QString TipoDoMotor(const GColumn& coluna, int casas) const override;
    QString ClausulasDaColuna(const GColumn& coluna, const TipoColuna& tipo) const override;

private:
    // Binds and steps through the statement's handle; the row it gives goes to `linha`. Answers
    // 1 when a row was read, 0 when none, -1 when the statement is left to Qt's driver. With
    // `naLinha` the statement is left on its first row (reset when it gave none) and given there.
    int Direto(QSqlQuery& q, const QVariantList& valores, qint32* afetados, const QString& origem,
               QVariantMap* linha, sqlite3_stmt** naLinha = nullptr) const;
};

} // namespace zorv
