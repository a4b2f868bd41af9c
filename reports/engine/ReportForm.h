#pragma once
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "FormContract.h"
#include "GRecordSet.h"
#include "ReportSurface.h"
#include "ReportWindow.h"
#include "frmPreview.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace zorv {

class GBotao;
class GDataBase;
class GErro;
class FormataCampos;
class cTooltips;
class frmGauge;

// Destinations, ranges and print types of the options window.
enum DestinoRelatorio : int { DestJanela = 0, DestImpressora = 1, DestArquivo = 2, DestCorreio = 3 };
enum IntervaloRelatorio : int { IntTodas = 0, IntPaginas = 1 };
// Run state: no data, first page pending, drawing, handed to the e-mail dialog.
enum EstadoRelatorio : short { RelSemDados = 1, RelPendente = -1, RelDesenhando = 0, RelEmail = 2 };

// The report window every report is built on: the options (destination, pages, copies, print
// type, format, file, filter), the query, the page index that lets the preview draw any page
// from the nearest page that can be started, the printer and its copies, the progress window
// and the e-mail export. A report form adds only its statement, its lookups, its page and its
// body, and calls Carrega at the end of its constructor.
class ReportForm : public QWidget, public FormContract, public ReportWindow {
    Q_OBJECT
    // Openers that know the window only as a widget set the condition by name.
    Q_PROPERTY(QString vgFiltraSoUm MEMBER vgFiltraSoUm)
public:
    // recursoBase is R, the caption's resource number; the block R+5 to R+24 gives the rest.
    ReportForm(int recursoBase, int formId, QWidget* parent = nullptr);
    ~ReportForm() override;

    // Form contract (vgTipo 14).
    int vgTipo() const override { return TipoRelatorio; }
    int vgFormID() const override { return formId_; }
    int vgCaracteristica() const override { return CaracOutro; }
    int vgSituacao() const override { return situacao_; }
    void SetVgSituacao(int s) override { situacao_ = s; }
    short vgPriVez() const override { return priVez_; }
    void SetVgPriVez(short v) override { priVez_ = v; }
    QString vgIdentTab() const override { return {}; }
    bool vgTemFiltro() const override { return false; }
    bool vgEmBrowse() const override { return false; }
    short vgUltimoTabIndex() const override { return ultimoTabIndex_; }
    QString vgUltimoFiltro() const override { return filtro_; }
    void SetVgUltimoFiltro(const QString& v) override { filtro_ = v; }
    QString vgUltimoFiltroComTit() const override { return filtroTit_; }
    void SetVgUltimoFiltroComTit(const QString& v) override { filtroTit_ = v; }
    QString vgUltimaOrdem() const override { return ordem_; }
    void SetVgUltimaOrdem(const QString& v) override { ordem_ = v; }
    QString vgUltimaOrdemComTit() const override { return ordemTit_; }
    void SetVgUltimaOrdemComTit(const QString& v) override { ordemTit_ = v; }
    QString vgSQL() const override { return sql_; }
    void SetVgSQL(const QString& v) override { sql_ = v; }
    GRecordSet* vgTb() const override { return rs_.get(); }
    cTooltips* vgTooltips() const override { return tooltips_; }
    QWidget* Painel0() const override { return painel0_; }
    QList<QWidget*> txtCp() const override;
    void DefineControles() override;

    // Report window.
    QString ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg = PgTodas, int vgExporta = kExportaNenhum,
                              const QString& vgArqDestino = QString(), bool vgEnviaEMail = false) override;
    QString EnviaEMailRel() override;
    ArquivosEmail TomaArquivosEmail() override;
    void MostraErroExecucao(const QString& resultado) override;
    short vgCancelou() const override { return cancelou_; }
    QString vgArqExportados() const override { return arqExportados_; }
    bool vgVisivel() const override { return visivel_; }
    void SetVgVisivel(bool v) override { visivel_ = v; }
    frmPreview* vgFP() const override { return fp_; }
    QWidget* JanelaRelatorio() override { return this; }

    // The fixed condition an opener sets (one record); it holds until the window closes.
    QString vgFiltraSoUm;
    // The statement of the last first run.
    QString vgQueryAtual;
    // Records done in the running report.
    long vgQReg = 0;
    // The current line on the page, in mm.
    double vgPosLin = 0;
    // The progress window of the running report; null when none runs.
    QPointer<frmGauge> vgFG;

    // The page text; setting it rebuilds the page list (entries from 1; entry 0 is 0).
    QString vgIntervalPag() const { return intervaloPag_; }
    void SetVgIntervalPag(const QString& texto);
    const QVector<short>& ListaPaginas() const { return paginas_; }
    // Codes "0" (validate), "4" (initialise), "5" (re-read); the answer is "" or a message.
    QString Executar(const QString& vgOq);
    QString Executar(int codigo, short* vgColumn = nullptr) override {
        if (vgColumn) *vgColumn = -1;
        return Executar(QString::number(codigo));
    }
    short EstadoExecucao() const { return estado_; }
    // Pages indexed so far.
    int PaginasIndexadas() const { return int(indice_.size()) - 1; }
    bool PaginaIniciavel(int pagina) const {
        return pagina >= 1 && pagina < indice_.size() && indice_[pagina].registrada && indice_[pagina].iniciavel;
    }
    // The text of message 92 for a run without data, and the page-not-found message.
    static QString TextoPaginaNaoEncontrada();

    // The options' user actions.
    void botOk_Click();
    void botFiltra_Click();
    void botConfImp_Click();
    void EscolheArquivoSaida(int indice);
    // Brings the output file's extension in line with the format, as leaving the format does.
    void AjustaExtensao();

    // Opens the e-mail dialog for a run to "Destinatário de Correio" (this window hides
    // first); the program installs it, tests put a receiver of their own.
    inline static std::function<void(ReportWindow* janela)> AbreEnvioEmail;

    // Controls of the options window.
    QWidget* painel0_ = nullptr;
    std::array<QGroupBox*, 4> Frame{};
    std::array<QRadioButton*, 4> opcFrame0Cp{};
    std::array<QRadioButton*, 2> opcFrame1Cp{};
    std::array<QRadioButton*, 2> opcFrame3Cp{};
    QLabel* labopcFrame0 = nullptr;
    QLabel* labopcFrame1 = nullptr;
    QLabel* labopcFrame3 = nullptr;
    // txtCp(0) pages, (1) copies, (2) format, (3) file; txtCp(4) the criterion.
    std::array<QLineEdit*, 4> txtCampo{};
    QPlainTextEdit* txtCriterio = nullptr;
    QScrollBar* scrVtxtCampo1 = nullptr;
    GBotao* bottxtCampo2 = nullptr;
    QToolButton* bottxtCampo3 = nullptr;
    std::array<QLabel*, 5> Label{};
    GBotao* botConfImp = nullptr;
    GBotao* botFiltra = nullptr;
    GBotao* botOk = nullptr;
    GBotao* botCancela = nullptr;

protected:
    // The load sequence; a report form calls it at the end of its constructor.
    void Carrega();

    // What a report form adds.
    virtual QString SQLBase() const = 0;
    // The database the report reads (the application's).
    virtual GDataBase* BancoDados() const;
    // The statement the main recordset opens on at load (its columns feed the filter dialog).
    virtual QString SQLCarga() const { return SQLBase(); }
    virtual void PosicionaRelacoes() {}
    virtual double LarguraPaginaMm() const { return 196.9841; }
    virtual double AlturaPaginaMm() const { return 286.8078; }
    virtual FonteSaida FonteBase() const;
    // The page's bottom limit in mm.
    virtual double LimiteInferior() const { return 286; }
    // Every main record starts a new page.
    virtual bool RegistroEmPaginaNova() const { return false; }
    // The page frame (header); it sets vgPosLin to the top of the body.
    virtual void DesenhaMoldura() = 0;
    // The body of the current main record, line by line through Linha.
    virtual void DesenhaRegistro() = 0;
    // The continuation values at the first record of a run; a report sizes the vector to the
    // running values it carries (two by default).
    virtual void IniciaContinuacao() { vgContinuacao = {QVariant(0), QVariant(0)}; }
    // The closing band (grand totals), drawn once the rows are exhausted: at the end of a run, of
    // a search that reaches the end, and when drawing starts at a page after the last row. A page
    // it opens through Linha begins after the last row and can be drawn alone from its index entry
    // (the running values come from there).
    virtual void DesenhaFimDados() {}

    // A window's own filter fields. LeControlesProprios reads them (at the end of LeControles);
    // ChecaProprios validates them before the template's checks of Executar "0" (answers the
    // message and puts the focus, or ""); IniciaProprios gives the load defaults (end of
    // Executar "4"); CampoProprioFocado and CampoProprioMudou are the fields' entry by the person
    // (FormataCampos::Entrou: where a field fills its default; the keyboard coming back from
    // another window or a message is none) and Change, for the fields joined with
    // LigaCampoProprio (not during the window's own writes): the options are read again after
    // the entry hook and before the change hook.
    virtual void LeControlesProprios() {}
    virtual QString ChecaProprios() { return {}; }
    virtual void IniciaProprios() {}
    virtual void CampoProprioFocado(int indice) { (void)indice; }
    virtual void CampoProprioMudou(int indice) { (void)indice; }
    void LigaCampoProprio(FormataCampos* campo, int indice);
    // Writes the value into a field whose text is empty; true when it did.
    static bool PreencheCampoVazio(FormataCampos* campo, const QVariant& valor);
    // Moves the template's controls down by that many twips and grows the window and its panel
    // by as much, leaving room above the options for the window's own frame. Called before
    // Carrega, so the window is fitted to the grown panel.
    void DeslocaOpcoes(int twips);

    // Helpers of the drawing: one element of the page (answers its height in mm), and the
    // page break before a line of that height that would pass the bottom limit.
    double Item(const QVariant& valor, double x, double y, const QString& atributos,
                const QString& mascara = QString());
    void Linha(double altura);
    // The same against a limit of the report's own (an area's bottom; below 0 always breaks).
    // These two mark a page they open as one that can be drawn alone when the break comes
    // before anything of the current record was drawn.
    void Linha(double altura, double limite);
    // The report says whether a page this break opens can be drawn alone (a group start); the
    // first page of a call and a page after the last row always can.
    void Linha(double altura, double limite, bool iniciavel);
    // A vertical step in mm fitted to whole text lines when the output is text.
    double AjustaLinhaTexto(double passo);
    // The preview's memo box i wraps as the run prints it: at its own width, or, when the pages
    // are laid on the "Texto" character grid, at the characters that the band from x, `largura`
    // mm wide, holds there.
    void AjustaMemoASaida(int i, double x, double largura);
    GRecordSet* RsPrincipal() const { return rs_.get(); }
    // A look-up of the report (a related row, a document's lines) that could not be read, which the
    // report then takes as nothing found: a printed or exported run fails as for a row that could
    // not be read (FalhaDeLeitura); a preview page and the window's load go on.
    void FalhaDeConsulta(const GErro& erro);
    // The date and time of the run, one for all its pages.
    QDateTime DataImpressao;
    // Values carried from page to page (running sums), saved with each page and restored
    // when drawing resumes there; IniciaContinuacao sizes them.
    QVector<QVariant> vgContinuacao{QVariant(0), QVariant(0)};
    // The page being drawn and its position in the page list.
    long PaginaAtual() const;

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    struct EntradaPagina {
        QVariant marcador;  // bookmark of the main record where the page starts
        bool fimDados = false;
        bool iniciavel = false;
        QVector<QVariant> continuacao;
        bool registrada = false;
    };
    struct Corrida;
    struct Parada {};
    // A row or the closing band could not be read while a preview page was laid out.
    struct FalhaNaPrevia {};

    void CriaControles();
    void AplicaTextos();
    void LeControles();
    void HabilitaControles();
    void OpcaoClicada(int grupo, int indice);
    void CampoMudou(int indice);
    void CampoFocado(int indice);
    // False when the first run found no rows; a failure raises.
    bool PreparaDados();
    void Percorre();
    void QuebraPagina(bool registroNovo);
    void FechaPagina(bool registroNovo, bool fimDados);
    void AbrePagina(bool registroNovo);
    void RegistraIndice(long pagina, bool iniciavel);
    void PosicionaEm(long pagina);
    void DoComeco();
    // The closing band once the rows are exhausted, unless the call began at the first row and
    // no page was opened.
    void FimDados();
    // A row, a look-up or the closing band of a printed or exported run could not be read: the run
    // goes on, and its output is abandoned at the end, saying why.
    void FalhaDeLeitura(const GErro& erro);
    void FimPaginaPreview(bool fimDados);
    // The nearest startable indexed page at or before the page; 0 when none.
    long InicioPara(long pagina) const;
    void Comando(const QString& comando, const QList<QPair<QString, QString>>& parametros, double y = 0);
    void ProgressoRegistro();
    // One page to the preview; a page that cannot be read leaves the preview as it was.
    QString ExecutaPreview(int codigo);
    QString PaginaDaPrevia(int codigo);
    QString ExecutaDocumento(int codigo, int copias);
    void MostraPreview();
    // After a print from the preview, the preview is again the window in front.
    void TrazPreviewParaFrente(bool aposPreview);
    void MostraErroCarga(const GErro& erro);
    // Esc and the cancel button: the window closes (with its frame in the main window).
    void FechaJanela();

    int recursoBase_ = 0;
    int formId_ = 0;
    int situacao_ = SitVendo;
    short priVez_ = kVerdadeiro;
    short ultimoTabIndex_ = -1;
    QString filtro_, filtroTit_, ordem_, ordemTit_, sql_;
    bool visivel_ = true;
    short cancelou_ = kFalso;
    QString arqExportados_;
    short estado_ = RelDesenhando;
    std::unique_ptr<GRecordSet> rs_;
    QPointer<frmPreview> fp_;
    cTooltips* tooltips_ = nullptr;

    // Options as read from the screen.
    int destino_ = DestJanela, intervalo_ = IntTodas, copias_ = 1, tipoImpressao_ = 0, formato_ = -1;
    QString arquivo_, criterio_, intervaloPag_;
    QVector<short> paginas_{0};

    QVector<EntradaPagina> indice_{EntradaPagina()};
    Corrida* corrida_ = nullptr;
    // Calls of ProssegueExecucao under way (the lock waits included): the window stays open.
    int emExecucao_ = 0;
    // The template's own controls on the panel, moved by DeslocaOpcoes.
    QList<QWidget*> controlesModelo_;
    std::unique_ptr<QTemporaryDir> pastaEmail_;
    // The controllers of the copies, the format (its list of formats) and the output file.
    std::array<FormataCampos*, 4> fcCampo_{};
    double larguraTw_ = 0, alturaTw_ = 0;
};

} // namespace zorv
