#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "FormContract.h"
#include "TarefaBackup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace zorv {

class GBotao;
class TrabalhoServicoBackup;

// The settings of one backup job of the backup service: general data, storage rotation,
// notification mail and weekly schedule, written to the job file that ZORV.INI names; the page
// "Avançado" installs, starts, stops and removes the service, asks for an immediate backup and
// switches the service's log. A document window of the main window; while changes are
// unapplied it refuses to close.
class frmConfBak : public QWidget, public FormContract {
    Q_OBJECT
public:
    // The schedule editor's states.
    enum SituacaoAgenda { AgendaVendo = 1, AgendaIncluindo = 2, AgendaAlterando = 3 };

    explicit frmConfBak(QWidget* parent = nullptr);
    ~frmConfBak() override;

    // The form contract: a plain window only being viewed, whatever its editor does.
    short vgPriVez() const override { return priVez_ ? kVerdadeiro : kFalso; }
    void SetVgPriVez(short v) override { priVez_ = v != 0; }

    int Situacao() const { return situacao_; }
    // The time spinner's position: 0 at the bottom, kMaximoSpinner at the top.
    static constexpr int kMaximoSpinner = 32767;
    int ValorSpinner() const;
    bool Alterado() const { return alterado_; }
    QString CaminhoTarefa() const { return caminhoTarefa_; }

    void CarregaConfiguracao();
    // Writes ZORV.INI, the job file and the refresh marker; false (after its message) when a
    // step failed, the changes then staying unapplied.
    bool SalvaConfiguracao();
    void HabilitaControles();
    void MarcaAlteracao(bool alterado);

    // Service page. The calls to the service manager take the service folder and touch no
    // control: the page runs them off the window's thread.
    static int PegaConfigServico(const QString& dirServico);
    static int PegaStatusServico(const QString& dirServico);
    static int InstalarServico(const QString& dirServico);
    static int DesinstalarServico(const QString& dirServico);
    static int IniciarServico(const QString& dirServico);
    static int PararServico(const QString& dirServico);
    // The messages of a start's result (access denied, not started).
    static void MostraResultadoInicio(int resultado);
    // Refreshes the job file list at once and the service buttons when the manager answers.
    void AtualizaBotoesServico();
    bool ServicoIniciado(bool mostra);
    // True while an action or a refresh of the service runs off the window's thread.
    bool ServicoOcupado() const;

    // The installed service program the page installs: `quorvel` beside this program unless a
    // test names another.
    static QString ProgramaServico();
    static void DefineProgramaServico(const QString& programa);

    // Geral
    QTabWidget* tabBackup = nullptr;
    std::array<QLabel*, 5> labConfigGeral{};
    QLineEdit* txtServico = nullptr;
    std::array<GBotao*, 3> botPegaDir{};
    // The workstation's database, which the job backs up: its file, or its PostgreSQL server.
    QLabel* labBanco = nullptr;
    QLineEdit* txtBanco = nullptr;
    QCheckBox* chkHabilitado = nullptr;
    QLineEdit* txtResponsavel = nullptr;
    QLineEdit* txtSenha = nullptr;
    QPlainTextEdit* txtComplemento = nullptr;
    // Armazenamento
    std::array<QLabel*, 9> labArmazena{};
    QLineEdit* txtDirBackup = nullptr;
    QLineEdit* txtNomeBackup = nullptr;
    std::array<QLineEdit*, 4> txtNumBackup{};
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 3> chkFazer{};
    std::array<QRadioButton*, 2> optArmazena{};
    QLineEdit* txtDirHistorico = nullptr;
    // Notificação: txtEMail(0..4) one line each, txtEMail(5) the additional message
    std::array<QLabel*, 7> labNotifica{};
    QCheckBox* chkEMail = nullptr;
    std::array<QLineEdit*, 5> txtEMail{};
    QPlainTextEdit* txtMensagem = nullptr;
    // Cronograma
    std::array<QLabel*, 3> labAgenda{};
    QTreeWidget* lstHorarios = nullptr;
    QComboBox* cboPeriodo = nullptr;
    QLineEdit* txtCp = nullptr;
    QScrollBar* vscHorario = nullptr;
    GBotao* botInclui = nullptr;
    GBotao* botSalva = nullptr;
    GBotao* botCancela = nullptr;
    GBotao* botExclui = nullptr;
    // Avançado
    QGroupBox* Frame2 = nullptr;
    QPushButton* botInstalar = nullptr;
    QPushButton* botIniciar = nullptr;
    QGroupBox* FrameLog = nullptr;
    QCheckBox* chkAtivarLog = nullptr;
    QPushButton* botLogAbrir = nullptr;
    QGroupBox* Frame_list_Backup = nullptr;
    QListWidget* lstCFG = nullptr;
    QPushButton* botImediato = nullptr;
    QTimer* tmrCheck = nullptr;
    // Below the pages
    GBotao* botAplicar = nullptr;
    GBotao* botCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Building (frmConfBak.cpp).
    QWidget* MontaGeral();
    QWidget* MontaArmazenamento();
    QWidget* MontaNotificacao();
    QWidget* MontaCronograma();
    QWidget* MontaAvancado();
    void Conecta();
    TarefaBackup TarefaDaTela() const;
    void Aplica();
    void Descarta();
    void PegaDiretorio(int i);

    // Schedule editor and time box (frmConfBakAgenda.cpp).
    void PreenchePeriodos();
    void MudouPeriodoOuHora();
    void Inclui();
    void SalvaItem();
    void CancelaItem();
    void ExcluiItem();
    void SaiDaHora();
    void MudouSpinner(int valor);

    // Service page (frmConfBakServico.cpp).
    void IniciaServicoPagina();
    void InstalaOuRemove();
    void IniciaOuPara();
    void BackupImediato();
    void MudouLog();
    void SincronizaLog();
    void AbreLog();
    void MostraEstadoServico(bool instalado, int estado);
    void AtualizaListaTarefas();
    void HabilitaBotoesServico();
    QString DirServicoPagina() const;

    bool priVez_ = true;
    int situacao_ = AgendaVendo;
    bool alterado_ = false;
    bool estadoRestaurado_ = false;
    int tagHorario_ = 0;
    QString caminhoTarefa_;
    QString dirServico_;
    // Service page state.
    bool instalado_ = false;
    bool consultando_ = false; // a refresh of the service's state is running
    bool agindo_ = false;      // an install, removal, start or stop is running
    int estadoServico_ = 0;
    QString arquivoLog_;
    std::unique_ptr<TrabalhoServicoBackup> trabalho_;
};

} // namespace zorv
