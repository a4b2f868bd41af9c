#include "ExecutaBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <memory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArquivoAtomico.h"
#include "ArquivoComum.h"
#include "Contexto.h"
#include "CopiaBanco.h"
#include "EMail.h"
#include "Embaralha.h"
#include "GErro.h"
#include "Ini.h"
#include "MascaraCriacao.h"
#include "ModuloBackup.h"
#include "MotivoDoSistema.h"
#include "Parada.h"
#include "Relogio.h"
#include "RotinasServico.h"
#include "TarefaBackup.h"
#include "Textos.h"
#include "ZipZLib.h"

namespace zorv {

namespace {

QString UExecutaBackup(const char* s) {
    return QString::fromUtf8(s);
}

QString ComBarra(QString pasta) {
    if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
    return pasta;
}

QString Tres(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')).right(3);
}

// A failure of the file system in the middle of the job: the trap at its end takes it.
[[noreturn]] void Falha(long numero, const QString& descricao) {
    throw GErro(numero, UExecutaBackup("ExecutaBackup"), descricao);
}

// True when anything at all, a link that leads nowhere included, stands at the name.
bool NomeOcupado(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0;
}

// Moves an archive into another folder; empty, or why not. On one file system a rename; across
// two, a copy put in place whole beside the destination with the archive's own mode
// (ArquivoAtomico), then the archive removed. Neither writes through a link at the destination,
// and the archive is read only as the regular file it is.
QString MoveArquivo(const QString& origem, const QString& destino) {
    const QByteArray de = QFile::encodeName(origem);
    if (::rename(de.constData(), QFile::encodeName(destino).constData()) == 0) return {};
    if (errno != EXDEV) return MotivoDoSistema(errno);
    const mode_t modo = ModoDaCopia(origem);
    const ArquivoComum fonte(origem, O_RDONLY, 0, ArquivoComum::Regra::Nenhuma);
    if (fonte.estado() != ArquivoComum::Estado::Aberto) return MotivoDaAbertura(fonte);
    QFile lido;
    if (!lido.open(fonte.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return lido.errorString();
    ArquivoAtomico copia(destino, modo);
    if (!copia.Abre()) return copia.Erro();
    char pedaco[64 * 1024];
    qint64 n = 0;
    while ((n = lido.read(pedaco, sizeof pedaco)) > 0)
        if (copia.Arquivo().write(pedaco, n) != n) break;
    if (!copia.Conclui(n == 0)) return copia.Erro();
    if (::unlink(de.constData()) != 0) {
        const int e = errno;
        ::unlink(QFile::encodeName(destino).constData());
        return MotivoDoSistema(e);
    }
    return {};
}

// One periodic kind: its word, the letter of its slots and the keys of its count and switch.
struct Periodo {
    const char* palavra;
    const char* numero;
    const char* fazer;
};
const Periodo kPeriodos[] = {
    {"semanal", "Número de backups semanais", "Fazer backup semanal"},
    {"mensal", "Número de backups mensais", "Fazer backup mensal"},
    {"anual", "Número de backups anuais", "Fazer backup anual"},
};

class Execucao {
public:
    Execucao(const QString& arquivoTarefa, const QString& hora, const QString& data)
        : arquivo_(arquivoTarefa) {
        r_.hora = hora;
        r_.data = data;
    }
    RelatorioBackup Executa();

private:
    void LeTarefa();
    bool PastasValidas();
    void Trabalha();
    bool CriaTrabalho();
    QString CopiaPostgreSQL();
    bool Coloca(const QString& pronto, const QString& destino, const QString& antigo, const QString& palavra,
                int slot);
    void Desloca(const QString& nome, const QString& palavra, int slot);
    QString PrimeiroDoSlot(const QString& parteSlot) const;
    void CopiasPeriodicas();
    void Copia(const QString& palavra, const QString& alvo, const QString& antigo, int slot);
    void GravaContadores();
    void DevolveDeslocado();
    void EnviaNotificacao();

    QString arquivo_;
    RelatorioBackup r_;
    TarefaBackup t_;
    QString dirHist_;
    bool paraHistorico_ = false;
    int diarios_ = 0;
    int periodicos_[3] = {0, 0, 0};
    int slotsPeriodicos_[3] = {0, 0, 0};
    int slotDiario_ = 0;
    std::unique_ptr<QTemporaryDir> trabalho_;
    std::unique_ptr<QLockFile> dono_;
    QString dirTemp_;
    QString bdTemp_;
    bool deslocado_ = false;
    QString lugarAntigo_, lugarNovo_;
    QString secaoContadores_;
};

RelatorioBackup Execucao::Executa() {
    long numeroErro = 0;
    QString descricaoErro;
    try {
        LeTarefa();
        Trabalha();
    } catch (const GErro& e) {
        numeroErro = e.Numero();
        descricaoErro = e.Descricao();
    } catch (const std::exception& e) {
        numeroErro = -1;
        descricaoErro = QString::fromLocal8Bit(e.what());
    }
    // Whatever happens from here on, the archives are put back and the work folder goes.
    try {
        if (numeroErro != 0) {
            GravaLog(QStringLiteral("Vai sair.. pode ser erro, err: ") + QString::number(numeroErro));
            GravaLog(QStringLiteral("msgerro: ") + descricaoErro);
        } else if (!r_.interrompido) {
            GravaLog(UExecutaBackup("Processo concluído"));
        }
        if (r_.sucesso) GravaContadores();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("Erro ao gravar os contadores: ") + QString::fromLocal8Bit(e.what()));
    }
    dono_.reset();
    trabalho_.reset();
    const QDateTime fim = Agora();
    r_.fimData = fim.toString(QStringLiteral("dd/MM/yyyy"));
    r_.fimHora = fim.toString(QStringLiteral("hh:mm:ss"));
    try {
        EnviaNotificacao();
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("Erro ao enviar a notificação: ") + QString::fromLocal8Bit(e.what()));
    }
    return r_;
}

void Execucao::LeTarefa() {
    QString recusa;
    t_ = LeTarefaServico(arquivo_, recusa);
    if (!recusa.isEmpty()) {
        GravaLog(UExecutaBackup("Arquivo de configuração recusado: ") + recusa);
        r_.erro = UExecutaBackup("Arquivo de configuração recusado: ") + recusa;
        Falha(13, r_.erro);
    }
    r_.sistema = t_.nomeSistema;
    r_.nomeBanco = t_.nomeBanco;
    // A PostgreSQL database is where its server is: the mail shows the server and port.
    r_.dirBanco = !EhTarefaPostgreSQL(t_)   ? t_.dirBanco
                  : t_.portaBanco.isEmpty() ? t_.servidorBanco
                                            : t_.servidorBanco + QLatin1Char(':') + t_.portaBanco;
    r_.responsavel = t_.responsavel;
    r_.complemento = t_.complemento;
    r_.mensagemAdicional = t_.mensagemAdicional;
    r_.dirBackup = t_.dirBackup.isEmpty() ? QString() : ComBarra(t_.dirBackup);
    diarios_ = InteiroPerfil(t_.backupsDiarios, 0);
    const QString* numeros[] = {&t_.backupsSemanais, &t_.backupsMensais, &t_.backupsAnuais};
    const QString* fazer[] = {&t_.fazerSemanal, &t_.fazerMensal, &t_.fazerAnual};
    for (int k = 0; k < 3; ++k)
        periodicos_[k] = InteiroPerfil(*fazer[k], 0) == 1 ? InteiroPerfil(*numeros[k], 0) : 0;
    paraHistorico_ = InteiroPerfil(t_.acaoArquivosAntigos, 0) != 0;
    dirHist_ = t_.dirHistorico.isEmpty() ? QString() : ComBarra(t_.dirHistorico);
    secaoContadores_ = t_.nomeSistema + QStringLiteral(" - ") + t_.nomeBanco;
    GravaLog(QStringLiteral("vgDirBackup ") + r_.dirBackup);
    GravaLog(QStringLiteral("vgNomeBackup ") + t_.nomeBackup);
    GravaLog(QStringLiteral("vgNomeBanco ") + t_.nomeBanco);
    GravaLog(QStringLiteral("vgDirBanco$ ") + t_.dirBanco);
}

// A relative folder would be taken from wherever the service happens to run.
bool Execucao::PastasValidas() {
    auto Invalida = [&](const QString& pasta, const char* nome, const char* chave) {
        if (!pasta.isEmpty() && QDir::isAbsolutePath(pasta)) return false;
        GravaLog(UExecutaBackup("Erro, ") + UExecutaBackup(nome) + UExecutaBackup(" inválido: '") + pasta +
                 QLatin1Char('\''));
        r_.erro = UExecutaBackup("O ") + UExecutaBackup(nome) +
                  UExecutaBackup(" não foi informado como caminho completo (\"") + UExecutaBackup(chave) +
                  UExecutaBackup("\"). Verifique as configurações definidas para realização do backup.");
        return true;
    };
    if (Invalida(r_.dirBackup, "diretório para backup", "Diretório para backup")) return false;
    if (paraHistorico_ && Invalida(dirHist_, "diretório de histórico", "Diretório de histórico"))
        return false;
    return true;
}

void Execucao::Trabalha() {
    r_.erro.clear();
    if (!PastasValidas()) return;

    // A PostgreSQL database has no file to look for: a server that cannot be reached fails the
    // dump, as a copy that fails.
    const bool postgres = EhTarefaPostgreSQL(t_);
    const QString banco = !postgres
                              ? ComBarra(t_.dirBanco) + t_.nomeBanco
                              : QStringLiteral("PostgreSQL ") + t_.nomeBanco + QStringLiteral(" em ") +
                                    (r_.dirBanco.isEmpty() ? QStringLiteral("soquete local") : r_.dirBanco);
    if (!postgres && !ArquivoPresente(banco)) {
        GravaLog(UExecutaBackup("Erro, banco não encontrado em ") + banco);
        r_.erro = UExecutaBackup(
            "O banco de dados não foi encontrado no local especificado! Verifique as configurações "
            "definidas para realização do backup.");
        return;
    }
    if (!postgres) GravaLog(QStringLiteral("banco encontrado"));
    // Every file of the job (work copy, archive, periodic copies) is as private as the database;
    // a dump of a server's database holds every table, and is the service account's alone.
    const MascaraCriacao mascara(postgres ? mode_t(0600) : ModoDaCopia(banco));

    if (!CriaTrabalho()) return;
    const QString entrada = postgres ? NomeEntradaDespejo(t_.nomeBanco) : t_.nomeBanco;
    bdTemp_ = dirTemp_ + t_.nomeBackup + QStringLiteral("$$") + entrada + QStringLiteral("$$") +
              Agora().toString(QStringLiteral("hhmm")) + QStringLiteral(".tmp");
    GravaLog(QStringLiteral("vai copiar de: ") + banco + QStringLiteral(" para: ") + bdTemp_);
    const QString erroCopia = postgres ? CopiaPostgreSQL() : CopiaBancoSQLite(banco, bdTemp_);
    if (!erroCopia.isEmpty()) {
        // A stop ends the dump: the job ends as a failed copy, its work folder goes with it.
        r_.interrompido = postgres && ParadaSolicitada();
        GravaLog(r_.interrompido ? UExecutaBackup("Backup interrompido: o serviço está parando.")
                                 : UExecutaBackup("Erro na cópia do banco de dados: ") + erroCopia);
        return;
    }
    GravaLog(QStringLiteral("copiou de: ") + banco + QStringLiteral(" para: ") + bdTemp_);
    if (!ArquivoPresente(bdTemp_)) {
        GravaLog(UExecutaBackup("não encontrado vgBDTemp$: ") + bdTemp_);
        return;
    }
    // The archive's entry carries the database's own date, not the copy's.
    struct stat fonte {};
    if (!postgres && ::stat(QFile::encodeName(banco).constData(), &fonte) == 0) {
        const timespec tempos[2] = {fonte.st_atim, fonte.st_mtim};
        ::utimensat(AT_FDCWD, QFile::encodeName(bdTemp_).constData(), tempos, 0);
    }

    r_.erro.clear();
    r_.errosPassos.clear();
    const QDate hoje = Hoje();
    QString parteSlot;
    QString antigo;
    if (diarios_ > 0) {
        slotDiario_ = InteiroPerfil(
            LeIniServico(secaoContadores_, UExecutaBackup("Último backup diário"), modulo().vgArqIni), 0);
        if (slotDiario_ >= diarios_ || slotDiario_ < 0) slotDiario_ = 0;
        ++slotDiario_;
        parteSlot = QStringLiteral("-D") + Tres(slotDiario_);
        antigo = PrimeiroDoSlot(parteSlot);
    }

    const QString nomeZip = t_.nomeBackup + parteSlot + QLatin1Char('-') +
                            hoje.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".zip");
    r_.arquivoBackup = r_.dirBackup + nomeZip;
    const QDateTime inicio = Agora();
    r_.inicioData = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    r_.inicioHora = inicio.toString(QStringLiteral("hh:mm:ss"));
    GravaLog(QStringLiteral("Vai chamar o backup."));
    // Written in the work folder under a name no archive has, read back, and only then renamed
    // over the slot's path: until that rename the slot's old archive stays as it was.
    const QString zipTemp = dirTemp_ + nomeZip + QStringLiteral(".novo");
    ZipZLib zip;
    zip.ZipFileName(zipTemp);
    QString resto = bdTemp_;
    zip.ZipAddFile(bdTemp_, ProximoToken(resto, QStringLiteral("$$"), 2));
    zip.Zip();
    GravaLog(UExecutaBackup("Acabou a compactação"));
    GravaLog(QStringLiteral("Retorno: ") + zip.ZipLastError());
    if (zip.Codigo() != ZipZLib::SemErros) return;
    if (!zip.Confere()) {
        GravaLog(QStringLiteral("Arquivo compactado ilegível: ") + zipTemp);
        r_.erro =
            UExecutaBackup("Erro ao gravar o arquivo de backup '") + r_.arquivoBackup + UExecutaBackup("'.");
        return;
    }
    if (!antigo.isEmpty()) GravaLog(QStringLiteral("vai copiar..."));
    if (!Coloca(zipTemp, nomeZip, antigo, UExecutaBackup("diário"), slotDiario_)) {
        GravaLog(QStringLiteral("Erro ao colocar o arquivo compactado em ") + r_.arquivoBackup);
        r_.erro =
            UExecutaBackup("Erro ao gravar o arquivo de backup '") + r_.arquivoBackup + UExecutaBackup("'.");
        return;
    }

    QFile::remove(bdTemp_);
    GravaLog(QStringLiteral("Apaga do temp"));
    GravaLog(QStringLiteral("Sem erros...."));
    r_.sucesso = true;
    if (diarios_ < 1)
        r_.acoes += UExecutaBackup("Realizado backup programado, arquivo de backup gerado: '") +
                    r_.arquivoBackup + UExecutaBackup("'.|");
    else
        r_.acoes += UExecutaBackup("Realizado backup diário, arquivo de backup gerado: '") +
                    r_.arquivoBackup + UExecutaBackup("'.|");
    CopiasPeriodicas();
}

// The first archive of the slot, in name order; empty when there is none.
QString Execucao::PrimeiroDoSlot(const QString& parteSlot) const {
    const QString prefixo = t_.nomeBackup + parteSlot + QLatin1Char('-');
    const QStringList nomes =
        QDir(r_.dirBackup).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nome : nomes)
        if (nome.startsWith(prefixo) && nome.endsWith(QStringLiteral(".zip"))) return nome;
    return QString();
}

// The work folder is private (0700) and on the archives' own file system, so placing the new
// archive is a rename; its lock names the owning process, so a later run can tell a folder
// left by a killed one.
bool Execucao::CriaTrabalho() {
    RemoveTrabalhosAbandonados(r_.dirBackup);
    trabalho_ = std::make_unique<QTemporaryDir>(r_.dirBackup + PrefixoTrabalho() + QStringLiteral("XXXXXX"));
    dirTemp_ = trabalho_->isValid() ? ComBarra(trabalho_->path()) : r_.dirBackup;
    r_.erro = UExecutaBackup("Erro ao fazer a cópia temporária do banco de dados para o diretório: '") +
              dirTemp_ + UExecutaBackup("'.");
    if (trabalho_->isValid()) {
        dono_ = std::make_unique<QLockFile>(dirTemp_ + NomeTravaTrabalho());
        if (dono_->tryLock(0)) return true;
    }
    GravaLog(QStringLiteral("Erro ao criar a pasta de trabalho em ") + r_.dirBackup + QStringLiteral(": ") +
             trabalho_->errorString());
    return false;
}

// Puts the finished file `pronto` at the backup folder's `destino`. The slot's earlier archive
// `antigo` leaves for the temporary or the history folder just before, and comes back if the
// rename fails; a kill at any moment leaves it in one of the two folders.
bool Execucao::Coloca(const QString& pronto, const QString& destino, const QString& antigo,
                      const QString& palavra, int slot) {
    if (!antigo.isEmpty()) Desloca(antigo, palavra, slot);
    const QString alvo = r_.dirBackup + destino;
    if (::rename(QFile::encodeName(pronto).constData(), QFile::encodeName(alvo).constData()) != 0) {
        const QString erro = QString::fromLocal8Bit(std::strerror(errno));
        if (deslocado_) DevolveDeslocado();
        GravaLog(QStringLiteral("Erro ao renomear ") + pronto + QStringLiteral(": ") + erro);
        return false;
    }
    deslocado_ = false;
    return true;
}

// Moves a displaced archive out of the backup folder: into the history folder, or (action 0)
// into the temporary folder, where the last one of each name can still be recovered. A file of
// that name already there goes first.
void Execucao::Desloca(const QString& nome, const QString& palavra, int slot) {
    const QString guardados = r_.errosPassos;
    const QString origem = r_.dirBackup + nome;
    QString pasta = dirHist_;
    if (paraHistorico_) {
        r_.errosPassos += UExecutaBackup("Erro ao mover o arquivo de backup ") + palavra + QLatin1Char(' ') +
                          nome + UExecutaBackup(" do diretório '") + r_.dirBackup +
                          UExecutaBackup("' para o diretório '") + dirHist_ + UExecutaBackup("'.|");
    } else {
        r_.errosPassos += UExecutaBackup("Erro ao excluir o antigo backup ") + palavra +
                          UExecutaBackup(" número ") + QString::number(slot) +
                          UExecutaBackup(" do diretório '") + r_.dirBackup + UExecutaBackup("'.|");
        QString motivo;
        pasta = PastaTemporariaServico(&motivo);
        if (pasta.isEmpty()) Falha(75, motivo);
    }
    const QString alvo = pasta + nome;
    // A link there goes itself, never what it leads to.
    if (NomeOcupado(alvo) && ::unlink(QFile::encodeName(alvo).constData()) != 0)
        Falha(75, UExecutaBackup("Não foi possível excluir ") + alvo);
    if (const QString motivo = MoveArquivo(origem, alvo); !motivo.isEmpty())
        Falha(75, UExecutaBackup("Não foi possível mover ") + origem + UExecutaBackup(" para ") + alvo +
                      QStringLiteral(": ") + motivo);
    if (paraHistorico_) {
        GravaLog(QStringLiteral("move arquivo vgDirBackup$ + z$, vgDirHist$ + z$  (2)"));
        r_.acoes += UExecutaBackup("Arquivo de backup ") + palavra + UExecutaBackup(" antigo denominado ") +
                    nome + UExecutaBackup(" do diretório '") + r_.dirBackup +
                    UExecutaBackup("' movido para o diretório de histórico.|");
    } else {
        GravaLog(QStringLiteral("move arquivo vgDirBackup$ + z$, vgDirTemp$ + z$ "));
        r_.acoes += UExecutaBackup("Excluído arquivo de backup ") + palavra +
                    UExecutaBackup(" antigo denominado ") + nome + UExecutaBackup(" do diretório '") +
                    r_.dirBackup + UExecutaBackup("'.|");
    }
    lugarAntigo_ = origem;
    lugarNovo_ = alvo;
    deslocado_ = true;
    r_.errosPassos = guardados;
}

// pg_dump into the work copy's place, the job's password decoded under the program's key.
QString Execucao::CopiaPostgreSQL() {
    ConexaoPostgreSQL c{t_.servidorBanco, t_.portaBanco, t_.nomeBanco, t_.usuarioBanco, QString()};
    if (!t_.senhaBanco.isEmpty()) {
        if (ctx().g_chave_senha.isEmpty())
            return UExecutaBackup("a senha do banco não pode ser lida: ZORV.RES não foi encontrado junto ao "
                                  "programa.");
        try {
            c.senha = DecodificaTexto(t_.senhaBanco);
        } catch (const GErro& e) {
            return UExecutaBackup("a senha do banco não pode ser lida: ") + e.Descricao();
        }
    }
    return CopiaBancoPostgreSQL(c, bdTemp_);
}

void Execucao::CopiasPeriodicas() {
    const QDate hoje = Hoje();
    const QString mm = hoje.toString(QStringLiteral("MM"));
    const QString yyyy = hoje.toString(QStringLiteral("yyyy"));
    const QString semana = SemanaDoMes(hoje);
    for (int k = 0; k < 3; ++k) {
        if (periodicos_[k] <= 0) continue;
        const QString palavra = UExecutaBackup(kPeriodos[k].palavra);
        auto Parte = [&](int s) { return QLatin1Char('-') + palavra.left(1).toUpper() + Tres(s); };
        auto Alvo = [&](int s) {
            const QString base = t_.nomeBackup + Parte(s);
            if (k == 0)
                return base + QStringLiteral("-SEM-") + semana + QLatin1Char('-') + yyyy + QLatin1Char('-') +
                       mm + QStringLiteral(".zip");
            if (k == 1)
                return base + QStringLiteral("-MES-") + mm + QLatin1Char('-') + yyyy + QStringLiteral(".zip");
            return base + QStringLiteral("-ANO-") + yyyy + QStringLiteral(".zip");
        };
        int s = InteiroPerfil(
            LeIniServico(secaoContadores_, UExecutaBackup("Último backup ") + palavra, modulo().vgArqIni), 1);
        if (s == 0) s = 1;
        slotsPeriodicos_[k] = s;
        QString existente = PrimeiroDoSlot(Parte(s));
        if (existente.isEmpty()) {
            Copia(palavra, Alvo(s), QString(), s);
            continue;
        }
        if (existente.toUpper() == Alvo(s).toUpper()) continue;
        s = s >= periodicos_[k] ? 1 : s + 1;
        slotsPeriodicos_[k] = s;
        existente = PrimeiroDoSlot(Parte(s));
        if (!existente.isEmpty() && existente.toUpper() == Alvo(s).toUpper()) continue;
        Copia(palavra, Alvo(s), existente, s);
    }
}

// Copied into the work folder under a temporary name and put in place whole, so a failed copy
// never leaves half an archive under an archive's name nor costs the slot its old one.
void Execucao::Copia(const QString& palavra, const QString& alvo, const QString& antigo, int slot) {
    const QString temp = dirTemp_ + QStringLiteral(".copia-") + alvo;
    const bool ok = QFile::copy(r_.arquivoBackup, temp) && Coloca(temp, alvo, antigo, palavra, slot);
    if (ok) {
        r_.acoes += UExecutaBackup("Realizado backup ") + palavra +
                    UExecutaBackup(", arquivo de backup gerado: '") + alvo + UExecutaBackup("'.|");
    } else {
        QFile::remove(temp);
        r_.errosPassos += UExecutaBackup("Erro ao realizar o backup ") + palavra + UExecutaBackup(" em: '") +
                          alvo + UExecutaBackup("'.|");
    }
}

void Execucao::GravaContadores() {
    const QString& ini = modulo().vgArqIni;
    if (diarios_ > 0 && !GravaIniServico(secaoContadores_, UExecutaBackup("Último backup diário"),
                                         QString::number(slotDiario_), ini))
        Falha(75, UExecutaBackup("Não foi possível gravar ") + ini);
    for (int k = 0; k < 3; ++k)
        if (periodicos_[k] > 0 &&
            !GravaIniServico(secaoContadores_,
                             UExecutaBackup("Último backup ") + UExecutaBackup(kPeriodos[k].palavra),
                             QString::number(slotsPeriodicos_[k]), ini))
            Falha(75, UExecutaBackup("Não foi possível gravar ") + ini);
}

void Execucao::DevolveDeslocado() {
    deslocado_ = false;
    if (NomeOcupado(lugarAntigo_) || !MoveArquivo(lugarNovo_, lugarAntigo_).isEmpty()) {
        GravaLog(QStringLiteral("Erro ao devolver o arquivo deslocado: ") + lugarNovo_);
        r_.errosPassos += QStringLiteral("Erro ao devolver o arquivo de backup '") + lugarAntigo_ +
                          QStringLiteral("' a partir de '") + lugarNovo_ + QStringLiteral("'.|");
        return;
    }
    GravaLog(QStringLiteral("Devolvido ") + lugarNovo_ + QStringLiteral(" para ") + lugarAntigo_);
}

void Execucao::EnviaNotificacao() {
    if (InteiroPerfil(t_.enviarEmail, 0) == 0) return;
    if (t_.servidorSmtp.isEmpty() || t_.enderecoTo.isEmpty() || t_.enderecoFrom.isEmpty()) return;
    const QString assunto = r_.sucesso ? t_.assuntoSucesso : t_.assuntoErro;
    LimpaEMail();
    AdicionaCabecalhoEMail(t_.enderecoTo, assunto, t_.enderecoFrom);
    for (const QString& linha : CorpoEmailBackup(r_))
        AdicionaLinhaEMail(linha);
    EnviaEMail(t_.servidorSmtp, t_.enderecoFrom, t_.enderecoTo, assunto);
}

QString Html(const QString& texto) {
    return texto.toHtmlEscaped();
}

QString Azul(const QString& texto) {
    return QStringLiteral("<font color=blue>") + Html(texto) + QStringLiteral("</font>");
}

} // namespace

QString PrefixoTrabalho() {
    return QStringLiteral(".quorvel-");
}

QString PastaTemporariaServico(QString* motivo) {
    const QString pasta = QDir::tempPath() + QStringLiteral("/quorvel-") + QString::number(::geteuid());
    const QByteArray nome = QFile::encodeName(pasta);
    ::mkdir(nome.constData(), 0700);
    struct stat st {};
    // Never through a link, never a folder another account made or can read.
    if (::lstat(nome.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ((st.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)) {
        if (motivo)
            *motivo = UExecutaBackup("A pasta temporária ") + pasta +
                      UExecutaBackup(" não é uma pasta particular desta conta.");
        return {};
    }
    return pasta + QLatin1Char('/');
}

QString NomeEntradaDespejo(const QString& nomeBanco) {
    QString nome = nomeBanco;
    for (QChar& c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('$') ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    if (nome.startsWith(QLatin1Char('.'))) nome[0] = QLatin1Char('_');
    return nome + QStringLiteral(".dump");
}

QString NomeTravaTrabalho() {
    return QStringLiteral("dono.lock");
}

// A folder of ours whose lock no live process holds (the lock names the process) goes; one
// without a lock goes once it is a minute old (its owner died between creating it and locking
// it). A symbolic link under the prefix is never followed.
void RemoveTrabalhosAbandonados(const QString& dirBackup) {
    if (dirBackup.isEmpty() || !QDir::isAbsolutePath(dirBackup)) return;
    const QDir pasta(dirBackup);
    const QFileInfoList achados = pasta.entryInfoList({PrefixoTrabalho() + QLatin1Char('*')},
                                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : achados) {
        if (info.isSymLink() || !info.isDir()) continue;
        const QString trava = info.absoluteFilePath() + QLatin1Char('/') + NomeTravaTrabalho();
        if (QFileInfo::exists(trava)) {
            QLockFile dono(trava);
            dono.setStaleLockTime(0); // a live owner's lock never ages out, however long its run
            if (!dono.tryLock(0)) continue;
            dono.unlock();
        } else if (info.lastModified().secsTo(QDateTime::currentDateTime()) < 60) {
            continue;
        }
        if (QDir(info.absoluteFilePath()).removeRecursively())
            GravaLog(QStringLiteral("Removida pasta de trabalho abandonada: ") + info.absoluteFilePath());
    }
}

QStringList CorpoEmailBackup(const RelatorioBackup& r) {
    QStringList l{
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
        QStringLiteral("<STYLE></STYLE>"), QStringLiteral("</HEAD>"), QStringLiteral("<BODY scroll=yes>")};
    l << (r.sucesso
              ? UExecutaBackup("<p align=\"center\"><font color=black size=+2>Backup do dia realizado com "
                               "sucesso!</font></p>")
              : UExecutaBackup("<p align=\"center\"><font color=red size=+2>Erro ao realizar o backup do "
                               "dia!</font></p>"));
    l << QStringLiteral("<br>")
      << UExecutaBackup("<font color=black size=+1>Informações sobre o backup</font>")
      << QStringLiteral("<hr>");
    QString dia = NomeDiaSemana(r.data).trimmed();
    if (dia != UExecutaBackup("Domingo") && dia != UExecutaBackup("Sábado") && dia != QStringLiteral("***"))
        dia += QStringLiteral("-feira");
    l << QStringLiteral("Backup de ") + Html(dia) + UExecutaBackup(", do horário: ") + Azul(r.hora);
    l << UExecutaBackup("<br>Responsável: ") + Azul(r.responsavel);
    l << QStringLiteral("<br>Complemento: ") + Azul(r.complemento);
    l << QStringLiteral("<p>Sistema: ") + Azul(r.sistema);
    l << QStringLiteral("<br>Nome do banco de dados: ") + Azul(r.nomeBanco);
    l << QStringLiteral("<br>Caminho do banco de dados: ") + Azul(r.dirBanco);
    l << QStringLiteral("<br>");
    if (r.sucesso) {
        l << UExecutaBackup("<br>Diretório para backup: ") + Azul(r.dirBackup);
        l << QStringLiteral("<br>Nome do arquivo de backup: ") + Azul(QFileInfo(r.arquivoBackup).fileName());
    }
    l << QStringLiteral("</p>");
    if (r.sucesso) {
        l << QStringLiteral("<p>Backup iniciado em: ") +
                 Azul(r.inicioData + QStringLiteral(" - ") + r.inicioHora);
        l << UExecutaBackup("<br>Backup concluído em: ") +
                 Azul(r.fimData + QStringLiteral(" - ") + r.fimHora) + QStringLiteral("</p>");
    }
    if (!r.mensagemAdicional.trimmed().isEmpty())
        l << QStringLiteral("<p>Mensagem adicional: ") + Azul(r.mensagemAdicional.trimmed()) +
                 QStringLiteral("</p>");
    if (!r.acoes.isEmpty()) {
        l << QStringLiteral("<br>") << UExecutaBackup("<font color=blue size=+1>Ações realizadas</font>")
          << QStringLiteral("<hr><br>");
        for (const QString& peca : r.acoes.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            l << QStringLiteral("<li><p><font color=black>") + Html(peca) +
                     QStringLiteral("</font></p></li>");
    }
    if (!r.erro.isEmpty() || !r.errosPassos.isEmpty()) {
        l << QStringLiteral("<br>") << QStringLiteral("<font color=red size=+1>Erros ocorridos</font>")
          << QStringLiteral("<hr><br>");
        // The early step's message is a piece of its own, even when step errors follow it.
        const QString todos = r.erro + QLatin1Char('|') + r.errosPassos;
        for (const QString& peca : todos.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            l << QStringLiteral("<li><font color=red>") + Html(peca) + QStringLiteral("</font></li>");
    }
    l << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return l;
}

RelatorioBackup ExecutaBackup(const QString& arquivoTarefa, const QString& hora, const QString& data) {
    return Execucao(arquivoTarefa, hora, data).Executa();
}

} // namespace zorv
