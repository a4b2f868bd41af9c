#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ConexaoTemporaria.h"
#include "GErro.h"
#include "LeituraRestrita.h"

namespace zorv {

class EsperaLeitura;
class GDataBase;
class GTable;

// A table the query tools may read at all: neither hidden nor a system table, and no "~" in
// its name (the users' and the key counters' tables).
bool TabelaConsultavel(const GTable& tabela);

// The one check of a saved query before it is stored, listed or run, and the connection its
// statements run on. The check accepts exactly one read-only SELECT, calling only the
// functions the query tools write, over tables of the schema that the query tools may read
// and the group may view: the text is read first (LeConsulta, failing closed), then the
// rewritten text again, then the engine prepares the rewritten statement on the connection.
// That connection is the check's own, opened with the object and closed with it: read-only;
// on SQLite every statement on it may read only those tables (the authorizer) and is stopped
// past its time limit; on PostgreSQL each one runs in a READ ONLY transaction under the query
// tools' role, with a time limit, and is rolled back, and without that role nothing runs.
class VerificaConsulta : public LeituraRestrita {
public:
    // Whether the logged group may view a table (right 1).
    using PodeVer = std::function<bool(const QString& tabela)>;

    struct Resposta {
        bool Aceita = false;
        QStringList Tabelas; // the schema's tables the statement reads, in their schema spelling
        QString Motivo;      // why it was refused, in the program's words
        QString Detalhe;     // the engine's own words, when the engine refused it
        long Erro = 0;       // the program's error number of a refusal by the engine, else 0
        // Refused for what the statement reads: a table the query tools may not read, or one the
        // group may not view. Such a query is not the user's to see.
        bool SemDireito = false;
    };

    VerificaConsulta(GDataBase& banco, PodeVer podeVer);
    ~VerificaConsulta() override;
    VerificaConsulta(const VerificaConsulta&) = delete;
    VerificaConsulta& operator=(const VerificaConsulta&) = delete;

    // The statement as the query tools store it (Jet-flavoured, WHERE and ORDER BY joined).
    Resposta Verifica(const QString& sql) const;
    // Checks the statement and, when accepted, runs it on the connection and reads its first
    // row: a refusal of the engine comes back with its number (3122 for a column neither
    // grouped nor aggregated on PostgreSQL).
    Resposta AbreTeste(const QString& sql) const;

    // The checks of the text alone; empty when they pass, else the reason.
    static QString VerificaTexto(const QString& sql);
    // The same for the text the rewrite made of it, as the engine reads it: the functions it
    // calls are those the rewrite writes, as well as those it passes on.
    static QString VerificaTratado(const QString& tratada);

    // Runs a rewritten statement on the connection, under every protection the engine has. A
    // refusal by the engine comes as GErro in the program's words, followed by the engine's.
    QSqlQuery Le(const QString& sql, const QVariantList& valores) override;
    QSqlDatabase Conexao() const override;

    // Empty while every protection stands; else why no statement runs (the engine's role is
    // missing or unusable) and the statements by which the administrator makes the role.
    QString AvisoPapel() const { return avisoPapel_; }
    // Empty when the connection opened; else why the database could not be reached (the
    // engine's words), and no statement runs.
    QString FalhaConexao() const { return avisoPapel_.isEmpty() ? erroConexao_ : QString(); }

    // How long a statement may keep the program from its events before it is stopped, and who
    // shows the wait meanwhile (SQLite; the server stops PostgreSQL's at kTempoLeituraSeg).
    void DefineEspera(qint64 limiteMs, std::shared_ptr<EsperaLeitura> espera);

private:
    Resposta VerificaTratada(const QString& sql, QString& tratada) const;
    QSqlQuery Roda(const QString& sql, const QVariantList& valores) const;
    // A refusal as the query tools tell it.
    Resposta Recusa(const GErro& erro) const;

    GDataBase& banco_;
    PodeVer podeVer_;
    QSet<QString> permitidas_; // the engine's names of the tables a statement may read, lower case
    std::unique_ptr<ConexaoTemporaria> conexao_;
    QString erroConexao_;
    QString papel_;
    QString avisoPapel_;
    qint64 limiteMs_;
};

} // namespace zorv
