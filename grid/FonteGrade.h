#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

class QLineEdit;
class QToolButton;
class QWidget;

namespace zorv {

// A colour of a column that means "take the grid's own colour".
constexpr qint64 kCorDaGrade = -1;

// The part of a column's state that the list view reads and moves: geometry (twips), display
// order, per-column colours, sort marks, bar switches and the changed mark. The data side keeps
// one per column (ColumnState carries these members); the view changes Position, Width, Left
// and the bar switches in place.
struct VistaColuna {
    int Position = 0;        // display order, 1 = leftmost
    int InitialPosition = 0; // order when the column was added
    double Width = 0;        // twips
    double InitialWidth = 0; // twips
    long Left = 0;           // twips from the control's left edge, side bar included, unscrolled
    int Alignment = 0;       // 0 left, 1 right, 2 centre
    qint64 HeaderBackColor = kCorDaGrade;
    qint64 HeaderTextColor = kCorDaGrade;
    qint64 BackColor = kCorDaGrade;
    qint64 TextColor = kCorDaGrade;
    int OrderDirection = 0;  // 1 ascending, -1 descending, 0 not sorted
    int OrderPrecedence = 0; // rank among the sort keys, from 1
    bool ShowSumCol = false;
    bool ShowMaxCol = false;
    bool ShowMinCol = false;
    bool ShowAvgCol = false;
    bool Changed = false;   // the user changed the cell of the row under edit
    bool LockedNow = false; // locked for the current row (computed when the editor is placed)
};

// What the view needs of a column's description (its GColumn and lookup settings).
struct DescricaoColuna {
    QString Nome;
    QString Titulo;
    int Tipo = 0; // a TipoColuna code
    QString Mascara;
    int Tamanho = 0;
    bool Oculta = false;
    bool Vinculada = false;          // NameFilter not empty: the column shows a recordset field
    bool TemComboTable = false;      // ComboTable not empty
    bool TemComboFieldsList = false; // ComboFieldsList not empty
    bool LookupNumerico = false;     // a ComboTable lookup whose first list field is numeric
};

// The six colours of a cell (0x00BBGGRR, high bit = system colour), in the order the
// GetColor event passes them.
struct CoresCelula {
    quint32 Texto = 0;
    quint32 Fundo = 0;
    quint32 TextoSelecionado = 0;
    quint32 FundoSelecionado = 0;
    quint32 TextoCabecalho = 0;
    quint32 FundoCabecalho = 0;
};

// The data side of the grid as the list view (GListVLista) sees it: the view holds no data and
// asks here for every row, cell, colour and total it paints, and tells here what the user did.
// A data side that is destroyed before its view first detaches it (DefineFonte(nullptr)).
// Rows are 0-based, columns 1-based (column numbers of Columns); -1 as a row means the
// selected row. The data side reaches the view back through GListVLista's public members.
class FonteGrade {
public:
    virtual ~FonteGrade() = default;

    // --- columns
    virtual int ColumnCount() const = 0;
    virtual DescricaoColuna Coluna(int coluna) const = 0;
    virtual VistaColuna& EstadoColuna(int coluna) = 0;

    // --- rows and cells
    // Rows the list shows: ListCount, plus 1 for the insert row.
    virtual int ItemCount() const = 0;
    virtual int ListCount() const = 0;
    virtual QString TextoCelula(int linha, int coluna) = 0;  // GetCellText
    virtual QVariant ValorCelula(int linha, int coluna) = 0; // GetCellValue
    // The view has filled the colours from the grid's properties (column colours, stripes,
    // disabled look, header colours); here GetColor is raised and the colour cache consulted.
    virtual void AjustaCores(int linha, int coluna, CoresCelula& cores) = 0;
    // The text shown for a column in an aggregate bar (0 sum, 1 max, 2 min, 3 avg), the
    // picked-rows value in parentheses included; empty when the column shows nothing there.
    virtual QString TextoAgregado(int coluna, int barra) = 0;

    // --- state
    virtual int Status(int linha = -1) const = 0; // 1 browsing, 2 adding, 3 editing
    virtual bool Editing() const = 0;
    virtual bool PreEditing() const = 0;
    virtual void DefinePreEditing(bool valor) = 0; // the flag only; the view places the editor
    virtual void DefineEditing(bool valor) = 0;    // the flag only (selecting a row clears it)
    virtual int EditRow() const = 0;
    virtual int EditCol() const = 0;
    virtual bool ListMode() const = 0;
    virtual bool TemRecordset() const = 0;  // SQLSource not empty
    virtual bool LinhasProntas() const = 0; // list mode, or every row of the recordset arrived
    virtual int InitialTop() const = 0;
    // Data-side properties by their saved names ("AllowEdit", "AllowInsert", "AllowDelete",
    // "ManualUpdate", "ManualDelete", "NavigationAddMode", "NavigationEditNavigation",
    // "UboundMode", "RemoveInitialTop", "AutoApplyFilter", "AutoRebind", "ColumnCount",
    // "CacheSize"); an unknown name reads as an invalid QVariant and is ignored when set.
    virtual QVariant PropriedadeDados(const QString& nome) const = 0;
    virtual void DefinePropriedadeDados(const QString& nome, const QVariant& valor) = 0;

    // --- selection and positioning
    virtual void LoadRowValues(int linha) = 0; // a row became the focused row
    virtual void EsqueceLinhaEdicao() = 0;     // a row lost the focus: EditRow = -1
    virtual void PositionRecordset(int linha, bool reportaSkip) = 0;
    virtual bool Searching() const = 0;
    virtual void ClearSearch() = 0;
    virtual int SkipReportedRow() const = 0; // -2 none
    // The picked rows changed wholesale: SelSum .. SelAvg of every column go back to 0.
    virtual void ZeraTotaisSelecionados() = 0;

    // --- editing
    // Computes the lock of a cell for the current row (GetTextEnable, GetColumnLocked); stores
    // LockedNow. Answers whether the cell can take the cursor when locked cells are skipped.
    virtual bool CelulaLiberada(int linha, int coluna) = 0;
    // Sets up the in-place editor for the current cell inside `suporte`, which the view has
    // already placed over the cell; the editor widgets are children of it and fill its current
    // size. False when the column takes no text editor (a yes/no column): the view then moves
    // the holder out of sight.
    virtual bool SetupCellEditor(QWidget* suporte) = 0;
    // The text box the editor shows (a QLineEdit or a multi-line box), null when none.
    virtual QWidget* EditorCelula() const = 0;
    // Up or Down while the editor shows a lookup: true when the editor's list took the key.
    virtual bool EditorPegaSeta(int vk, int shift) = 0;
    // F4 on the editor: true when the cell has a list and it opened.
    virtual bool AbreListaDaCelula() { return false; }
    virtual bool ValidateCell() = 0;                     // true: the cell may not be left
    virtual bool EndRowEdit(bool salva, bool fecha) = 0; // true: the edit stays
    virtual void ToggleCheckCell() = 0;
    virtual void DeleteSelectedRecords() = 0; // the Delete key

    // --- query
    virtual void ReBind() = 0;
    virtual void ApplyFilterAndOrder() = 0;
    // The person entering a browse window's grid with its filter bar shown: requeries, unless the
    // filter was refused and has not changed since.
    virtual void AplicaFiltroAoEntrar() { ApplyFilterAndOrder(); }
    virtual void DefineOrderColumn(int coluna, int ordem) = 0; // 1, -1, 0, 99 = toggle
    virtual void ComputeLocalTotals(bool selecionadas) = 0;
    virtual void SetAllColumnsScalar(int tipo) = 0; // 0 sum, 1 max, 2 min, 3 avg

    // --- filter bar: the view creates one box and one button per column and places them; the
    // data side binds its field controller to them here (text changes, the button's click and
    // the timer are the data side's). The view keeps the key-down of the boxes: Left/Right at
    // the ends, Up, Down, Page Down and Esc are the view's; every other key-down comes here
    // first (true = consumed), then each character.
    virtual void PreparaFiltro(int coluna, QLineEdit* caixa, QToolButton* botao) = 0;
    virtual bool TeclaFiltro(int coluna, int vk, int shift) = 0;
    virtual bool CaractereFiltro(int coluna, int codigo) = 0;
    virtual void FocoFiltro(int coluna, bool ganhou) = 0;
    // The top box of the status bar took Enter (the view moved the focus already).
    virtual void TopDigitado() = 0;

    // --- events the view raises (delivered to the form by the data side's listener)
    virtual void EventoKeyDown(int& vk, int shift) = 0;
    virtual void EventoKeyUp(int& vk, int shift) = 0;
    virtual void EventoKeyPress(int& vk, int shift) = 0;
    virtual void EventoItemClick(int linha) = 0;
    virtual void EventoItemSelect(int linha) = 0;
    // SkipRecord with bookmark -2 and no values; the row becomes SkipReportedRow.
    virtual void EventoSkipInsercao(int linha) = 0;
    virtual void EventoMouseMove() = 0;
    virtual void EventoMenuButtonClick(bool& cancela) = 0;
    virtual void EventoCloseButtonClick() = 0;
    // The focus entered (true) or left (false) the grid; the data side stops its filter timer.
    virtual void FocoDaGrade(bool ganhou) { (void)ganhou; }
    // A window the cell editor opened (its list, calendar, calculator or search): the focus going
    // there stays with the cell, and the row edit goes on.
    virtual bool JanelaDoEditor(const QWidget* w) const {
        (void)w;
        return false;
    }
};

} // namespace zorv
