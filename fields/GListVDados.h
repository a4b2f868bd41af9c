#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

#include "ColumnState.h"
#include "FonteGrade.h"
#include "GColumns.h"

namespace zorv {

class GListV;
class GListVLista;
class GListVListener;
class GRecordSet;
class LeituraRestrita;

// The data side of the grid: its columns and their states, the row sources (recordset, list
// strings, rows the form answers), the binding to its GRecordSet with the requery behind the
// filter bar, the sort and the top box, the cell values and texts, the positioning of the
// recordset on the row it needs, and the row cache.
class GListVDados : public QObject {
    Q_OBJECT
public:
    explicit GListVDados(GListV& grade);
    ~GListVDados() override;

    GListV& g;

    // --- columns
    GColumns Columns;
    std::vector<ColumnState> Estados; // index i - 1; kept by ClearColumns
    int NumColunas() const { return Columns.Count(); }
    ColumnState& E(int coluna) { return Estados[size_t(coluna - 1)]; }
    const ColumnState& E(int coluna) const { return Estados[size_t(coluna - 1)]; }
    GColumn* C(int coluna) const { return Columns.Item(coluna); }
    bool Existe(int coluna) const { return coluna >= 1 && coluna <= Columns.Count(); }
    bool Vinculada(int coluna) const;
    // The recordset field a column reads: its filter name, else its name.
    QString CampoDoRegistro(int coluna) const;
    // The column's number for a name or a number (0 when there is none).
    int NumeroColuna(const QVariant& col) const;
    // Whether a column reads a field of the recordset that the recordset has: the columns are
    // checked again whenever the recordset's columns change, and a field it lacks is reported
    // once (after the event under way, a paint included), its cells reading as empty.
    bool CampoLegivel(int coluna);
    // The columns were added, removed or renamed: checked again at the next read.
    void ColunasMudaram();
    // The grid column type as the field controller's data type.
    static int TipoDado(int tipoColuna);
    // A sequence column of the recordset's table (Sequencia, and SeqInterno too when asked).
    bool ColunaSequencia(int coluna, bool excluiInterna) const;
    bool CampoNumericoNaTabela(const QString& campo) const;

    // --- properties
    bool AllowEdit = false;
    bool AllowInsert = false;
    bool AllowDelete = false;
    bool ManualUpdate = false;
    bool ManualDelete = false;
    int NavigationAddMode = -1;
    int NavigationEditNavigation = -1;
    bool UboundMode = false;
    bool RemoveInitialTop = false;
    int CacheSize = 0;
    bool AutoApplyFilter = true;
    bool AutoRebind = false;

    // --- rows
    QStringList ListItems;
    bool ListModeFlag = true; // a new grid starts in list mode
    int ListCount = 0;
    int ItemCount = 0;
    bool EmListaPorCodigo = false; // inside AddItem or RemoveItem
    bool ModoLista() const { return !ListItems.isEmpty(); }
    bool TemLinhaInsercao() const;
    bool EhLinhaInsercao(int linha) const { return linha >= 0 && TemLinhaInsercao() && linha == ItemCount - 1; }
    void SetItemCount(int n);
    void AddItem(const QString& valor);
    void RemoveItem(int indice);
    void ClearItems();

    // --- query state
    GRecordSet* Rs() const { return rs_; }
    bool TemRs() const { return rs_ != nullptr; }
    bool BuscaCompleta() const;
    QString SQLSource;
    // Given to the grid's own recordset at every open (GListV::SetLeitura).
    std::shared_ptr<LeituraRestrita> Leitura;
    QString OpenWhere;
    QString OpenOrder;
    bool OpenAutoColumn = true;
    int InitialTop = -1;
    bool RsEditable = false;
    bool RsInsertable = false;
    bool RsDeletable = false;
    // The last requery by the filter bar and the sort failed, and no filter text changed since:
    // entering the grid does not run it again. A requery or an open that reads its rows, and any
    // change of the filter bar's text, clear it.
    bool FiltroRecusado = false;

    // --- edit state
    bool Editing = false;
    bool PreEditing = false;
    int EditRow = -1;
    int EditCol = -1;

    // --- position state
    int RsRow = -1;
    QVariant RsBookmark;
    int SelBookmarkRow = -1;
    QVariant SelBookmark;
    int SkipReportedRow = -2;
    static bool MarcadorReal(const QVariant& marcador);
    void ResetPositionCache();
    void RestoreSelBookmark();
    // Moves the recordset onto row N (-1 only reports); a deleted record met on the way makes
    // the grid forget its caches and try again, at most three times.
    void PositionRecordset(int linha, bool raiseSkip);

    // --- cells
    QVariant GetCellValue(int linha, int coluna);
    QString GetCellText(int linha, int coluna);
    QVariantList GetRowValues(int linha);
    QVariantList GetRecordValues();
    QVariantList EditValues() const;
    QVariantList OriginalValues() const;
    // The media file name of a picture column's stored value.
    static QString NomeMidia(const QByteArray& valor);

    // A cell value as its column shows it (the cell editor's FormatField), remembered per
    // column for plain numbers and texts: painting formats the same values over and over.
    QString TextoFormatado(int coluna, const QVariant& valor);
    void EsqueceFormatos();

    // --- row cache: CacheSize consecutive rows from the 1-based row CacheFirst
    struct Celula {
        bool temValor = false, temTexto = false, temCor = false;
        QVariant valor;
        QString texto;
        CoresCelula cores;
    };
    int CacheFirst = -1;
    std::vector<std::vector<Celula>> Cache; // slot, column (0-based)
    void RedimensionaCache();
    void EsvaziaCache();
    void EnsureRowCached(int linha);
    Celula* CelulaCache(int linha, int coluna);
    void EsqueceLinhaCache(int linha);
    bool UsaCache(int linha) const;

    // --- binding and query
    void OpenRecordSet(const QString& vgSQL, int vgCursorType, bool vgAutoColumn, const QString& vgWh,
                       const QString& vgOrd, int vgTop, int vgNDb, bool vgNative, bool vgForceOpen);
    void SetRecordSet(GRecordSet* rs);
    GRecordSet* RecordSetSelecionado();
    void ReBind();
    void RefreshRecordSet();
    void CloseRecordset();
    void ApplyFilterAndOrder();
    // Puts the filter bar's conditions and the columns' sort into the recordset's outer
    // clauses.
    void BuildFilterWhere();
    void ApplyTop();
    void DefineOrderColumn(int coluna, int ordem);
    void ClearOrderAllColumns();
    // The TOP n that opens a select list ("TOP 50 ..."), -1 when none.
    static int TopDoSQL(const QString& sql);

    // Fetch events of the recordset.
    void AoAbrirOuProgredir();
    void AoCompletar();

    // --- the search state
    QString SearchColumn;
    QString SearchText;
    bool Searching = false;

private:
    void PosicionaUmaVez(int linha, bool raiseSkip);
    void ConfereColunas();
    // Per column (0-based): the recordset has its field; as of the recordset's columns of
    // geracaoConferida_. The fields found missing and reported last.
    std::vector<char> legiveis_;
    quint64 geracaoConferida_ = 0;
    QStringList faltaReportada_;
    struct Formatos {
        QHash<double, QString> numeros;
        QHash<double, QString> datas;
        QHash<QString, QString> textos;
    };
    std::vector<Formatos> formatos_;
    QString separadorFormatos_;
    void LigaRecordset();
    void GaranteProprio();
    // The grid shows its form's own rows (a record form's grid view, the browse window): the
    // main window's record count and position follow what its filter and sort left.
    void AvisaFormDasLinhas();

    GRecordSet* rs_ = nullptr;
    std::unique_ptr<GRecordSet> proprio_;
};

} // namespace zorv
