#include "CopiaBanco.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <sqlite3.h>

namespace zorv {

QString CopiaBancoSQLite(const QString& origem, const QString& destino) {
    sqlite3* de = nullptr;
    sqlite3* para = nullptr;
    QString erro;
    auto Mensagem = [](sqlite3* db, int rc) {
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    };
    int rc = sqlite3_open_v2(QFile::encodeName(origem).constData(), &de, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) erro = Mensagem(de, rc);
    if (erro.isEmpty()) {
        // A writer's short lock (a checkpoint, WAL recovery) is waited for, not taken as failure.
        sqlite3_busy_timeout(de, 10000);
        rc = sqlite3_open_v2(QFile::encodeName(destino).constData(), &para,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) erro = Mensagem(para, rc);
    }
    if (erro.isEmpty()) {
        // The work copy is thrown away after the zip: no journal, no syncs.
        sqlite3_exec(para, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* copia = sqlite3_backup_init(para, "main", de, "main");
        if (!copia) {
            erro = Mensagem(para, sqlite3_errcode(para));
        } else {
            // All pages in one step: one read transaction, so one committed state.
            rc = sqlite3_backup_step(copia, -1);
            const int fim = sqlite3_backup_finish(copia);
            if (rc != SQLITE_DONE)
                erro = QString::fromUtf8(sqlite3_errstr(rc));
            else if (fim != SQLITE_OK)
                erro = Mensagem(para, fim);
        }
    }
    if (para && sqlite3_close(para) != SQLITE_OK && erro.isEmpty()) erro = Mensagem(para, SQLITE_ERROR);
    sqlite3_close(de);
    return erro;
}

namespace {

// A libpq conninfo value in single quotes, backslashes and quotes escaped.
QString ValorConexao(const QString& valor) {
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// One line of a password file matching any server, port, database and user.
QByteArray LinhaSenha(const QString& senha) {
    QString s = senha;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return "*:*:*:*:" + s.toUtf8() + '\n';
}

} // namespace

QString TextoConexaoPostgreSQL(const ConexaoPostgreSQL& c) {
    QStringList partes;
    const std::pair<const char*, QString> valores[] = {
        {"host", c.servidor}, {"port", c.porta}, {"dbname", c.banco}, {"user", c.usuario}};
    for (const auto& [chave, valor] : valores)
        if (!valor.isEmpty()) partes << QLatin1String(chave) + QLatin1Char('=') + ValorConexao(valor);
    // A server that does not answer fails the job instead of holding the service.
    partes << QStringLiteral("connect_timeout='30'") << QStringLiteral("application_name='quorvel'");
    return partes.join(QLatin1Char(' '));
}

QString CopiaBancoPostgreSQL(const ConexaoPostgreSQL& c, const QString& destino) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    QTemporaryFile senhas; // created with mode 0600, as libpq requires of a password file
    if (!c.senha.isEmpty()) {
        if (!senhas.open() || senhas.write(LinhaSenha(c.senha)) < 0 || !senhas.flush())
            return QStringLiteral("Não foi possível gravar o arquivo de senha temporário: ") +
                   senhas.errorString();
        ambiente.remove(QStringLiteral("PGPASSWORD"));
        ambiente.insert(QStringLiteral("PGPASSFILE"), senhas.fileName());
    }
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    // The database name always goes inside the conninfo, so no name is ever taken for an option.
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--compress=0"),
                                        QStringLiteral("--no-password"), QStringLiteral("--file=") + destino,
                                        QStringLiteral("--dbname=") + TextoConexaoPostgreSQL(c)});
    if (!p.waitForStarted(-1)) return QStringLiteral("pg_dump não pôde ser executado: ") + p.errorString();
    p.waitForFinished(-1);
    const QString mensagem = QString::fromLocal8Bit(p.readAllStandardError()).simplified();
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("pg_dump terminou de forma anormal. ") + mensagem;
    if (p.exitCode() != 0)
        return mensagem.isEmpty() ? QStringLiteral("pg_dump terminou com o código %1.").arg(p.exitCode())
                                  : mensagem;
    return {};
}

} // namespace zorv
