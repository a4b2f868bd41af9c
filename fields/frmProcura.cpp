/*
 * Builds and runs the key search dialog. The constructor lays out the index list, a grid of key
 * rows, five operator options and three buttons, then fills the list with the table's visible
 * indexes. Choosing an index rebuilds the rows, one per index column, each driven by a
 * FormataCampos controller typed and masked from its column; text in any box enables OK. OK, or
 * Enter on the last box, switches the recordset to the chosen index only for the seek and puts the
 * previous one back; then it either warns or moves the form to the record and closes.
 */
#include "frmProcura.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Contexto.h"
#include "ServicosShell.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GIndex.h"
#include "GIndexes.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Janelas.h"
#include "Recursos.h"
#include "cTooltips.h"

namespace zorv {

namespace {

// Same order as opcOper: the constructor checks entry 1 (">="), and each option's caption is the
// text Operador returns, so reordering changes both.
const char* const kOperadores[] = {">", ">=", "=", "<=", "<"};
// Procura returns without a message when the rows give more values than this, so an index with
// more than ten columns cannot be searched.
constexpr int kMaximoValores = 10;

// Null for a null form or one that is not a widget; every caller checks before using the result.
QWidget* WidgetDo(FormContract* form) {
    return dynamic_cast<QWidget*>(form);
}

// Falls back to the column's name when it has no title.
QString TituloColuna(const GColumn& c) {
    return c.Title().isEmpty() ? c.Name() : c.Title();
}

} // namespace

// The order of steps matters: CriaControles creates grade_ and tooltips_, which CriaLinha uses.
// CriaLinha gives row 0 before CarregaIndices, whose row selection fires MontaChaves, and that
// reuses campos_.at(0).
frmProcura::frmProcura(FormContract* form, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmProcura"));
    setModal(true);
    // The active form can also be null; every later use goes through the form_ checks in
    // CarregaIndices and Procura.
    form_ = form ? form : FormAtivo();
    CriaControles();
    const QWidget* w = WidgetDo(form_);
    setWindowTitle(CarregaResString(9000) + (w ? w->windowTitle() : QString()));
    CriaLinha();
    // Matches the fallback in Operador when no option is checked.
    opcOper[1]->setChecked(true);
    CarregaIndices();
    adjustSize();
    CentralizaForm(this);
}

frmProcura::~frmProcura() {
    Finaliza();
}

void frmProcura::CriaControles() {
    auto* raiz = new QVBoxLayout(this);
    auto* fraIndices = new QGroupBox(CarregaResString(9001), this);
    fraIndices->setObjectName(QStringLiteral("fraIndices"));
    auto* li = new QVBoxLayout(fraIndices);
    lstIndices = new QListWidget(fraIndices);
    lstIndices->setObjectName(QStringLiteral("lstIndices"));
    // Lets eventFilter turn Enter on the list into a move to the first key box.
    lstIndices->installEventFilter(this);
    li->addWidget(lstIndices);
    raiz->addWidget(fraIndices);

    auto* chaves = new QWidget(this);
    chaves->setObjectName(QStringLiteral("picChaves"));
    // Each key row takes grid row i, and its widgets are parented to this container, which
    // CriaLinha takes from the layout.
    grade_ = new QGridLayout(chaves);
    raiz->addWidget(chaves);

    auto* operadores = new QHBoxLayout;
    for (size_t i = 0; i < opcOper.size(); ++i) {
        opcOper[i] = new QRadioButton(QString::fromLatin1(kOperadores[i]), this);
        opcOper[i]->setObjectName(QStringLiteral("opcOper%1").arg(i));
        operadores->addWidget(opcOper[i]);
    }
    raiz->addLayout(operadores);

    auto* botoes = new QHBoxLayout;
    botOk = new GBotao(this);
    botOk->setObjectName(QStringLiteral("botOk"));
    botLimpa = new GBotao(this);
    botLimpa->setObjectName(QStringLiteral("botLimpa"));
    botCancela = new GBotao(this);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    botOk->SetPicture(GFigura::DeRecurso(290));
    botOk->SetPictureDisabled(GFigura::DeRecurso(295));
    botLimpa->SetPicture(GFigura::DeRecurso(300));
    botCancela->SetPicture(GFigura::DeRecurso(310));
    for (GBotao* b : {botOk, botLimpa, botCancela}) {
        b->setMinimumSize(32, 32);
        b->ModoExecucao();
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);

    tooltips_ = new cTooltips(this);
    tooltips_->Create();
    tooltips_->AddTool(lstIndices, 0, CarregaResString(9030));
    tooltips_->AddTool(botOk, 0, CarregaResString(9040));
    tooltips_->AddTool(botLimpa, 0, CarregaResString(9050));
    tooltips_->AddTool(botCancela, 0, CarregaResString(9060));
    for (size_t i = 0; i < opcOper.size(); ++i)
        tooltips_->AddTool(opcOper[i], 0, CarregaResString(9081 + int(i)));

    connect(lstIndices, &QListWidget::currentRowChanged, this, [this] { MontaChaves(); });
    // OK only searches while AtualizaOk has it enabled, that is, while some key box has text.
    connect(botOk, &GBotao::Click, this, [this] {
        if (botOk->Enabled()) Procura();
    });
    connect(botLimpa, &GBotao::Click, this, [this] { Limpa(); });
    connect(botCancela, &GBotao::Click, this, [this] { reject(); });
}

// One key row more: the column's title and its value box with its own field controller.
void frmProcura::CriaLinha() {
    QWidget* pai = grade_->parentWidget();
    // The new row's number is the current row count, so row 0 is the first call, then 1, 2 and so
    // on.
    const int i = int(txtCp.size());
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(QStringLiteral("labChave%1").arg(i));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    rotulo->setPalette(p);
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QStringLiteral("txtCp%1").arg(i));
    grade_->addWidget(rotulo, i, 0);
    grade_->addWidget(caixa, i, 1);
    // Parented to the dialog. RemoveLinhasExtras finalizes and deletes the extra rows'
    // controllers; row 0's controller stays for the dialog's life.
    auto* campo = new FormataCampos(this);
    campo->SetCtPri(caixa);
    // Installed after the controller's own watcher, so Enter is seen here first.
    caixa->installEventFilter(this);
    // Every edit re-evaluates whether OK may be pressed.
    connect(caixa, &QLineEdit::textChanged, this, [this] { AtualizaOk(); });
    tooltips_->AddTool(caixa, 0, CarregaResString(9080));
    labChave << rotulo;
    txtCp << caixa;
    campos_ << campo;
}

// Always keeps row 0, so MontaChaves has a row to reuse. Each removed row loses its tooltip and
// has its controller finalized before the box and label are deleted.
void frmProcura::RemoveLinhasExtras() {
    while (txtCp.size() > 1) {
        QLineEdit* caixa = txtCp.takeLast();
        QLabel* rotulo = labChave.takeLast();
        FormataCampos* campo = campos_.takeLast();
        tooltips_->DeleteTool(caixa);
        campo->Finalize();
        delete campo;
        delete caixa;
        delete rotulo;
    }
}

void frmProcura::CarregaIndices() {
    GRecordSet* rs = form_ ? form_->vgTb() : nullptr;
    GDataBase* banco = rs ? rs->DataBase() : nullptr;
    // The table is found by the form's table identifier in the database of the form's recordset.
    // Without one the list stays empty and no rows are built.
    tabela_ = banco && form_ ? banco->Tables().Item(form_->vgIdentTab()) : nullptr;
    if (!tabela_) return;
    const QString seletor = ctx().shell ? ctx().shell->SeletorOrdemText() : QString();
    int escolhido = -1;
    // numero counts hidden indexes too, so the stored number is the index's position in the full
    // list. Example: A hidden, then B and C gives the rows B→2 and C→3.
    int numero = 0;
    for (const GIndex* i : tabela_->Indexes()) {
        ++numero;
        if (i->Hidden()) continue;
        auto* item = new QListWidgetItem(i->Title().isEmpty() ? i->Name() : i->Title(), lstIndices);
        item->setData(Qt::UserRole, numero);
        // The first shown index whose name matches the shell's order selector, ignoring case, is
        // preselected; otherwise the first row is.
        if (escolhido < 0 && !seletor.isEmpty() && i->Name().compare(seletor, Qt::CaseInsensitive) == 0)
            escolhido = lstIndices->count() - 1;
    }
    // Selecting a row fires currentRowChanged, which builds the key rows for that index.
    if (lstIndices->count() > 0) lstIndices->setCurrentRow(escolhido >= 0 ? escolhido : 0);
}

const GIndex* frmProcura::IndiceEscolhido() const {
    const QListWidgetItem* item = lstIndices->currentItem();
    if (!item || !tabela_) return nullptr;
    // Uses the stored position, not the list row, because hidden indexes are missing from the
    // list.
    return tabela_->Indexes().Item(item->data(Qt::UserRole).toInt());
}

void frmProcura::MontaChaves() {
    // Row 0 is reused for the first column and one row is added per further column. An index with
    // no columns leaves row 0 as it was.
    RemoveLinhasExtras();
    const GIndex* indice = IndiceEscolhido();
    if (!indice) return;
    int i = 0;
    for (const GColumn* c : indice->Columns()) {
        if (i > 0) CriaLinha();
        FormataCampos* campo = campos_.at(i);
        // Numeric and image columns are entered as numbers, date, memo and logical columns by
        // their own kinds, and any other type as text.
        int tipo = FormataCampos::Texto;
        switch (c->ColumnType()) {
        case TIPO_NUMERICO:
        case TIPO_IMAGEM:
            tipo = FormataCampos::Numero;
            break;
        case TIPO_DATA:
            tipo = FormataCampos::Data;
            break;
        case TIPO_MEMO:
            tipo = FormataCampos::Memo;
            break;
        case TIPO_LOGICO:
            tipo = FormataCampos::Check;
            break;
        default:
            break;
        }
        // Cleared before it is retyped, so a value typed for the previous index does not carry
        // over.
        campo->SetText(QString());
        labChave.at(i)->setText(TituloColuna(*c));
        campo->SetDataType(tipo);
        campo->SetMask(c->Mask());
        if (tipo == FormataCampos::Texto) {
            // Text keys have no length cap. A mask made only of '9' pads with "0" (for example
            // "999"), one made only of '#' pads with a space, and any other mask pads with
            // nothing.
            campo->SetMaxLength(0);
            const QString m = c->Mask();
            if (!m.isEmpty() && m.count(u'9') == m.size())
                campo->StuffChar = QStringLiteral("0");
            else if (!m.isEmpty() && m.count(u'#') == m.size())
                campo->StuffChar = QStringLiteral(" ");
            else
                campo->StuffChar.clear();
        }
        labChave.at(i)->show();
        txtCp.at(i)->show();
        ++i;
    }
    // The rows are new widgets after each rebuild, so the tab chain is set again: the list, the
    // boxes in row order, then OK, clear and cancel.
    QWidget* anterior = lstIndices;
    for (QLineEdit* caixa : txtCp) {
        setTabOrder(anterior, caixa);
        anterior = caixa;
    }
    for (QWidget* b :
         {static_cast<QWidget*>(botOk), static_cast<QWidget*>(botLimpa), static_cast<QWidget*>(botCancela)}) {
        setTabOrder(anterior, b);
        anterior = b;
    }
    // All rows are empty now, so OK ends up disabled.
    AtualizaOk();
}

void frmProcura::AtualizaOk() {
    bool algum = false;
    for (const QLineEdit* caixa : txtCp)
        algum = algum || !caixa->text().isEmpty();
    botOk->SetEnabled(algum);
}

void frmProcura::Limpa() {
    // Clearing is a rebuild for the same index: row 0 is emptied and the other rows are recreated
    // empty.
    MontaChaves();
    if (!txtCp.isEmpty()) txtCp.first()->setFocus();
}

QString frmProcura::Operador() const {
    for (size_t i = 0; i < opcOper.size(); ++i)
        if (opcOper[i]->isChecked()) return opcOper[i]->text();
    return QStringLiteral(">=");
}

// The row's value as its field gives it; an empty box gives the empty text, so that its
// column stays out of the comparison.
QVariant frmProcura::ValorDaLinha(int linha) const {
    // Whitespace-only text counts as empty. Text goes through the controller's FormatText (mask
    // and padding), numbers and dates through its Value, and memo and logical values as typed.
    FormataCampos* campo = campos_.at(linha);
    const QString texto = campo->Text();
    if (texto.trimmed().isEmpty()) return QString();
    switch (campo->DataType()) {
    case FormataCampos::Texto:
        return campo->FormatText(texto);
    case FormataCampos::Numero:
    case FormataCampos::Data:
        return campo->Value();
    default:
        return texto;
    }
}

void frmProcura::Procura() {
    GRecordSet* rs = form_ ? form_->vgTb() : nullptr;
    const GIndex* indice = IndiceEscolhido();
    if (!rs || !indice) return;
    try {
        QVariantList valores;
        for (int i = 0; i < NumeroLinhas(); ++i)
            valores << ValorDaLinha(i);
        // Zero rows happens after the dialog has finished, because Finaliza empties the lists.
        if (valores.isEmpty() || valores.size() > kMaximoValores) return;
        // The previous index is restored on both paths. On an exception the inner catch restores
        // it and rethrows to the GErro handler.
        const QString anterior = rs->Index();
        rs->ChangeIndex(indice->Name());
        QVariant marca;
        bool achou = false;
        try {
            rs->SeekRecord(QString(), Operador(), valores);
            achou = !rs->NoMatch();
            // The found record is kept as a bookmark while the chosen index is current, and is set
            // again after the index is put back.
            if (achou) marca = rs->BookMark();
        } catch (...) {
            rs->ChangeIndex(anterior);
            throw;
        }
        rs->ChangeIndex(anterior);
        // Not found: a beep and the message, and the dialog stays open with its entries.
        if (!achou) {
            QApplication::beep();
            if (Aviso)
                Aviso(CarregaResString(9010));
            else
                QMessageBox::warning(this, ctx().g_titulo, CarregaResString(9010));
            return;
        }
        rs->SetBookMark(marca);
        FormContract* form = form_;
        // In browse mode the form's grid item AbsolutePosition less one is selected, so the grid
        // shows the found record.
        if (form->vgTemBrowse() && form->vgEmBrowse())
            if (QWidget* w = WidgetDo(form))
                if (auto* grade = w->findChild<GListV*>(QStringLiteral("grdBrowse")))
                    grade->SelecionaItem(rs->AbsolutePosition() - 1);
        // accept goes through done, so the controllers are finalized before the form repositions
        // and the shell updates it.
        accept();
        form->Reposition();
        if (ctx().shell) ctx().shell->AtualizaForm(WidgetDo(form));
    } catch (const GErro& e) {
        DBox& caixa = DBox::Instancia();
        caixa.FunctionName(QStringLiteral("frmProcura.botOk_Click"));
        caixa.NumErro(e.Numero());
        caixa.Show();
    }
}

bool frmProcura::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter on the index list moves to the first key box instead of reaching the dialog's
        // default handling.
        if (enter && objeto == lstIndices && !txtCp.isEmpty()) {
            txtCp.first()->setFocus();
            return true;
        }
        // Enter on the last box searches when OK is enabled. The controller's LostFocus runs
        // first, as if focus had left the box. Enter in other boxes goes on to their controllers.
        if (enter && !txtCp.isEmpty() && objeto == txtCp.last() && botOk->Enabled()) {
            campos_.last()->LostFocus();
            Procura();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Widgets are not deleted here; the dialog owns them. With the lists empty, a later Procura or
// Enter does nothing, and a second call finalizes nothing.
void frmProcura::Finaliza() {
    for (FormataCampos* c : campos_)
        c->Finalize();
    campos_.clear();
    labChave.clear();
    txtCp.clear();
}

// accept, reject and the search's own accept all end here, so the controllers are finalized once
// the dialog finishes.
void frmProcura::done(int resultado) {
    QDialog::done(resultado);
    Finaliza();
}

} // namespace zorv
