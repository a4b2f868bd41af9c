#pragma once
#include <QString>

namespace zorv {

// Copies an SQLite database through the online backup API from a read-only connection: the
// copy holds one committed state, that of the WAL file included. Empty on success, else
// SQLite's message.
QString CopiaBancoSQLite(const QString& origem, const QString& destino);

// A PostgreSQL database as a job names it; empty values take libpq's defaults (the local
// socket, port 5432, the account's name).
struct ConexaoPostgreSQL {
    QString servidor; // a host name, an address or a socket folder
    QString porta;
    QString banco;
    QString usuario;
    QString senha; // plain; empty: libpq looks in the account's ~/.pgpass
};

// Dumps the database with `pg_dump --format=custom` (one snapshot of one transaction) into the
// file. The dump is left uncompressed: the archive's deflate, on several cores, compresses it.
// The password reaches pg_dump through a password file of mode 0600 in the service account's
// private folder that lives only while it runs, never through its command line or environment.
// A stop of the service requested meanwhile ends pg_dump at once. Empty on success, else
// pg_dump's message (or that it was stopped).
QString CopiaBancoPostgreSQL(const ConexaoPostgreSQL& conexao, const QString& destino);

// Removes the password files that killed runs of this account's services left behind; those of
// running dumps stay.
void RemoveSenhasAbandonadas();

// The conninfo text pg_dump gets: each given value quoted as libpq reads it.
QString TextoConexaoPostgreSQL(const ConexaoPostgreSQL& conexao);

} // namespace zorv
