#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <memory>

#include "FonteGrade.h"
#include "GColumns.h"

namespace zorv {

class FormataCampos;
class GConnection;
class GDataBase;
class GListVAgregados;
class GListVDados;
class GListVEdicao;
class GListVFiltro;
class GListVLista;
class GListVListener;
class GRecordSet;
class LeituraRestrita;

// The optional arguments of AddColumn after the schema column and the form's field. A column
// added with only those two is visible and takes the grid's colours. Every member has its
// default, so a table of columns names only what it sets.
struct OpcoesColuna {
    QString vgTitulo{};
    QString vgCampo{};
    int vgTipo = 0;
    QString vgMask{};
    double vgSize = 0;
    bool vgColumnLocked = false;
    bool vgPoeNoGrid = true;
    QString vgComboDatabase{};
    QString vgComboTable{};
    QString vgComboFieldCapture{};
    QString vgComboFieldsShow{};
    QString vgComboFieldsList{};
    QString vgComboFieldsOrder{};
    QString vgComboFieldsFilter{};
    QString vgComboFieldsRelation{};
    QString vgComboExtensor{};
    QString vgPesqFieldCapture{};
    QString vgPesqSQLExpression{};
    QString vgPesqBD{};
    QString vgPesqExtensor{};
    int vgPesqModoAbertura = 0;
    QString vgActionButtonExtensor{};
    double vgColumnWidth = 0; // twips; below 1 the width is worked out
    qint64 vgColumnTextColor = kCorDaGrade;
    qint64 vgColumnBackColor = kCorDaGrade;
    qint64 vgTitColumnTextColor = kCorDaGrade;
    qint64 vgTitColumnBackColor = kCorDaGrade;
};

// The program's data grid: lists the rows of a private GRecordSet (or strings added by code,
// or rows the form answers for itself), lets the user pick, sort, filter, total and edit them,
// and tells its form through a listener (GListVListener) with the grid's numbered events.
// The rows on screen are painted by the list view (GListVLista), which asks this control for
// every cell through FonteGrade. Rows are 0-based except the row argument of ColumnValue;
// columns are 1-based.
//
// A recordset of 200000 rows or more is not re-queried by ReBind (after a save or a delete
// only the selection and the drawing are reset), so its rows may show stale values until the
// grid is opened again.
class GListV : public QWidget, public FonteGrade {
    Q_OBJECT
public:
    explicit GListV(QWidget* parent = nullptr);
    ~GListV() override;
    // The grid a control lies in (its cell editor, its list, the grid itself), looked for below
    // `limite`; null when none.
    static GListV* DoControle(QWidget* controle, const QWidget* limite = nullptr);

    GListVLista* Lista() const { return lista_; }
    void SetListener(GListVListener* listener) { listener_ = listener; }
    GListVListener* Listener() const { return listener_; }
    // The index of the grid in its form's array of grids (-1 when it is no element of one).
    int Index() const { return indice_; }
    void SetIndex(int indice) { indice_ = indice; }
    // The Yes/No question before a delete; by default a message box with the program title.
    std::function<bool(const QString& texto)> Pergunta;

    // --- data-side properties
    bool AllowEdit() const;
    void SetAllowEdit(bool v);
    bool AllowInsert() const;
    void SetAllowInsert(bool v);
    bool AllowDelete() const;
    void SetAllowDelete(bool v);
    bool ManualUpdate() const;
    void SetManualUpdate(bool v);
    bool ManualDelete() const;
    void SetManualDelete(bool v);
    int NavigationAddMode() const;
    void SetNavigationAddMode(int v);
    int NavigationEditNavigation() const;
    void SetNavigationEditNavigation(int v);
    bool UboundMode() const;
    void SetUboundMode(bool v);
    bool RemoveInitialTop() const;
    void SetRemoveInitialTop(bool v);
    int CacheSize() const;
    void SetCacheSize(int v);
    bool AutoApplyFilter() const;
    void SetAutoApplyFilter(bool v);
    bool AutoRebind() const;
    void SetAutoRebind(bool v);
    void SetPreEditing(bool v);
    void SetColumnCount(int n);
    QString List(int index) const;
    void SetList(int index, const QString& texto);
    QString SQLSource() const;
    QString Source() const;
    GColumns& Columns();
    const GColumns& Columns() const;
    // Copies of the columns in display order.
    std::unique_ptr<GColumns> ColumnOrdered() const;
    // Copies of the selected columns in display order; each one's Index is its position 1,
    // 2, ... in the new collection.
    std::unique_ptr<GColumns> ColumnSelected() const;
    // The grid's recordset, moved back onto the selected row while browsing.
    GRecordSet* RecordSet();
    // Binds an open recordset (the form keeps it); the columns are not touched.
    void SetRecordSet(GRecordSet* rs);

    // --- columns (by name or number where the name is accepted)
    QString ColumnCaption(const QVariant& col) const;
    void SetColumnCaption(const QVariant& col, const QString& v);
    QString ColumnField(const QVariant& col) const;
    void SetColumnField(const QVariant& col, const QString& v);
    QString ColumnMask(const QVariant& col) const;
    void SetColumnMask(const QVariant& col, const QString& v);
    int ColumnSize(const QVariant& col) const;
    void SetColumnSize(const QVariant& col, int v);
    int ColumnType(const QVariant& col) const;
    void SetColumnType(const QVariant& col, int v);
    int ColumnAlignment(int col) const;
    void SetColumnAlignment(int col, int v);
    bool ColumnLocked(int col) const;
    void SetColumnLocked(int col, bool v);
    int ColumnPesqModoAbertura(int col) const;
    void SetColumnPesqModoAbertura(int col, int v);
    // Lookup, search and action-button settings by their names ("ComboDataBase", "ComboTable",
    // "ComboFieldCapture", "ComboFieldsShow", "ComboFieldsList", "ComboFieldsOrder",
    // "ComboFieldsFilter", "ComboFieldsRelation", "ComboExtensor", "PesqFieldCapture",
    // "PesqSQLExpression", "PesqBD", "PesqExtensor", "ActionButtonExtensor").
    QString ColumnConfig(int col, const QString& nome) const;
    void SetColumnConfig(int col, const QString& nome, const QString& valor);
    qint64 ColumnTextColor(int col) const;
    void SetColumnTextColor(int col, qint64 cor);
    qint64 ColumnBackColor(int col) const;
    void SetColumnBackColor(int col, qint64 cor);
    qint64 ColumnHeaderTextColor(int col) const;
    void SetColumnHeaderTextColor(int col, qint64 cor);
    qint64 ColumnHeaderBackColor(int col) const;
    void SetColumnHeaderBackColor(int col, qint64 cor);
    bool ShowSumCol(int col) const;
    void SetShowSumCol(int col, bool v);
    bool ShowMaxCol(int col) const;
    void SetShowMaxCol(int col, bool v);
    bool ShowMinCol(int col) const;
    void SetShowMinCol(int col, bool v);
    bool ShowAvgCol(int col) const;
    void SetShowAvgCol(int col, bool v);
    long ColumnWidth(int col) const;
    // The width of the column of that name; 0 for a column the grid does not show.
    long ColumnWidth(const QString& nome) const;
    void SetColumnWidth(int col, double largura);
    // vgRow 1-based (-1 the selected row); a bound column gives its value, an unbound one
    // its text.
    QVariant ColumnValue(int vgRow, const QVariant& vgColumn);
    void SetColumnValue(int vgRow, const QVariant& vgColumn, const QVariant& valor);
    double GetColumnSum(int col);
    double GetColumnMax(int col);
    double GetColumnMin(int col);
    double GetColumnAvg(int col);

    void AddColumn(GColumn* vgCol = nullptr, FormataCampos* txtCampo = nullptr, const OpcoesColuna& o = {});
    void ClearColumns();
    void DeleteCols();

    // --- list mode
    void AddItem(const QString& vgValor);
    void RemoveItem(int vgIndex);
    void ClearItems();
    void SetItemCount(int nItems);

    QVariantList GetColumnValues(int row = -1);
    QRect GetItemInfo(int row = -1) const;

    // --- editing
    void SaveEdit();
    void CancelEdit();
    void DeleteRecords(bool DeleteAll = false, bool ChangeStatus = false);
    void BotClick(int index);
    void Finalize();

    // --- binding and query
    void OpenRecordSet(const QString& vgSQL, int vgCursorType = -1, bool vgAutoColumn = true, const QString& vgWh = {},
                       const QString& vgOrd = {}, int vgTop = -1, int vgNDb = 1, bool vgNative = false,
                       bool vgForceOpen = false);
    // Where the grid's own recordset reads a statement the program did not write (a stored
    // query); set before OpenRecordSet.
    void SetLeitura(std::shared_ptr<LeituraRestrita> leitura);
    void RefreshRecordSet();
    void CloseRecordset();
    void ClearOrderAllColumns();
    void ClearFilterBar();
    void SetFocusFilter();
    bool SearchItem(const QString& vgColumn, QString& vgSearch);

    // --- the view's members
    int Row() const;
    int SelectedItem() const;
    int Col() const;
    void SetCol(int coluna);
    void SelecionaItem(int vgRow);
    void SelectFirstItem();
    void SelectLastItem();
    void SelectNextItem();
    void SelectPreviousItem();
    int SelectedRowsCount() const;
    int GetSelectedRowNumber(int n) const;
    int GetColNumber(int n) const;
    void AddControlIgnoreFocus(QWidget* controle);
    void Refresh(bool vgClearCache = false);

    // --- FonteGrade
    int ColumnCount() const override;
    DescricaoColuna Coluna(int coluna) const override;
    VistaColuna& EstadoColuna(int coluna) override;
    int ItemCount() const override;
    int ListCount() const override;
    QString TextoCelula(int linha, int coluna) override;
    QVariant ValorCelula(int linha, int coluna) override;
    void AjustaCores(int linha, int coluna, CoresCelula& cores) override;
    QString TextoAgregado(int coluna, int barra) override;
    int Status(int linha = -1) const override;
    bool Editing() const override;
    bool PreEditing() const override;
    void DefinePreEditing(bool valor) override;
    void DefineEditing(bool valor) override;
    int EditRow() const override;
    int EditCol() const override;
    bool ListMode() const override;
    bool TemRecordset() const override;
    bool LinhasProntas() const override;
    int InitialTop() const override;
    QVariant PropriedadeDados(const QString& nome) const override;
    void DefinePropriedadeDados(const QString& nome, const QVariant& valor) override;
    void LoadRowValues(int linha) override;
    void EsqueceLinhaEdicao() override;
    void PositionRecordset(int linha, bool reportaSkip) override;
    bool Searching() const override;
    void ClearSearch() override;
    int SkipReportedRow() const override;
    void ZeraTotaisSelecionados() override;
    bool CelulaLiberada(int linha, int coluna) override;
    bool SetupCellEditor(QWidget* suporte) override;
    QWidget* EditorCelula() const override;
    bool EditorPegaSeta(int vk, int shift) override;
    bool AbreListaDaCelula() override;
    bool ValidateCell() override;
    bool EndRowEdit(bool salva, bool fecha) override;
    void ToggleCheckCell() override;
    void DeleteSelectedRecords() override;
    void ReBind() override;
    void ApplyFilterAndOrder() override;
    void AplicaFiltroAoEntrar() override;
    void DefineOrderColumn(int coluna, int ordem) override;
    void ComputeLocalTotals(bool selecionadas) override;
    void SetAllColumnsScalar(int tipo) override;
    void PreparaFiltro(int coluna, QLineEdit* caixa, QToolButton* botao) override;
    bool TeclaFiltro(int coluna, int vk, int shift) override;
    bool CaractereFiltro(int coluna, int codigo) override;
    void FocoFiltro(int coluna, bool ganhou) override;
    void TopDigitado() override;
    void EventoKeyDown(int& vk, int shift) override;
    void EventoKeyUp(int& vk, int shift) override;
    void EventoKeyPress(int& vk, int shift) override;
    void EventoItemClick(int linha) override;
    void EventoItemSelect(int linha) override;
    void EventoSkipInsercao(int linha) override;
    void FocoDaGrade(bool ganhou) override;
    bool JanelaDoEditor(const QWidget* w) const override;
    void EventoMouseMove() override;
    void EventoMenuButtonClick(bool& cancela) override;
    void EventoCloseButtonClick() override;

    // The parts of the control (the tests reach the data side through them).
    GListVDados& Dados() const { return *d_; }
    GListVEdicao& Edicao() const { return *e_; }
    GListVFiltro& Filtro() const { return *f_; }
    GListVAgregados& Agregados() const { return *a_; }

private:
    friend class GListVDados;
    friend class GListVEdicao;
    friend class GListVFiltro;
    friend class GListVAgregados;

    std::unique_ptr<GListVDados> d_;
    std::unique_ptr<GListVEdicao> e_;
    std::unique_ptr<GListVFiltro> f_;
    std::unique_ptr<GListVAgregados> a_;
    GListVLista* lista_ = nullptr;
    GListVListener* listener_ = nullptr;
    int indice_ = -1;
};

} // namespace zorv
