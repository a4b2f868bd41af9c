/*
 * Runs the in-cell editing of the grid: one FormataCampos controller drives either a single-line
 * box or a memo box, plus three side buttons, all placed over the current cell's host widget.
 * SetupCellEditor loads a cell's column state into the controller. EditorMudou, SetColumnValue and
 * ToggleCheckCell record changes in each ColumnState (EditValue, EditText, Changed) and start the
 * row edit. EndRowEdit checks the row and has SaveRecord write it inside a transaction, or lets
 * the listener save it under ManualUpdate; DeleteSelectedRecords removes rows and undoes the whole
 * call on failure. The edit state (EditRow, EditCol, Editing, PreEditing) lives in GListVDados,
 * and Quieto brackets the grid's own writes so EditorMudou ignores them.
 */
#include "GListVEdicao.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolButton>
#include <optional>

#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVAgregados.h"
#include "GListVDados.h"
#include "GListVFiltro.h"
#include "GListVLista.h"
#include "GListVListener.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "MovimentoDaPessoa.h"
#include "Numeros.h"
#include "Recursos.h"
#include "VbDate.h"

namespace zorv {

namespace {

// A failed save with this error number sets Gravacao::rele, so EndRowEdit rereads the row and
// rebinds instead of keeping the refused row open.
constexpr long kErroConcorrencia = -2147217864L;
// Put in the error box when a refusal message carries no "origin|" part.
constexpr int kErroRecusa = 3800;
// Thrown and shown when a delete is refused with a message; the resource string of the same number
// is that case's message.
constexpr int kErroExclusao = 3801;
// A delete failure with this number shows resource text 54 instead of "number - description".
constexpr int kErroMaisDeUm = 3600;
// Resource text for a date cell holding something that is not a date; it takes the column's title
// in upper case.
constexpr int kTextoCelulaIlegal = 26300;

// Text form used to compare values: invalid and null both give an empty string, and a CStr failure
// falls back to QVariant::toString, so a comparison never throws.
QString TextoDe(const QVariant& v) {
    if (!v.isValid() || EhNulo(v)) return {};
    try {
        return CStr(v);
    } catch (const GErro&) {
        return v.toString();
    }
}

// A message "origin|number - description" fills the error box's origin, number and description.
void DecompoeMensagem(DBox& caixa, const QString& mensagem) {
    // Example: "Form|3800 - Bad value" gives the origin "Form", a number read by Val from "3800 -
    // Bad value", and the description "Bad value". Without a dash, the whole part after the first
    // '|' becomes the description.
    caixa.Origem = mensagem.section(u'|', 0, 0);
    const QString resto = mensagem.section(u'|', 1);
    caixa.NumErro(long(Val(resto)));
    const int traco = resto.indexOf(u'-');
    caixa.Description = traco >= 0 ? resto.mid(traco + 1).trimmed() : resto;
}

// While the grid writes to its own editor or recalculates, changes are not the user's.
class Quieto {
public:
    // Raises the list's quiet count for this object's lifetime; EditorMudou returns at once while
    // the count is above zero. A null list view is allowed and does nothing.
    explicit Quieto(GListVLista* v) : v_(v) {
        if (v_) v_->ElevaQuiet();
    }
    ~Quieto() {
        if (v_) v_->BaixaQuiet();
    }

private:
    GListVLista* v_;
};

} // namespace

// Every change the controller reports reaches EditorMudou; the grid's own writes are wrapped in
// Quieto so they are not taken as typing.
GListVEdicao::GListVEdicao(GListV& grade) : g_(grade), editor_(std::make_unique<FormataCampos>()) {
    connect(editor_.get(), &FormataCampos::Alterado, this, &GListVEdicao::EditorMudou);
}

GListVEdicao::~GListVEdicao() = default;

// The box the cell's controller holds: the memo's while a memo cell is set up, even before it
// is first shown.
QWidget* GListVEdicao::EditorCelula() const {
    if (txtEditMult_ && editor_->CtPriWidget() == txtEditMult_) return txtEditMult_;
    return txtEdit_;
}

// Null for any index outside 0..2.
QToolButton* GListVEdicao::BotaoEditor(int indice) const {
    return indice >= 0 && indice < 3 ? botoes_[size_t(indice)].data() : nullptr;
}

// Starts as enabled and unlocked, and a missing column keeps that. The column's Locked flag and
// the listener's GetTextEnable come first. A cell can be changed only when it is bound, SQLSource
// is set, a recordset exists and the row kind is allowed: an existing row needs AllowEdit and
// RsEditable, the insertion row needs AllowInsert and RsInsertable. The result is also stored in
// LockedNow.
void GListVEdicao::ComputeCellLock(int linha, int coluna, bool& habilitada, bool& travada) {
    GListVDados& d = g_.Dados();
    habilitada = true;
    travada = false;
    if (!d.Existe(coluna)) return;
    ColumnState& st = d.E(coluna);
    travada = st.Locked;
    if (g_.listener_) g_.listener_->GetTextEnable(g_, linha, coluna, habilitada);
    if (habilitada && !travada) {
        const bool insercao = d.EhLinhaInsercao(linha);
        // Example: on the insertion row with AllowInsert true but RsInsertable false, podeMudar is
        // false and the cell ends up locked.
        const bool podeMudar = (d.AllowEdit && d.RsEditable && !insercao) || (insercao && d.AllowInsert && d.RsInsertable);
        if (d.Vinculada(coluna) && !d.SQLSource.isEmpty() && d.Rs() && podeMudar) {
            // The recordset decides per field by its filter name; only a field it allows is
            // offered to the listener, which may still lock it.
            travada = !d.Rs()->EditableField(d.C(coluna)->NameFilter());
            if (!travada && g_.listener_)
                g_.listener_->GetColumnLocked(g_, linha, coluna, d.EditValues(), st.FormField, travada);
        } else {
            travada = true;
        }
    }
    st.LockedNow = travada;
}

void GListVEdicao::CriaEditores(QWidget* suporte) {
    // The boxes and buttons are made once per host widget; a later call with the same host reuses
    // them.
    if (suporte_ == suporte && txtEdit_) return;
    suporte_ = suporte;
    txtEdit_ = new QLineEdit(suporte);
    txtEdit_->setFrame(false);
    txtEdit_->hide();
    txtEditMult_ = new QPlainTextEdit(suporte);
    txtEditMult_->setFrameShape(QFrame::NoFrame);
    txtEditMult_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A row is one line high: the note's first line shows whole in it.
    txtEditMult_->document()->setDocumentMargin(0);
    txtEditMult_->hide();
    // Double clicks in either box reach eventFilter. The memo is watched on its viewport because
    // that widget is the one QPlainTextEdit's mouse events go to.
    txtEdit_->installEventFilter(this);
    txtEditMult_->viewport()->installEventFilter(this);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(suporte);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        // Each button passes its own index (0 action, 1 search, 2 list) to PressionaBotao.
        connect(b, &QToolButton::clicked, this, [this, i] { PressionaBotao(i); });
        botoes_[size_t(i)] = b;
    }
}

bool GListVEdicao::eventFilter(QObject* objeto, QEvent* evento) {
    // A double click in either box is offered to the listener with the row's edit values and the
    // current column; the event then goes on as usual.
    if (evento->type() == QEvent::MouseButtonDblClick &&
        (objeto == txtEdit_.data() || (txtEditMult_ && objeto == txtEditMult_->viewport()))) {
        bool cancela = false;
        if (g_.listener_) g_.listener_->ActionDoubleClick(g_, g_.Dados().EditValues(), g_.lista_ ? g_.lista_->Col() : -1, cancela);
    }
    return QObject::eventFilter(objeto, evento);
}

// Quieto keeps this write from counting as a user edit; selecting all of the text makes the next
// keystroke replace it.
void GListVEdicao::EscreveEditor(const QVariant& valor, const QString& texto) {
    Quieto q(g_.lista_);
    editor_->SetSetOriginalValue(true);
    editor_->SetValue(valor);
    // A value the controller cannot show by itself (an unbound cell) takes the cell's text.
    if (editor_->Text().isEmpty() && !texto.isEmpty()) editor_->SetText(texto);
    editor_->SetSel(0, int(editor_->Text().size()));
}

// Buttons are laid out from the host's right edge leftwards, each as tall as the host and at most
// 16 px wide; the box fills from x=2 up to the leftmost visible button. Example: for a 200x20 host
// with buttons 0 and 2 shown, button 2 sits at x=183, button 0 at x=167, and the box is 165 wide.
void GListVEdicao::PosicionaEditor() {
    if (!suporte_) return;
    const int largura = suporte_->width();
    const int altura = suporte_->height();
    int direita = largura - 1;
    for (int i = 2; i >= 0; --i) {
        QToolButton* b = botoes_[size_t(i)];
        if (!b) continue;
        if (botaoVisivel_[size_t(i)]) {
            const int lb = std::min(altura, 16);
            direita -= lb;
            b->setGeometry(direita, 0, lb, altura);
            b->show();
            b->raise();
        } else {
            b->hide();
        }
    }
    QWidget* caixa = EditorCelula();
    if (caixa) {
        // The max keeps the box at least 1 px wide when the buttons take the whole host.
        caixa->setGeometry(2, 0, std::max(1, direita - 2), altura);
        caixa->show();
        caixa->raise();
    }
}

// Returns true when a text box now stands over the cell, and false for a missing column or a logic
// column, whose cells are toggled by ToggleCheckCell. Coming back to the same cell only places the
// editor again; a new cell gets its lock, buttons, search and look-up settings, mask and value
// from scratch.
bool GListVEdicao::SetupCellEditor(QWidget* suporte) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    const int col = v ? v->Col() : -1;
    const int linha = v ? v->SelectedItem() : -1;
    if (!d.Existe(col)) return false;
    CriaEditores(suporte);
    const GColumn* c = d.C(col);
    ColumnState& st = d.E(col);
    const bool mesmaCelula = d.EditCol == col && d.EditRow == linha;
    if (!mesmaCelula) {
        // Commits before EditCol is overwritten, because CommitEditor reads the column from
        // EditCol. A move to another row in the same column commits nothing here.
        if (d.EditCol != col && d.Editing) CommitEditor();
        if (EditorCelula() && EditorCelula()->isVisible()) {
            Quieto q(v);
            editor_->SetText(QString());
        }
        // PreEditing marks the cell as entered but not yet changed; EditorMudou accepts changes
        // only in this state or while Editing.
        d.PreEditing = true;
        d.EditCol = col;
        d.EditRow = linha;
    }
    if (c->ColumnType() == TIPO_LOGICO) {
        if (txtEdit_) txtEdit_->hide();
        if (txtEditMult_) txtEditMult_->hide();
        return false;
    }
    if (mesmaCelula) {
        PosicionaEditor();
        return true;
    }

    // The lock is worked out once per cell entry and kept in celulaHabilitada_ and celulaTravada_.
    ComputeCellLock(linha, col, celulaHabilitada_, celulaTravada_);
    const bool memo = c->ColumnType() == TIPO_MEMO;
    QWidget* caixa = memo ? static_cast<QWidget*>(txtEditMult_.data()) : static_cast<QWidget*>(txtEdit_.data());
    QWidget* outra = memo ? static_cast<QWidget*>(txtEdit_.data()) : static_cast<QWidget*>(txtEditMult_.data());
    if (outra) outra->hide();

    Quieto q(v);
    editor_->SetCtPri(caixa);
    FormataCampos* ff = st.FormField;
    // A positive extensor forces the button, zero leaves it to the form field's own button, and a
    // negative value hides it. Example: extensor 0 with a form field whose CtBot(0) is set shows
    // the action button.
    auto mostra = [&](int extensor, bool doForm) { return extensor > 0 || (extensor == 0 && doForm); };
    botaoVisivel_[0] = mostra(ColumnState::Extensor(st.ActionButtonExtensor), ff && ff->CtBot(0));
    // The search button stays only if the listener supplies SQL for this row; an expression stored
    // earlier does not keep it visible.
    bool pesquisa = mostra(ColumnState::Extensor(st.PesqExtensor), ff && ff->CtBot(1));
    if (pesquisa) {
        QString sql;
        if (g_.listener_) g_.listener_->GetColumnSQLSearch(g_, col, d.EditValues(), sql);
        if (!sql.isEmpty()) st.PesqSQLExpression = sql;
        pesquisa = !sql.isEmpty();
    }
    botaoVisivel_[1] = pesquisa;
    // The list button needs a look-up column when forced by the extensor, or the form field's list
    // button when the extensor is zero.
    botaoVisivel_[2] = (ColumnState::Extensor(st.ComboExtensor) > 0 && st.EhLookup()) ||
                       (ColumnState::Extensor(st.ComboExtensor) == 0 && ff && ff->CtBot(2));
    for (int i = 0; i < 3; ++i) {
        QToolButton* b = botoes_[size_t(i)];
        if (!b) continue;
        const int ext = ColumnState::Extensor(i == 0 ? st.ActionButtonExtensor : i == 1 ? st.PesqExtensor : st.ComboExtensor);
        // Extensors above 2 label the button with one character derived from the value; the others
        // show "...".
        b->setText(ext > 2 ? QString(QChar(62 + ext)) : QStringLiteral("..."));
    }

    // Search settings come from the column, or are cleared, with opening mode 2, when it has no
    // search expression.
    if (!st.PesqSQLExpression.isEmpty()) {
        editor_->SetPesqFieldCapture(st.PesqFieldCapture);
        editor_->SetPesqSQLExpression(st.PesqSQLExpression);
        editor_->PesqBD = st.PesqBD;
        editor_->PesqModoAbertura = short(st.PesqModoAbertura);
    } else {
        editor_->SetPesqFieldCapture(QString());
        editor_->SetPesqSQLExpression(QString());
        editor_->PesqBD.clear();
        editor_->PesqModoAbertura = 2;
    }
    // Look-up columns take their database by name from the application's connection; with no
    // connection or no name, the database is null.
    if (st.EhLookup()) {
        GConnection* conexao = ConexaoAplicacao();
        editor_->SetDataBase(conexao && !st.ComboDataBase.isEmpty() ? conexao->Item(st.ComboDataBase) : nullptr);
        editor_->SetBoundColumn(st.ComboFieldCapture);
        editor_->SetListFields(st.ComboFieldsList);
        editor_->SetShowFields(st.ComboFieldsShow);
        QString filtro = st.ComboFieldsFilter;
        // Only a column with a look-up table lets the listener change its filter for the current
        // row.
        if (!st.ComboTable.isEmpty() && g_.listener_) g_.listener_->GetColumnFilter(g_, col, d.EditValues(), filtro);
        editor_->SetFilter(filtro);
        editor_->SetOrderFields(st.ComboFieldsOrder);
        editor_->SetSource(st.ComboTable);
    } else {
        editor_->SetDataBase(nullptr);
        editor_->SetBoundColumn(QString());
        editor_->SetListFields(QString());
        editor_->SetShowFields(QString());
        editor_->SetFilter(QString());
        editor_->SetOrderFields(QString());
        editor_->SetSource(QString());
    }
    editor_->SetDataType(GListVDados::TipoDado(c->ColumnType()));
    editor_->StuffChar.clear();
    // A look-up column that is not numeric gets no mask and no length limit.
    if (!st.ComboTable.isEmpty() && c->ColumnType() != TIPO_NUMERICO) {
        editor_->SetMask(QString());
        editor_->SetMaxLength(0);
    } else {
        editor_->SetMask(c->Mask());
        if (c->ColumnType() == TIPO_TEXTO && st.ComboTable.isEmpty()) {
            editor_->SetMaxLength(int(c->Size()));
            const QString m = c->Mask();
            // A mask made only of '9' pads with "0", and one made only of '#' pads with a space.
            // Example: "999" gives StuffChar "0", while "99-9" gives none.
            if (!m.isEmpty() && m.count(u'9') == m.size()) editor_->StuffChar = QStringLiteral("0");
            else if (!m.isEmpty() && m.count(u'#') == m.size()) editor_->StuffChar = QStringLiteral(" ");
        } else if (memo) {
            editor_->SetMaxLength(0);
        }
    }
    // A column with a field list but no look-up table is aligned with 0 instead of its own
    // alignment.
    editor_->SetAlignment(st.ComboTable.isEmpty() && !st.ComboFieldsList.isEmpty() ? 0 : st.Alignment);
    const QVariant valor = d.GetCellValue(linha, col);
    const QString texto = d.GetCellText(linha, col);
    EscreveEditor(valor, texto);
    if (v) {
        editor_->SetBackColor(v->Aparencia().EditBackColor);
        editor_->SetForeColor(v->Aparencia().EditTextColor);
    }
    PosicionaEditor();
    if (caixa) {
        caixa->setEnabled(celulaHabilitada_);
        // Picture columns and a grid-wide Locked appearance lock the editor too, although it stays
        // enabled.
        const bool travar = celulaTravada_ || (v && v->Aparencia().Locked) || c->ColumnType() == TIPO_IMAGEM;
        editor_->SetLocked(travar);
        // Focus moves only when the grid has it, the filter bar does not, and the form is active,
        // so rebuilding the editor does not take the focus from elsewhere.
        if (celulaHabilitada_ && v && v->HasFocus() && !v->FiltroComFoco() && v->FormAtivo()) caixa->setFocus();
    }
    return true;
}

// Arrow keys go to the list controller only while a row is being edited, with no shift keys held,
// in a column with a positive list extensor whose value is still unchanged. True means the
// controller took the key.
bool GListVEdicao::EditorPegaSeta(int vk, int shift) {
    GListVDados& d = g_.Dados();
    const int col = g_.lista_ ? g_.lista_->Col() : -1;
    if (!d.Existe(col) || shift != 0 || !d.Editing) return false;
    const ColumnState& st = d.E(col);
    if (ColumnState::Extensor(st.ComboExtensor) <= 0 || st.Changed) return false;
    short k = short(vk);
    editor_->KeyDown(k, 0);
    return true;
}

// Opens the list only when its button is shown, as if it had been clicked.
bool GListVEdicao::AbreLista() {
    QToolButton* lista = botoes_[2];
    if (!lista || !lista->isVisible()) return false;
    PressionaBotao(2);
    return true;
}

// Does nothing unless a column is being edited and its box is visible. The editor's value is
// copied only once EditorMudou has marked the column as Changed.
void GListVEdicao::CommitEditor() {
    GListVDados& d = g_.Dados();
    if (!d.Existe(d.EditCol) || !EditorCelula() || !EditorCelula()->isVisible()) return;
    ColumnState& st = d.E(d.EditCol);
    // A look-up cell showing text that took no row looks it up in its table as it stands: a row
    // registered since it was typed becomes the cell's value, as a pick from its list does.
    if (!st.ComboTable.isEmpty()) editor_->TomaLinhaDoTexto();
    if (!st.Changed) return;
    st.EditValue = editor_->ValorDaTela();
    st.EditText = editor_->Text();
}

// Mirrors an edit to the form's own field: check fields take the value, option fields are left
// alone, and the others take the text.
void GListVEdicao::SeguemCampoForm(int coluna, const QVariant& valor, const QString& texto) {
    GListVDados& d = g_.Dados();
    FormataCampos* ff = d.E(coluna).FormField;
    if (!ff) return;
    if (ff->DataType() == FormataCampos::Check) ff->SetValue(valor);
    else if (ff->DataType() == FormataCampos::Opcao) return;
    else ff->SetText(texto);
}

void GListVEdicao::EditorMudou() {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    // Writes made inside Quieto are not user edits.
    if (v && v->QuietCount() > 0) return;
    const int col = d.EditCol;
    if (!d.Existe(col)) return;
    // A change the editor makes to itself after its row was left (its own formatting on
    // losing the focus) belongs to no row.
    if ((!d.Editing && !d.PreEditing) || !v || d.EditRow != v->SelectedItem()) return;
    ColumnState& st = d.E(col);
    const bool comecou = !d.Editing;
    // The first change of a row lets the listener's InitEdit refuse the edit; the editor then gets
    // its original text back, quietly, and nothing is recorded.
    if (comecou) {
        bool cancela = false;
        if (g_.listener_) g_.listener_->InitEdit(g_, cancela);
        if (cancela) {
            Quieto q(v);
            editor_->SetText(st.OriginalText);
            return;
        }
    }
    const bool estavaMudada = st.Changed;
    st.EditValue = editor_->ValorDaTela();
    st.EditText = editor_->Text();
    // Changed compares the text forms with the original, so typing the original back clears it.
    // Example: original 5, typed "5" gives false.
    st.Changed = TextoDe(st.EditValue) != TextoDe(st.OriginalValue);
    SeguemCampoForm(col, st.EditValue, st.EditText);
    // With an extended list open, the controller's current value also goes to the form field.
    if (st.FormField && editor_->ComLstExt()) st.FormField->vgValueAtual = editor_->vgValueAtual;

    // Defaults of the columns to the right were worked out from what this row held before.
    bool avisouSequencia = false;
    for (int i = 1; i <= d.NumColunas(); ++i) {
        ColumnState& o = d.E(i);
        // Only columns to the right of this one by Position that are still unchanged are visited;
        // those filled with a default go back to their originals.
        if (o.Position <= st.Position || o.Changed) continue;
        if (o.FromDefault) {
            o.EditValue = o.OriginalValue;
            o.EditText = o.OriginalText;
            o.FromDefault = false;
            // The listener hears CancelEdit once for the first sequence column reset, as
            // ColunaSequencia(i, true) judges it.
            if (!avisouSequencia && d.ColunaSequencia(i, true)) {
                avisouSequencia = true;
                if (g_.listener_) g_.listener_->CancelEdit(g_, v ? v->SelectedItem() : -1);
            }
        }
        // On the row's first change, the form fields of those later columns, except option fields,
        // are loaded with the row's values.
        if (comecou && o.FormField && o.FormField->DataType() != FormataCampos::Opcao) o.FormField->SetValue(o.EditValue);
    }
    d.Editing = true;
    d.PreEditing = false;
    // ComecaLinha comes after Editing is set, because it returns early while Editing is false.
    if (comecou) ComecaLinha();
    if (v) {
        v->Repaint();
        // The frame is redrawn only when the cell has just turned changed.
        if (st.Changed && !estavaMudada) v->RedrawFrame();
    }
}

// Every column's flags are cleared before any cell is read, so a flag set while a later cell is
// read is not wiped by the clearing pass. Original and edit values start equal.
void GListVEdicao::LoadRowValues(int linha) {
    GListVDados& d = g_.Dados();
    for (int i = 1; i <= d.NumColunas(); ++i) {
        ColumnState& st = d.E(i);
        st.Changed = false;
        st.FromDefault = false;
    }
    for (int i = 1; i <= d.NumColunas(); ++i) {
        ColumnState& st = d.E(i);
        st.OriginalValue = st.EditValue = d.GetCellValue(linha, i);
        st.OriginalText = st.EditText = d.GetCellText(linha, i);
    }
}

// A row edit has just begun: the form hears of it, and the row's empty cells ask for their
// defaults at once, as the row's redraw would, so a key the form numbers is reserved now.
void GListVEdicao::ComecaLinha() {
    NotifyStatus();
    GListVDados& d = g_.Dados();
    const int linha = g_.lista_ ? g_.lista_->SelectedItem() : -1;
    if (linha < 0 || !d.Editing) return;
    // Read for its effect on the row; the values are not used here.
    for (int i = 1; i <= d.NumColunas(); ++i)
        d.GetCellValue(linha, i);
}

// Forgets the current row's cached cells, when the cache is on, before telling the listener the
// grid's status.
void GListVEdicao::NotifyStatus() {
    GListVLista* v = g_.lista_;
    const int linha = v ? v->SelectedItem() : -1;
    if (linha < 0) return;
    if (g_.Dados().CacheSize > 0) g_.Dados().EsqueceLinhaCache(linha);
    if (g_.listener_) g_.listener_->StatusChanged(g_, g_.Status(-1));
}

void GListVEdicao::ReportaRecusa(int coluna, const QString& mensagem) {
    GListVLista* v = g_.lista_;
    // A refusal that names no column of the grid (a form's 0) leaves the cursor on its cell:
    // moved to no cell, the row could neither be mended nor dropped.
    if (!g_.Dados().Existe(coluna)) coluna = -1;
    if (coluna != -1 && v) {
        v->ForcaCol(coluna);
        v->ScrollToColumn();
    }
    if (mensagem.isEmpty()) return;
    DBox& caixa = DBox::Instancia();
    // A plain message is shown as a refusal from "GListV" with kErroRecusa. A message with '|' is
    // split by DecompoeMensagem, and its description is the text shown.
    if (!mensagem.contains(u'|')) {
        caixa.NumErro(kErroRecusa);
        caixa.Description = mensagem;
        caixa.Mensagem = mensagem;
        caixa.Origem = QStringLiteral("GListV");
    } else {
        DecompoeMensagem(caixa, mensagem);
        caixa.Mensagem = caixa.Description;
    }
    caixa.FunctionName(QStringLiteral("GListV"));
    // With no column, an error is shown and the editor is given back; with a column, the cursor
    // has already moved there and an information box with its details hidden is shown.
    if (coluna == -1) {
        caixa.Show(DBox::kIconeErro);
        if (QWidget* e = EditorCelula(); e && e->isVisible()) MovimentoDaPessoa::Devolve(e);
    } else {
        caixa.OcultarDetalhe(true);
        caixa.Show(DBox::kIconeInformacao);
        caixa.OcultarDetalhe(false);
        if (v) {
            // Marking the editor stale and syncing it shows the refused cell's editor again.
            v->MarcaEditorSujo();
            v->SyncEditor();
        }
        // Its text selected: what is typed next replaces the refused value.
        if (QWidget* e = EditorCelula(); e && e->isVisible()) editor_->SetSel(0, int(editor_->Text().size()));
    }
    // The refused cell keeps the keyboard: Esc and typing go on reaching the grid. Given back, not
    // the person's entry: entering a results window's grid would run its filter and save again.
    if (v) v->RetomaFoco(Qt::ActiveWindowFocusReason);
}

// Shows a caught error with its own number, description and origin, and the resource string
// `numero` as the message.
void GListVEdicao::MostraFalha(const GErro& erro, int numero) {
    DBox& caixa = DBox::Instancia();
    caixa.NumErro(erro.Numero());
    caixa.Description = erro.Descricao();
    caixa.Origem = erro.Origem();
    caixa.Mensagem = CarregaResString(numero);
    caixa.FunctionName(QStringLiteral("GListV"));
    caixa.Show();
}

// Checks only the current column (look-up text, then date) and then hands every edit value to the
// listener's ValidateData. Returns true when the cell is refused and reported.
bool GListVEdicao::ValidateCell() {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    ArgsLinha a;
    a.Row = v ? v->SelectedItem() : -1;
    a.Column = v ? v->Col() : -1;
    CommitEditor();
    a.Columns = d.EditValues();
    ConfereCelulas(a, a.Column);
    if (a.IsValid && g_.listener_) g_.listener_->ValidateData(g_, a);
    if (!a.IsValid) {
        ReportaRecusa(a.Column, a.ErrorMessage);
        return true;
    }
    return false;
}

// The look-up check runs first, and the date check only if that passed; the first failure fills in
// the column and message.
void GListVEdicao::ConfereCelulas(ArgsLinha& a, int coluna) const {
    CodigoSemLinha(a, coluna);
    if (a.IsValid) CelulaIlegal(a, coluna);
}

void GListVEdicao::CelulaIlegal(ArgsLinha& a, int coluna) const {
    GListVDados& d = g_.Dados();
    // -1 checks every column, any other number only that column. Example: 3 visits column 3 alone.
    for (int i = coluna == -1 ? 1 : coluna; i <= (coluna == -1 ? d.NumColunas() : coluna); ++i) {
        if (!d.Existe(i) || d.C(i)->ColumnType() != TIPO_DATA) continue;
        const QVariant& v = d.E(i).EditValue;
        // An empty value or a real date passes.
        if (SemValor(v) || EhData(v)) continue;
        a.IsValid = false;
        a.Column = i;
        a.ErrorMessage = CarregaResStringParam(kTextoCelulaIlegal, QStringList{d.C(i)->Title().toUpper()});
        return;
    }
}

void GListVEdicao::CodigoSemLinha(ArgsLinha& a, int coluna) const {
    GListVDados& d = g_.Dados();
    for (int i = coluna == -1 ? 1 : coluna; i <= (coluna == -1 ? d.NumColunas() : coluna); ++i) {
        if (!d.Existe(i)) continue;
        const ColumnState& st = d.E(i);
        // Fails a look-up column whose text matched no row: text is present but no value was
        // taken.
        if (st.ComboTable.isEmpty() || !SemValor(st.EditValue) || st.EditText.trimmed().isEmpty()) continue;
        a.IsValid = false;
        a.Column = i;
        a.ErrorMessage = FormataCampos::TextoSemLinha(st.ComboTable, st.EditText.trimmed());
        return;
    }
}

// salva asks for a save, fecha ends the row edit. Returns true when the row must stay open after a
// refusal. A refusal that asks for a reread still closes the edit, reloads the row and rebinds,
// and returns false.
bool GListVEdicao::EndRowEdit(bool salva, bool fecha) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    const int linha = v ? v->SelectedItem() : -1;
    bool fica = false;
    bool rele = false;
    if (salva || d.Editing) {
        // Closing without a save leaves the editor's text uncommitted.
        if (!fecha || (salva && d.Editing)) CommitEditor();
        if (salva && d.Editing) {
            ArgsLinha a;
            a.Row = linha;
            a.Columns = d.EditValues();
            a.Column = -1;
            ConfereCelulas(a, -1);
            if (a.IsValid && g_.listener_) g_.listener_->ValidateData(g_, a);
            if (a.IsValid) {
                const Gravacao r = SaveRecord();
                a.IsValid = r.salva;
                a.Column = r.coluna;
                a.ErrorMessage = r.mensagem;
                rele = r.rele;
            }
            if (!a.IsValid) ReportaRecusa(a.Column, a.ErrorMessage);
            fica = !a.IsValid;
        }
    }
    if (!fica || rele) {
        // Closing an edit that was never saved tells the listener CancelEdit.
        if (fecha && d.Editing && g_.listener_) g_.listener_->CancelEdit(g_, linha);
        if (fecha || rele) {
            const bool editava = d.Editing;
            d.EditRow = d.EditCol = -1;
            d.PreEditing = false;
            d.Editing = false;
            if (v) v->EscondeEditor();
            if (editava) NotifyStatus();
            // Without a save, the originals come back into the row; after a save, SaveRecord has
            // already reloaded it.
            if (!salva || rele) LoadRowValues(linha);
            if (rele) d.ReBind();
            if (v) v->Repaint();
        }
    }
    return fica && !rele;
}

// Writes the current row to the recordset, or through the listener under ManualUpdate. The result
// says whether it was saved and, if not, the column, the message and whether to reread.
GListVEdicao::Gravacao GListVEdicao::SaveRecord() {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    Gravacao r;
    const int linha = v ? v->SelectedItem() : -1;
    const bool nova = d.EhLinhaInsercao(linha);
    GRecordSet* rs = d.Rs();

    // After a save, the row stays ready (PreEditing) with its new values as originals; the
    // insertion row grows ItemCount to the recordset's count, and totals are recomputed only once
    // every row has been fetched.
    auto depoisDeSalvar = [&] {
        d.Editing = false;
        d.PreEditing = true;
        if (v) v->MarcaEditorSujo();
        {
            Quieto q(v);
            NotifyStatus();
        }
        if (nova && rs) d.SetItemCount(rs->RecordCount());
        d.ResetPositionCache();
        LoadRowValues(linha);
        if (d.BuscaCompleta()) g_.a_->ComputeColumnTotals(0);
        if (v) v->RedrawFrame();
    };

    if (d.ManualUpdate) {
        ArgsLinha a;
        a.Row = linha;
        a.Columns = d.EditValues();
        // IsValid starts true, so the listener's SaveData only needs to clear it to refuse.
        a.IsValid = true;
        if (g_.listener_) g_.listener_->SaveData(g_, a);
        if (!a.IsValid) {
            r.coluna = a.Column;
            r.mensagem = a.ErrorMessage;
            return r;
        }
        r.salva = true;
        depoisDeSalvar();
        return r;
    }
    if (!rs) return r;

    GDataBase* banco = rs->DataBase();
    bool transacao = false;
    // Each undo step swallows its own GErro so that all of them run: cancel the update, roll back,
    // requery, then forget the position and cached rows. Only kErroConcorrencia sets rele.
    auto naoSalvo = [&](const GErro* falha) {
        r.salva = false;
        if (falha) {
            r.rele = falha->Numero() == kErroConcorrencia;
            DBox::Instancia().NumErro(falha->Numero());
            r.mensagem = falha->Descricao();
            r.coluna = -1;
        }
        try {
            rs->CancelUpdate();
        } catch (const GErro&) {
        }
        if (transacao && banco) {
            try {
                banco->RollBackTrans();
            } catch (const GErro&) {
            }
        }
        try {
            rs->Requery();
        } catch (const GErro&) {
        }
        d.ResetPositionCache();
        d.EsvaziaCache();
    };

    // The form refused the row: its column and message go back to the caller.
    auto recusa = [&](const ArgsLinha& a) {
        r.coluna = a.Column;
        r.mensagem = a.ErrorMessage;
        naoSalvo(nullptr);
        return r;
    };

    try {
        if (banco) {
            banco->BeginTrans();
            transacao = true;
        }
        ArgsLinha a;
        a.Row = linha;
        if (!nova) {
            // Positioned again after the listener has run, so Edit applies to this row's record.
            d.PositionRecordset(linha, false);
            a.Columns = d.OriginalValues();
            if (g_.listener_) g_.listener_->BeforeEditRecord(g_, a);
            if (!a.IsValid) return recusa(a);
            d.PositionRecordset(linha, false);
            rs->Edit();
        } else {
            rs->AddNew();
        }
        for (int i = 1; i <= d.NumColunas(); ++i) {
            const GColumn* c = d.C(i);
            ColumnState& st = d.E(i);
            // Unbound and picture columns are never written.
            if (!d.Vinculada(i) || c->ColumnType() == TIPO_IMAGEM) continue;
            QVariant valor = st.EditValue;
            // An unchanged column whose edit value is empty, or has drifted from its original, is
            // read again through GetCellValue.
            if (!st.Changed &&
                (Vazio(st.EditValue) || (!Vazio(st.OriginalValue) && TextoDe(st.EditValue) != TextoDe(st.OriginalValue))))
                valor = d.GetCellValue(linha, i);
            // Unchanged values are skipped, except defaults on a new row; fields the recordset
            // will not edit are skipped as well.
            if (TextoDe(valor) == TextoDe(st.OriginalValue) && !st.Changed && !(nova && st.FromDefault)) continue;
            if (!rs->EditableField(c->NameFilter())) continue;
            if (c->ColumnType() == TIPO_LOGICO && valor.isValid() && !EhNulo(valor))
                valor = QVariant(qint16(valor.toBool() || valor.toDouble() != 0 ? -1 : 0));
            rs->SetFieldValue(c->NameFilter(), valor);
        }
        // A fresh ArgsLinha for each listener call, so an earlier call's settings do not carry
        // over.
        a = ArgsLinha();
        a.Row = linha;
        a.Columns = d.EditValues();
        if (g_.listener_) g_.listener_->BeforeUpdateRecord(g_, a);
        if (!a.IsValid) return recusa(a);
        rs->Update();
        a = ArgsLinha();
        a.Row = linha;
        a.Columns = d.EditValues();
        // AfterUpdateRecord can still refuse; because the commit has not run yet, the refusal
        // rolls the row back.
        if (g_.listener_) g_.listener_->AfterUpdateRecord(g_, a);
        if (!a.IsValid) return recusa(a);
        // The row counts as saved only once the commit went through.
        if (banco && transacao) banco->CommitTrans();
        transacao = false;
    } catch (const GErro& e) {
        naoSalvo(&e);
        return r;
    }
    r.salva = true;
    depoisDeSalvar();
    return r;
}

// Puts the originals back and leaves the row PreEditing. EditRow and EditCol are cleared even when
// no edit was running, so the next SetupCellEditor treats the cell as new.
void GListVEdicao::CancelEdit() {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    const int linha = v ? v->SelectedItem() : -1;
    if (d.Editing) {
        if (g_.listener_) g_.listener_->CancelEdit(g_, linha);
        d.Editing = false;
        d.PreEditing = true;
        if (v) v->MarcaEditorSujo();
        {
            Quieto q(v);
            NotifyStatus();
        }
        LoadRowValues(linha);
        if (d.BuscaCompleta()) g_.a_->ComputeColumnTotals(0);
    }
    d.EditRow = d.EditCol = -1;
    if (v) {
        v->MarcaEditorSujo();
        v->SyncEditor();
        v->RedrawFrame();
        v->Repaint();
    }
}

// Writes a value into a column from code. Equal text and equal validity is a no-op, so an invalid
// value and an empty string still count as different. With the column's editor visible, the value
// goes through the controller and EditorMudou, InitEdit included; otherwise it is stored directly
// without InitEdit.
void GListVEdicao::SetColumnValue(int coluna, const QVariant& valor) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    if (!d.Existe(coluna)) return;
    ColumnState& st = d.E(coluna);
    if (TextoDe(valor) == TextoDe(st.EditValue) && valor.isValid() == st.EditValue.isValid()) return;
    if (coluna == d.EditCol && EditorCelula() && EditorCelula()->isVisible()) {
        editor_->SetValue(valor);
        EditorMudou();
        return;
    }
    const bool comecou = !d.Editing;
    d.Editing = true;
    d.PreEditing = false;
    st.EditValue = valor;
    st.EditText = TextoDe(valor);
    st.Changed = true;
    if (st.FormField) st.FormField->SetValue(valor);
    if (comecou) ComecaLinha();
    if (v) {
        v->RedrawFrame();
        v->Repaint();
    }
}

// Flips a check cell if its lock allows. The current value counts as true when valid, not null and
// nonzero; the new text is "-1" or "0".
void GListVEdicao::ToggleCheckCell() {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    const int col = v ? v->Col() : -1;
    const int linha = v ? v->SelectedItem() : -1;
    if (!d.Existe(col)) return;
    bool habilitada = true;
    bool travada = false;
    ComputeCellLock(linha, col, habilitada, travada);
    if (!habilitada || travada) return;
    ColumnState& st = d.E(col);
    const bool atual = st.EditValue.isValid() && !EhNulo(st.EditValue) && st.EditValue.toDouble() != 0;
    st.EditValue = !atual;
    st.EditText = !atual ? QStringLiteral("-1") : QStringLiteral("0");
    st.Changed = true;
    if (st.FormField) st.FormField->SetValue(st.EditValue);
    const bool comecou = !d.Editing;
    d.Editing = true;
    d.PreEditing = false;
    if (comecou) ComecaLinha();
    if (v) {
        v->RedrawFrame();
        v->Repaint();
    }
}

// Deletes the selected rows, or all rows with todas, after a confirmation for a selection. Rows go
// from the highest index down, so a removal does not shift rows still to come; recordset rows
// share one transaction. A refusal with a message throws and undoes everything done by this call.
void GListVEdicao::DeleteSelectedRecords(bool todas, bool mudaStatus) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    if (!v) return;
    QList<int> escolhidas = v->LinhasSelecionadas();
    // With no selection and no todas, nothing is frozen and nothing is reported.
    if (escolhidas.isEmpty() && !todas) return;
    const QString selecaoAntes = v->SelectedRows();
    const int contagemAntes = d.ListCount;
    v->FreezeListView(false);
    auto status = [&](int s) {
        if (mudaStatus && g_.listener_) g_.listener_->StatusChanged(g_, s);
    };
    bool algumaExcluida = false;
    bool transacao = false;
    GRecordSet* rs = d.Rs();
    // List mode uses no database, so no transaction.
    GDataBase* banco = rs && !d.ModoLista() ? rs->DataBase() : nullptr;

    auto finaliza = [&] {
        d.ResetPositionCache();
        status(1);
        if (algumaExcluida) {
            d.ReBind();
            const QString marcadas = v->SelectedRows();
            if (d.ListCount > 0) v->SelecionaItem(0);
            v->DefineSelectedRows(marcadas);
            v->MarcaEditorSujo();
            v->SyncEditor();
            g_.a_->ComputeColumnTotals(0);
        }
        if (mudaStatus) NotifyStatus();
        v->RestoreListView(true);
    };

    // Without delete permission, finaliza runs with nothing deleted.
    if (!d.AllowDelete || !(d.ModoLista() || d.RsDeletable)) {
        finaliza();
        return;
    }
    if (!todas) {
        const QString pergunta = escolhidas.size() == 1
                                     ? CarregaResString(150)
                                     : CarregaResString(151).replace(QStringLiteral("{1}"), QString::number(escolhidas.size()));
        // Without a Pergunta callback, the answer counts as no.
        const bool sim = g_.Pergunta ? g_.Pergunta(pergunta) : false;
        if (!sim) {
            v->RestoreListView(true);
            return;
        }
    }
    QList<int> linhas;
    if (todas) {
        // Example: ListCount 3 gives 2, 1, 0.
        for (int i = d.ListCount - 1; i >= 0; --i) linhas.append(i);
    } else {
        std::sort(escolhidas.begin(), escolhidas.end());
        // Example: a selection of {5, 2, 7} gives 7, 5, 2.
        for (int i = int(escolhidas.size()) - 1; i >= 0; --i) linhas.append(escolhidas[i]);
    }
    QList<int> restantes = escolhidas;
    QString mensagemFalha;
    std::optional<GErro> falha;

    v->SelecionaItem(-1);
    d.ResetPositionCache();
    status(4);
    try {
        if (banco) {
            banco->BeginTrans();
            transacao = true;
        }
        for (int linha : linhas) {
            v->SelecionaItem(linha);
            status(4);
            LoadRowValues(linha);
            ArgsLinha a;
            a.Row = linha;
            a.Columns = d.OriginalValues();
            a.Column = 0;
            bool excluida = false;
            // Under UboundMode or ManualDelete, the listener's DeleteData does the deletion and
            // must set IsValid itself.
            if (!d.UboundMode && !d.ManualDelete) {
                if (g_.listener_) g_.listener_->BeforeDeleteRecord(g_, a);
                if (a.IsValid) {
                    if (d.ModoLista()) {
                        d.RemoveItem(linha);
                    } else {
                        d.PositionRecordset(linha, false);
                        rs->Delete();
                        d.ResetPositionCache();
                        d.EsvaziaCache();
                    }
                    a.IsValid = true;
                    if (g_.listener_) g_.listener_->AfterDeleteRecord(g_, a);
                    excluida = a.IsValid;
                }
            } else {
                a.IsValid = false;
                if (g_.listener_) g_.listener_->DeleteData(g_, a);
                excluida = a.IsValid;
            }
            if (excluida) {
                algumaExcluida = true;
                restantes.removeAll(linha);
                // Indices above the removed row move down by one. Example: with todas and row 3
                // selected but refused without a message, deleting row 2 turns the kept selection
                // into 2.
                for (int& r : restantes)
                    if (r > linha) --r;
                // In list mode RemoveItem has already lowered the count.
                if (!d.ModoLista()) d.SetItemCount(d.ListCount - 1);
            } else if (!a.ErrorMessage.isEmpty()) {
                mensagemFalha = a.ErrorMessage;
                throw GErro(kErroExclusao, QStringLiteral("GListV"), a.ErrorMessage);
            }
        }
        status(4);
        if (banco && transacao) banco->CommitTrans();
        transacao = false;
    } catch (const GErro& e) {
        falha = e;
    }
    if (!falha) {
        if (d.BuscaCompleta()) g_.a_->ComputeColumnTotals(0);
        QStringList sel;
        for (int r : restantes) sel.append(QString::number(r));
        // The kept selection is written as "|2|5|", or as an empty string when nothing remains
        // selected.
        v->DefineSelectedRows(sel.isEmpty() ? QString() : QLatin1Char('|') + sel.join(QLatin1Char('|')) + QLatin1Char('|'));
        finaliza();
        return;
    }

    // A refused or failed delete takes back every deletion of this call.
    DBox& caixa = DBox::Instancia();
    // A plain message is shown as is, no message means the caught error is shown, and a message
    // with '|' is split and shown with resource text kErroExclusao.
    if (!mensagemFalha.isEmpty() && !mensagemFalha.contains(u'|')) {
        caixa.NumErro(kErroExclusao);
        caixa.Description = mensagemFalha;
        caixa.Mensagem = mensagemFalha;
    } else if (mensagemFalha.isEmpty()) {
        caixa.NumErro(falha->Numero());
        caixa.Description = falha->Descricao();
        caixa.Mensagem = falha->Numero() == kErroMaisDeUm
                             ? CarregaResString(54)
                             : QString::number(falha->Numero()) + QStringLiteral(" - ") + falha->Descricao();
    } else {
        DecompoeMensagem(caixa, mensagemFalha);
        caixa.Mensagem = CarregaResString(kErroExclusao);
    }
    caixa.FunctionName(QStringLiteral("GListV.DeleteRecords"));
    caixa.Show();
    // Each undo step runs on its own, so one that throws does not stop the rest.
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const GErro&) {
        }
    };
    // The count goes back first, then the selection is dropped, the transaction rolled back, the
    // pending update cancelled, the old selection restored and the rows rebound.
    passo([&] { d.SetItemCount(contagemAntes); });
    passo([&] {
        v->SelecionaItem(-1);
        d.ResetPositionCache();
    });
    passo([&] {
        if (banco && transacao) banco->RollBackTrans();
    });
    passo([&] {
        if (rs) rs->CancelUpdate();
    });
    passo([&] { v->DefineSelectedRows(selecaoAntes); });
    passo([&] { status(1); });
    passo([&] { d.ReBind(); });
    passo([&] { v->Refresh(); });
    passo([&] { NotifyStatus(); });
    v->RestoreListView(true);
}

// The last key code is swallowed. When no edit has begun, the grid enters PreEditing and pending
// events run before the button acts.
void GListVEdicao::BotClick(int indice) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    if (v) v->DefineSwallowKey(v->LastKeyCode());
    if (!d.PreEditing && !d.Editing) {
        g_.SetPreEditing(true);
        QCoreApplication::processEvents();
    }
    PressionaBotao(indice);
}

void GListVEdicao::PressionaBotao(int indice) {
    GListVDados& d = g_.Dados();
    GListVLista* v = g_.lista_;
    // Focus goes to the host first, so the box loses it before the button's window opens.
    if (suporte_) suporte_->setFocus();
    bool cancela = false;
    // The action button lets the listener act and cancel. The edit cell is then forgotten and the
    // cache emptied, so the editor is rebuilt from fresh values.
    if (indice == 0) {
        if (g_.listener_)
            g_.listener_->ColumnActionButtonClick(g_, d.EditValues(), v ? v->SelectedItem() : -1, v ? v->Col() : -1, cancela);
        if (v) v->MarcaEditorSujo();
        d.EditRow = d.EditCol = -1;
        d.EsvaziaCache();
        if (v) v->SyncEditor();
    }
    QCoreApplication::processEvents();
    // The windows of the cell's buttons open beside the whole cell, not its small button.
    if (!cancela) editor_->BotClick(indice, suporte_ ? suporte_.data() : BotaoEditor(indice));
}

// Tears down in order: end the row edit without saving, finish the filter, release every column's
// look-up and form fields, the controller and the buttons, then empty the cache, the list, the
// states and the columns. Each step that may throw is guarded so the rest still run.
void GListVEdicao::Finalize() {
    GListVDados& d = g_.Dados();
    auto passo = [](auto&& f) {
        try {
            f();
        } catch (const GErro&) {
        }
    };
    passo([&] { EndRowEdit(false, true); });
    passo([&] { g_.f_->Finaliza(); });
    for (int i = 1; i <= int(d.Estados.size()); ++i) {
        ColumnState& st = d.Estados[size_t(i - 1)];
        passo([&] {
            if (st.LookupField) st.LookupField->Finalize();
        });
        st.LookupField.reset();
        st.FormField = nullptr;
    }
    passo([&] { editor_->Finalize(); });
    // The buttons are deleted here explicitly.
    for (auto& b : botoes_) delete b.data();
    d.EsvaziaCache();
    d.ListItems.clear();
    d.Estados.clear();
    while (d.Columns.Count() > 0) d.Columns.Remove(d.Columns.Count());
}

} // namespace zorv
