#pragma once
#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <functional>

#include "FonteGrade.h"
#include "GListVAparencia.h"

class QLineEdit;
class QScrollBar;
class QToolButton;

namespace zorv {

class GListVCabecalho;
class GListVBarraLateral;
class GListVBarraFiltro;
class GListVBarraStatus;
class GListVMenus;

// The list window of the grid and the strips around it: caption bar and column header on top,
// side bar on the left, filter bar under the header, aggregate and status bars at the bottom,
// the selection box over the current cell (holding the in-place editor) and the still image
// shown while the grid is frozen. It holds no data: every row it paints is asked of its
// FonteGrade, and only the rows on screen are asked. Geometry is kept in twips; keys reach the
// data side as Windows key codes.
class GListVLista : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit GListVLista(QWidget* parent = nullptr);
    ~GListVLista() override;

    void DefineFonte(FonteGrade* fonte);
    FonteGrade* Fonte() const { return fonte_; }

    // --- what the data side tells the view
    void ContagemMudou();  // ItemCount changed (SetItemCount)
    void ColunasMudaram(); // columns added, removed or re-described

    // --- appearance (the setters react by the property's class)
    const GListVAparencia& Aparencia() const { return ap_; }
    QVariant Valor(PropGrade id) const;
    void Define(PropGrade id, const QVariant& valor);
    QFont Font() const;
    void SetFont(const QFont& fonte);
    bool LoadingProperties() const { return carregando_; }
    void DefineLoadingProperties(bool valor) { carregando_ = valor; }
    void SpecialPopupDisabled(int flags);
    GListVMenus* Menus() const { return menus_; }

    // --- layout and geometry (twips unless named otherwise)
    int CaptionHeight() const; // twips
    int HeaderHeightFull() const;
    int CaptionBarHeight() const;
    int BottomBarsHeight() const;
    int FilterBarHeight() const { return alturaFiltro_; }
    int StatusBarHeight() const;
    int AggregateBarHeight() const;
    int MinRowHeight() const;
    int TextWidth(const QString& texto) const;
    // The width a column needs to show its title whole in the header: the separators and margins
    // beside the text, and the sort mark with its number that a sorted column shows.
    int LarguraDoTitulo(const QString& titulo) const;
    int TextHeight(const QString& texto) const;
    long ColumnLeft(int coluna) const;
    long ColumnRight(int coluna) const;
    long ColumnWidth(int coluna) const;
    void SetColumnWidth(int coluna, double largura);
    int ColumnAtPosition(int posicao) const;
    int GetVisibleCol(int qual, int referencia = 0, bool pulaTravadas = false) const;
    bool ColunaVisivel(int coluna) const;
    void LayoutColumns();
    void ReapplyColumnWidths();
    int TopRow() const;
    int LastVisibleRow() const;
    int LinhasPorPagina() const;
    int AlturaLinhaPx() const;
    // The rectangle of a row in twips: left + 3 px, top - 1 px, width, height.
    QRect GetItemInfo(int linha = -1) const;
    // Pixel rectangle of a row in the control's coordinates (empty when off screen).
    QRect RetanguloLinha(int linha) const;
    // The middle of a cell in the viewport's coordinates, where a click lands on it (a null
    // point when the cell is off screen).
    QPoint CentroCelula(int linha, int coluna) const;
    // The keyboard back to the current cell (its editor when open, else the selection box),
    // after a message or a cancelled edit took it away. After a message it is given back, as a
    // window coming back gives it (Qt::ActiveWindowFocusReason), which the grid's entry does not
    // take for the person's.
    void RetomaFoco(Qt::FocusReason razao = Qt::OtherFocusReason);
    // Entering the grid, which the click being delivered set off, was refused (its form could not
    // store its record, and said so): the click's press goes no further, or it would take the
    // keyboard back and have the same refusal said again.
    void RecusaClique();
    int DeslocamentoHorizontal() const; // pixels scrolled sideways
    int LarguraVisivel() const;         // ScaleWidth less the vertical scroll bar when it shows

    // --- drawing
    void ApplyListViewStyle();
    void Refresh();
    void Repaint(int linha = -1);
    void RedrawFrame(bool pisca = false);
    void DrawHeader();
    void DrawStatusBar(bool pisca = false);
    void DrawLeftBar();
    void LayoutFilterBar();
    void FreezeListView(bool esconde);
    void RestoreListView(bool mostra);
    int FreezeCount() const { return congelado_; }
    bool Congelada() const { return congelado_ > 0; }
    void Scroll(int dx, int dy);
    void ScrollToColumn();
    void GoToColumn();
    void EnsureVisible(int linha);
    QColor ResolveColor(quint32 cor) const;

    // --- selection
    int Row() const { return linhaAtual_; }
    int SelectedItem() const { return linhaAtual_; }
    int Col() const { return col_; }
    void SetCol(int coluna);   // only a column that exists, shows and is at least 1 twip wide
    void ForcaCol(int coluna); // the data side's own moves (-1 included)
    void SelecionaItem(int linha);
    void SelectRow(int linha, bool forca = false);
    void ClickRow(int linha);
    void SelectFirstItem();
    void SelectLastItem();
    void SelectNextItem();
    void SelectPreviousItem();
    QString SelectedRows() const;
    QString SelectedCols() const;
    void DefineSelectedRows(const QString& texto);
    QList<int> LinhasSelecionadas() const; // ascending
    bool LinhaSelecionada(int linha) const { return setLinhas_.contains(linha); }
    bool ColunaSelecionada(int coluna) const { return colunasSel_.contains(coluna); }
    void RemoveLinhaSelecionada(int linha);
    int SelectedRowsCount() const { return static_cast<int>(linhasSel_.size()); }
    int GetSelectedRowNumber(int n) const;
    int GetColNumber(int n) const;
    QList<int> ColunasSelecionadas() const; // in display order
    void DeleteCols();
    void LimpaColunasSelecionadas();

    // --- editor, keys and focus
    QWidget* SuporteEditor() const; // picEdit
    QWidget* CaixaSelecao() const;  // picSel
    void MarcaEditorSujo() { editorSujo_ = true; }
    bool EditorSujo() const { return editorSujo_; }
    void SyncEditor();
    void EscondeEditor();
    int SwallowKey() const { return swallowKey_; }
    void DefineSwallowKey(int vk) { swallowKey_ = vk; }
    int LastKeyCode() const { return ultimaTecla_; }
    int LastMove() const { return ultimoMovimento_; }
    bool HasFocus() const { return temFoco_; }
    bool SelBoxFocused() const { return caixaComFoco_; }
    bool FormAtivo() const;
    bool FiltroComFoco() const;
    void AddControlIgnoreFocus(QWidget* controle);
    // A control that acts on the rows picked on the side bar (the main window's delete): while
    // rows are picked, a click on it leaves them picked and the keyboard in the grid.
    void AddControlPickedRows(QWidget* controle);
    // Sends one key as the list receives it: KeyDown, then KeyPress, then KeyUp (Windows codes).
    void TeclaLista(int vk, int shift);

    // --- filter bar and top box
    QLineEdit* CaixaFiltro(int coluna);
    QToolButton* BotaoFiltro(int coluna);
    QLineEdit* CaixaTop() const;
    void FocaFiltro(int coluna);

    // --- re-entrance and quiet changes
    void ElevaQuiet() { ++quiet_; }
    void BaixaQuiet() {
        if (quiet_ > 0) --quiet_;
    }
    int QuietCount() const { return quiet_; }

    // Shift 1, Ctrl 2, Alt 4; AltGr counts as Ctrl+Alt.
    static int ModifierState(Qt::KeyboardModifiers m);

    // The program clock's seconds of the day, for the one-second click rules.
    static double SegundosDoDia();

    // The strips, for the tests and the grid's own parts.
    GListVCabecalho* Cabecalho() const { return cabecalho_; }
    GListVBarraLateral* BarraLateral() const { return barra_; }
    GListVBarraFiltro* BarraFiltro() const { return filtro_; }
    GListVBarraStatus* BarraStatus() const { return status_; }
    QScrollBar* BarraVertical() const { return vbar_; }
    QScrollBar* BarraHorizontal() const { return hbar_; }
    QPixmap Icone(int id) const;

signals:
    // A property changed (the form keeps its properties from these).
    void PropriedadeMudou(const QString& nome);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class GListVCabecalho;
    friend class GListVBarraLateral;
    friend class GListVBarraFiltro;
    friend class GListVBarraStatus;
    friend class GListVMenus;
    friend class CaixaSelecaoGrade;
    friend class SuporteEditorGrade;

    int ItemCount() const;
    int ListCount() const;
    int NumColunas() const;
    bool TemLinhaInsercao() const;
    bool EhLinhaInsercao(int linha) const;
    DescricaoColuna Descricao(int coluna) const;
    VistaColuna* Estado(int coluna) const;
    QList<int> OrdemExibicao() const; // visible columns in display order
    int PrimeiraColunaNaTela() const; // column at the list's left edge
    int TwX() const;
    int TwY() const;
    int Px(double twips) const; // horizontal twips to pixels
    int PxY(double twips) const;
    int LarguraBarraLateralPx() const;
    int AlturaCabecalhoPx() const;
    int AlturaFiltroPx() const;
    int AlturaBarrasInferioresPx() const;
    QRect AreaLista() const; // the list's rectangle in the control

    void Layout();
    void AtualizaRolagem();
    void PintaLinhas(QPainter& p, const QRect& area);
    void PintaLinha(QPainter& p, int linha, int y, const QList<int>& ordem, int inicio);
    const QFont& FonteCelulas() const;
    void SelecaoInicial();
    void MudaLinhaFocada(int nova);
    void PintaCaixaSelecao(QPainter& p);
    void MoveCaixaForaDeVista();
    // The keyboard leaves the cell editor for the selection box: hiding the editor that holds
    // it would send it out of the grid (to the form's first field), whose leaving ends the row
    // edit again.
    void TiraFocoDoEditor();
    void PosicionaEditor();
    void DefineGuia(int x, int y); // dotted guide on the still image; -1 none
    QWidget* FormPai() const;
    // Dragging the form by the caption or the status bar: 0 press, 1 move, 2 release.
    void ArrastoForm(QMouseEvent* ev, int fase);
    void AbreEditor();
    bool PodeAbrirEditor() const;
    bool HandleKeyDown(int& vk, int shift);
    void ProcessaTeclaGrade(QKeyEvent* ev);
    bool AbreEditorComTecla(QKeyEvent* ev);
    bool TabEntreCelulas(QKeyEvent* ev);
    bool TeclaSoltaOuCaractere(int vk, int shift, bool caractere);
    bool MoveColuna(int direcao, bool converteuEnter, int shift);
    void MoveLinhaPagina(int vk);
    void MousePressLista(QMouseEvent* ev);
    void MouseDuploLista(QMouseEvent* ev);
    void MouseMoveLista(QMouseEvent* ev);
    int LinhaEm(int yLista) const; // row at a y of the list area (control coordinates)
    int ColunaEm(int xControle) const;
    QRect RetanguloCelula(int linha, int coluna) const; // control coordinates
    bool NoCheckDaCelula(const QPoint& p, const QRect& celula) const;
    void CliqueCaixa(QMouseEvent* ev, bool duplo);
    void FocoEntrou(bool moveu);
    // The keyboard gone to `novo`; `moveu`: by the person's own move, which leaves the row.
    void FocoSaiu(QWidget* novo, bool moveu);
    void FocoMudou(QWidget* antigo, QWidget* novo);
    bool EhDaGrade(QWidget* w) const;
    // A control of another document window, or that window itself.
    bool EmOutraJanela(QWidget* w) const;
    // The row being typed, left for another document window, checked once that window has taken
    // the keyboard; refused, its own window comes back with the keyboard in the refused cell.
    void ConfereLinhaDeixada();
    void SalvaEdicaoDeOutraGrade();
    void TeclaCaixaFiltro(int coluna, QKeyEvent* ev, bool& consumida);
    void TeclaCaixaTop(QKeyEvent* ev, bool& consumida);
    void CoresCelula(int linha, int coluna, CoresCelula& cores) const;
    void DesenhaCelula(QPainter& p, int linha, int coluna, const QRect& r, bool naCaixa);
    void AplicaBorda();
    void SyncEnabled();
    void NotificaPropriedade(PropGrade id);
    void MarcaMenu(PropGrade id);

    FonteGrade* fonte_ = nullptr;
    GListVAparencia ap_;
    bool carregando_ = false;
    int quiet_ = 0;
    int congelado_ = 0;
    QPixmap imagemCongelada_;

    // selection and edit state of the view
    int linhaAtual_ = -1;
    int col_ = -1;
    QList<int> linhasSel_;
    QSet<int> setLinhas_;
    QList<int> colunasSel_;
    bool temFoco_ = false;
    bool caixaComFoco_ = false;
    bool ajustandoFoco_ = false;
    bool editorSujo_ = false;
    bool sincronizando_ = false;
    int swallowKey_ = 0;
    int ultimaTecla_ = 0;
    int ultimoMovimento_ = 1;
    double tempoClique_ = -10;
    int alturaFiltro_ = 0; // twips
    bool selecaoInicialPendente_ = false;
    QList<QPointer<QWidget>> ignoraFoco_;
    QList<QPointer<QWidget>> agemNasMarcadas_;
    QPointer<QWidget> botaoClicado_; // the button of either list that took the keyboard back last
    bool linhaDeixada_ = false;      // a row left for another window waits for its check
    bool cliqueRecusado_ = false;    // the press being delivered set off a refused entering
    mutable QHash<quint32, QColor> coresResolvidas_;
    QColor fundoCaixa_; // the colour the selection box was last filled with
    // The cells' font (whole points) and the font it was made from: made once, not per cell.
    mutable QFont fonteCelulas_;
    mutable QFont fonteCelulasDe_;
    mutable bool temFonteCelulas_ = false;
    mutable QHash<int, QPixmap> icones_;

    GListVCabecalho* cabecalho_ = nullptr;
    GListVBarraLateral* barra_ = nullptr;
    GListVBarraFiltro* filtro_ = nullptr;
    GListVBarraStatus* status_ = nullptr;
    GListVMenus* menus_ = nullptr;
    QWidget* caixa_ = nullptr;     // picSel
    QWidget* suporte_ = nullptr;   // picEdit
    QWidget* cobertura_ = nullptr; // picFundo
    QPointer<QWidget> arrastado_;
    QPoint arrastoDesvio_;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
};

} // namespace zorv
