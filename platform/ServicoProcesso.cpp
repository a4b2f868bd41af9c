#include "ServicoProcesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "Ambiente.h"
#include "TravaPastaServico.h"

namespace zorv {
namespace {

const QLatin1String MARCA_PARADA("parando");

// The program a pid runs now, from /proc; empty when the process is gone (or a zombie).
QString ProgramaDoProcesso(qint64 pid) {
    QString alvo = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (alvo.endsWith(QLatin1String(" (deleted)"))) alvo.chop(10);
    return alvo;
}

// The arguments a pid runs with now, after the program's name.
QStringList ArgumentosDoProcesso(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList argumentos;
    for (const QByteArray& a : f.readAll().split('\0'))
        argumentos << QFile::decodeName(a);
    if (!argumentos.isEmpty()) argumentos.removeFirst();
    if (!argumentos.isEmpty() && argumentos.last().isEmpty()) argumentos.removeLast();
    return argumentos;
}

// The folder a service process serves, as it took it. Whether that is `pasta` is asked of the
// file system.
bool ServePasta(qint64 pid, const QString& pasta) {
    const QString dir = PastaDoServico(ArgumentosDoProcesso(pid), QFileInfo(ProgramaDoProcesso(pid)).path(),
                                       QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget());
    struct stat dele {};
    struct stat nossa {};
    return ::stat(QFile::encodeName(dir).constData(), &dele) == 0 &&
           ::stat(QFile::encodeName(pasta).constData(), &nossa) == 0 && S_ISDIR(dele.st_mode) &&
           dele.st_dev == nossa.st_dev && dele.st_ino == nossa.st_ino;
}

// The service folder may be writable by others: a link planted at the name is never followed.
bool GravaArquivo(const QString& caminho, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(caminho).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    QFile f;
    return f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) && f.write(bytes) == bytes.size();
}

} // namespace

ServicoProcesso::ServicoProcesso(QString pastaRegistro, QString programaAvulso)
    : pasta_(std::move(pastaRegistro)), programaAvulso_(std::move(programaAvulso)) {}

QString ServicoProcesso::ArquivoRegistro() const {
    return QDir(pasta_).filePath(QStringLiteral("quorvel.servico"));
}
QString ServicoProcesso::ArquivoPid() const {
    return QDir(pasta_).filePath(QStringLiteral("quorvel.pid"));
}

bool ServicoProcesso::LeRegistro(DadosServico& dados) const {
    QFile f(ArquivoRegistro());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    dados.programa = o.value(QLatin1String("programa")).toString();
    dados.pastaServico = o.value(QLatin1String("pasta")).toString();
    dados.conta = o.value(QLatin1String("conta")).toString();
    return !dados.programa.isEmpty();
}

qint64 ServicoProcesso::PidServico(const DadosServico& dados) const {
    const QString programa =
        QFileInfo(dados.programa.isEmpty() ? programaAvulso_ : dados.programa).canonicalFilePath();
    if (programa.isEmpty()) return 0;
    const QString pasta = PastaServico(dados);
    if (TravaPastaServico::Presa(pasta)) {
        // A lock file linked in from another folder, or a service of the program for another
        // folder, would stop that other folder's backups.
        bool soDaPasta = false;
        const qint64 dono = TravaPastaServico::Dono(pasta, &soDaPasta);
        return dono && soDaPasta && ProgramaDoProcesso(dono) == programa && ServePasta(dono, pasta) ? dono
                                                                                                    : 0;
    }
    QFile f(ArquivoPid());
    if (dados.pastaServico.isEmpty() || !f.open(QIODevice::ReadOnly)) return 0;
    const qint64 pid = f.readLine().trimmed().toLongLong();
    if (pid <= 0 || ProgramaDoProcesso(pid) != programa) return 0;
    // As Inicia starts it: another service of the same program serves another folder.
    const QStringList esperados{ChaveServico(), QStringLiteral("--dir"), dados.pastaServico};
    return ArgumentosDoProcesso(pid) == esperados ? pid : 0;
}

DonoDaTrava ServicoProcesso::DonoDaPasta(const QString& pasta) {
    DonoDaTrava d;
    if (!TravaPastaServico::Presa(pasta)) return d;
    d.pid = TravaPastaServico::Dono(pasta, &d.arquivoProprio);
    if (d.pid) {
        d.programa = ProgramaDoProcesso(d.pid);
        d.argumentos = ArgumentosDoProcesso(d.pid);
    }
    return d;
}

int ServicoProcesso::Instala(const DadosServico& dados) {
    // One started by hand may run meanwhile: the install records it from then on.
    DadosServico registrado;
    if (LeRegistro(registrado)) return ERRO_SERVICO_JA_INSTALADO;
    if (dados.programa.isEmpty() || dados.pastaServico.isEmpty()) return ERRO_NOME_INVALIDO;
    QDir().mkpath(pasta_);
    const QJsonObject o{{QLatin1String("programa"), QFileInfo(dados.programa).absoluteFilePath()},
                        {QLatin1String("pasta"), QFileInfo(dados.pastaServico).absoluteFilePath()},
                        {QLatin1String("conta"), dados.conta}};
    return GravaArquivo(ArquivoRegistro(), QJsonDocument(o).toJson()) ? SERVICO_OK : ERRO_ACESSO_NEGADO;
}

QString ServicoProcesso::PastaServico(const DadosServico& dados) const {
    return dados.pastaServico.isEmpty() ? pasta_ : dados.pastaServico;
}

int ServicoProcesso::Remove() {
    DadosServico dados;
    if (!LeRegistro(dados)) return ERRO_SERVICO_NAO_INSTALADO;
    if (const qint64 pid = PidServico(dados)) ::kill(static_cast<pid_t>(pid), SIGTERM);
    QFile::remove(ArquivoPid());
    return QFile::remove(ArquivoRegistro()) ? SERVICO_OK : ERRO_ACESSO_NEGADO;
}

int ServicoProcesso::Inicia() {
    DadosServico dados;
    if (!LeRegistro(dados)) return ERRO_SERVICO_NAO_INSTALADO;
    if (PidServico(dados) || TravaPastaServico::Presa(PastaServico(dados))) return ERRO_SERVICO_JA_RODANDO;
    QProcess p;
    p.setProgram(dados.programa);
    p.setArguments({ChaveServico(), QStringLiteral("--dir"), dados.pastaServico});
    p.setWorkingDirectory(dados.pastaServico);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!p.startDetached(&pid) || pid <= 0) return ERRO_SERVICO_FALHOU;
    return GravaArquivo(ArquivoPid(), QByteArray::number(pid) + '\n') ? SERVICO_OK : ERRO_ACESSO_NEGADO;
}

// Also a service started by hand for the folder, without an install: it holds the folder's lock.
// A lock whose holder is not proven to be the service signals nobody.
int ServicoProcesso::Para() {
    DadosServico dados;
    const bool registrado = LeRegistro(dados);
    const qint64 pid = PidServico(dados);
    if (!pid) {
        if (TravaPastaServico::Presa(PastaServico(dados))) return ERRO_DONO_DESCONHECIDO;
        return registrado ? ERRO_SERVICO_NAO_ATIVO : ERRO_SERVICO_NAO_INSTALADO;
    }
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0) return ERRO_ACESSO_NEGADO;
    // Until that process ends the state reads "stop pending".
    GravaArquivo(ArquivoPid(), QByteArray::number(pid) + '\n' + QByteArray(MARCA_PARADA.data()) + '\n');
    return SERVICO_OK;
}

bool ServicoProcesso::Instalado() {
    DadosServico dados;
    return LeRegistro(dados) || TravaPastaServico::Presa(pasta_);
}

int ServicoProcesso::Estado() {
    DadosServico dados;
    const bool registrado = LeRegistro(dados);
    const qint64 pid = PidServico(dados);
    // A lock held by a process not proven to be the service still means one runs there.
    if (!pid && TravaPastaServico::Presa(PastaServico(dados))) return ESTADO_RODANDO;
    if (!pid) return registrado ? ESTADO_PARADO : ESTADO_DESCONHECIDO;
    QFile f(ArquivoPid());
    if (!f.open(QIODevice::ReadOnly) || f.readLine().trimmed().toLongLong() != pid) return ESTADO_RODANDO;
    return f.readLine().trimmed() == QByteArray(MARCA_PARADA.data()) ? ESTADO_PARANDO : ESTADO_RODANDO;
}

} // namespace zorv
