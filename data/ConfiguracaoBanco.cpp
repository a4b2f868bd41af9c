/*
 * Moves the application database's connection settings between ZORV.INI, the ConfiguracaoBanco
 * struct and a GDataBase. Reading either loads every stored key and checks completeness, or fills
 * in a new database's defaults for a kind. Writing stores every key and reports whether any write
 * failed. Applying copies each field into the database; for PostgreSQL it splits a "host:port"
 * server so the port goes into the connection template instead of the host.
 */
#include "ConfiguracaoBanco.h"

#include <QRegularExpression>

#include "Configuracoes.h"
#include "Contexto.h"
#include "Embaralha.h"
#include "GDataBase.h"
#include "StringConexao.h"

namespace zorv {
namespace {

// "host:port", where the host is not a socket folder.
bool SeparaPorta(const QString& servidor, QString& host, QString& porta) {
    // The host may hold neither "/" nor ":", so a socket folder or an address with several colons
    // never matches; the port is one to five digits, e.g. "db.local:5433" gives host "db.local"
    // and port "5433".
    static const QRegularExpression re(QStringLiteral("^([^/:]+):(\\d{1,5})$"));
    // Trimmed first so that surrounding spaces do not defeat the anchors.
    const auto m = re.match(servidor.trimmed());
    if (!m.hasMatch()) return false;
    host = m.captured(1);
    porta = m.captured(2);
    return true;
}

// The template with its "Port=" part set to the port (added when it has none).
QString ModeloComPorta(const QString& modelo, const QString& porta) {
    // Finds a Port= part at the start or after a semicolon, in any case and with spaces allowed;
    // capture 1 keeps that start or semicolon so the replacement keeps the separator.
    static const QRegularExpression re(QStringLiteral("(^|;)\\s*Port\\s*=[^;]*"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString m = modelo;
    // Every Port= part is replaced, e.g. "Host=x;port = 1" with port 5433 becomes
    // "Host=x;Port=5433".
    if (re.match(m).hasMatch()) return m.replace(re, QStringLiteral("\\1Port=") + porta);
    // A separator is added only to a non-empty template that does not already end in one, so an
    // empty template gives just "Port=5433".
    if (!m.isEmpty() && !m.endsWith(QLatin1Char(';'))) m += QLatin1Char(';');
    return m + QStringLiteral("Port=") + porta;
}

} // namespace

bool LeConfiguracaoBanco(qint32 modo, ConfiguracaoBanco& cfg) {
    // Any mode other than -1 sets only the name, password and template, and the false answer marks
    // these as defaults rather than a complete stored configuration.
    if (modo != -1) {
        // Every kind other than PostgreSQL gets the SQLite defaults.
        if (modo == BANCO_POSTGRESQL) {
            cfg.Nome = QStringLiteral("dados");
            cfg.Senha = SenhaPadraoBanco();
            cfg.StringConnection = ModeloConexaoPostgreSQL();
        } else {
            // SQLite files carry no password of their own.
            cfg.Nome = QStringLiteral("DADOS.db");
            cfg.Senha.clear();
            cfg.StringConnection = ModeloConexaoSQLite();
        }
        return false;
    }
    cfg.Nome = LeConfiguracao(config::NomeDados);
    cfg.Tipo = LeConfiguracaoNumero(config::TipoDados);
    cfg.Diretorio = LeConfiguracao(config::DiretorioDados);
    cfg.Servidor = LeConfiguracao(config::ServidorDados);
    cfg.Usuario = LeConfiguracao(config::UsuarioDados);
    cfg.Trusted = LeConfiguracaoNumero(config::TrustedDados) != 0;
    cfg.Senha = DecodificaTexto(LeConfiguracao(config::SenhaDados));
    cfg.Provider = LeConfiguracao(config::ProviderDados);
    cfg.Driver = LeConfiguracao(config::DriverDados);
    cfg.StringConnection = LeConfiguracao(config::StringConnectionDados);
    return ConfiguracaoCompleta(cfg);
}

bool ConfiguracaoCompleta(const ConfiguracaoBanco& cfg) {
    // The undefined kind is rejected on its own, apart from the mask test, so it fails whatever
    // its bits are.
    return cfg.Tipo != BANCO_NAO_DEFINIDO && (cfg.Tipo & kTiposPermitidosDados) != 0 &&
           (!cfg.Diretorio.isEmpty() || !cfg.StringConnection.isEmpty());
}

bool GravaConfiguracaoBanco(const ConfiguracaoBanco& cfg) {
    const std::pair<const ChaveConfiguracao&, QString> valores[] = {
        {config::NomeDados, cfg.Nome},
        {config::TipoDados, QString::number(cfg.Tipo)},
        {config::DiretorioDados, cfg.Diretorio},
        {config::ServidorDados, cfg.Servidor},
        {config::UsuarioDados, cfg.Usuario},
        {config::TrustedDados, cfg.Trusted ? QStringLiteral("1") : QStringLiteral("0")},
        {config::SenhaDados, CodificaTexto(cfg.Senha)},
        {config::ProviderDados, cfg.Provider},
        {config::DriverDados, cfg.Driver},
        {config::StringConnectionDados, cfg.StringConnection},
    };
    bool ok = true;
    // Every key is written even after a failure: the write comes before the && so it is never
    // skipped, and ok ends false if any write failed.
    for (const auto& [chave, valor] : valores)
        ok = GravaConfiguracao(chave, valor) && ok;
    return ok;
}

void AplicaConfiguracao(const ConfiguracaoBanco& cfg, GDataBase& banco) {
    banco.SetDataBaseType(cfg.Tipo);
    // The database takes the trusted flag as the text "True" or "False".
    banco.SetTrustedConnection(cfg.Trusted ? QStringLiteral("True") : QStringLiteral("False"));
    banco.SetPassword(cfg.Senha);
    banco.SetProvider(cfg.Provider);
    banco.SetDriver(cfg.Driver);
    banco.SetUsername(cfg.Usuario);
    banco.SetDataBaseName(cfg.Nome);
    banco.SetDataBaseDir(cfg.Diretorio);
    QString host, porta;
    // Only a PostgreSQL server written as host:port is split; a plain host, an empty server or any
    // other kind goes in unchanged with the template as stored.
    if (cfg.Tipo == BANCO_POSTGRESQL && SeparaPorta(cfg.Servidor, host, porta)) {
        banco.SetServer(host);
        banco.SetStringConnection(ModeloComPorta(cfg.StringConnection, porta));
    } else {
        banco.SetServer(cfg.Servidor);
        banco.SetStringConnection(cfg.StringConnection);
    }
}

QString SenhaPadraoBanco() {
    // A stored default is unscrambled the same way as the settings' password; an empty or missing
    // key falls back to the built-in default.
    const QString gravada = LeConfiguracao(config::SenhaPadraoBanco);
    if (!gravada.isEmpty()) return DecodificaTexto(gravada);
    return QStringLiteral("731946");
}

} // namespace zorv
