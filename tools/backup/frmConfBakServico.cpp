// The page "Avançado": the service's install, removal, start and stop through the service
// layer, the immediate backup request, the log switch and the job file list.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <mutex>
#include <unistd.h>

#include "Arquivos.h"
#include "CaixaMensagem.h"
#include "GravaConfiguracaoBackup.h"
#include "Recursos.h"
#include "Relogio.h"
#include "ServicoProcesso.h"
#include "ServicoSistema.h"
#include "ServicoSystemd.h"
#include "TrabalhoServicoBackup.h"
#include "TravaPastaServico.h"
#include "frmConfBak.h"

namespace zorv {

namespace {

// The captions are also state: ServicoIniciado compares the start button's text with kParar, so
// editing one of these strings changes what "Backup imediato" treats as a running service.
const char* const kInstalar = "Instalar serviço";
const char* const kDesinstalar = "Desinstalar serviço";
const char* const kIniciar = "Iniciar serviço";
const char* const kParar = "Parar serviço";
const char* const kAtencao = "Atenção";

// Every caption goes through here so that the accented literals are decoded as UTF-8.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Read by the service calls on their own threads while a test may set it.
struct ProgramaDefinido {
    // Held for every read and write of programa. An empty programa means the default program next
    // to the application.
    std::mutex trava;
    QString programa;
};
// A function-local static is initialized once, even when several threads reach it first, so the
// first call may come from a worker.
ProgramaDefinido& Definido() {
    static ProgramaDefinido d;
    return d;
}

// File systems a service must not run from: the network ones and those of user-space
// programs, which may be gone when the service starts.
bool SistemaArquivosRemoto(const QString& pasta) {
    // QStorageInfo reports the type of the mount that holds pasta. A folder on a mount typed
    // "fuse.sshfs" matches by the prefix test, not by the list.
    const QString tipo = QString::fromLatin1(QStorageInfo(pasta).fileSystemType());
    static const QStringList remotos{QStringLiteral("nfs"),   QStringLiteral("nfs4"),
                                     QStringLiteral("cifs"),  QStringLiteral("smb3"),
                                     QStringLiteral("smbfs"), QStringLiteral("sshfs")};
    return remotos.contains(tipo) || tipo.startsWith(QLatin1String("fuse."));
}

// The service layer for the folder. A service started there by hand, without an install, counts
// as this installation's only when it runs this installation's service program.
std::unique_ptr<ControleServico> Controle(const QString& dirServico) {
    // Each call makes a new controller with the current ProgramaServico, so a test's
    // DefineProgramaServico takes effect on the next call.
    return ControleServicoPadrao(dirServico, frmConfBak::ProgramaServico());
}

// A stop that found the folder held by a process it could not tell to be the service: nothing
// was signalled, and the user is told who holds the folder (when it can be seen) and whether
// its lock file is another folder's too.
void MostraResultadoParada(int resultado, const QString& dirServico, const DonoDaTrava& dono, QWidget* pai) {
    // Every other result, success included, shows nothing here.
    if (resultado != ERRO_DONO_DESCONHECIDO) return;
    // Only for display: program and arguments are joined with spaces. For example,
    // {"/usr/bin/x","-a"} becomes "/usr/bin/x -a".
    const QString comando = (QStringList{dono.programa} + dono.argumentos).join(QLatin1Char(' '));
    // A pid of 0 means the holder could not be seen, so the shorter message naming only the folder
    // is used.
    QString texto =
        dono.pid ? CarregaResStringParam(26840, QStringList{dirServico, QString::number(dono.pid), comando})
                 : CarregaResStringParam(10156, QStringList{dirServico});
    // When the lock file is not this folder's alone, its path is added on a new line.
    if (!dono.arquivoProprio)
        texto += QLatin1Char('\n') +
                 CarregaResStringParam(26841, QStringList{TravaPastaServico::Arquivo(dirServico)});
    CaixaMensagem(texto, CAIXA_EXCLAMACAO, {}, pai);
}

// Runs the installed service program with its switch; through pkexec where the service
// manager needs root and this program does not have it. An argument list, never a shell.
int RodaProgramaServico(const QString& dirServico, const QStringList& chave) {
    // A temporary controller made only to learn which backend applies. It is destroyed at the end
    // of this statement.
    const bool systemd = dynamic_cast<ServicoSystemd*>(ControleServicoPadrao(dirServico).get()) != nullptr;
    QStringList argumentos = chave;
    QString programa = frmConfBak::ProgramaServico();
    // pkexec is used only for the systemd backend when this process is not root. pkexec takes the
    // program as its first argument, hence the prepend: {"-U","--dir",d} becomes pkexec
    // {prog,"-U","--dir",d}.
    if (systemd && ::geteuid() != 0) {
        argumentos.prepend(programa);
        programa = QStringLiteral("pkexec");
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // -1 means no timeout. A program that cannot be started at all yields ERRO_SERVICO_FALHOU.
    if (!p.waitForStarted(-1)) return ERRO_SERVICO_FALHOU;
    // Blocks the calling thread until the program ends. In this file that thread is the one
    // running the trabalho_ task, not the window's.
    p.waitForFinished(-1);
    // A crash and a non-zero exit code both map to ERRO_SERVICO_FALHOU; the exit code itself is
    // not passed on.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? SERVICO_OK : ERRO_SERVICO_FALHOU;
}

} // namespace

// Without DefineProgramaServico the service program is "quorvel" in the application's folder. The
// lock keeps this read consistent with a set made from another thread.
QString frmConfBak::ProgramaServico() {
    ProgramaDefinido& d = Definido();
    const std::lock_guard<std::mutex> trava(d.trava);
    return d.programa.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/quorvel")
                                : d.programa;
}

// An empty string restores the default path.
void frmConfBak::DefineProgramaServico(const QString& programa) {
    ProgramaDefinido& d = Definido();
    const std::lock_guard<std::mutex> trava(d.trava);
    d.programa = programa;
}

// Only builds the widgets. IniciaServicoPagina connects their signals and must run after this,
// since it uses these member pointers. The timer is created here but not started.
QWidget* frmConfBak::MontaAvancado() {
    auto* p = new QWidget;
    auto* raiz = new QVBoxLayout(p);
    Frame2 = new QGroupBox(U("Ativação do serviço"), p);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    botInstalar = new QPushButton(U(kInstalar), Frame2);
    botInstalar->setObjectName(QStringLiteral("botInstalar"));
    botIniciar = new QPushButton(U(kIniciar), Frame2);
    botIniciar->setObjectName(QStringLiteral("botIniciar"));
    auto* servico = new QHBoxLayout(Frame2);
    servico->addWidget(botInstalar);
    servico->addWidget(botIniciar);
    servico->addStretch();

    FrameLog = new QGroupBox(U("Sistema de log do backup"), p);
    FrameLog->setObjectName(QStringLiteral("FrameLog"));
    chkAtivarLog = new QCheckBox(U("Ativar log"), FrameLog);
    chkAtivarLog->setObjectName(QStringLiteral("chkAtivarLog"));
    botLogAbrir = new QPushButton(U("Abrir arquivo de log"), FrameLog);
    botLogAbrir->setObjectName(QStringLiteral("botLogAbrir"));
    auto* log = new QHBoxLayout(FrameLog);
    log->addWidget(chkAtivarLog);
    log->addWidget(botLogAbrir);
    log->addStretch();

    Frame_list_Backup = new QGroupBox(U("Lista dos arquivos de configurações do Quorvel(*.cfg)"), p);
    Frame_list_Backup->setObjectName(QStringLiteral("Frame_list_Backup"));
    lstCFG = new QListWidget(Frame_list_Backup);
    lstCFG->setObjectName(QStringLiteral("lstCFG"));
    botImediato = new QPushButton(U("Backup imediato"), Frame_list_Backup);
    botImediato->setObjectName(QStringLiteral("botImediato"));
    auto* lista = new QVBoxLayout(Frame_list_Backup);
    lista->addWidget(lstCFG);
    auto* imediato = new QHBoxLayout;
    imediato->addStretch();
    imediato->addWidget(botImediato);
    lista->addLayout(imediato);

    raiz->addWidget(Frame2);
    raiz->addWidget(FrameLog);
    // Stretch factor 1 gives the file list all the spare height.
    raiz->addWidget(Frame_list_Backup, 1);

    // Parented to the page, so it is deleted with it. Once started, each one-second tick runs
    // AtualizaBotoesServico.
    tmrCheck = new QTimer(p);
    tmrCheck->setInterval(1000);
    return p;
}

// Empty when caminhoTarefa_ yields no folder. Callers treat empty as "no folder": an empty list, a
// disabled log switch, and an install refused.
QString frmConfBak::DirServicoPagina() const {
    return PastaServicoBackup(caminhoTarefa_);
}

void frmConfBak::IniciaServicoPagina() {
    // The lambdas drop the signal arguments, so toggled's bool is ignored and MudouLog reads the
    // box itself.
    connect(tmrCheck, &QTimer::timeout, this, [this] { AtualizaBotoesServico(); });
    connect(botInstalar, &QPushButton::clicked, this, [this] { InstalaOuRemove(); });
    connect(botIniciar, &QPushButton::clicked, this, [this] { IniciaOuPara(); });
    connect(botImediato, &QPushButton::clicked, this, [this] { BackupImediato(); });
    connect(chkAtivarLog, &QCheckBox::toggled, this, [this] { MudouLog(); });
    connect(botLogAbrir, &QPushButton::clicked, this, [this] { AbreLog(); });
    // Nothing is known of the service until the manager first answers.
    botInstalar->setEnabled(false);
    botIniciar->setEnabled(false);
    // SincronizaLog sets arquivoLog_ and the tick from disk without emitting signals. It must come
    // before MudouLog, which writes to that file.
    SincronizaLog();
    // A log already switched on gets one more activation line.
    if (chkAtivarLog->isChecked()) MudouLog();
    // Queries right away, so the buttons need not wait a full second for the first tick.
    AtualizaBotoesServico();
    tmrCheck->start();
}

// Turns the controller's yes/no into the two service codes; no other code comes out.
int frmConfBak::PegaConfigServico(const QString& dirServico) {
    return Controle(dirServico)->Instalado() ? SERVICO_OK : ERRO_SERVICO_NAO_INSTALADO;
}

int frmConfBak::PegaStatusServico(const QString& dirServico) {
    return Controle(dirServico)->Estado();
}

// Builds, for example, {"-I","--dir",d,"--conta",conta}. With no requesting account, "--conta" is
// left out.
int frmConfBak::InstalarServico(const QString& dirServico) {
    QStringList chave{QStringLiteral("-I"), QStringLiteral("--dir"), dirServico};
    const QString conta = ContaSolicitante();
    if (!conta.isEmpty()) chave << QStringLiteral("--conta") << conta;
    // The service refuses root, but for the plain-process backend asked for by name in service
    // mode (how the tests and CI run it as root).
    if ((conta == QLatin1String("root") || conta == QLatin1String("0")) &&
        dynamic_cast<ServicoProcesso*>(ControleServicoPadrao(dirServico).get()))
        chave << QStringLiteral("--servico");
    return RodaProgramaServico(dirServico, chave);
}

int frmConfBak::DesinstalarServico(const QString& dirServico) {
    return RodaProgramaServico(dirServico, {QStringLiteral("-U"), QStringLiteral("--dir"), dirServico});
}

// Runs synchronously on the calling thread; in this file it is called only from a trabalho_ task.
int frmConfBak::IniciarServico(const QString& dirServico) {
    return Controle(dirServico)->Inicia();
}

int frmConfBak::PararServico(const QString& dirServico) {
    return Controle(dirServico)->Para();
}

// ERRO_SERVICO_JA_RODANDO is treated as success, since a running service is what was asked for.
// Access denied gets its own message.
void frmConfBak::MostraResultadoInicio(int resultado) {
    const QString titulo = U("Erro ao carregar o serviço");
    if (resultado == ERRO_ACESSO_NEGADO)
        CaixaMensagem(U("Erro ao carregar o serviço: Acesso negado"), CAIXA_PARE, titulo);
    else if (resultado != SERVICO_OK && resultado != ERRO_SERVICO_JA_RODANDO)
        CaixaMensagem(U("Serviço não foi ativado."), CAIXA_PARE, titulo);
}

// True while either a status query or an install, removal, start or stop is in flight.
bool frmConfBak::ServicoOcupado() const {
    return consultando_ || agindo_;
}

// Runs on every tick. The file list and the log switch are refreshed each time, but a new service
// query is skipped while the last one is still out, so slow answers never pile up.
void frmConfBak::AtualizaBotoesServico() {
    AtualizaListaTarefas();
    SincronizaLog();
    if (consultando_) return;
    consultando_ = true;
    const QString dir = DirServicoPagina();
    // This lambda runs in the worker and returns a closure. Only that closure clears consultando_
    // and updates the buttons, so until it runs, ticks refresh only the list and the log.
    trabalho_->Executa([this, dir]() -> TrabalhoServicoBackup::Resposta {
        const bool instalado = PegaConfigServico(dir) == SERVICO_OK;
        // The state is asked only of an installed service.
        const int estado = instalado ? PegaStatusServico(dir) : ESTADO_DESCONHECIDO;
        return [this, instalado, estado] {
            consultando_ = false;
            MostraEstadoServico(instalado, estado);
        };
    });
}

void frmConfBak::MostraEstadoServico(bool instalado, int estado) {
    instalado_ = instalado;
    // A service that is not installed always shows as ESTADO_DESCONHECIDO, whatever was passed in.
    estadoServico_ = instalado ? estado : ESTADO_DESCONHECIDO;
    HabilitaBotoesServico();
}

// While an action runs, both buttons are off. Not installed: Instalar on, Iniciar off. Running:
// Parar on, Desinstalar off. Stopped: both on. Any other state: both off.
void frmConfBak::HabilitaBotoesServico() {
    if (agindo_) {
        botInstalar->setEnabled(false);
        botIniciar->setEnabled(false);
        return;
    }
    if (!instalado_) {
        botInstalar->setText(U(kInstalar));
        botInstalar->setEnabled(true);
        // A service started by hand and gone leaves no "Parar serviço" behind: that caption
        // is what lets "Backup imediato" through.
        botIniciar->setText(U(kIniciar));
        botIniciar->setEnabled(false);
        return;
    }
    botInstalar->setText(U(kDesinstalar));
    if (estadoServico_ == ESTADO_RODANDO) {
        botInstalar->setEnabled(false);
        botIniciar->setText(U(kParar));
        botIniciar->setEnabled(true);
    } else if (estadoServico_ == ESTADO_PARADO) {
        botInstalar->setEnabled(true);
        botIniciar->setText(U(kIniciar));
        botIniciar->setEnabled(true);
    } else {
        botInstalar->setEnabled(false);
        botIniciar->setEnabled(false);
    }
}

void frmConfBak::AtualizaListaTarefas() {
    // The row is remembered so the selection can be restored after a rebuild.
    const int posicao = lstCFG->currentRow();
    QStringList nomes;
    const QString dir = DirServicoPagina();
    if (!dir.isEmpty())
        for (const QString& nome : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (EhNomeArquivoTarefa(nome)) nomes << nome;
    QStringList atuais;
    for (int i = 0; i < lstCFG->count(); ++i)
        atuais << lstCFG->item(i)->text();
    // An unchanged list leaves the widget alone, so the per-second tick does not reset the
    // selection or the scroll position.
    if (atuais == nomes) return;
    lstCFG->clear();
    lstCFG->addItems(nomes);
    // The old index is restored only while it is still in range. For example, row 2 of three
    // files, after one file is removed, leaves two rows and no selection.
    if (posicao >= 0 && posicao < lstCFG->count()) lstCFG->setCurrentRow(posicao);
}

void frmConfBak::InstalaOuRemove() {
    // Repeats the button's own checks, so a call made while an action runs or the button is off
    // does nothing.
    if (agindo_ || !botInstalar->isEnabled()) return;
    const QString dir = DirServicoPagina();
    // Install versus remove is decided from instalado_ at click time, not when the worker runs.
    const bool remove = instalado_;
    // These checks apply only to installing; removal goes ahead even if the folder is gone.
    if (!remove) {
        // The service serves the folder of the job file: it must be there.
        if (dir.isEmpty() || !QDir(dir).exists()) {
            CaixaMensagem(CarregaResStringParam(11, QStringList{dir}), CAIXA_EXCLAMACAO, {}, this);
            return;
        }
        const QString programa = ProgramaServico();
        if (!QFileInfo(programa).isFile()) {
            CaixaMensagem(U("Não foi encontrado o arquivo: ") + programa, CAIXA_INFORMACAO, {}, this);
            return;
        }
        if (SistemaArquivosRemoto(dir)) {
            CaixaMensagem(
                U("O Serviço deve ser instalado apartir de um drive fixo. Altere o arquivo de configuração"),
                CAIXA_PARE, U("Erro ao instalar serviço"), this);
            return;
        }
    }
    // Set before the work starts, so HabilitaBotoesServico turns both buttons off until the
    // closure clears it.
    agindo_ = true;
    HabilitaBotoesServico();
    trabalho_->Executa([this, dir, remove]() -> TrabalhoServicoBackup::Resposta {
        // The result code is not read; the follow-up query shows whether the install or removal
        // took effect.
        remove ? DesinstalarServico(dir) : InstalarServico(dir);
        return [this] {
            agindo_ = false;
            AtualizaBotoesServico();
        };
    });
}

void frmConfBak::IniciaOuPara() {
    if (agindo_ || !botIniciar->isEnabled()) return;
    const QString dir = DirServicoPagina();
    // Chosen from the last known state: running means stop, stopped means start, and any other
    // state does nothing.
    const bool para = estadoServico_ == ESTADO_RODANDO;
    if (!para && estadoServico_ != ESTADO_PARADO) return;
    agindo_ = true;
    HabilitaBotoesServico();
    trabalho_->Executa([this, dir, para]() -> TrabalhoServicoBackup::Resposta {
        const int resultado = para ? PararServico(dir) : IniciarServico(dir);
        // The folder's holder is looked up, still in the worker, only when the result reports an
        // unknown holder.
        const DonoDaTrava dono =
            resultado == ERRO_DONO_DESCONHECIDO ? ServicoProcesso::DonoDaPasta(dir) : DonoDaTrava{};
        return [this, dir, para, resultado, dono] {
            agindo_ = false;
            // A stop reports only the unknown-holder case. A start reports through
            // MostraResultadoInicio.
            para ? MostraResultadoParada(resultado, dir, dono, this) : MostraResultadoInicio(resultado);
            AtualizaBotoesServico();
        };
    });
}

bool frmConfBak::ServicoIniciado(bool mostra) {
    // Running is judged by the caption, which HabilitaBotoesServico sets to kParar only for an
    // installed service in ESTADO_RODANDO.
    if (botIniciar->text() == U(kParar)) return true;
    if (mostra)
        CaixaMensagem(U("O Serviço não foi iniciado. Esta operação não pode ser executada."),
                      CAIXA_INFORMACAO, U(kAtencao), this);
    return false;
}

void frmConfBak::BackupImediato() {
    if (!ServicoIniciado(true)) return;
    // Needs a current item that is also selected; a current row left unselected counts as no
    // choice.
    if (!lstCFG->currentItem() || !lstCFG->currentItem()->isSelected()) {
        CaixaMensagem(U("Escolha um arquivo da lista para efetuar o backup."), CAIXA_INFORMACAO, U(kAtencao),
                      this);
        return;
    }
    const QString dir = DirServicoPagina();
    // An empty result means no request is pending. If the user answers no, the earlier request
    // stays as it was.
    const QString pendente = LePedidoImediato(dir + NomeMarcadorImediato());
    if (!pendente.isEmpty() &&
        CaixaMensagem(U("Existe um backup imediato para o arquivo ") + pendente + QStringLiteral("\r\n") +
                          U("Deseja alterar?"),
                      CAIXA_SIM_NAO | CAIXA_PERGUNTA, U(kAtencao), this) == RESPOSTA_NAO)
        return;
    // Only the chosen file's name is written, into the service folder.
    if (!GravaPedidoImediato(dir, lstCFG->currentItem()->text())) {
        CaixaMensagem(CarregaResStringParam(10153, QStringList{dir + NomeMarcadorImediato()}),
                      CAIXA_EXCLAMACAO, {}, this);
        return;
    }
    CaixaMensagem(U("O evento foi registrado para o Quorvel para ser executado imediatamente."),
                  CAIXA_INFORMACAO, U(kAtencao), this);
}

void frmConfBak::MudouLog() {
    // Without a service folder the switch does nothing.
    if (arquivoLog_.isEmpty()) return;
    const QString dir = QFileInfo(arquivoLog_).path();
    // Unticking deletes the log file. Ticking appends a line stamped day/month/year hours:minutes.
    if (!chkAtivarLog->isChecked())
        QFile::remove(arquivoLog_);
    else
        AnexaLinhaLogServico(dir, Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm")) +
                                      QStringLiteral(" - Log Ativado pelo Quorvel Control."));
    botLogAbrir->setEnabled(chkAtivarLog->isChecked());
}

// The switch is the log file of the service folder the page shows: ticked while the file exists,
// which the running service recreates and a user may create or delete by hand. Following it
// appends nothing; only a click does.
void frmConfBak::SincronizaLog() {
    const QString dir = DirServicoPagina();
    arquivoLog_ = dir.isEmpty() ? QString() : dir + NomeArquivoLogServico();
    chkAtivarLog->setEnabled(!arquivoLog_.isEmpty());
    const bool existe = !arquivoLog_.isEmpty() && QFileInfo::exists(arquivoLog_);
    // The QSignalBlocker stops setChecked from emitting toggled, so following the disk never runs
    // MudouLog, which would delete the file or append to it.
    if (chkAtivarLog->isChecked() != existe) {
        const QSignalBlocker bloqueio(chkAtivarLog);
        chkAtivarLog->setChecked(existe);
    }
    // The open button follows whether the file exists, not the last click.
    botLogAbrir->setEnabled(existe);
}

void frmConfBak::AbreLog() {
    // Opens whatever arquivoLog_ holds, which is empty when there is no service folder.
    AbreArquivo(arquivoLog_);
}

} // namespace zorv
