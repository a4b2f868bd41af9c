#pragma once
#include "ErrosBanco.h"
#include "MotorBanco.h"

namespace zorv {

// PostgreSQL: a server shared by several workstations. Text columns are citext so that
// comparisons and LIKE ignore case as the program expects; a lock waits at most the
// database's lock time (lock_timeout) and then fails with 3218; statements inside a
// transaction run under a savepoint, since any failed statement would abort the transaction.
class MotorPostgreSQL : public MotorBanco {
public:
    // What the template's parts give to the driver: each a setter of its own, never pasted.
    struct Parametros {
        QString Host;
        int Porta = -1;
        QString Banco;
        QString Usuario;
        QString Senha;
        QString Opcoes; // libpq options from a fixed list, each value quoted
    };

    TipoBanco Tipo() const override { return BANCO_POSTGRESQL; }
    QSqlDatabase Abre(const GDataBase& banco, const QString& nomeConexao, const QList<ParteConexao>& partes,
                      bool connectOnly) const override;
    QSqlQuery Executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores, qint32* afetados,
                      const QString& origem) const override;
    QString ComandoInicio() const override { return QStringLiteral("BEGIN"); }
    bool ProtegeComandos() const override { return true; }
    QString TravaParaAtualizar() const override { return QStringLiteral(" FOR UPDATE"); }
    // The application_name every connection of the program carries, by which the repair
    // finds other workstations on the database.
    static constexpr const char* kNomeAplicacao = "ZORV";
    void VerificaConfirmacao(QSqlDatabase& db) const override;
    long NumeroDoErro(const QString& codigoNativo) const override;
    QString ColunaAutoNumerada(const GColumn& coluna, bool chaveUnica) const override;
    bool ChaveNaColunaAutoNumerada() const override { return false; }
    bool RelacoesNaTabela() const override { return false; }
    QStringList PreparacaoEstrutura() const override;
    void CriaBanco(GDataBase& banco) const override;
    void Compacta(GDataBase& banco) const override;
    QSqlDatabase AbreLeitura(const GDataBase& banco, const QString& nomeConexao,
                             LeituraPermitida permitida) const override;
    QString PapelDeLeitura(QSqlDatabase& db, const GDataBase& banco,
                           QString* esperado = nullptr) const override;
    bool UsaPapelDeLeitura() const override { return true; }
    QStringList ComandosPapelDeLeitura(QSqlDatabase& db, const GDataBase& banco) const override;
    QStringList VerificaLeitura(QSqlDatabase& db, const QString& sql, const QString& papel) const override;
    QSqlQuery ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                             const QString& papel) const override;
    // The role of the query tools on a database: its name followed by "_consulta", within the
    // server's 63 bytes. It holds SELECT on the tables the query tools may read and nothing
    // more; the logins of the workstations are its members.
    static QString NomePapelDeLeitura(const QString& nomeBanco);
    // Makes that role where the login may (CREATE ROLE needs CREATEROLE), gives it SELECT on
    // the query tools' tables of the connection's schema and makes the login a member; each
    // step that the login may not take is left out. Runs outside a transaction.
    void PreparaPapelDeLeitura(QSqlDatabase& db, const GDataBase& banco, const QString& nomeBanco) const;

    // The parameters of a template's parts; an empty template takes the database's settings.
    static Parametros ParametrosDe(const GDataBase& banco, const QList<ParteConexao>& partes);
    // Opens a connection with the parameters, naming the database to use.
    QSqlDatabase Conecta(const Parametros& p, const QString& banco, const QString& nomeConexao, int esperaMs,
                         int tempoComandoSeg) const;
    // True when the server answers and has no database of that name.
    bool BancoInexistente(const Parametros& p) const;

protected:
    // An engine error of a statement of the query tools, as they tell it: a permission refused
    // (or a role that cannot be taken) and the time limit under numbers of their own.
    // `papel` when the error came from taking the role.
    GErroDoMotor ErroDeLeitura(const QSqlError& erro, const QString& origem, bool papel = false) const;
    void EmLeituraProtegida(QSqlDatabase& db, const QString& papel, const std::function<void()>& passo) const;
    // A LIKE pattern the server refuses (one ending in its escape, an escape of more than one
    // character).
    std::optional<GErro> RecusaPropria(const QSqlError& erro, const QString& origem) const override;
    QString TipoDoMotor(const GColumn& coluna, int casas) const override;
    QString ClausulasDaColuna(const GColumn& coluna, const TipoColuna& tipo) const override;
};

} // namespace zorv
