/*
 * Drives the backup service as a systemd unit file in `pasta_`, running `systemctl` for every
 * change or query. `TextoUnidade` checks the install data and builds the unit text. `Instala`
 * writes that text, then reloads systemd and enables the unit; `Remove` disables and stops it,
 * deletes the file and reloads again. `Instalado` only checks that the unit file exists, and every
 * other operation asks it first. `Systemctl` turns the tool's exit and error text into
 * `ResultadoServico` numbers, and `EstadoDeShow` turns the text from `show` into
 * `EstadoDoServico`.
 */
#include "ServicoSystemd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <grp.h>
#include <pwd.h>

namespace zorv {
namespace {

// True for any C0 control character or DEL. A newline in a path would end the ExecStart line and
// begin another unit directive, so such paths are refused.
bool TemControle(const QString& s) {
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return false;
}

// One ExecStart argument in systemd's quoting: backslash and double quote escaped inside the
// quotes, "%" and "$" doubled so no specifier or variable is expanded.
QString ArgumentoUnidade(const QString& s) {
    // Example: a"b%c becomes "a\"b%%c". The quote gets a backslash before it, the percent sign is
    // written twice, and the other characters are copied unchanged.
    QString r;
    r.reserve(s.size() + 2);
    r += QLatin1Char('"');
    for (const QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            r += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            r += c;
        r += c;
    }
    r += QLatin1Char('"');
    return r;
}

} // namespace

ServicoSystemd::ServicoSystemd(QString pastaUnidades, QString systemctl)
    : pasta_(std::move(pastaUnidades)), systemctl_(std::move(systemctl)) {}

QString ServicoSystemd::ArquivoUnidade() const {
    return QDir(pasta_).filePath(NomeUnidade());
}

QString ServicoSystemd::TextoUnidade(const DadosServico& dados, int* erro) {
    const auto falha = [erro](int n) {
        if (erro) *erro = n;
        return QString();
    };
    // Relative paths are resolved here against this process's working directory, because systemd
    // reads the unit later from somewhere else.
    const QString programa = QFileInfo(dados.programa).absoluteFilePath();
    const QString pasta = QFileInfo(dados.pastaServico).absoluteFilePath();
    // Emptiness is tested on the raw values, before any resolution to absolute paths.
    if (dados.programa.isEmpty() || dados.pastaServico.isEmpty() || TemControle(programa) ||
        TemControle(pasta))
        return falha(ERRO_NOME_INVALIDO);
    // The name must start with a letter, digit or underscore, may go on with those or "." and "-",
    // and may end in one "$". "backup-1" passes; "", "-x" and "a b" fail.
    static const QRegularExpression nomeConta(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_][A-Za-z0-9_.-]*\\$?")));
    if (!nomeConta.match(dados.conta).hasMatch()) return falha(ERRO_CONTA_INVALIDA);
    const passwd* pw = getpwnam(dados.conta.toLocal8Bit().constData());
    // Unknown accounts and any account with uid 0 are refused.
    if (!pw || pw->pw_uid == 0) return falha(ERRO_CONTA_INVALIDA);
    // Group= is written as the name of the account's primary group, so a gid with no group entry
    // is refused.
    const group* gr = getgrgid(pw->pw_gid);
    if (!gr) return falha(ERRO_CONTA_INVALIDA);
    // *erro is set to OK only on this path; every refusal above sets its own code.
    if (erro) *erro = SERVICO_OK;
    // The multi-argument arg fills %1 to %5 in a single pass, so a "%" inside a value is not
    // substituted again.
    return QStringLiteral("[Unit]\n"
                          "Description=VOQ Backup service\n"
                          "\n"
                          "[Service]\n"
                          "Type=simple\n"
                          "ExecStart=%1 %2 --dir %3\n"
                          "User=%4\n"
                          "Group=%5\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=multi-user.target\n")
        .arg(ArgumentoUnidade(programa), ChaveServico(), ArgumentoUnidade(pasta), dados.conta,
             QString::fromLocal8Bit(gr->gr_name));
}

// The prefixes are 10 and 12 characters long, so mid keeps only the value. Example:
// "LoadState=loaded" with "ActiveState=failed" gives ESTADO_PARADO. A missing or "not-found"
// LoadState, or an ActiveState not in the table, gives ESTADO_DESCONHECIDO.
int ServicoSystemd::EstadoDeShow(const QString& saida) {
    QString carga, atividade;
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        const QString l = linha.trimmed();
        if (l.startsWith(QLatin1String("LoadState=")))
            carga = l.mid(10);
        else if (l.startsWith(QLatin1String("ActiveState=")))
            atividade = l.mid(12);
    }
    if (carga.isEmpty() || carga == QLatin1String("not-found")) return ESTADO_DESCONHECIDO;
    static const struct {
        const char* nome;
        int estado;
    } tabela[] = {{"active", ESTADO_RODANDO},      {"activating", ESTADO_INICIANDO},
                  {"reloading", ESTADO_INICIANDO}, {"deactivating", ESTADO_PARANDO},
                  {"inactive", ESTADO_PARADO},     {"failed", ESTADO_PARADO}};
    for (const auto& t : tabela)
        if (atividade == QLatin1String(t.nome)) return t.estado;
    return ESTADO_DESCONHECIDO;
}

// A program that cannot start, runs past two minutes or crashes is killed, given five seconds to
// end, and reported as ERRO_SERVICO_FALHOU.
int ServicoSystemd::Systemctl(const QStringList& argumentos, QString* saida) const {
    QProcess p;
    p.start(systemctl_, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished(5000);
        return ERRO_SERVICO_FALHOU;
    }
    // Standard output is captured even on a non-zero exit, but Estado ignores it then.
    if (saida) *saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (p.exitCode() == 0) return SERVICO_OK;
    // On a non-zero exit, a polkit or D-Bus denial in the error text becomes ERRO_ACESSO_NEGADO.
    // Any other failure becomes ERRO_SERVICO_FALHOU.
    const QString erro = QString::fromLocal8Bit(p.readAllStandardError());
    if (erro.contains(QLatin1String("Access denied"), Qt::CaseInsensitive) ||
        erro.contains(QLatin1String("authentication required"), Qt::CaseInsensitive))
        return ERRO_ACESSO_NEGADO;
    return ERRO_SERVICO_FALHOU;
}

// An existing unit file is never overwritten. The unit is enabled but not started here.
int ServicoSystemd::Instala(const DadosServico& dados) {
    if (Instalado()) return ERRO_SERVICO_JA_INSTALADO;
    int erro = SERVICO_OK;
    const QString texto = TextoUnidade(dados, &erro);
    if (texto.isEmpty()) return erro;
    QFile f(ArquivoUnidade());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.error() == QFileDevice::PermissionsError ? ERRO_ACESSO_NEGADO : ERRO_SERVICO_FALHOU;
    const QByteArray bytes = texto.toUtf8();
    const bool escrito = f.write(bytes) == bytes.size();
    f.close();
    // A partial file is removed so that Instalado does not report a broken install.
    if (!escrito) {
        f.remove();
        return ERRO_SERVICO_FALHOU;
    }
    // The reload must come first so that systemd sees the new file before enable.
    if (const int r = Systemctl({QStringLiteral("daemon-reload")})) return r;
    return Systemctl({QStringLiteral("enable"), NomeUnidade()});
}

int ServicoSystemd::Remove() {
    if (!Instalado()) return ERRO_SERVICO_NAO_INSTALADO;
    // Only an access denial stops removal. Any other failure of disable, such as a unit systemd no
    // longer knows, still lets the file be deleted.
    if (Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), NomeUnidade()}) == ERRO_ACESSO_NEGADO)
        return ERRO_ACESSO_NEGADO;
    QFile f(ArquivoUnidade());
    if (!f.remove())
        return f.error() == QFileDevice::PermissionsError ? ERRO_ACESSO_NEGADO : ERRO_SERVICO_FALHOU;
    return Systemctl({QStringLiteral("daemon-reload")});
}

int ServicoSystemd::Inicia() {
    // Without a unit file, systemctl is not run at all.
    if (!Instalado()) return ERRO_SERVICO_NAO_INSTALADO;
    return Systemctl({QStringLiteral("start"), NomeUnidade()});
}

int ServicoSystemd::Para() {
    if (!Instalado()) return ERRO_SERVICO_NAO_INSTALADO;
    return Systemctl({QStringLiteral("stop"), NomeUnidade()});
}

// Installed means a regular file at the unit's path; systemd itself is not asked.
bool ServicoSystemd::Instalado() {
    return QFileInfo(ArquivoUnidade()).isFile();
}

int ServicoSystemd::Estado() {
    QString saida;
    // Any failure of systemctl reads as ESTADO_DESCONHECIDO.
    if (Systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState"), NomeUnidade()},
                  &saida) != SERVICO_OK)
        return ESTADO_DESCONHECIDO;
    return EstadoDeShow(saida);
}

} // namespace zorv
