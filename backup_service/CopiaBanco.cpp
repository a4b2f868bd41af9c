#include "CopiaBanco.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ExecutaBackup.h"
#include "Parada.h"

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

const char kPrefixoSenha[] = ".pgpass-";

struct flock TravaEscrita() {
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    return f;
}

// A password file for pg_dump in the service account's private folder, under an
// open-file-description lock for as long as it exists: a service of the account that starts
// later tells a file left by a killed run (nobody holds it) from one in use, and removes it.
class ArquivoSenha {
public:
    ~ArquivoSenha() {
        if (fd_ < 0) return;
        ::unlink(QFile::encodeName(caminho_).constData()); // still locked: no cleaner takes a new one
        ::close(fd_);
    }
    // Empty on success, else why the file could not be written.
    QString Grava(const QByteArray& conteudo) {
        QString motivo;
        const QString pasta = PastaTemporariaServico(&motivo);
        if (pasta.isEmpty()) return motivo;
        for (;;) {
            QByteArray modelo = QFile::encodeName(pasta) + kPrefixoSenha + "XXXXXX";
            const int fd = ::mkostemp(modelo.data(), O_CLOEXEC); // mode 0600, as libpq requires
            if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
            struct flock f = TravaEscrita();
            struct stat meu {};
            struct stat nome {};
            // A cleaner that came between the creation and the lock may have removed the name.
            const bool travado = ::fcntl(fd, F_OFD_SETLKW, &f) == 0;
            if (travado && ::fstat(fd, &meu) == 0 && ::lstat(modelo.constData(), &nome) == 0 &&
                meu.st_ino == nome.st_ino && meu.st_dev == nome.st_dev) {
                fd_ = fd;
                caminho_ = QFile::decodeName(modelo);
                break;
            }
            ::close(fd);
            if (!travado) return QString::fromLocal8Bit(std::strerror(errno));
        }
        if (::write(fd_, conteudo.constData(), size_t(conteudo.size())) != conteudo.size())
            return QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    QString Caminho() const { return caminho_; }

private:
    int fd_ = -1;
    QString caminho_;
};

// Runs events until pg_dump ends or a stop of the service is requested; false on a stop, with
// pg_dump ended: asked first (it then cancels its query on the server), killed when it lingers.
bool EsperaDespejo(QProcess& p) {
    Parada& parada = Parada::Instancia();
    {
        QEventLoop laco;
        QObject::connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
        QObject::connect(&parada, &Parada::PedidoDeParada, &laco, &QEventLoop::quit);
        while (p.state() != QProcess::NotRunning && !parada.Solicitada())
            laco.exec();
    }
    if (p.state() == QProcess::NotRunning) return true;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(-1);
    }
    return false;
}

} // namespace

void RemoveSenhasAbandonadas() {
    const QString pasta = PastaTemporariaServico();
    if (pasta.isEmpty()) return;
    const QStringList nomes =
        QDir(pasta).entryList({QLatin1String(kPrefixoSenha) + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& nome : nomes) {
        const QByteArray caminho = QFile::encodeName(pasta + nome);
        const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct flock f = TravaEscrita();
        f.l_type = F_RDLCK; // a read-only descriptor can still take the shared lock
        if (::fcntl(fd, F_OFD_SETLK, &f) == 0) ::unlink(caminho.constData());
        ::close(fd);
    }
}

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
    ArquivoSenha senhas;
    if (!c.senha.isEmpty()) {
        const QString erro = senhas.Grava(LinhaSenha(c.senha));
        if (!erro.isEmpty())
            return QStringLiteral("Não foi possível gravar o arquivo de senha temporário: ") + erro;
        ambiente.remove(QStringLiteral("PGPASSWORD"));
        ambiente.insert(QStringLiteral("PGPASSFILE"), senhas.Caminho());
    }
    QProcess p;
    p.setProcessEnvironment(ambiente);
    // A service killed outright takes its dump with it.
    const pid_t servico = ::getpid();
    p.setChildProcessModifier([servico] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != servico) ::_exit(127);
    });
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    // The database name always goes inside the conninfo, so no name is ever taken for an option.
    p.start(QStringLiteral("pg_dump"), {QStringLiteral("--format=custom"), QStringLiteral("--compress=0"),
                                        QStringLiteral("--no-password"), QStringLiteral("--file=") + destino,
                                        QStringLiteral("--dbname=") + TextoConexaoPostgreSQL(c)});
    if (!p.waitForStarted(-1)) return QStringLiteral("pg_dump não pôde ser executado: ") + p.errorString();
    if (!EsperaDespejo(p)) return QStringLiteral("pg_dump interrompido: o serviço está parando.");
    const QString mensagem = QString::fromLocal8Bit(p.readAllStandardError()).simplified();
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("pg_dump terminou de forma anormal. ") + mensagem;
    if (p.exitCode() != 0)
        return mensagem.isEmpty() ? QStringLiteral("pg_dump terminou com o código %1.").arg(p.exitCode())
                                  : mensagem;
    return {};
}

} // namespace zorv
