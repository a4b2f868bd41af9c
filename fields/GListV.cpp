/*
 * Runs a data grid widget that places a list view inside itself and hands its work to four helpers
 * it owns: `d_` holds rows, columns, per-column state and the recordset; `e_` handles cell and row
 * editing; `f_` runs the filter bar; `a_` computes totals and searches. Property setters and
 * column methods write into `d_` or the column state, then refresh the view or reapply filter and
 * order. The list view also reads back through this class for column descriptions, cell text and
 * values, colours and row status. Input events flow the other way and are passed to an optional
 * listener. Column numbers start at 1, and `ColumnValue` takes rows counted from 1 while the
 * view's own calls use rows counted from 0.
 */
#include "GListV.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DicionarioColunas.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListVAgregados.h"
#include "GListVDados.h"
#include "GListVEdicao.h"
#include "GListVFiltro.h"
#include "GListVLista.h"
#include "GListVListener.h"
#include "GRecordSet.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmGMCalc.h"
#include "frmGMCale.h"

namespace zorv {

namespace {

// The column's own controller that turns a stored code into its lookup text.
FormataCampos* GaranteLookup(ColumnState& st) {
    // Built on first need and kept, so later setting changes from SetColumnConfig build up on the
    // same controller rather than a new one.
    if (!st.LookupField) st.LookupField = std::make_shared<FormataCampos>();
    return st.LookupField.get();
}

// Pushes the column's stored combo and search settings onto its lookup controller and does nothing
// if the column has none. The three groups are independent: a fixed field list, a search
// expression, and a source table. The table group sets the list fields again and calls SetSource
// last, after every other table setting is in place.
void CopiaLookup(ColumnState& st, int tipoColuna) {
    FormataCampos* lk = st.LookupField.get();
    if (!lk) return;
    if (!st.ComboFieldsList.isEmpty()) {
        lk->SetListFields(st.ComboFieldsList);
        lk->SetDataType(GListVDados::TipoDado(tipoColuna));
    }
    if (!st.PesqSQLExpression.isEmpty()) {
        lk->SetPesqFieldCapture(st.PesqFieldCapture);
        lk->SetPesqSQLExpression(st.PesqSQLExpression);
        lk->PesqBD = st.PesqBD;
    }
    if (!st.ComboTable.isEmpty()) {
        GConnection* c = ConexaoAplicacao();
        // The database is set only when a name is given and the application connection exists;
        // otherwise the controller keeps whatever database it already had.
        if (c && !st.ComboDataBase.isEmpty()) lk->SetDataBase(c->Item(st.ComboDataBase));
        lk->SetBoundColumn(st.ComboFieldCapture);
        lk->SetListFields(st.ComboFieldsList);
        lk->SetShowFields(st.ComboFieldsShow);
        lk->SetOrderFields(st.ComboFieldsOrder);
        lk->SetFilter(st.ComboFieldsFilter);
        lk->SetSource(st.ComboTable);
    }
}

} // namespace


// The helpers are built in the initializer list, each holding a reference to this grid, so they
// already exist when the view is created and pointed at this grid as its data source.
GListV::GListV(QWidget* parent)
    : QWidget(parent), d_(std::make_unique<GListVDados>(*this)), e_(std::make_unique<GListVEdicao>(*this)),
      f_(std::make_unique<GListVFiltro>(*this)), a_(std::make_unique<GListVAgregados>(*this)) {
    lista_ = new GListVLista(this);
    lista_->DefineFonte(this);
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the list fill the whole widget.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lista_);
    // The grid stands in its form's tab order where the form puts it: the keys it takes go to
    // its list.
    setFocusProxy(lista_);
    // Together with the focus proxy, the grid can take focus from the tab order and pass it
    // straight on to the list.
    setFocusPolicy(Qt::StrongFocus);
    d_->ResetPositionCache();
    // Replaceable confirmation callback. It returns true only on an explicit Yes, so closing the
    // box counts as No.
    Pergunta = [this](const QString& texto) {
        // Its yes deletes rows: No is the default answer.
        return QMessageBox::question(this, ctx().g_titulo, texto, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    };
}

// Finalize may throw. An exception leaving a destructor would terminate the program, so it is
// swallowed here.
GListV::~GListV() {
    // The form that held the grid is going away with it: no more events.
    listener_ = nullptr;
    try {
        Finalize();
    } catch (...) {
    }
    // The view goes first: it must not ask a half-destroyed data side for anything.
    if (lista_) {
        // The view is detached from this source before it is deleted, so nothing it does while
        // being torn down reaches the data side.
        lista_->DefineFonte(nullptr);
        delete lista_;
        lista_ = nullptr;
    }
}

// --- properties

bool GListV::AllowEdit() const { return d_->AllowEdit; }
// The view's style depends on the edit permission, so it is reapplied.
void GListV::SetAllowEdit(bool v) {
    d_->AllowEdit = v;
    if (lista_) lista_->ApplyListViewStyle();
}
bool GListV::AllowInsert() const { return d_->AllowInsert; }
void GListV::SetAllowInsert(bool v) {
    // Calling SetItemCount again with the unchanged ListCount makes the data side recount its
    // items under the new insert setting. EmListaPorCodigo is raised for that one call, and only
    // when in list mode, then cleared again.
    d_->AllowInsert = v;
    d_->EmListaPorCodigo = d_->ModoLista();
    d_->SetItemCount(d_->ListCount);
    d_->EmListaPorCodigo = false;
    if (lista_) lista_->ApplyListViewStyle();
}
bool GListV::AllowDelete() const { return d_->AllowDelete; }
void GListV::SetAllowDelete(bool v) { d_->AllowDelete = v; }
bool GListV::ManualUpdate() const { return d_->ManualUpdate; }
void GListV::SetManualUpdate(bool v) { d_->ManualUpdate = v; }
bool GListV::ManualDelete() const { return d_->ManualDelete; }
void GListV::SetManualDelete(bool v) { d_->ManualDelete = v; }
int GListV::NavigationAddMode() const { return d_->NavigationAddMode; }
void GListV::SetNavigationAddMode(int v) { d_->NavigationAddMode = v; }
int GListV::NavigationEditNavigation() const { return d_->NavigationEditNavigation; }
void GListV::SetNavigationEditNavigation(int v) { d_->NavigationEditNavigation = v; }
bool GListV::UboundMode() const { return d_->UboundMode; }
void GListV::SetUboundMode(bool v) { d_->UboundMode = v; }
bool GListV::RemoveInitialTop() const { return d_->RemoveInitialTop; }
void GListV::SetRemoveInitialTop(bool v) {
    // Returning early on an unchanged value avoids needlessly reapplying filter and order.
    if (d_->RemoveInitialTop == v) return;
    d_->RemoveInitialTop = v;
    if (lista_) lista_->ApplyListViewStyle();
    // A failure to reapply is shown to the user with code 3801 instead of leaving the setter.
    try {
        d_->ApplyFilterAndOrder();
    } catch (const GErro& e) {
        e_->MostraFalha(e, 3801);
    }
}
int GListV::CacheSize() const { return d_->CacheSize; }
void GListV::SetCacheSize(int v) {
    // Negative sizes are clamped, so -5 becomes 0. The cache is then resized to match.
    d_->CacheSize = std::max(0, v);
    d_->RedimensionaCache();
}
bool GListV::AutoApplyFilter() const { return d_->AutoApplyFilter; }
void GListV::SetAutoApplyFilter(bool v) { d_->AutoApplyFilter = v; }
bool GListV::AutoRebind() const { return d_->AutoRebind; }
void GListV::SetAutoRebind(bool v) { d_->AutoRebind = v; }

void GListV::SetPreEditing(bool v) {
    // The editor is marked dirty first so that the sync that follows rebuilds it for the new
    // pre-editing state.
    d_->PreEditing = v;
    if (lista_) {
        lista_->MarcaEditorSujo();
        lista_->SyncEditor();
    }
}

// Replaces every column with n locked placeholders titled COLUMN1, COLUMN2 … COLUMNn; for n = 3
// that is COLUMN1 to COLUMN3. An n of 0 or less leaves the grid with no columns.
void GListV::SetColumnCount(int n) {
    ClearColumns();
    for (int i = 1; i <= n; ++i) {
        OpcoesColuna o;
        o.vgTitulo = QStringLiteral("COLUMN") + QString::number(i);
        o.vgColumnLocked = true;
        AddColumn(nullptr, nullptr, o);
    }
    Refresh();
}

QString GListV::List(int index) const {
    // Indexes start at 0. An out-of-range index returns an empty string.
    return index >= 0 && index < d_->ListItems.size() ? d_->ListItems.at(index) : QString();
}

// Out-of-range indexes are ignored. The cache is emptied because cached cells may still hold the
// old text, and only that row is repainted.
void GListV::SetList(int index, const QString& texto) {
    if (index < 0 || index >= d_->ListItems.size()) return;
    d_->ListItems[index] = texto;
    d_->EsvaziaCache();
    if (lista_) lista_->Repaint(index);
}

QString GListV::SQLSource() const { return d_->SQLSource; }

// Errors raised by the recordset are turned into an empty source string.
QString GListV::Source() const {
    try {
        return d_->Rs() ? d_->Rs()->Source() : QString();
    } catch (const GErro&) {
        return {};
    }
}

GColumns& GListV::Columns() { return d_->Columns; }
const GColumns& GListV::Columns() const { return d_->Columns; }

// Returns copies of the columns in display order, sorted by Position. The stable sort keeps
// column-number order on ties: positions 2, 1, 2 for columns 1, 2, 3 give the order 2, 1, 3. The
// caller owns the result.
std::unique_ptr<GColumns> GListV::ColumnOrdered() const {
    auto r = std::make_unique<GColumns>();
    QList<int> ordem;
    for (int i = 1; i <= d_->NumColunas(); ++i) ordem.append(i);
    std::stable_sort(ordem.begin(), ordem.end(), [this](int a, int b) { return d_->E(a).Position < d_->E(b).Position; });
    for (int i : ordem) {
        const GColumn* c = d_->C(i);
        r->Add(c->Dados());
    }
    return r;
}

// Column numbers the view reports but the grid does not have are skipped. Without a view the
// result is empty.
std::unique_ptr<GColumns> GListV::ColumnSelected() const {
    auto r = std::make_unique<GColumns>();
    if (!lista_) return r;
    for (int c : lista_->ColunasSelecionadas())
        if (const GColumn* coluna = d_->C(c)) r->Add(coluna->Dados());
    return r;
}

GRecordSet* GListV::RecordSet() { return d_->RecordSetSelecionado(); }
void GListV::SetRecordSet(GRecordSet* rs) { d_->SetRecordSet(rs); }

// --- columns

QString GListV::ColumnCaption(const QVariant& col) const {
    // Columns passed as a QVariant are resolved by NumeroColuna. A column that cannot be resolved
    // gives an empty caption, and the setters do nothing for it.
    const GColumn* c = d_->C(d_->NumeroColuna(col));
    return c ? c->Title() : QString();
}
void GListV::SetColumnCaption(const QVariant& col, const QString& v) {
    if (GColumn* c = d_->C(d_->NumeroColuna(col))) c->SetTitle(v);
    Refresh();
}
QString GListV::ColumnField(const QVariant& col) const {
    const GColumn* c = d_->C(d_->NumeroColuna(col));
    return c ? c->Name() : QString();
}
void GListV::SetColumnField(const QVariant& col, const QString& v) {
    // A result of 0 means the column was not found. The column's name and its filter name are
    // changed together, and the data side is told its columns changed.
    const int n = d_->NumeroColuna(col);
    if (!n) return;
    d_->Columns.ChangeItemName(n, v);
    d_->C(n)->SetNameFilter(v);
    d_->ColunasMudaram();
    Refresh();
}
QString GListV::ColumnMask(const QVariant& col) const {
    const GColumn* c = d_->C(d_->NumeroColuna(col));
    return c ? c->Mask() : QString();
}
void GListV::SetColumnMask(const QVariant& col, const QString& v) {
    if (GColumn* c = d_->C(d_->NumeroColuna(col))) c->SetMask(v);
    // Cached formats depend on the mask, so they are dropped before the refresh.
    d_->EsqueceFormatos();
    Refresh();
}
int GListV::ColumnSize(const QVariant& col) const {
    const GColumn* c = d_->C(d_->NumeroColuna(col));
    return c ? int(c->Size()) : 0;
}
void GListV::SetColumnSize(const QVariant& col, int v) {
    if (GColumn* c = d_->C(d_->NumeroColuna(col))) c->SetSize(v);
    Refresh();
}
int GListV::ColumnType(const QVariant& col) const {
    const GColumn* c = d_->C(d_->NumeroColuna(col));
    return c ? c->ColumnType() : 0;
}
void GListV::SetColumnType(const QVariant& col, int v) {
    const int n = d_->NumeroColuna(col);
    if (!n) return;
    d_->C(n)->SetColumnType(v);
    d_->EsqueceFormatos();
    // Changing the type also resets alignment: numeric columns get 1 and every other type gets 0,
    // overriding any alignment set before.
    d_->E(n).Alignment = v == TIPO_NUMERICO ? 1 : 0;
    if (lista_) lista_->ColunasMudaram();
    Refresh();
}
// These per-column accessors take plain column numbers. Existe guards every one, so a missing
// column reads as 0 or false and writes are ignored.
int GListV::ColumnAlignment(int col) const { return d_->Existe(col) ? d_->E(col).Alignment : 0; }
void GListV::SetColumnAlignment(int col, int v) {
    if (d_->Existe(col)) d_->E(col).Alignment = v;
}
bool GListV::ColumnLocked(int col) const { return d_->Existe(col) && d_->E(col).Locked; }
void GListV::SetColumnLocked(int col, bool v) {
    if (d_->Existe(col)) d_->E(col).Locked = v;
}
int GListV::ColumnPesqModoAbertura(int col) const { return d_->Existe(col) ? d_->E(col).PesqModoAbertura : 0; }
void GListV::SetColumnPesqModoAbertura(int col, int v) {
    if (d_->Existe(col)) d_->E(col).PesqModoAbertura = v;
}

// Maps a setting name, compared case-insensitively, to the matching string field of the column
// state; "combotable" gives &st.ComboTable. The two lists pair entry by entry, so they must keep
// the same order and length. An unknown name gives nullptr.
static QString* CampoConfig(ColumnState& st, const QString& nome) {
    static const QStringList nomes = {"ComboDataBase",  "ComboTable",        "ComboFieldCapture", "ComboFieldsShow",
                                      "ComboFieldsList", "ComboFieldsOrder", "ComboFieldsFilter", "ComboFieldsRelation",
                                      "ComboExtensor",  "PesqFieldCapture",  "PesqSQLExpression", "PesqBD",
                                      "PesqExtensor",   "ActionButtonExtensor"};
    QString* campos[] = {&st.ComboDataBase,     &st.ComboTable,       &st.ComboFieldCapture, &st.ComboFieldsShow,
                         &st.ComboFieldsList,   &st.ComboFieldsOrder, &st.ComboFieldsFilter, &st.ComboFieldsRelation,
                         &st.ComboExtensor,     &st.PesqFieldCapture, &st.PesqSQLExpression, &st.PesqBD,
                         &st.PesqExtensor,      &st.ActionButtonExtensor};
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes.at(i).compare(nome, Qt::CaseInsensitive) == 0) return campos[i];
    return nullptr;
}

QString GListV::ColumnConfig(int col, const QString& nome) const {
    // An unknown column or setting name reads as an empty string.
    if (!d_->Existe(col)) return {};
    QString* campo = CampoConfig(d_->E(col), nome);
    return campo ? *campo : QString();
}

// Stores the value, then mirrors it onto the column's lookup controller, creating the controller
// if needed. ActionButtonExtensor is only stored. ComboExtensor and the Pesq settings are stored
// too, with no controller call here.
void GListV::SetColumnConfig(int col, const QString& nome, const QString& valor) {
    if (!d_->Existe(col)) return;
    ColumnState& st = d_->E(col);
    QString* campo = CampoConfig(st, nome);
    if (!campo) return;
    *campo = valor;
    if (nome.compare(QStringLiteral("ActionButtonExtensor"), Qt::CaseInsensitive) == 0) return;
    FormataCampos* lk = GaranteLookup(st);
    if (nome.compare(QStringLiteral("ComboDataBase"), Qt::CaseInsensitive) == 0) {
        // Without an application connection the controller's database is left unchanged.
        if (GConnection* c = ConexaoAplicacao()) lk->SetDataBase(c->Item(valor));
    } else if (nome.compare(QStringLiteral("ComboTable"), Qt::CaseInsensitive) == 0) {
        lk->SetSource(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldCapture"), Qt::CaseInsensitive) == 0) {
        lk->SetBoundColumn(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldsShow"), Qt::CaseInsensitive) == 0) {
        lk->SetShowFields(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldsList"), Qt::CaseInsensitive) == 0) {
        lk->SetListFields(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldsOrder"), Qt::CaseInsensitive) == 0) {
        lk->SetOrderFields(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldsFilter"), Qt::CaseInsensitive) == 0) {
        lk->SetFilter(valor);
    } else if (nome.compare(QStringLiteral("ComboFieldsRelation"), Qt::CaseInsensitive) == 0) {
        lk->SetRelation(valor);
    }
}

// A missing column reads as kCorDaGrade, and colour writes to it are ignored.
qint64 GListV::ColumnTextColor(int col) const { return d_->Existe(col) ? d_->E(col).TextColor : kCorDaGrade; }
void GListV::SetColumnTextColor(int col, qint64 cor) {
    if (d_->Existe(col)) d_->E(col).TextColor = cor;
}
qint64 GListV::ColumnBackColor(int col) const { return d_->Existe(col) ? d_->E(col).BackColor : kCorDaGrade; }
void GListV::SetColumnBackColor(int col, qint64 cor) {
    if (d_->Existe(col)) d_->E(col).BackColor = cor;
}
qint64 GListV::ColumnHeaderTextColor(int col) const { return d_->Existe(col) ? d_->E(col).HeaderTextColor : kCorDaGrade; }
void GListV::SetColumnHeaderTextColor(int col, qint64 cor) {
    if (d_->Existe(col)) d_->E(col).HeaderTextColor = cor;
}
qint64 GListV::ColumnHeaderBackColor(int col) const { return d_->Existe(col) ? d_->E(col).HeaderBackColor : kCorDaGrade; }
void GListV::SetColumnHeaderBackColor(int col, qint64 cor) {
    if (d_->Existe(col)) d_->E(col).HeaderBackColor = cor;
}
bool GListV::ShowSumCol(int col) const { return d_->Existe(col) && d_->E(col).ShowSumCol; }
void GListV::SetShowSumCol(int col, bool v) {
    if (d_->Existe(col)) d_->E(col).ShowSumCol = v;
}
bool GListV::ShowMaxCol(int col) const { return d_->Existe(col) && d_->E(col).ShowMaxCol; }
void GListV::SetShowMaxCol(int col, bool v) {
    if (d_->Existe(col)) d_->E(col).ShowMaxCol = v;
}
bool GListV::ShowMinCol(int col) const { return d_->Existe(col) && d_->E(col).ShowMinCol; }
void GListV::SetShowMinCol(int col, bool v) {
    if (d_->Existe(col)) d_->E(col).ShowMinCol = v;
}
bool GListV::ShowAvgCol(int col) const { return d_->Existe(col) && d_->E(col).ShowAvgCol; }
void GListV::SetShowAvgCol(int col, bool v) {
    if (d_->Existe(col)) d_->E(col).ShowAvgCol = v;
}
long GListV::ColumnWidth(int col) const { return lista_ ? lista_->ColumnWidth(col) : 0; }
// The name is resolved first. An unknown name gives width 0.
long GListV::ColumnWidth(const QString& nome) const {
    const int n = d_->NumeroColuna(nome);
    return n ? ColumnWidth(n) : 0;
}
void GListV::SetColumnWidth(int col, double largura) {
    if (lista_) lista_->SetColumnWidth(col, largura);
}

QVariant GListV::ColumnValue(int vgRow, const QVariant& vgColumn) {
    const int n = d_->NumeroColuna(vgColumn);
    if (!n) return {};
    // vgRow counts from 1, and -1 means the current row: vgRow 1 reads row 0. Bound columns return
    // the stored value, while others return the displayed text.
    const int linha = vgRow == -1 ? Row() : vgRow - 1;
    return d_->Vinculada(n) ? d_->GetCellValue(linha, n) : QVariant(d_->GetCellText(linha, n));
}

// The row argument is not used. The value goes to the editing helper for the resolved column, and
// an unknown column is ignored.
void GListV::SetColumnValue(int, const QVariant& vgColumn, const QVariant& valor) {
    const int n = d_->NumeroColuna(vgColumn);
    if (n) e_->SetColumnValue(n, valor);
}

// The second argument selects the aggregate: 0 sum, 1 max, 2 min, 3 average.
double GListV::GetColumnSum(int col) { return a_->Total(col, 0); }
double GListV::GetColumnMax(int col) { return a_->Total(col, 1); }
double GListV::GetColumnMin(int col) { return a_->Total(col, 2); }
double GListV::GetColumnAvg(int col) { return a_->Total(col, 3); }

// Builds the column data from the options, or from an existing column when one is given, and
// appends it as the last column. It then fills that column's state, attaches a lookup controller
// if needed, works out the width, prepares its filter cell and lays out the view.
void GListV::AddColumn(GColumn* vgCol, FormataCampos* txtCampo, const OpcoesColuna& o) {
    DadosColuna dados;
    int tipo = o.vgTipo;
    double tamanho = o.vgSize;
    if (!vgCol) {
        dados.Name = o.vgCampo.isEmpty() ? o.vgTitulo : o.vgCampo;
        dados.Title = o.vgTitulo;
        dados.Tipo = tipo;
        dados.Mask = o.vgMask;
        // A numeric column with no mask gets one '9' per unit of size, with the size truncated: 5
        // or 5.7 both give "99999".
        if (tipo == TIPO_NUMERICO && dados.Mask.isEmpty() && tamanho >= 1) dados.Mask = QString(int(tamanho), u'9');
        dados.Size = tamanho;
        dados.QDecimal = 0;
        dados.Hidden = !o.vgPoeNoGrid;
        dados.NameFilter = o.vgCampo;
    } else {
        dados = vgCol->Dados();
        // The title stands in for the name when the source column has none.
        dados.Name = vgCol->Name().isEmpty() ? vgCol->Title() : vgCol->Name();
        dados.Tipo = vgCol->ColumnType();
        // The column is hidden if the options keep it off the grid or the source column is already
        // hidden.
        dados.Hidden = !o.vgPoeNoGrid || vgCol->Hidden();
        dados.NameFilter = vgCol->Name();
        dados.Nullable = vgCol->Nullable();
        tipo = vgCol->ColumnType();
        // Memo and image columns keep the size from the options; every other type takes the source
        // column's size.
        if (tipo != TIPO_MEMO && tipo != TIPO_IMAGEM) tamanho = vgCol->Size();
    }
    GColumn* col = d_->Columns.Add(dados);
    col->SetColumnType(tipo);
    // The new column is always appended, so its number equals the column count.
    const int n = d_->Columns.Count();
    d_->ColunasMudaram();

    // The state vector only grows here, so E(n) is valid. Recomeca clears any state left from an
    // earlier column with the same number.
    if (int(d_->Estados.size()) < n) d_->Estados.resize(size_t(n));
    ColumnState& st = d_->E(n);
    st.Recomeca();
    QString banco = o.vgComboDatabase, tabela = o.vgComboTable, captura = o.vgComboFieldCapture,
            mostra = o.vgComboFieldsShow, lista = o.vgComboFieldsList, ordem = o.vgComboFieldsOrder,
            filtro = o.vgComboFieldsFilter, relacao = o.vgComboFieldsRelation, pesqCaptura = o.vgPesqFieldCapture,
            pesqSql = o.vgPesqSQLExpression, pesqBd = o.vgPesqBD;
    // Explicit options win. The form field only fills settings that are still empty, and its
    // database contributes its name.
    if (txtCampo) {
        auto preenche = [](QString& alvo, const QString& valor) {
            if (alvo.isEmpty()) alvo = valor;
        };
        if (banco.isEmpty() && txtCampo->BancoDados()) banco = txtCampo->BancoDados()->Name();
        preenche(tabela, txtCampo->Source());
        preenche(captura, txtCampo->BoundColumn());
        preenche(mostra, txtCampo->ShowFields());
        preenche(lista, txtCampo->ListFields());
        preenche(ordem, txtCampo->OrderFields());
        preenche(filtro, txtCampo->Filter());
        preenche(relacao, txtCampo->Relation());
        preenche(pesqCaptura, txtCampo->PesqFieldCapture());
        preenche(pesqSql, txtCampo->PesqSQLExpression());
        preenche(pesqBd, txtCampo->PesqBD);
        // With a form field, its lock overrides vgColumnLocked from the options.
        st.Locked = txtCampo->Locked();
        st.FormField = txtCampo;
    } else {
        st.Locked = o.vgColumnLocked;
    }
    st.ComboDataBase = banco;
    st.ComboTable = tabela;
    st.ComboFieldCapture = captura;
    st.ComboFieldsShow = mostra;
    st.ComboFieldsList = lista;
    st.ComboFieldsOrder = ordem;
    st.ComboFieldsFilter = filtro;
    st.ComboFieldsRelation = relacao;
    st.ComboExtensor = o.vgComboExtensor;
    st.PesqFieldCapture = pesqCaptura;
    st.PesqSQLExpression = pesqSql;
    st.PesqBD = pesqBd;
    st.PesqExtensor = o.vgPesqExtensor;
    st.PesqModoAbertura = o.vgPesqModoAbertura;
    st.ActionButtonExtensor = o.vgActionButtonExtensor;
    st.TextColor = o.vgColumnTextColor;
    st.BackColor = o.vgColumnBackColor;
    st.HeaderTextColor = o.vgTitColumnTextColor;
    st.HeaderBackColor = o.vgTitColumnBackColor;

    // A lookup controller is attached only when the column has a search expression, an action
    // button extensor above 0, a combo table or a combo field list.
    if (!st.PesqSQLExpression.isEmpty() || ColumnState::Extensor(st.ActionButtonExtensor) > 0 || !st.ComboTable.isEmpty() ||
        !st.ComboFieldsList.isEmpty()) {
        GaranteLookup(st);
        CopiaLookup(st, tipo);
    }

    st.Alignment = tipo == TIPO_NUMERICO ? 1 : 0;
    double largura = o.vgColumnWidth;
    // Widths below 1 are computed, except -1, which asks the view to size the column. The computed
    // width is max(title length, size) times the width of "X". For title "Nome" and size 10, that
    // is 10 × the "X" width. Without a view, 8 × TwipsPorPixelX is used for the "X" width, and a
    // size below 1 gives a fixed 117 × TwipsPorPixelX.
    if (largura < 1 && largura != -1) {
        const int x = lista_ ? std::max(1, lista_->TextWidth(QStringLiteral("X"))) : 8 * TwipsPorPixelX();
        largura = tamanho < 1 ? 117.0 * TwipsPorPixelX()
                              : std::max<double>(col->Title().size(), tamanho) * x;
        // Never narrower than its title with the header's margins and a sort mark beside it.
        if (lista_) largura = std::max<double>(largura, lista_->LarguraDoTitulo(col->Title()));
    }
    // The column starts at its own number in display order, with no sort direction or precedence.
    st.Position = st.InitialPosition = n;
    st.OrderDirection = st.OrderPrecedence = 0;
    // The -1 request is stored as 0 until the view sizes the column.
    st.Width = st.InitialWidth = largura < 0 ? 0 : largura;

    // The filter cell is created once per column number and reused if one already exists.
    if (!f_->Campo(n)) f_->CriaCampo(n);
    f_->PreparaColuna(n);
    if (lista_) {
        lista_->ColunasMudaram();
        if (largura == -1) {
            lista_->SetColumnWidth(n, -1);
            // InitialWidth takes Width as it stands after the view's sizing call.
            st.InitialWidth = st.Width;
        }
        lista_->LayoutColumns();
        lista_->ForcaCol(n);
    }
    // The cache is resized so that it has room for the new column.
    if (d_->CacheSize > 0) d_->RedimensionaCache();
}

void GListV::ClearColumns() {
    // Columns are removed from the last one down. The per-column state vector is left as it is;
    // AddColumn resets each entry when the number is reused.
    d_->ColunasMudaram();
    while (d_->Columns.Count() > 0) d_->Columns.Remove(d_->Columns.Count());
    if (lista_) {
        lista_->ColunasMudaram();
        // ForcaCol(-1) leaves the view with no current column.
        lista_->ForcaCol(-1);
    }
}

void GListV::DeleteCols() {
    if (lista_) lista_->DeleteCols();
}

void GListV::AddItem(const QString& vgValor) { d_->AddItem(vgValor); }
void GListV::RemoveItem(int vgIndex) { d_->RemoveItem(vgIndex); }
void GListV::ClearItems() { d_->ClearItems(); }
void GListV::SetItemCount(int nItems) { d_->SetItemCount(nItems); }

QVariantList GListV::GetColumnValues(int row) { return d_->GetRowValues(row); }
QRect GListV::GetItemInfo(int row) const { return lista_ ? lista_->GetItemInfo(row) : QRect(); }

void GListV::SaveEdit() { e_->EndRowEdit(true, true); }
void GListV::CancelEdit() { e_->CancelEdit(); }
void GListV::DeleteRecords(bool DeleteAll, bool ChangeStatus) { e_->DeleteSelectedRecords(DeleteAll, ChangeStatus); }
void GListV::BotClick(int index) { e_->BotClick(index); }
void GListV::Finalize() { e_->Finalize(); }

void GListV::SetLeitura(std::shared_ptr<LeituraRestrita> leitura) {
    d_->Leitura = std::move(leitura);
}

void GListV::OpenRecordSet(const QString& vgSQL, int vgCursorType, bool vgAutoColumn, const QString& vgWh,
                           const QString& vgOrd, int vgTop, int vgNDb, bool vgNative, bool vgForceOpen) {
    d_->OpenRecordSet(vgSQL, vgCursorType, vgAutoColumn, vgWh, vgOrd, vgTop, vgNDb, vgNative, vgForceOpen);
}
void GListV::RefreshRecordSet() { d_->RefreshRecordSet(); }
void GListV::CloseRecordset() { d_->CloseRecordset(); }
void GListV::ClearOrderAllColumns() { d_->ClearOrderAllColumns(); }
void GListV::ClearFilterBar() { f_->Limpa(); }

void GListV::SetFocusFilter() {
    // Acts only with a view, a current column of at least 1 and a visible filter bar. Pending
    // filter and order are applied, events are processed so the view settles, and then the current
    // column's filter box gets focus.
    if (!lista_ || lista_->Col() < 1 || !lista_->Aparencia().ShowFilterBar) return;
    ApplyFilterAndOrder();
    QCoreApplication::processEvents();
    lista_->FocaFiltro(lista_->Col());
}

bool GListV::SearchItem(const QString& vgColumn, QString& vgSearch) { return a_->SearchItem(vgColumn, vgSearch); }

// --- the view's members

int GListV::Row() const { return lista_ ? lista_->Row() : -1; }
int GListV::SelectedItem() const { return lista_ ? lista_->SelectedItem() : -1; }
int GListV::Col() const { return lista_ ? lista_->Col() : -1; }
void GListV::SetCol(int coluna) {
    if (lista_) lista_->SetCol(coluna);
}
void GListV::SelecionaItem(int vgRow) {
    if (lista_) lista_->SelecionaItem(vgRow);
}
void GListV::SelectFirstItem() {
    if (lista_) lista_->SelectFirstItem();
}
void GListV::SelectLastItem() {
    if (lista_) lista_->SelectLastItem();
}
void GListV::SelectNextItem() {
    if (lista_) lista_->SelectNextItem();
}
void GListV::SelectPreviousItem() {
    if (lista_) lista_->SelectPreviousItem();
}
int GListV::SelectedRowsCount() const { return lista_ ? lista_->SelectedRowsCount() : 0; }
int GListV::GetSelectedRowNumber(int n) const { return lista_ ? lista_->GetSelectedRowNumber(n) : 0; }
int GListV::GetColNumber(int n) const { return lista_ ? lista_->GetColNumber(n) : 1; }
void GListV::AddControlIgnoreFocus(QWidget* controle) {
    if (lista_) lista_->AddControlIgnoreFocus(controle);
}
void GListV::Refresh(bool vgClearCache) {
    // The cache is emptied only on request; the view refreshes either way.
    if (vgClearCache) d_->EsvaziaCache();
    if (lista_) lista_->Refresh();
}

// --- FonteGrade

int GListV::ColumnCount() const { return d_->NumColunas(); }

// Describes a column to the view; a missing column gives a default description. A column counts as
// bound when its filter name is not empty.
DescricaoColuna GListV::Coluna(int coluna) const {
    DescricaoColuna r;
    const GColumn* c = d_->C(coluna);
    if (!c) return r;
    const ColumnState& st = d_->E(coluna);
    r.Nome = c->Name();
    r.Titulo = c->Title();
    r.Tipo = c->ColumnType();
    r.Mascara = c->Mask();
    r.Tamanho = int(c->Size());
    r.Oculta = c->Hidden();
    r.Vinculada = !c->NameFilter().isEmpty();
    r.TemComboTable = !st.ComboTable.isEmpty();
    r.TemComboFieldsList = !st.ComboFieldsList.isEmpty();
    if (r.TemComboTable && !st.ComboFieldsList.isEmpty()) {
        // The first entry of the field list, up to ';' and trimmed, is looked up in the column
        // dictionary: "CODIGO; NOME" checks "CODIGO". The lookup is numeric only if that entry is
        // a numeric column.
        const QString primeiro = st.ComboFieldsList.section(QLatin1Char(';'), 0, 0).trimmed();
        const GColumn* dc = DicionarioColunas().Item(primeiro);
        r.LookupNumerico = dc && dc->ColumnType() == TIPO_NUMERICO;
    }
    return r;
}

VistaColuna& GListV::EstadoColuna(int coluna) { return d_->E(coluna); }
int GListV::ItemCount() const { return d_->ItemCount; }
int GListV::ListCount() const { return d_->ListCount; }
QString GListV::TextoCelula(int linha, int coluna) { return d_->GetCellText(linha, coluna); }
QVariant GListV::ValorCelula(int linha, int coluna) { return d_->GetCellValue(linha, coluna); }

void GListV::AjustaCores(int linha, int coluna, CoresCelula& cores) {
    // Cached colours are used only when the cache is on, the row is real, and the selected row is
    // not being edited (Status 1). A row being edited always asks the listener afresh.
    const bool cache = d_->CacheSize > 0 && linha >= 0 && Status(-1) == 1;
    if (cache) {
        d_->EnsureRowCached(linha);
        if (GListVDados::Celula* c = d_->CelulaCache(linha, coluna); c && c->temCor) {
            cores = c->cores;
            return;
        }
    }
    // Without a listener, cores stays as the caller passed it, and that value is what gets cached.
    if (listener_) listener_->GetColor(*this, linha, coluna, cores);
    if (cache)
        if (GListVDados::Celula* c = d_->CelulaCache(linha, coluna)) {
            c->cores = cores;
            c->temCor = true;
        }
}

QString GListV::TextoAgregado(int coluna, int barra) { return a_->TextoAgregado(coluna, barra); }

// Returns 1 for any row other than the selected one or when not editing, 2 for an insertion row
// being edited and 3 for an existing row being edited. -1 stands for the selected row.
int GListV::Status(int linha) const {
    const int selecionada = SelectedItem();
    if (linha == -1) linha = selecionada;
    if (linha < 0 || linha != selecionada || !d_->Editing) return 1;
    return d_->EhLinhaInsercao(linha) ? 2 : 3;
}

bool GListV::Editing() const { return d_->Editing; }
bool GListV::PreEditing() const { return d_->PreEditing; }
void GListV::DefinePreEditing(bool valor) { d_->PreEditing = valor; }
void GListV::DefineEditing(bool valor) { d_->Editing = valor; }
int GListV::EditRow() const { return d_->EditRow; }
int GListV::EditCol() const { return d_->EditCol; }
bool GListV::ListMode() const { return d_->ModoLista() || d_->ListModeFlag; }
bool GListV::TemRecordset() const { return !d_->SQLSource.isEmpty(); }
bool GListV::LinhasProntas() const { return d_->ModoLista() || d_->BuscaCompleta(); }
int GListV::InitialTop() const { return d_->InitialTop; }

// Names are matched case-insensitively. An unknown name returns an invalid QVariant.
QVariant GListV::PropriedadeDados(const QString& nome) const {
    const QString n = nome.toLower();
    if (n == u"allowedit") return d_->AllowEdit;
    if (n == u"allowinsert") return d_->AllowInsert;
    if (n == u"allowdelete") return d_->AllowDelete;
    if (n == u"manualupdate") return d_->ManualUpdate;
    if (n == u"manualdelete") return d_->ManualDelete;
    if (n == u"navigationaddmode") return d_->NavigationAddMode;
    if (n == u"navigationeditnavigation") return d_->NavigationEditNavigation;
    if (n == u"uboundmode") return d_->UboundMode;
    if (n == u"removeinitialtop") return d_->RemoveInitialTop;
    if (n == u"autoapplyfilter") return d_->AutoApplyFilter;
    if (n == u"autorebind") return d_->AutoRebind;
    if (n == u"columncount") return d_->NumColunas();
    if (n == u"cachesize") return d_->CacheSize;
    return {};
}

// Values are routed through the public setters so their side effects happen. Unknown names are
// ignored.
void GListV::DefinePropriedadeDados(const QString& nome, const QVariant& valor) {
    const QString n = nome.toLower();
    if (n == u"allowedit") SetAllowEdit(valor.toBool());
    else if (n == u"allowinsert") SetAllowInsert(valor.toBool());
    else if (n == u"allowdelete") SetAllowDelete(valor.toBool());
    else if (n == u"manualupdate") SetManualUpdate(valor.toBool());
    else if (n == u"manualdelete") SetManualDelete(valor.toBool());
    else if (n == u"navigationaddmode") SetNavigationAddMode(valor.toInt());
    else if (n == u"navigationeditnavigation") SetNavigationEditNavigation(valor.toInt());
    else if (n == u"uboundmode") SetUboundMode(valor.toBool());
    else if (n == u"removeinitialtop") SetRemoveInitialTop(valor.toBool());
    else if (n == u"autoapplyfilter") SetAutoApplyFilter(valor.toBool());
    else if (n == u"autorebind") SetAutoRebind(valor.toBool());
    else if (n == u"columncount") SetColumnCount(valor.toInt());
    else if (n == u"cachesize") SetCacheSize(valor.toInt());
}

void GListV::LoadRowValues(int linha) { e_->LoadRowValues(linha); }
void GListV::EsqueceLinhaEdicao() { d_->EditRow = -1; }
void GListV::PositionRecordset(int linha, bool reportaSkip) { d_->PositionRecordset(linha, reportaSkip); }
bool GListV::Searching() const { return d_->Searching; }
void GListV::ClearSearch() { a_->ClearSearch(); }
int GListV::SkipReportedRow() const { return d_->SkipReportedRow; }
void GListV::ZeraTotaisSelecionados() {
    // Clears the selection totals of every column, numbered from 1 to the column count.
    for (int i = 1; i <= d_->NumColunas(); ++i) {
        ColumnState& st = d_->E(i);
        st.SelSum = st.SelMax = st.SelMin = st.SelAvg = 0;
    }
}

// A cell is open for editing only when it is enabled and not locked.
bool GListV::CelulaLiberada(int linha, int coluna) {
    bool habilitada = true;
    bool travada = false;
    e_->ComputeCellLock(linha, coluna, habilitada, travada);
    return habilitada && !travada;
}

bool GListV::SetupCellEditor(QWidget* suporte) { return e_->SetupCellEditor(suporte); }
QWidget* GListV::EditorCelula() const { return e_->EditorCelula(); }
bool GListV::EditorPegaSeta(int vk, int shift) { return e_->EditorPegaSeta(vk, shift); }
bool GListV::AbreListaDaCelula() { return e_->AbreLista(); }
bool GListV::ValidateCell() { return e_->ValidateCell(); }
bool GListV::EndRowEdit(bool salva, bool fecha) { return e_->EndRowEdit(salva, fecha); }
void GListV::ToggleCheckCell() { e_->ToggleCheckCell(); }
void GListV::DeleteSelectedRecords() { e_->DeleteSelectedRecords(false, true); }
void GListV::ReBind() { d_->ReBind(); }

// Errors from filtering or ordering are shown with code 3801 instead of being passed to the
// caller.
void GListV::ApplyFilterAndOrder() {
    try {
        d_->ApplyFilterAndOrder();
    } catch (const GErro& e) {
        e_->MostraFalha(e, 3801);
    }
}

void GListV::AplicaFiltroAoEntrar() {
    // Skipped while d_->FiltroRecusado is set.
    if (!d_->FiltroRecusado) ApplyFilterAndOrder();
}

void GListV::DefineOrderColumn(int coluna, int ordem) {
    try {
        d_->DefineOrderColumn(coluna, ordem);
    } catch (const GErro& e) {
        e_->MostraFalha(e, 3801);
    }
}

void GListV::ComputeLocalTotals(bool selecionadas) { a_->ComputeLocalTotals(selecionadas); }
void GListV::SetAllColumnsScalar(int tipo) { a_->SetAllColumnsScalar(tipo); }
void GListV::PreparaFiltro(int coluna, QLineEdit* caixa, QToolButton* botao) { f_->Prepara(coluna, caixa, botao); }
bool GListV::TeclaFiltro(int coluna, int vk, int shift) { return f_->Tecla(coluna, vk, shift); }
bool GListV::CaractereFiltro(int coluna, int codigo) { return f_->Caractere(coluna, codigo); }
void GListV::FocoFiltro(int coluna, bool ganhou) { f_->Foco(coluna, ganhou); }
void GListV::TopDigitado() { ApplyFilterAndOrder(); }

void GListV::EventoKeyDown(int& vk, int shift) {
    // The listener may change KeyCode; whatever it leaves is written back to vk, so it can replace
    // the key the view goes on to handle.
    ArgsTecla a{vk, shift, d_->EditValues()};
    if (listener_) listener_->KeyDown(*this, a);
    vk = a.KeyCode;
}
void GListV::EventoKeyUp(int& vk, int shift) {
    ArgsTecla a{vk, shift, d_->EditValues()};
    if (listener_) listener_->KeyUp(*this, a);
    vk = a.KeyCode;
}
void GListV::EventoKeyPress(int& vk, int shift) {
    ArgsTecla a{vk, shift, d_->EditValues()};
    if (listener_) listener_->KeyPress(*this, a);
    vk = a.KeyCode;
}
void GListV::EventoItemClick(int linha) {
    if (listener_) listener_->ItemClick(*this, linha, d_->OriginalValues());
}
void GListV::EventoItemSelect(int linha) {
    // A selection made while no search is in progress clears the search state first.
    if (!d_->Searching) a_->ClearSearch();
    if (listener_) listener_->ItemSelect(*this, linha, d_->OriginalValues());
}
void GListV::EventoSkipInsercao(int linha) {
    // The row is recorded before the listener runs, so SkipReportedRow already holds it during the
    // call. The listener gets an empty value list and -2 as a qint16.
    d_->SkipReportedRow = linha;
    if (listener_) listener_->SkipRecord(*this, QVariantList(), QVariant(qint16(-2)));
}
void GListV::FocoDaGrade(bool ganhou) {
    // Losing focus stops the filter timer; gaining focus does nothing here.
    if (!ganhou) f_->ParaTimer();
}
// True when the widget's window is the editor's calendar form, any calculator form, or the
// editor's search form when one exists. A null widget gives false.
bool GListV::JanelaDoEditor(const QWidget* w) const {
    if (!w) return false;
    const QWidget* janela = w->window();
    const FormataCampos& editor = e_->Editor();
    return janela == editor.vgfrmGMCale() || qobject_cast<const frmGMCalc*>(janela) ||
           (editor.vgfrmPesquisa() && janela == editor.vgfrmPesquisa());
}

// Walks from the control up through its parents, stopping before limite, and returns the first
// grid found. The control itself is checked first.
GListV* GListV::DoControle(QWidget* controle, const QWidget* limite) {
    for (QWidget* w = controle; w && w != limite; w = w->parentWidget())
        if (auto* grade = qobject_cast<GListV*>(w)) return grade;
    return nullptr;
}

// Each of these events reaches the listener only when one is set.
void GListV::EventoMouseMove() {
    if (listener_) listener_->MouseMove(*this);
}
void GListV::EventoMenuButtonClick(bool& cancela) {
    if (listener_) listener_->MenuButtonClick(*this, cancela);
}
void GListV::EventoCloseButtonClick() {
    if (listener_) listener_->CloseButtonClick(*this);
}

} // namespace zorv
