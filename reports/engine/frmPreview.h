#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>
#include <array>
#include <memory>

#include "FormContract.h"
#include "ReportSurface.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QSizeGrip;

namespace zorv {

class GBotao;
class ReportWindow;
class cTooltips;

// The print preview: shows one page of a report at a time, drawn by its report window into
// the hidden page picture picAux, and calls the report window back for every page move and
// for printing. It knows nothing of how pages are made.
class frmPreview : public QWidget, public FormContract {
    Q_OBJECT
public:
    explicit frmPreview(QWidget* parent = nullptr);
    ~frmPreview() override;

    int vgTipo() const override { return TipoImpressao; }
    int vgFormID() const override { return 24; }
    int vgCaracteristica() const override { return CaracOutro; }
    int vgSituacao() const override { return SitVendo; }

    // Kept by the report window: the page now in picAux, the highest page shown, the page
    // search and its target, the end of the data, and the position in the page list.
    long vgContaPg = 0;
    long vgUltPagVista = 0;
    short vgProcuraPg = kFalso;
    short vgFimDoArq = kFalso;
    long vgNovaPag = 0;
    long vgPagRef = 0;
    // A new run starts from the first page, with no page shown and the data not at its end.
    void IniciaExecucao() {
        vgFimDoArq = kFalso;
        vgContaPg = 0;
        vgNovaPag = 0;
        vgPagRef = 0;
        vgUltPagVista = 0;
    }
    // The report window that owns this preview; null once it has let the preview go.
    ReportWindow* vgFormRel = nullptr;
    cTooltips* vgTooltips() const override { return tooltips_; }

    // The page picture the report draws on, in millimetres: the page plus 520 by 720 twips.
    ReportSurface* picAux() const { return picAux_.get(); }
    // Makes a new white page picture for a page of that size in twips.
    void DefinePagina(double larguraTwips, double alturaTwips);
    double LarguraPaginaTwips() const { return larguraTw_; }
    double AlturaPaginaTwips() const { return alturaTw_; }

    // Paints picAux into the visible page: 0 at the zoom of cboEscala, 1 fitting the width, 2
    // the whole page; other values do nothing.
    void ShowPreview(int vgOqFazer = 0);

    // Memo wrapping: element i of txtFixa wraps its text at its width with its font, as a
    // multi-line text box does.
    void DefineMemo(int i, double larguraTwips, const QFont& fonte);
    // Element i wraps at that many characters instead, as the character grid of a "Texto" page
    // holds them (a word longer than the line is broken); 0 puts its width back.
    void DefineColunasMemo(int i, int colunas);
    void DefineTextoMemo(int i, const QString& texto);
    QString TextoMemo(int i) const;
    // The index of the last wrapped line of element i.
    long ContaLinhasMemo(int i) const;
    // Line n (from 0) of element i as wrapped; a wrapped line keeps its trailing blank.
    QString ExtraiLinhaMemo(int i, long n) const;

    // The picture shown (the page at the zoom, without the window around it).
    QImage PaginaMostrada() const;
    // Hides the preview and gives the report window back, as the close box does.
    void Fecha();

    GBotao* botPrimeiro = nullptr;
    GBotao* botVolta = nullptr;
    GBotao* botPara = nullptr;
    GBotao* botMais = nullptr;
    GBotao* botUltimo = nullptr;
    GBotao* botImpFolha = nullptr;
    GBotao* botImprime = nullptr;
    std::array<GBotao*, 3> botTamaPg{};
    GBotao* botFecha = nullptr;
    GBotao* botPag = nullptr;
    QComboBox* cboEscala = nullptr;
    QLabel* labPag = nullptr;
    QLineEdit* txtPag = nullptr;
    QWidget* picTools = nullptr;
    QWidget* picExterna = nullptr;
    QWidget* picInterna = nullptr;
    QWidget* picPreview = nullptr;
    QScrollBar* scrV = nullptr;
    QScrollBar* scrH = nullptr;
    QSizeGrip* grip = nullptr;

    // The handlers the controls and keys reach, callable by tests as a user's action.
    void botPag_Click();
    void botPara_Click();
    void botImprime_Click();
    void botImpFolha_Click();
    void EscolheEscala();
    // A click on the page with the left (1) or right (2) button.
    void CliquePagina(int botao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    struct Memo {
        double larguraTwips = 0;
        QFont fonte;
        int colunas = 0;
        QString texto;
    };
    void CriaControles();
    void Dimensiona();
    void RolaH();
    void RolaV();
    void PaginaPorCodigo(int codigo);
    // Prints all pages (PgTodas) or the page shown (PgAtual) on the program's printer.
    void Imprime(int codigo);
    void TxtPagMudou();
    // The zoom typed or chosen, within 5 and 500.
    int ZoomDaCaixa() const;
    // A key the window sees first; true when it was handled.
    bool TrataTecla(QKeyEvent* evento);
    QStringList LinhasMemo(int i) const;

    std::unique_ptr<ReportSurface> picAux_;
    double larguraTw_ = 0, alturaTw_ = 0;
    QImage mostrada_; // picAux as it was when last shown
    QList<Memo> txtFixa_;
    cTooltips* tooltips_ = nullptr;
    bool emDimensiona_ = false;
};

} // namespace zorv
