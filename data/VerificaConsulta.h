#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ConexaoTemporaria.h"

namespace zorv {

class GDataBase;

// The one check of a saved query before it is stored, listed or run: exactly one read-only
// SELECT, calling only the functions the query tools write, over tables of the schema that
// are neither hidden nor system tables and that the group may view. The text is checked
// first, then the engine prepares the rewritten statement on a read-only connection of the
// check's own, opened with the object and closed with it.
class VerificaConsulta {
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
    ~VerificaConsulta();
    VerificaConsulta(const VerificaConsulta&) = delete;
    VerificaConsulta& operator=(const VerificaConsulta&) = delete;

    // The statement as the query tools store it (Jet-flavoured, WHERE and ORDER BY joined).
    Resposta Verifica(const QString& sql) const;
    // Checks the statement and, when accepted, runs it on the read-only connection and reads
    // its first row: a refusal of the engine comes back with its number (3122 for a column
    // neither grouped nor aggregated on PostgreSQL).
    Resposta AbreTeste(const QString& sql) const;

    // The checks of the text alone; empty when they pass, else the reason.
    static QString VerificaTexto(const QString& sql);

private:
    Resposta VerificaTratada(const QString& sql, QString& tratada) const;

    GDataBase& banco_;
    PodeVer podeVer_;
    std::unique_ptr<ConexaoTemporaria> conexao_;
    QString erroConexao_;
};

} // namespace zorv
