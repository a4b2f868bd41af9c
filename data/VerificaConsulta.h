#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ConexaoTemporaria.h"
#include "LeituraRestrita.h"

namespace zorv {

class GDataBase;
class GTable;

// A table the query tools may read at all: neither hidden nor a system table, and no "~" in
// its name (the users' and the key counters' tables).
bool TabelaConsultavel(const GTable& tabela);

// The one check of a saved query before it is stored, listed or run, and the connection its
// statements run on. The check accepts exactly one read-only SELECT, calling only the
// functions the query tools write, over tables of the schema that the query tools may read
// and the group may view: the text is read first (LeConsulta, failing closed), then the
// engine prepares the rewritten statement on the connection. That connection is the check's
// own, opened with the object and closed with it: read-only; on SQLite every statement on it
// may read only those tables (the authorizer); on PostgreSQL each one runs in a READ ONLY
// transaction under the query tools' role, with a time limit, and is rolled back.
class VerificaConsulta : public LeituraRestrita {
public:
    // Whether the logged group may view a table (right 1).
    using PodeVer = std::function<bool(const QString& tabela)>;

    struct Resposta {
        bool Aceita = false;
        QStringList Tabelas; // the schema's tables the statement reads, in their schema spelling
        QString Motivo;      // why it was refused
        long Erro = 0;       // the program's error number of a refusal by the engine, else 0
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

    // Runs a rewritten statement on the connection, under every protection the engine has.
    QSqlQuery Le(const QString& sql, const QVariantList& valores) override;
    QSqlDatabase Conexao() const override;

    // Empty while every protection stands; else why the statements run without the engine's
    // role (the query tools show it).
    QString AvisoPapel() const { return avisoPapel_; }

private:
    Resposta VerificaTratada(const QString& sql, QString& tratada) const;
    QSqlQuery Roda(const QString& sql, const QVariantList& valores) const;

    GDataBase& banco_;
    PodeVer podeVer_;
    QSet<QString> permitidas_; // the engine's names of the tables a statement may read, lower case
    std::unique_ptr<ConexaoTemporaria> conexao_;
    QString erroConexao_;
    QString papel_;
    QString avisoPapel_;
};

} // namespace zorv
