/*
 * Builds a filter text and an order text over the columns of a form's recordset in a modal dialog,
 * and keeps named ones in the form's section of the INI file. Filtra seeds the shared FiltroTroca
 * and OrdemTroca texts (and their titled copies) from the form, runs a dialog on the stack, then
 * writes the texts back to the form and reports whether the plain filter or order changed. Inside,
 * Concatena appends one condition at a time, CliqueOrdem adds or cuts columns of the order, and
 * the name combos load saved entries once they pass a check against the columns. OK saves under
 * the shown name, Clear deletes the shown names' entries and Cancel restores the form's last
 * texts; g_instancia names the latest dialog until its done runs.
 */
#include "frmFiltra.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "CarregaOperadores.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "ServicosShell.h"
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
#include "Ini.h"
#include "Janelas.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "VbDate.h"
#include "cTooltips.h"
#include "frmFiltraCondicoes.h"

namespace zorv {

namespace {

// The dialog last constructed, used as the owner of warnings and by EncheLista to mirror the main
// selector; being a QPointer it turns null when the dialog is destroyed, and done also clears it.
QPointer<frmFiltra> g_instancia;

// The saved filters (qual 0) or orders (qual 1) of a section: keys "Nome Filtro n" and
// "Filtro n", or "Nome Ordem n" and "Ordem n", n = 1, 2 ... up to the first empty name.
QString ChaveNome(int qual, int n) {
    return (qual == 0 ? QStringLiteral("Nome Filtro ") : QStringLiteral("Nome Ordem ")) + QString::number(n);
}
QString ChaveTexto(int qual, int n) {
    // Any qual other than 0 is taken as an order, here and in ChaveNome: ChaveTexto(1, 3) gives
    // "Ordem 3".
    return (qual == 0 ? QStringLiteral("Filtro ") : QStringLiteral("Ordem ")) + QString::number(n);
}

// One saved pair as read from the section: its display name and its filter or order text.
struct Salvo {
    QString nome;
    QString texto;
};

QList<Salvo> LeSalvos(const QString& secao, int qual) {
    QList<Salvo> r;
    // Slots are read from 1 upward and the loop stops at the first empty name, so a gap hides
    // every later slot; a named slot without a text still comes back, with an empty text.
    for (int n = 1;; ++n) {
        const QString nome = LeIni(secao, ChaveNome(qual, n), ctx().g_ini);
        if (nome.isEmpty()) break;
        r.append({nome, LeIni(secao, ChaveTexto(qual, n), ctx().g_ini)});
    }
    return r;
}

// The slot whose name is exactly `nome`, or the first empty one.
int SlotDoNome(const QString& secao, int qual, const QString& nome) {
    // The match is exact and case-sensitive; with three saved names and no match the result is 4,
    // the slot AplicaFiltro then writes a new entry into.
    const QList<Salvo> salvos = LeSalvos(secao, qual);
    for (int i = 0; i < salvos.size(); ++i)
        if (salvos.at(i).nome == nome) return i + 1;
    return int(salvos.size()) + 1;
}

// Deletes the saved entry of that name: every later pair moves down one slot and the keys of
// the last pair go.
void ApagaSalvo(const QString& secao, int qual, const QString& nome) {
    const QList<Salvo> salvos = LeSalvos(secao, qual);
    int n = -1;
    for (int i = 0; i < salvos.size(); ++i)
        if (salvos.at(i).nome == nome) {
            n = i;
            break;
        }
    // An unknown name changes nothing.
    if (n < 0) return;
    // Example: names A, B, C with A deleted (n = 0): slot 1 gets B, slot 2 gets C, and below slot
    // 3 is removed.
    for (int i = n; i + 1 < salvos.size(); ++i) {
        GravaIni(secao, ChaveNome(qual, i + 1), salvos.at(i + 1).nome, ctx().g_ini);
        GravaIni(secao, ChaveTexto(qual, i + 1), salvos.at(i + 1).texto, ctx().g_ini);
    }
    const int ultimo = int(salvos.size());
    // The last slot's two keys go with std::nullopt once its pair has been copied one slot down.
    GravaIni(secao, ChaveNome(qual, ultimo), std::nullopt, ctx().g_ini);
    GravaIni(secao, ChaveTexto(qual, ultimo), std::nullopt, ctx().g_ini);
}

// Messages go to the static Aviso hook when set; otherwise to a warning box owned by the open
// dialog, or by the active window when none is open.
void Avisa(const QString& texto) {
    if (frmFiltra::Aviso) {
        frmFiltra::Aviso(texto);
        return;
    }
    QWidget* dono = g_instancia ? static_cast<QWidget*>(g_instancia.data()) : QApplication::activeWindow();
    QMessageBox::warning(dono, ctx().g_titulo, texto);
}

// The form as a widget, or null for a null form or one that is not a QWidget; the const_cast only
// serves the cast, nothing of the form is changed here.
QWidget* WidgetDo(const FormContract* form) {
    return dynamic_cast<QWidget*>(const_cast<FormContract*>(form));
}

// Whether the window has yet to say that this saved order was dropped from the main window's
// selector, which is filled again each time the window comes back or a record is saved: it says
// so once while it stays open.
bool DescarteNaoDito(const FormContract* form, const Salvo& s) {
    // The reported entries live as a string-list property on the form's widget, so they last as
    // long as that widget; the key joins name and text with a newline, so an entry whose text
    // changes counts as new.
    static constexpr char kDitos[] = "zorvOrdensDescartadas";
    QWidget* w = WidgetDo(form);
    // With no widget to remember on, every call reports.
    if (!w) return true;
    const QString chave = s.nome + u'\n' + s.texto;
    QStringList ditos = w->property(kDitos).toStringList();
    if (ditos.contains(chave)) return false;
    ditos << chave;
    w->setProperty(kDitos, ditos);
    return true;
}

// The grid is found by its object name "grdBrowse" among all descendants of the form's widget.
GListV* GradeDo(const FormContract* form) {
    QWidget* w = WidgetDo(form);
    return w ? w->findChild<GListV*>(QStringLiteral("grdBrowse")) : nullptr;
}

// The recordset whose columns the form's saved texts must name.
GRecordSet* RecordsetDo(FormContract* form, GRecordSet* rs) {
    // An explicit recordset wins; a form of type 5 uses its grid's recordset, any other form, or a
    // type 5 one without that grid, its vgTb.
    if (rs) return rs;
    if (!form) return nullptr;
    if (form->vgTipo() == 5)
        if (GListV* g = GradeDo(form)) return g->RecordSet();
    return form->vgTb();
}

// Opens the recordset only when it has no table yet, which is what gives it columns; callers catch
// a GErro from the opening.
void GaranteTabela(GRecordSet* rs) {
    if (rs && !rs->Table()) rs->OpenRecordSet();
}

frmFiltraCondicoes CondicoesDo(FormContract* form, GRecordSet* rs) {
    GRecordSet* r = RecordsetDo(form, rs);
    try {
        GaranteTabela(r);
    } catch (const GErro&) {
        // A recordset that cannot open offers no columns: nothing saved passes.
    }
    // The conditions check saved texts against the recordset's columns and the form's statement; a
    // null form gives an empty statement.
    return frmFiltraCondicoes(frmFiltraCondicoes::ColunasDe(r, form ? form->vgSQL() : QString()));
}

// A column's title when it has one, else its name: the form of the column the user reads in the
// criterion box.
QString Titulo(const GColumn& c) {
    return c.Title().isEmpty() ? c.Name() : c.Title();
}

// The comma-separated items of an order, split where the parentheses balance.
QStringList ItensDaOrdem(const QString& ordem) {
    // Example: "A, F(B, C) DESC, D" gives "A", "F(B, C) DESC" and "D"; commas inside parentheses
    // do not split.
    QStringList r;
    int nivel = 0;
    QString atual;
    for (QChar c : ordem) {
        if (c == u'(') ++nivel;
        if (c == u')') --nivel;
        if (c == u',' && nivel == 0) {
            r << atual.trimmed();
            atual.clear();
            continue;
        }
        atual += c;
    }
    // A blank order gives no items, but a trailing comma after items adds an empty last one: "A,"
    // gives "A" and "".
    if (!atual.trimmed().isEmpty() || !r.isEmpty()) r << atual.trimmed();
    return r;
}

// Matches case-insensitively the name alone or followed by exactly one space and DESC; "A ASC" or
// "A  DESC" with two spaces do not match "A".
bool EhOItem(const QString& item, const QString& nome) {
    return item.compare(nome, Qt::CaseInsensitive) == 0 ||
           item.compare(nome + QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0;
}

// Cuts every occurrence of the item, alone or with " DESC", out of the order, with one of its
// commas.
QString RemoveCampoDaOrdem(const QString& ordem, const QString& item) {
    // Example: ("A, B DESC, C", "B") gives "A, C"; removing empty strings also drops blanks left
    // by stray commas, and the rest are rejoined with ", ".
    QStringList itens = ItensDaOrdem(ordem);
    itens.removeIf([&](const QString& i) { return EhOItem(i, item); });
    itens.removeAll(QString());
    return itens.join(QStringLiteral(", "));
}

} // namespace

// Modal, with controls and texts built at once; the new dialog becomes g_instancia, replacing any
// earlier one.
frmFiltra::frmFiltra(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFiltra"));
    setModal(true);
    CriaControles();
    AplicaTextos();
    g_instancia = this;
}

frmFiltra::~frmFiltra() {
    // Finaliza may already have run from done; it tests campo_ and nulls what it releases, so a
    // second call only clears the pointers again.
    Finaliza();
}

// The dialog now open, or null once it is done or destroyed.
frmFiltra* frmFiltra::Instancia() {
    return g_instancia;
}

void frmFiltra::CriaControles() {
    auto* raiz = new QVBoxLayout(this);
    tabFiltro = new QTabWidget(this);
    tabFiltro->setObjectName(QStringLiteral("tabFiltro"));
    raiz->addWidget(tabFiltro);

    auto* pagFiltro = new QWidget(tabFiltro);
    auto* gf = new QGridLayout(pagFiltro);
    // Editable so a new name can be typed; NoInsert keeps typed names out of the items, and
    // AplicaFiltro saves under the typed name.
    CboFiltros = new QComboBox(pagFiltro);
    CboFiltros->setObjectName(QStringLiteral("CboFiltros"));
    CboFiltros->setEditable(true);
    CboFiltros->setInsertPolicy(QComboBox::NoInsert);
    cboCampos = new QComboBox(pagFiltro);
    cboCampos->setObjectName(QStringLiteral("cboCampos"));
    cboOperador = new QComboBox(pagFiltro);
    cboOperador->setObjectName(QStringLiteral("cboOperador"));
    txtCp0 = new QLineEdit(pagFiltro);
    txtCp0->setObjectName(QStringLiteral("txtCp"));
    // Index 0 joins the next condition with AND, index 1 with OR (see Concatena); AND starts
    // checked.
    for (int i = 0; i < 2; ++i) {
        opcAndOr[size_t(i)] = new QRadioButton(pagFiltro);
        opcAndOr[size_t(i)]->setObjectName(QStringLiteral("opcAndOr%1").arg(i));
    }
    opcAndOr[0]->setChecked(true);
    botConcatena = new QPushButton(pagFiltro);
    botConcatena->setObjectName(QStringLiteral("botConcatena"));
    auto* labNome = new QLabel(pagFiltro);
    labNome->setObjectName(QStringLiteral("labNomeFiltro"));
    auto* labCampo = new QLabel(pagFiltro);
    labCampo->setObjectName(QStringLiteral("labCampo"));
    auto* labOperador = new QLabel(pagFiltro);
    labOperador->setObjectName(QStringLiteral("labOperador"));
    auto* labValor = new QLabel(pagFiltro);
    labValor->setObjectName(QStringLiteral("labValor"));
    gf->addWidget(labNome, 0, 0);
    gf->addWidget(CboFiltros, 0, 1, 1, 3);
    gf->addWidget(labCampo, 1, 0);
    gf->addWidget(cboCampos, 1, 1, 1, 3);
    gf->addWidget(labOperador, 2, 0);
    gf->addWidget(cboOperador, 2, 1);
    gf->addWidget(labValor, 3, 0);
    gf->addWidget(txtCp0, 3, 1, 1, 3);
    gf->addWidget(opcAndOr[0], 4, 1);
    gf->addWidget(opcAndOr[1], 4, 2);
    gf->addWidget(botConcatena, 4, 3);
    tabFiltro->addTab(pagFiltro, QString());

    auto* pagOrdem = new QWidget(tabFiltro);
    auto* go = new QGridLayout(pagOrdem);
    CboOrdem = new QComboBox(pagOrdem);
    CboOrdem->setObjectName(QStringLiteral("CboOrdem"));
    CboOrdem->setEditable(true);
    CboOrdem->setInsertPolicy(QComboBox::NoInsert);
    lstCampoOrdem = new QListWidget(pagOrdem);
    lstCampoOrdem->setObjectName(QStringLiteral("lstCampoOrdem"));
    // MultiSelection: each click toggles one column, and CliqueOrdem appends or cuts it in the
    // order the selections happen.
    lstCampoOrdem->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* fraSentido = new QGroupBox(pagOrdem);
    fraSentido->setObjectName(QStringLiteral("fraSentido"));
    auto* ls = new QVBoxLayout(fraSentido);
    for (int i = 0; i < 2; ++i) {
        opcOrdem[size_t(i)] = new QRadioButton(fraSentido);
        opcOrdem[size_t(i)]->setObjectName(QStringLiteral("opcOrdem%1").arg(i));
        ls->addWidget(opcOrdem[size_t(i)]);
    }
    // Ascending starts checked; opcOrdem[1] checked makes columns selected from then on descend.
    opcOrdem[0]->setChecked(true);
    auto* labNomeOrdem = new QLabel(pagOrdem);
    labNomeOrdem->setObjectName(QStringLiteral("labNomeOrdem"));
    auto* labLista = new QLabel(pagOrdem);
    labLista->setObjectName(QStringLiteral("labLista"));
    go->addWidget(labNomeOrdem, 0, 0);
    go->addWidget(CboOrdem, 0, 1, 1, 2);
    go->addWidget(labLista, 1, 0, 1, 2);
    go->addWidget(lstCampoOrdem, 2, 0, 1, 2);
    go->addWidget(fraSentido, 2, 2);
    tabFiltro->addTab(pagOrdem, QString());

    auto* labCriterio = new QLabel(this);
    labCriterio->setObjectName(QStringLiteral("labCriterio"));
    raiz->addWidget(labCriterio);
    txtCriterio = new QPlainTextEdit(this);
    txtCriterio->setObjectName(QStringLiteral("txtCriterio"));
    txtCriterio->setReadOnly(true);
    // Shown only: Tab passes it by; a click still reaches it, to copy the text.
    txtCriterio->setFocusPolicy(Qt::ClickFocus);
    raiz->addWidget(txtCriterio);

    auto* botoes = new QHBoxLayout;
    botLimpa = new GBotao(this);
    botLimpa->setObjectName(QStringLiteral("botLimpa"));
    botCancela = new GBotao(this);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    botOk = new GBotao(this);
    botOk->setObjectName(QStringLiteral("botOk"));
    for (GBotao* b : {botLimpa, botCancela, botOk}) {
        b->setMinimumSize(32, 32);
        b->ModoExecucao();
    }
    botoes->addWidget(botLimpa);
    botoes->addStretch();
    botoes->addWidget(botCancela);
    botoes->addWidget(botOk);
    raiz->addLayout(botoes);

    // The value box is driven by a FormataCampos controller that PreparaValor shapes for the
    // chosen column; the dialog's own filter drops the "|" key, and the box stays disabled until a
    // column is chosen.
    campo_ = new FormataCampos(this);
    campo_->SetCtPri(txtCp0);
    txtCp0->installEventFilter(this);
    txtCp0->setEnabled(false);

    // Choosing a column reloads operators and the value box; operator changes made while
    // carregando_ is set, as during that reload, do not prepare the box.
    connect(cboCampos, &QComboBox::currentIndexChanged, this, [this] { EscolheCampo(); });
    connect(cboOperador, &QComboBox::currentIndexChanged, this, [this] {
        if (!carregando_) PreparaValor();
    });
    connect(botConcatena, &QPushButton::clicked, this, [this] { Concatena(); });
    // The order follows selection changes, not clicks, so any programmatic change also reaches
    // CliqueOrdem, which ignores those made while carregando_ is set.
    connect(lstCampoOrdem->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& m, const QItemSelection& d) { CliqueOrdem(m, d); });
    // activated is emitted only by the user's choice, not by setCurrentIndex, which is why
    // EncheLista calls EscolheOrdem itself.
    connect(CboFiltros, &QComboBox::activated, this, [this](int i) { EscolheFiltro(i); });
    connect(CboOrdem, &QComboBox::activated, this, [this](int i) { EscolheOrdem(i); });
    connect(botOk, &GBotao::Click, this, [this] { AplicaFiltro(); });
    connect(botCancela, &GBotao::Click, this, [this] { Cancela(); });
    connect(botLimpa, &GBotao::Click, this, [this] { Limpa(); });
    // With no column chosen yet the add button starts disabled and AND and OR follow FiltroTroca.
    AtualizaEstado();
}

void frmFiltra::AplicaTextos() {
    setWindowTitle(CarregaResString(6000));
    tabFiltro->setTabText(0, CarregaResString(6001));
    tabFiltro->setTabText(1, CarregaResString(6002));
    // Labels are found by object name, so one renamed in CriaControles is left without its text.
    const auto rotulo = [this](const char* nome, int texto) {
        if (auto* l = findChild<QLabel*>(QLatin1String(nome))) l->setText(CarregaResString(texto));
    };
    rotulo("labNomeFiltro", 6003);
    rotulo("labNomeOrdem", 6004);
    rotulo("labCampo", 6020);
    rotulo("labOperador", 6030);
    rotulo("labValor", 6040);
    rotulo("labCriterio", 6080);
    rotulo("labLista", 6125);
    if (auto* f = findChild<QGroupBox*>(QStringLiteral("fraSentido"))) f->setTitle(CarregaResString(6122));
    opcAndOr[0]->setText(CarregaResString(6050));
    opcAndOr[1]->setText(CarregaResString(6060));
    opcOrdem[0]->setText(CarregaResString(6123));
    opcOrdem[1]->setText(CarregaResString(6124));
    botConcatena->setText(CarregaResString(6070));
    botOk->SetPicture(GFigura::DeRecurso(175));
    botCancela->SetPicture(GFigura::DeRecurso(185));
    botLimpa->SetPicture(GFigura::DeRecurso(180));

    tooltips_ = new cTooltips(this);
    tooltips_->Create();
    tooltips_->AddTool(botCancela, 0, CarregaResString(6090));
    tooltips_->AddTool(botConcatena, 0, CarregaResString(6100));
    tooltips_->AddTool(botLimpa, 0, CarregaResString(6110));
    tooltips_->AddTool(botOk, 0, CarregaResString(6120));
    tooltips_->AddTool(cboCampos, 0, CarregaResString(6130));
    tooltips_->AddTool(cboOperador, 0, CarregaResString(6140));
    tooltips_->AddTool(opcAndOr[0], 0, CarregaResString(6150));
    tooltips_->AddTool(opcAndOr[1], 0, CarregaResString(6150));
    tooltips_->AddTool(txtCp0, 0, CarregaResString(6160));
    tooltips_->AddTool(lstCampoOrdem, 0, CarregaResString(6162));
    tooltips_->AddTool(opcOrdem[0], 0, CarregaResString(6164));
    tooltips_->AddTool(opcOrdem[1], 0, CarregaResString(6166));
}

// Releases the value-box controller and forgets the form and recordset; the static exchange texts
// stay for Filtra to read back.
void frmFiltra::Finaliza() {
    if (campo_) {
        campo_->Finalize();
        campo_ = nullptr;
    }
    form_ = nullptr;
    rs_ = nullptr;
}

// Runs for accept and reject alike; g_instancia is cleared only while it still names this dialog.
void frmFiltra::done(int resultado) {
    QDialog::done(resultado);
    Finaliza();
    if (g_instancia == this) g_instancia = nullptr;
}

// --- opening --------------------------------------------------------------------------------

void frmFiltra::IniciaTabDoFiltro(FormContract* form, GRecordSet* rs) {
    // carregando_ keeps the combo and list signals from acting while they are emptied and filled.
    carregando_ = true;
    cboCampos->clear();
    lstCampoOrdem->clear();
    form_ = form;
    rs_ = rs;
    // A recordset that fails to open leaves no table, so both column lists stay empty.
    try {
        GaranteTabela(rs);
    } catch (const GErro&) {
        // Without its query the window offers no columns; the saved texts stay reachable.
    }
    if (const GTable* t = rs ? rs->Table() : nullptr) {
        for (const GColumn* c : t->Columns()) {
            // Image, hidden and system columns are left out of both lists.
            if (c->ColumnType() == TIPO_IMAGEM || c->Hidden() || c->System()) continue;
            // The combo keeps the column's Posicao and the list item Posicao - 1; ColunaEscolhida
            // looks up with the first and CliqueOrdem adds 1 back to the second, so both reach the
            // same column.
            cboCampos->addItem(Titulo(*c), c->Posicao());
            auto* item = new QListWidgetItem(Titulo(*c), lstCampoOrdem);
            item->setData(Qt::UserRole, c->Posicao() - 1);
            // Columns of the order in force (OrdemTroca) start selected, without adding them
            // again.
            if (!OrdemTroca.isEmpty() && ItemNaOrdem(OrdemTroca, *c)) item->setSelected(true);
        }
    }
    // No column chosen: the add button stays off and the value box disabled until the user picks
    // one.
    cboCampos->setCurrentIndex(-1);
    MostraCriterio();
    carregando_ = false;
    // The saved lists fill after the columns; checking saved orders needs the opened recordset.
    EncheLista(CboFiltros, form, 0, true, rs);
    EncheLista(CboOrdem, form, 1, true, rs);
    AtualizaEstado();
}

bool frmFiltra::ItemNaOrdem(const QString& ordem, const GColumn& coluna) const {
    // A column counts as in the order under its plain name or as the window's statement names it,
    // each with or without DESC.
    const QString naJanela = NomeNaJanela(coluna.Name());
    for (const QString& item : ItensDaOrdem(ordem))
        if (EhOItem(item, coluna.Name()) || EhOItem(item, naJanela)) return true;
    return false;
}

// The column as the window's statement names it: bracketed where needed, a select-list alias
// replaced by its expression.
QString frmFiltra::NomeNaJanela(const QString& nome) const {
    const QString c = ColocaColchetes(nome);
    // With no form or a blank statement only the bracketing applies.
    const QString sql = form_ ? form_->vgSQL() : QString();
    return sql.trimmed().isEmpty() ? c : ExpandeApelido(c, sql);
}

// Passes the text to the file's Avisa, which uses the hook or a message box.
void frmFiltra::AvisaDescarte(const QString& texto) { Avisa(texto); }

QString frmFiltra::SecaoIni(const FormContract* form) {
    const QWidget* w = WidgetDo(form);
    QString titulo = w ? w->windowTitle() : QString();
    const qsizetype nbsp = titulo.indexOf(QChar(0xA0));
    if (nbsp >= 0) titulo.truncate(nbsp);
    return ctx().g_estacao + (w ? w->objectName() : QString()) + QStringLiteral(" - ") + titulo;
}

void frmFiltra::EncheLista(QComboBox* lista, FormContract* form, int qual, bool limpa, GRecordSet* rs) {
    // A null lista means the main window's order selector, reached through the shell; limpa
    // empties the target first.
    ServicosShell* shell = ctx().shell;
    if (limpa) {
        if (lista)
            lista->clear();
        else if (shell)
            for (int i = shell->SeletorOrdemListCount() - 1; i >= 0; --i)
                shell->SeletorOrdemRemoveItem(i);
    }
    const QString secao = SecaoIni(form);
    const QList<Salvo> salvos = LeSalvos(secao, qual);
    std::optional<frmFiltraCondicoes> condicoes;
    for (const Salvo& s : salvos) {
        if (lista)
            lista->addItem(s.nome);
        else if (shell)
            shell->SeletorOrdemAddItem(s.nome);
        // Filters are only listed; each order is also checked, and its text, or an empty one when
        // invalid, is appended to g_lista_ordens after "|*".
        if (qual != 1) continue;
        // The conditions are built once, at the first saved order, since building them may open
        // the recordset.
        if (!condicoes) condicoes = CondicoesDo(form, rs);
        QString texto = s.texto;
        // The dialog's own combo reports an invalid order every time; the main selector reports
        // each one once per form widget.
        if (!condicoes->OrdemValida(texto)) {
            // Choosing it in the selector then sorts by nothing instead of running the text.
            if (lista || DescarteNaoDito(form, s)) Avisa(CarregaResStringParam(6171, QStringList{s.nome}));
            texto.clear();
        }
        ctx().g_lista_ordens += QStringLiteral("|*") + texto;
    }
    // No entry is chosen after filling.
    if (lista) lista->setCurrentIndex(-1);

    // The rest runs only for orders of a form of type 1 while a dialog is open and the selector
    // has entries: it shows in the dialog the saved order the selector stands on.
    frmFiltra* dialogo = g_instancia;
    if (qual != 1 || !dialogo || !form || form->vgTipo() != 1 || !shell ||
        shell->SeletorOrdemListCount() <= 0)
        return;
    // A selector standing on the ">> " entry of the order in force has no saved name to show.
    if (shell->SeletorOrdemText() == QStringLiteral(">> ") + OrdemTroca) return;
    // Positions from 0 up to the count of visible indexes are skipped: with 2 indexes, position 3
    // is the first that can be a saved order.
    if (shell->SeletorOrdemListIndex() <= dialogo->NumeroIndicesDaTabela()) return;
    const int i = dialogo->CboOrdem->findText(shell->SeletorOrdemText(), Qt::MatchExactly);
    if (i < 0) return;
    dialogo->CboOrdem->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the choice is run here by hand.
    dialogo->EscolheOrdem(i);
}

// The visible indexes of the form's table: the ones the main window's selector lists.
int frmFiltra::NumeroIndicesDaTabela() const {
    // The dialog's recordset, else the form's; the table is looked up by the form's vgIdentTab
    // among the database's tables.
    GRecordSet* rs = rs_ ? rs_.data() : (form_ ? form_->vgTb() : nullptr);
    GDataBase* banco = rs ? rs->DataBase() : nullptr;
    const GTable* t = banco && form_ ? banco->Tables().Item(form_->vgIdentTab()) : nullptr;
    // No such table counts as 0 indexes.
    if (!t) return 0;
    int n = 0;
    for (const GIndex* i : t->Indexes())
        if (!i->Hidden()) ++n;
    return n;
}

// --- the value box --------------------------------------------------------------------------

const GColumn* frmFiltra::ColunaEscolhida() const {
    // The combo's data is the column's Posicao, used as the key into the table's columns.
    const int i = cboCampos->currentIndex();
    if (i < 0 || !rs_ || !rs_->Table()) return nullptr;
    return rs_->Table()->Columns().Item(cboCampos->itemData(i).toInt());
}

void frmFiltra::EscolheCampo() {
    // Ignored while the lists are filled or cleared.
    if (carregando_) return;
    const GColumn* c = ColunaEscolhida();
    // Each new column empties the value; operators are reloaded under carregando_, with the text
    // flag for text and memo columns, so the box is prepared once, below.
    campo_->SetText(QString());
    txtCp0->clear();
    if (c) {
        txtCp0->setEnabled(true);
        carregando_ = true;
        CarregaOperadores(cboOperador, c->ColumnType() == TIPO_TEXTO || c->ColumnType() == TIPO_MEMO);
        carregando_ = false;
        PreparaValor();
    }
    AtualizaEstado();
}

void frmFiltra::PreparaValor() {
    const GColumn* c = ColunaEscolhida();
    if (!c) return;
    const bool like = cboOperador->currentText().compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
    int tamanho = 0;
    int tipo = FormataCampos::Texto;
    QString stuff;
    QString mascara;
    // Memo columns and LIKE take free text up to 254 characters, with no mask.
    if (c->ColumnType() == TIPO_MEMO || like) {
        tamanho = 254;
    } else if (c->ColumnType() == TIPO_LOGICO) {
        // Logical: a two-digit number box with mask "99".
        tamanho = 2;
        tipo = FormataCampos::Numero;
        mascara = QStringLiteral("99");
    } else if (c->ColumnType() == TIPO_NUMERICO || c->ColumnType() == TIPO_DATA) {
        // Numbers and dates use the column's own mask, and its length as the limit.
        mascara = c->Mask();
        tamanho = int(mascara.size());
        tipo = c->ColumnType() == TIPO_NUMERICO ? FormataCampos::Numero : FormataCampos::Data;
    } else {
        // Other text takes the column's size as the limit.
        mascara = c->Mask();
        tamanho = int(c->Size());
        // An empty mask or one of only 9s gets StuffChar "0", one of only #s a space, any other
        // none: "9999" gives "0", "##" a space, "AA" nothing.
        if (mascara.isEmpty() || mascara.count(u'9') == mascara.size())
            stuff = QStringLiteral("0");
        else if (mascara.count(u'#') == mascara.size())
            stuff = QStringLiteral(" ");
    }
    campo_->SetDataType(tipo);
    campo_->SetMask(mascara);
    campo_->StuffChar = stuff;
    campo_->SetMaxLength(tamanho);
    campo_->Change();
    AtualizaEstado();
}

// --- adding a condition ---------------------------------------------------------------------

bool frmFiltra::Concatena() {
    try {
        // For a browse window the grid's current recordset replaces rs_, so the chosen column is
        // looked up in what the grid holds now.
        if (form_ && form_->vgTipo() == 5)
            if (GListV* g = GradeDo(form_))
                if (GRecordSet* rs = g->RecordSet()) rs_ = rs;
        const GColumn* c = ColunaEscolhida();
        // Every failure throws GErro, caught below: the box is emptied, enabled and focused, and
        // false keeps AplicaFiltro from closing.
        if (!c)
            throw GErro(5, QStringLiteral("frmFiltra.Concatena"), QStringLiteral("Nenhum campo escolhido"));
        // The condition uses the column as the statement names it; its titled copy uses the
        // column's title.
        const QString coluna = NomeNaJanela(c->Name());
        QString op = cboOperador->currentText();
        const bool like = op.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
        const QString texto = campo_->Text();
        QString valor;
        switch (c->ColumnType()) {
        case TIPO_TEXTO:
        case TIPO_MEMO:
            // LIKE's "%" is the "*" the program writes for any run of characters: both mean it.
            // Any other operator takes the text as the field shows it once formatted (a code
            // filled with its zeros).
            if (like)
                valor = LiteralTexto(QString(texto).replace(u'%', u'*'));
            else
                valor = LiteralTexto(c->ColumnType() == TIPO_TEXTO ? campo_->FormatText(texto) : texto);
            break;
        case TIPO_DATA:
            // An empty date becomes a null test: "=" turns into "Is Null", any other operator into
            // "Is Not Null".
            if (texto.trimmed().isEmpty()) {
                valor = QStringLiteral("Null");
                op = op == QLatin1String("=") ? QStringLiteral("Is") : QStringLiteral("Is Not");
            } else {
                const auto data = DataDoVariant(campo_->Value());
                if (!data)
                    throw GErro(13, QStringLiteral("frmFiltra.Concatena"), QStringLiteral("Data inválida"));
                valor = LiteralData(*data);
            }
            break;
        case TIPO_LOGICO:
            // Logical: an empty box fails; any nonzero number is true, 0 false.
            if (texto.trimmed().isEmpty())
                throw GErro(13, QStringLiteral("frmFiltra.Concatena"), QStringLiteral("Valor lógico vazio"));
            valor = LiteralLogico(ValorNumerico(texto) != 0);
            break;
        case TIPO_NUMERICO: {
            bool ok = false;
            // The controller's value must convert to a double, or the condition fails.
            const double x = campo_->Value().toDouble(&ok);
            if (!ok)
                throw GErro(13, QStringLiteral("frmFiltra.Concatena"), QStringLiteral("Número inválido"));
            valor = LiteralNumero(x);
            break;
        }
        // Any other column type fails.
        default:
            throw GErro(13, QStringLiteral("frmFiltra.Concatena"), QStringLiteral("Tipo sem literal"));
        }
        const QString condicao = (coluna + u' ' + op + u' ' + valor).trimmed();
        const QString condicaoTit = (Titulo(*c) + u' ' + op + u' ' + valor).trimmed();

        // Example: filtro_ "(A = 1)" with condition "B = 2" gives "(A = 1) AND (B = 2)" under AND
        // and "(A = 1 OR B = 2)" under OR; a filter not ending in ")" gets " OR (B = 2)" appended.
        QString novo, novoTit;
        // The first condition is always put in parentheses.
        if (filtro_.isEmpty()) {
            novo = u'(' + condicao + u')';
            novoTit = u'(' + condicaoTit + u')';
        } else if (opcAndOr[0]->isChecked()) {
            novo = filtro_ + QStringLiteral(" AND (") + condicao + u')';
            novoTit = filtroTit_ + u' ' + CarregaResString(6050) + QStringLiteral(" (") + condicaoTit + u')';
        } else if (!filtro_.endsWith(u')')) {
            novo = filtro_ + QStringLiteral(" OR (") + condicao + u')';
            novoTit = filtroTit_ + u' ' + CarregaResString(6060) + QStringLiteral(" (") + condicaoTit + u')';
        } else {
            // The condition joins the last group.
            novo = filtro_.chopped(1) + QStringLiteral(" OR ") + condicao + u')';
            novoTit = filtroTit_.chopped(1) + u' ' + CarregaResString(6060) + u' ' + condicaoTit + u')';
        }
        // The dialog's own text and the shared one Filtra hands back change together.
        filtro_ = FiltroTroca = novo;
        filtroTit_ = FiltroTrocaComTit = novoTit;
        MostraCriterio();
        // The column is unchosen and the value box emptied and disabled, which also turns the add
        // button off through AtualizaEstado.
        cboCampos->setCurrentIndex(-1);
        campo_->SetText(QString());
        txtCp0->clear();
        txtCp0->setEnabled(false);
        AtualizaEstado();
        return true;
    } catch (const GErro&) {
        campo_->SetText(QString());
        txtCp0->clear();
        txtCp0->setEnabled(true);
        txtCp0->setFocus();
        return false;
    }
}

// --- the order ------------------------------------------------------------------------------

void frmFiltra::CliqueOrdem(const QItemSelection& marcados, const QItemSelection& desmarcados) {
    // Ignored while the lists are filled or cleared, and with no table to resolve columns.
    if (carregando_ || !rs_ || !rs_->Table()) return;
    const auto coluna = [this](const QModelIndex& i) {
        return rs_->Table()->Columns().Item(i.data(Qt::UserRole).toInt() + 1);
    };
    // Deselections are handled first, cutting the column from both the plain and the titled texts.
    for (const QModelIndex& i : desmarcados.indexes()) {
        const GColumn* c = coluna(i);
        if (!c) continue;
        ordem_ = RemoveCampoDaOrdem(ordem_, NomeNaJanela(c->Name()));
        ordemTit_ = RemoveCampoDaOrdem(ordemTit_, Titulo(*c));
    }
    for (const QModelIndex& i : marcados.indexes()) {
        const GColumn* c = coluna(i);
        if (!c) continue;
        // The direction is read when each column is selected, so columns keep the direction
        // checked at their own click.
        const QString desc = opcOrdem[1]->isChecked() ? QStringLiteral(" DESC") : QString();
        // Example: order "A" plus B selected with descending checked gives "A, B DESC".
        if (!ordem_.isEmpty()) ordem_ += QStringLiteral(", ");
        if (!ordemTit_.isEmpty()) ordemTit_ += QStringLiteral(", ");
        ordem_ += NomeNaJanela(c->Name()) + desc;
        ordemTit_ += Titulo(*c) + desc;
    }
    // The shared texts follow every click, so a saved order chosen before is extended or cut from
    // here on.
    OrdemTroca = ordem_;
    OrdemTrocaComTit = ordemTit_;
    MostraCriterio();
}

// --- saved filters and orders ---------------------------------------------------------------

void frmFiltra::EscolheFiltro(int indice) {
    if (indice < 0 || !form_) return;
    const QString secao = SecaoIni(form_);
    // The text is read afresh from the INI under the chosen name and checked against the columns
    // before it is used.
    const int n = SlotDoNome(secao, 0, CboFiltros->itemText(indice));
    const QString texto = LeIni(secao, ChaveTexto(0, n), ctx().g_ini);
    // A text the columns no longer support is reported and leaves the current filter as it was.
    if (!CondicoesDo(form_, rs_).FiltroValido(texto)) {
        Avisa(CarregaResStringParam(6170, QStringList{CboFiltros->itemText(indice)}));
        return;
    }
    // The one saved text stands for both the plain and the titled filter.
    filtro_ = filtroTit_ = FiltroTroca = FiltroTrocaComTit = texto;
    // The shown order stays as it was.
    MostraCriterio(texto, ordemTit_);
    AtualizaEstado();
}

void frmFiltra::EscolheOrdem(int indice) {
    if (indice < 0 || !form_) return;
    const QString secao = SecaoIni(form_);
    const int n = SlotDoNome(secao, 1, CboOrdem->itemText(indice));
    const QString texto = LeIni(secao, ChaveTexto(1, n), ctx().g_ini);
    if (!CondicoesDo(form_, rs_).OrdemValida(texto)) {
        Avisa(CarregaResStringParam(6171, QStringList{CboOrdem->itemText(indice)}));
        return;
    }
    // Like a filter, a saved order fills both texts; the column list's selection is not changed to
    // match.
    ordem_ = ordemTit_ = OrdemTroca = OrdemTrocaComTit = texto;
    MostraCriterio(filtroTit_, texto);
}

// --- OK, Clear, Cancel ----------------------------------------------------------------------

void frmFiltra::AplicaFiltro() {
    // A pending condition that cannot be added keeps the dialog open on its value box.
    if (botConcatena->isEnabled() && !Concatena()) return;
    // ficha: a form of type 1, the only kind whose filter-in-use and order-in-use indexes are set
    // here.
    FormContract* form = form_;
    ServicosShell* shell = ctx().shell;
    const bool ficha = form && form->vgTipo() == 1;
    const QString secao = SecaoIni(form);

    const QString nomeFiltro = CboFiltros->currentText();
    // A shown name saves the filter under it: an existing name is overwritten in its slot, a new
    // one goes into the first empty slot.
    if (!nomeFiltro.trimmed().isEmpty()) {
        const int n = SlotDoNome(secao, 0, nomeFiltro);
        // The filter in use is that slot number, or 0 when the criterion box is empty.
        if (ficha) form->SetVgFiltroEmUso(txtCriterio->toPlainText().trimmed().isEmpty() ? 0 : short(n));
        // Nothing is written when both filter texts are blank.
        if (!filtro_.trimmed().isEmpty() || !FiltroTroca.trimmed().isEmpty()) {
            GravaIni(secao, ChaveNome(0, n), nomeFiltro, ctx().g_ini);
            // An empty dialog filter saves the form's last filter instead.
            GravaIni(secao, ChaveTexto(0, n), filtro_.isEmpty() && form ? form->vgUltimoFiltro() : filtro_,
                     ctx().g_ini);
        }
    }

    const QString nomeOrdem = CboOrdem->currentText();
    // With no order name, a type 1 form gets the built order as an unsaved ">> " entry of the main
    // selector, its text appended to g_lista_ordens after "|".
    if (nomeOrdem.trimmed().isEmpty()) {
        if (ficha && !ordem_.isEmpty() && shell) {
            OrdemTroca = ordem_;
            // The entry goes in with the order text behind it, which the form reopens by: an
            // empty selector (as in grid view) first gets its entry 0, the form's own order.
            if (shell->SeletorOrdemListCount() == 0) {
                shell->SeletorOrdemAddItem(CarregaResString(140));
                ctx().g_lista_ordens = CarregaResString(140);
            }
            shell->SeletorOrdemAddItem(QStringLiteral(">> ") + ordem_);
            ctx().g_lista_ordens += u'|' + ordem_;
            // The order in use is the entry just added, at count - 1.
            form->SetVgIndEmUso(short(shell->SeletorOrdemListCount() - 1));
        }
    } else {
        // A named order first removes the selector's current ">> " entry.
        if (shell && shell->SeletorOrdemListIndex() >= 0 &&
            shell->SeletorOrdemText().startsWith(QStringLiteral(">> ")))
            shell->SeletorOrdemRemoveItem(shell->SeletorOrdemListIndex());
        const int n = SlotDoNome(secao, 1, nomeOrdem);
        if (!ordem_.trimmed().isEmpty() || !OrdemTroca.trimmed().isEmpty()) {
            GravaIni(secao, ChaveNome(1, n), nomeOrdem, ctx().g_ini);
            GravaIni(secao, ChaveTexto(1, n), ordem_.isEmpty() && form ? form->vgUltimaOrdem() : ordem_,
                     ctx().g_ini);
        }
        // The order in use becomes the selector's entry count, one past its current last entry.
        if (ficha && shell) form->SetVgIndEmUso(short(shell->SeletorOrdemListCount()));
    }
    // accept runs done, which releases the controller and clears g_instancia.
    accept();
}

void frmFiltra::Limpa() {
    // carregando_ keeps the clearing of the combo and list from running EscolheCampo and
    // CliqueOrdem.
    carregando_ = true;
    // Both the shared and the dialog's texts are emptied, so OK afterwards hands back no filter
    // and no order.
    FiltroTroca.clear();
    FiltroTrocaComTit.clear();
    OrdemTroca.clear();
    OrdemTrocaComTit.clear();
    filtro_.clear();
    filtroTit_.clear();
    ordem_.clear();
    ordemTit_.clear();
    txtCriterio->clear();
    cboCampos->setCurrentIndex(-1);
    campo_->SetText(QString());
    txtCp0->clear();
    txtCp0->setEnabled(false);
    cboCampos->setFocus();

    const QString secao = SecaoIni(form_);
    // Clearing with a name shown deletes that saved entry without asking: it is the way to
    // remove one.
    const QString nomeFiltro = CboFiltros->currentText();
    if (!nomeFiltro.trimmed().isEmpty() && form_) {
        ApagaSalvo(secao, 0, nomeFiltro);
        const int i = CboFiltros->findText(nomeFiltro, Qt::MatchExactly);
        if (i >= 0) CboFiltros->removeItem(i);
        CboFiltros->setCurrentIndex(-1);
        CboFiltros->setEditText(QString());
    }
    const QString nomeOrdem = CboOrdem->currentText();
    if (!nomeOrdem.trimmed().isEmpty() && form_) {
        ApagaSalvo(secao, 1, nomeOrdem);
        const int i = CboOrdem->findText(nomeOrdem, Qt::MatchExactly);
        if (i >= 0) CboOrdem->removeItem(i);
        CboOrdem->setCurrentIndex(-1);
        CboOrdem->setEditText(QString());
        ServicosShell* shell = ctx().shell;
        if (form_->vgTipo() == 1 && shell) {
            // For a type 1 form the order in use moves back one when it is the selector's current
            // entry or lies past the second-to-last one: with 5 entries, 4 becomes 3.
            const int emUso = form_->vgIndEmUso();
            if (shell->SeletorOrdemListIndex() == emUso || emUso > shell->SeletorOrdemListCount() - 2)
                form_->SetVgIndEmUso(short(emUso - 1));
        }
    }
    // The deselection runs while carregando_ is still set, so the emptied order is left alone.
    lstCampoOrdem->clearSelection();
    carregando_ = false;
    AtualizaEstado();
}

void frmFiltra::Cancela() {
    if (form_) {
        // Cancel puts the form's last texts back into the shared ones, undoing any added condition
        // or clicked column, so Filtra hands the form what it had.
        FiltroTroca = form_->vgUltimoFiltro();
        FiltroTrocaComTit = form_->vgUltimoFiltroComTit();
        OrdemTroca = form_->vgUltimaOrdem();
        OrdemTrocaComTit = form_->vgUltimaOrdemComTit();
    }
    reject();
}

// --- display --------------------------------------------------------------------------------

void frmFiltra::MostraCriterio(const QString& filtroTit, const QString& ordemTit) {
    // The titled filter and order each under its own heading, the filter above; both empty leaves
    // the box empty.
    QString t;
    if (!filtroTit.isEmpty()) t = CarregaResString(141) + u'\n' + filtroTit;
    if (!ordemTit.isEmpty()) {
        if (!t.isEmpty()) t += u'\n';
        t += CarregaResString(142) + u'\n' + ordemTit;
    }
    txtCriterio->setPlainText(t);
}

// Shows the shared texts, the ones OK or Cancel hand back.
void frmFiltra::MostraCriterio() {
    MostraCriterio(FiltroTrocaComTit, OrdemTrocaComTit);
}

void frmFiltra::AtualizaEstado() {
    // The add button follows whether a column is chosen; AND and OR are enabled only once a shared
    // filter exists to join to.
    const bool comCampo = cboCampos->currentIndex() >= 0;
    botConcatena->setEnabled(comCampo);
    for (QRadioButton* o : opcAndOr)
        o->setEnabled(!FiltroTroca.isEmpty());
}

// --- events ---------------------------------------------------------------------------------

bool frmFiltra::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txtCp0 && evento->type() == QEvent::KeyPress) {
        // "|" separates the saved texts and lists of the program.
        if (static_cast<QKeyEvent*>(evento)->text() == QLatin1String("|")) return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmFiltra::changeEvent(QEvent* evento) {
    // The first activation is only noted; each later return to the dialog enables the value box
    // just when a column is chosen.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (primeiraAtivacao_)
            primeiraAtivacao_ = false;
        else
            txtCp0->setEnabled(cboCampos->currentIndex() >= 0);
    }
    QDialog::changeEvent(evento);
}

// --- the calling protocol -------------------------------------------------------------------

bool frmFiltra::Filtra(FormContract* form, GRecordSet* rs, int aba) {
    // A null form opens nothing and returns false.
    if (!form) return false;
    const QString filtroAntes = form->vgUltimoFiltro();
    const QString ordemAntes = form->vgUltimaOrdem();
    // The shared texts start as the form's, so Cancel, or OK with nothing added, returns them
    // unchanged.
    FiltroTroca = filtroAntes;
    FiltroTrocaComTit = form->vgUltimoFiltroComTit();
    OrdemTroca = ordemAntes;
    OrdemTrocaComTit = form->vgUltimaOrdemComTit();
    {
        // Owned by the main window when the shell gives one, else by the form's widget.
        QWidget* dono = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
        // The dialog lives only in this block and is destroyed before the texts are read back; the
        // static shared texts carry the result.
        frmFiltra dialogo(dono ? dono : WidgetDo(form));
        dialogo.IniciaTabDoFiltro(form, rs);
        // aba 1 opens on the order tab; any other value on the filter tab.
        if (aba == 1) dialogo.tabFiltro->setCurrentIndex(1);
        CentralizaForm(&dialogo);
        dialogo.exec();
    }
    // Report forms (type 14) get the texts back trimmed; other forms as they are.
    const bool relatorio = form->vgTipo() == 14;
    const auto volta = [relatorio](const QString& t) { return relatorio ? t.trimmed() : t; };
    form->SetVgUltimoFiltro(volta(FiltroTroca));
    form->SetVgUltimoFiltroComTit(volta(FiltroTrocaComTit));
    form->SetVgUltimaOrdem(volta(OrdemTroca));
    form->SetVgUltimaOrdemComTit(volta(OrdemTrocaComTit));
    // True when the plain filter or order differs from before; a change to a titled text alone
    // returns false.
    return form->vgUltimoFiltro() != filtroAntes || form->vgUltimaOrdem() != ordemAntes;
}

} // namespace zorv
