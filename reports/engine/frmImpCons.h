#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "FormContract.h"
#include "RelatorioGrade.h"
#include "ReportWindow.h"
#include "frmPreview.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTemporaryDir;
class QTreeWidget;
class QTreeWidgetItem;
class QEvent;

namespace zorv {

class FormataCampos;
class GListV;
class GRecordSet;
class ReportSurface;
class cTooltips;
class frmGauge;

// The grid print and export dialog: a columnar report of the rows of its origin form's grid
// (in the grid's order, with its visible columns), with break levels, break and grand totals,
// to the preview, the printer, a file (the engine's formats, or the fixed-width and delimited
// text data formats) or an e-mail. Each run works on a clone of the origin's recordset, so
// the origin's current row never moves.
class frmImpCons : public QWidget, public FormContract, public ReportWindow {
    Q_OBJECT
public:
    // Destinations and text formats, as the option groups number them.
    enum Destino { DestJanela = 0, DestImpressora = 1, DestArquivo = 2, DestEmail = 3 };
    enum FormatoTexto { TxtSemFormatacao = 0, TxtSDF = 1, TxtDelimitado = 2 };
    // Run states: no data, first page pending, running, handed to the e-mail dialog.
    enum EstadoExecucao { ExecSemDados = 1, ExecPendente = -1, ExecNormal = 0, ExecEmail = 2 };

    // The dialog of `origem` (a form that shows a data grid); loads itself.
    explicit frmImpCons(QWidget* origem, QWidget* parent = nullptr);
    ~frmImpCons() override;

    // --- the form contract
    int vgTipo() const override { return TipoImpressao; }
    int vgFormID() const override { return 9999; }
    int vgSituacao() const override { return vgSituacao_; }
    void SetVgSituacao(int s) override { vgSituacao_ = s; }
    short vgPriVez() const override { return vgPriVez_ ? kVerdadeiro : kFalso; }
    void SetVgPriVez(short v) override { vgPriVez_ = v != 0; }
    cTooltips* vgTooltips() const override { return vgTooltips_; }

    // --- the report window
    QString ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg = PgTodas, int vgExporta = kExportaNenhum,
                              const QString& vgArqDestino = QString(), bool vgEnviaEMail = false) override;
    QString EnviaEMailRel() override;
    ArquivosEmail TomaArquivosEmail() override;
    void MostraErroExecucao(const QString& resultado) override;
    short vgCancelou() const override { return vgCancelou_ ? kVerdadeiro : kFalso; }
    QString vgArqExportados() const override { return vgArqExportados_; }
    bool vgVisivel() const override { return vgVisivel_; }
    void SetVgVisivel(bool v) override { vgVisivel_ = v; }
    frmPreview* vgFP() const override { return vgFP_; }
    QWidget* JanelaRelatorio() override { return this; }

    QPointer<QWidget> vgFrmOrigem;
    QPointer<frmGauge> vgFG;
    long vgQReg = 0;
    double vgPosLin = 0;

    // "0" validates, "4" initialises, "5" re-reads the options.
    QString Executar(const QString& vgOq);

    // The run state of the last run.
    int EstadoExec() const { return estadoExec_; }
    // The page size in mm (the printer's printable area).
    double LarguraPaginaMm() const { return larguraMm_; }
    double AlturaPaginaMm() const { return alturaMm_; }
    // The break expressions confirmed last ("*" alone without levels).
    const QStringList& ExpressoesQuebra() const { return expressoes_; }
    // The definition a run uses (columns, levels, totals, page).
    DefinicaoGrade Definicao() const;
    // Draws page n (1-based) of the last run on `saida` from the page index; false when the
    // report has no such page.
    bool DesenhaPagina(ReportSurface& saida, int n);
    int PaginasIndexadas() const { return int(indice_.size()); }

    // --- controls, by their names
    QGroupBox* Frame[3] = {};
    QRadioButton* opcFrame0Cp[4] = {};
    QLabel* labopcFrame0 = nullptr;
    QRadioButton* opcFrame2Cp[3] = {};
    QLabel* labopcFrame2 = nullptr;
    QLabel* Label[6] = {};
    QLineEdit* txtCp[4] = {};
    QLabel* labFdo0 = nullptr;
    QLabel* labFdo1 = nullptr;
    QWidget* bottxtCampo0 = nullptr;
    QPushButton* bottxtCampo1 = nullptr;
    QGroupBox* fraTotal = nullptr;
    QListWidget* lstTotal = nullptr;
    QPushButton *botConfImp = nullptr, *botQuebra = nullptr, *botOk = nullptr, *botCancela = nullptr;
    QGroupBox* fraQuebra = nullptr;
    QListWidget* lstCps = nullptr;
    QPushButton *botInclui = nullptr, *BotTotQb = nullptr, *botExclui = nullptr;
    QTreeWidget* trvQB = nullptr;
    QPushButton *botOkQb = nullptr, *botCancelaQb = nullptr;
    std::array<FormataCampos*, 4> txtCampo{};

    // --- event handlers
    void botOk_Click();
    void botQuebra_Click();
    void botInclui_Click();
    void BotTotQb_Click();
    void botExclui_Click();
    void botOkQb_Click();
    void botCancelaQb_Click();
    void lstCps_Click();
    void botConfImp_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void CriaControles();
    void VinculaCampos();
    void PosicionaEditor();
    void DefinePagina();
    void LeControles();
    void HabilitaControles();
    void PadraoCampo(int indice);
    void EscolheArquivoSaida();
    void OpcaoMudou(QLabel* rotulo, int valor);

    // The grid and its recordset; null when the origin is gone.
    GListV* Grade() const;
    GRecordSet* RecordsetOrigem() const;
    // Columns that are neither hidden nor images, in display order; those of width 0 only
    // when asked for (the break editor lists them, the report leaves them out).
    std::vector<ColunaImpressao> ColunasDaGrade(bool comLarguraZero = false) const;
    QTreeWidgetItem* NivelDe(QTreeWidgetItem* no) const;
    QTreeWidgetItem* Raiz() const;
    int ProximaQuebra() const;
    void SelecionaRaiz();
    void ProximoCampo();

    QString ExecutaRelatorio(ReportSurface* saida, int exporta, const QString& arquivo, bool email,
                             bool doIndice);
    QString ExportaDados(const QString& arquivo, bool email);
    // A page move of the preview: draws the page the code names and shows it.
    void MostraPagina(int codigo);
    void AjustaNavegacao();
    // The page picture's size and the preview's caption follow the page and the caption.
    void PreparaPreview();

    int vgSituacao_ = 1;
    bool vgPriVez_ = true;
    bool vgCancelou_ = false;
    QString vgArqExportados_;
    QPointer<frmPreview> vgFP_;
    bool vgVisivel_ = true;
    cTooltips* vgTooltips_ = nullptr;
    int destino_ = DestJanela, formatoTexto_ = TxtSemFormatacao, formato_ = -1;
    QString separador_, delimitador_, arquivo_;
    QStringList expressoes_;
    // The totals of the levels confirmed last: level (1-based) and column title.
    QList<QPair<int, QString>> totaisConfirmados_;
    int estadoExec_ = ExecNormal;
    double larguraMm_ = 0, alturaMm_ = 0;

    // The clone of the last run and where each of its pages begins.
    std::unique_ptr<GRecordSet> rs_;
    std::unique_ptr<RelatorioGrade> relatorio_;
    std::vector<InicioPagina> indice_;
    bool fimIndexado_ = false;
    std::unique_ptr<QTemporaryDir> pastaEmail_;
};

} // namespace zorv
