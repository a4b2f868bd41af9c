#pragma once
#include <QString>

#include "TipoBanco.h"

namespace zorv {

class GDataBase;

// The kinds the application database may be: the mask a stored "Tipo de DADOS" must share a
// bit with.
constexpr qint32 kTiposPermitidosDados = BANCO_SQLITE | BANCO_POSTGRESQL;

// The application database's connection settings, as the workstation's "Geral" section of
// ZORV.INI keeps them.
struct ConfiguracaoBanco {
    QString Nome;         // file name (SQLite) or database name (PostgreSQL)
    qint32 Tipo = BANCO_NAO_DEFINIDO;
    QString Diretorio;    // folder of the SQLite file, ending in "/"
    QString Servidor;     // PostgreSQL: "host" or "host:port"; empty for the local socket
    QString Usuario;      // PostgreSQL login
    bool Trusted = false; // PostgreSQL over the local socket, without a password
    QString Senha;        // plain in memory; scrambled in the file
    QString Provider;
    QString Driver;
    QString StringConnection;
};

// With -1, reads the stored settings into `cfg` and answers whether they are complete. With
// a database kind, puts the defaults of a new database of that kind into `cfg` (name,
// password, template; the other fields stay) and answers false.
bool LeConfiguracaoBanco(qint32 modo, ConfiguracaoBanco& cfg);
// Complete: a kind this platform opens, and a folder or a template.
bool ConfiguracaoCompleta(const ConfiguracaoBanco& cfg);
// Writes the settings (the password scrambled); false when ZORV.INI could not be written.
bool GravaConfiguracaoBanco(const ConfiguracaoBanco& cfg);
// Hands the settings to a database of the connection. A PostgreSQL server given as
// "host:port" goes in as the host, its port replacing the template's.
void AplicaConfiguracao(const ConfiguracaoBanco& cfg, GDataBase& banco);

// The password a new database's settings start with: ZORV.INI, section "Geral", key
// "Senha padrão do banco", stored in the scrambled-text encoding; when the key is missing,
// the program's six-digit default.
QString SenhaPadraoBanco();

} // namespace zorv
