/*
 * Builds a query in a dialog. A ComposicaoConsulta object, c_, holds the statement being built.
 * Each list, combo and button handler hands its change to c_, has it rebuild the SQL, then calls
 * AtualizaTela to refill the lists, enable the controls and show the text. The member Carregando
 * marks changes made by the code itself: handlers return early while it is set, and the statement
 * box marks the query as changed only when it is clear. Saving runs through GravaConsulta, which
 * confirms, checks the name, the owner and a test open, then writes to armazem_.
 */
#include "frmMontaSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "BancoConsulta.h"
#include "CaixaMensagem.h"
#include "CarregaOperadores.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "EsquemaDoBanco.h"
#include "GBotao.h"
#include "GErro.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Sessao.h"
#include "Textos.h"
#include "Titulos.h"
#include "VerificaConsulta.h"
#include "frmBrowseDireitos.h"
#include "frmSeleQueries.h"

namespace zorv {

namespace {

QLabel* Rotulo(QWidget* pai, int texto) {
    return new QLabel(CarregaResString(texto), pai);
}

// The disabled picture is set only for a nonzero resource number; 0 leaves the button with its
// normal picture.
GBotao* Botao(QWidget* pai, const char* nome, int figura, int desabilitada, int dica) {
    auto* b = new GBotao(pai);
    b->setObjectName(QLatin1String(nome));
    b->SetPicture(GFigura::DeRecurso(figura));
    if (desabilitada) b->SetPictureDisabled(GFigura::DeRecurso(desabilitada));
    b->setToolTip(CarregaResString(dica));
    return b;
}

QListWidget* Lista(QWidget* pai, const char* nome, int dica, bool multipla) {
    auto* l = new QListWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setToolTip(CarregaResString(dica));
    if (multipla) l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

// A zero tooltip number means no tooltip. Editable combos get NoInsert, so pressing Enter never
// adds the typed text as an item.
QComboBox* Combo(QWidget* pai, const char* nome, int dica, bool editavel) {
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    if (dica) c->setToolTip(CarregaResString(dica));
    c->setEditable(editavel);
    if (editavel) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QRadioButton* Opcao(QWidget* pai, const QString& nome, int texto, int dica) {
    auto* o = new QRadioButton(CarregaResString(texto), pai);
    o->setObjectName(nome);
    if (dica) o->setToolTip(CarregaResString(dica));
    return o;
}

// Item data role: lstCamposMostrar stores the schema column index here as an int, while the group
// and order lists store the SQL expression as a string.
const int kExpressao = Qt::UserRole + 1;

} // namespace

// esquema_ comes from the application database. The translator and then c_ are built from it in
// the body, c_ last because it takes *traducao_.
frmMontaSQL::frmMontaSQL(QWidget* parent, const frmSeleQueries& lista)
    : QDialog(parent), lista_(lista), armazem_(sessao().g_arq_consultas), verifica_(CriaVerificacao()),
      esquema_(EsquemaDoBanco(*BancoAplicacao())) {
    // Paired with the restoreOverrideCursor at the end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmMontaSQL"));
    setWindowTitle(CarregaResString(7066));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    traducao_ =
        std::make_unique<TraducaoConsulta>(esquema_, sessao().g_funcoes_sql, TextosTraducao::DosRecursos());
    c_ = std::make_unique<ComposicaoConsulta>(esquema_, *traducao_, sessao().g_funcoes_sql);
    // Texts for the empty and today values; CarregaValores offers the same resource strings, 145
    // and 146, as the first items of the value combo.
    c_->TextoVazio = CarregaResString(145);
    c_->TextoHoje = CarregaResString(146);

    // Top: the name and the buttons.
    labNomeQuery = Rotulo(this, 4000);
    cboNomeQuery = Combo(this, "cboNomeQuery", 0, true);
    botLimpa = Botao(this, "botLimpa", 260, 0, 4230);
    botGrava = Botao(this, "botGrava", 245, 250, 4220);
    botRetorna = Botao(this, "botRetorna", 255, 0, 4210);
    auto* topo = new QHBoxLayout;
    topo->addWidget(labNomeQuery);
    topo->addWidget(cboNomeQuery, 1);
    topo->addWidget(botLimpa);
    topo->addWidget(botGrava);
    topo->addWidget(botRetorna);

    tabMonta = new QTabWidget(this);
    tabMonta->setObjectName(QStringLiteral("tabMonta"));
    // "Conteúdos"
    auto* conteudos = new QWidget;
    labTabelas = Rotulo(conteudos, 4020);
    lstTabelas = Lista(conteudos, "lstTabelas", 4340, false);
    labCamposMostrar = Rotulo(conteudos, 4030);
    lstCamposMostrar = Lista(conteudos, "lstCamposMostrar", 4330, true);
    fraFunc = new QGroupBox(CarregaResString(4530), conteudos);
    labFunc = Rotulo(fraFunc, 4531);
    cboFunc = Combo(fraFunc, "cboFunc", 4241, false);
    LabCampoFunc = Rotulo(fraFunc, 4532);
    cboCampoFunc = Combo(fraFunc, "cboCampoFunc", 4242, true);
    labTitCol = Rotulo(fraFunc, 4533);
    txtTitCol = new QLineEdit(fraFunc);
    txtTitCol->setObjectName(QStringLiteral("txtTitCol"));
    txtTitCol->setToolTip(CarregaResString(4243));
    botConcaFunc = Botao(fraFunc, "botConcaFunc", 186, 187, 4244);
    auto* gf = new QGridLayout(fraFunc);
    gf->addWidget(labFunc, 0, 0);
    gf->addWidget(cboFunc, 0, 1);
    gf->addWidget(LabCampoFunc, 1, 0);
    gf->addWidget(cboCampoFunc, 1, 1);
    gf->addWidget(labTitCol, 2, 0);
    gf->addWidget(txtTitCol, 2, 1);
    gf->addWidget(botConcaFunc, 0, 2, 3, 1, Qt::AlignCenter);
    auto* gc = new QGridLayout(conteudos);
    gc->addWidget(labTabelas, 0, 0);
    gc->addWidget(lstTabelas, 1, 0, 2, 1);
    gc->addWidget(labCamposMostrar, 0, 1);
    gc->addWidget(lstCamposMostrar, 1, 1);
    gc->addWidget(fraFunc, 2, 1);
    tabMonta->addTab(conteudos, QStringLiteral("Conteúdos"));
    // "Grupos e ordenação"
    auto* grupos = new QWidget;
    labCampoGrupo = Rotulo(grupos, 4010);
    lstCampoGrupo = Lista(grupos, "lstCampoGrupo", 4247, true);
    labCampoOrdem = Rotulo(grupos, 4015);
    lstCampoOrdem = Lista(grupos, "lstCampoOrdem", 4260, true);
    fraOrdenacao = new QGroupBox(CarregaResString(4040), grupos);
    opcOrdem[0] = Opcao(fraOrdenacao, QStringLiteral("opcOrdem0"), 4050, 4360);
    opcOrdem[1] = Opcao(fraOrdenacao, QStringLiteral("opcOrdem1"), 4060, 4365);
    opcOrdem[0]->setChecked(true);
    auto* vo = new QVBoxLayout(fraOrdenacao);
    vo->addWidget(opcOrdem[0]);
    vo->addWidget(opcOrdem[1]);
    vo->addStretch();
    auto* gg = new QGridLayout(grupos);
    gg->addWidget(labCampoGrupo, 0, 0);
    gg->addWidget(lstCampoGrupo, 1, 0);
    gg->addWidget(labCampoOrdem, 0, 1);
    gg->addWidget(lstCampoOrdem, 1, 1);
    gg->addWidget(fraOrdenacao, 1, 2);
    tabMonta->addTab(grupos, QStringLiteral("Grupos e ordenação"));
    // "Seleção"
    auto* selecao = new QWidget;
    fraTop = new QGroupBox(CarregaResString(4070), selecao);
    txtTop = new QLineEdit(fraTop);
    txtTop->setObjectName(QStringLiteral("txtTop"));
    txtTop->setToolTip(CarregaResString(4270));
    OpcTop[0] = Opcao(fraTop, QStringLiteral("OpcTop0"), 4080, 4370);
    OpcTop[1] = Opcao(fraTop, QStringLiteral("OpcTop1"), 4090, 4375);
    OpcTop[0]->setChecked(true);
    auto* vt = new QVBoxLayout(fraTop);
    vt->addWidget(txtTop);
    vt->addWidget(OpcTop[0]);
    vt->addWidget(OpcTop[1]);
    vt->addStretch();
    fraFiltragem = new QGroupBox(CarregaResString(4100), selecao);
    fraFiltragem->setToolTip(CarregaResString(4250));
    opcFiltro[0] = Opcao(fraFiltragem, QStringLiteral("opcFiltro0"), 4110, 4350);
    opcFiltro[1] = Opcao(fraFiltragem, QStringLiteral("opcFiltro1"), 4120, 4355);
    opcFiltro[0]->setChecked(true);
    fraAndOr = new QGroupBox(fraFiltragem);
    fraAndOr->setToolTip(CarregaResString(4240));
    // The leading & makes the label's first letter an Alt shortcut.
    opcAndOr[0] =
        new QRadioButton(QLatin1Char('&') + CarregaResString(4130) + QStringLiteral("..."), fraAndOr);
    opcAndOr[1] =
        new QRadioButton(QLatin1Char('&') + CarregaResString(4140) + QStringLiteral("..."), fraAndOr);
    opcAndOr[0]->setObjectName(QStringLiteral("opcAndOr0"));
    opcAndOr[1]->setObjectName(QStringLiteral("opcAndOr1"));
    opcAndOr[0]->setChecked(true);
    auto* va = new QHBoxLayout(fraAndOr);
    va->addWidget(opcAndOr[0]);
    va->addWidget(opcAndOr[1]);
    labNomeCampo = Rotulo(fraFiltragem, 4160);
    cboCampos = Combo(fraFiltragem, "cboCampos", 4249, false);
    cboCampos->setMinimumContentsLength(16);
    labOperador = Rotulo(fraFiltragem, 4170);
    cboOperador = Combo(fraFiltragem, "cboOperador", 4251, false);
    labValor = Rotulo(fraFiltragem, 4180);
    cboValor = Combo(fraFiltragem, "cboValor", 4252, true);
    botTiraFiltro = Botao(fraFiltragem, "botTiraFiltro", 263, 264, 4490);
    botConcatena = new QPushButton(CarregaResString(4150), fraFiltragem);
    botConcatena->setObjectName(QStringLiteral("botConcatena"));
    botConcatena->setToolTip(CarregaResString(4200));
    auto* gs = new QGridLayout(fraFiltragem);
    gs->addWidget(opcFiltro[0], 0, 0);
    gs->addWidget(opcFiltro[1], 0, 1);
    gs->addWidget(fraAndOr, 0, 2, 1, 2);
    gs->addWidget(labNomeCampo, 1, 0);
    gs->addWidget(labOperador, 1, 1);
    gs->addWidget(labValor, 1, 2);
    gs->addWidget(cboCampos, 2, 0);
    gs->addWidget(cboOperador, 2, 1);
    gs->addWidget(cboValor, 2, 2);
    gs->addWidget(botConcatena, 3, 2);
    gs->addWidget(botTiraFiltro, 3, 0);
    gs->setColumnStretch(0, 2);
    gs->setColumnStretch(2, 2);
    auto* hs = new QHBoxLayout(selecao);
    hs->addWidget(fraTop);
    hs->addWidget(fraFiltragem, 1);
    tabMonta->addTab(selecao, QStringLiteral("Seleção"));

    // Bottom: the statement.
    labCriterio = Rotulo(this, 4190);
    chkExpSQL = new QCheckBox(CarregaResString(4277), this);
    chkExpSQL->setObjectName(QStringLiteral("chkExpSQL"));
    chkExpSQL->setToolTip(CarregaResString(4245));
    txtCriterio = new QPlainTextEdit(this);
    txtCriterio->setObjectName(QStringLiteral("txtCriterio"));
    txtCriterio->setToolTip(CarregaResString(4380));
    txtCriterio->setMaximumHeight(110);
    txtCriterio->setTabChangesFocus(true); // Tab moves on, as from every box
    chkPermitirATodos = new QCheckBox(CarregaResString(4275), this);
    chkPermitirATodos->setObjectName(QStringLiteral("chkPermitirATodos"));
    chkPermitirATodos->setToolTip(CarregaResString(4246));
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(labCriterio, 1);
    baixo->addWidget(chkExpSQL);
    baixo->addWidget(chkPermitirATodos);

    auto* geral = new QVBoxLayout(this);
    geral->addLayout(topo);
    geral->addWidget(tabMonta, 1);
    geral->addLayout(baixo);
    geral->addWidget(txtCriterio);

    // Must run before any rebuild, because tabelas_ maps each list row back to its schema index.
    CarregaTabelas();
    AtualizaBotGravacao(0);
    // A blank item comes first, so the combo index is the function number plus one and 0 means no
    // function. FuncaoEscolhida and ConcaFunc use the index as it is.
    cboFunc->addItem(QString());
    for (int i = 0; i < 14; ++i)
        cboFunc->addItem(CarregaResString(4540 + i));
    cboFunc->setCurrentIndex(0);
    CarregaOperadores(cboOperador, true);
    lista_.EncheLista(cboNomeQuery);
    cboNomeQuery->setCurrentIndex(-1);
    cboNomeQuery->setEditText(QString());
    cboOperador->setCurrentText(QStringLiteral("="));
    // The first build runs with Carregando set, so showing its text does not mark the new query as
    // changed.
    Carregando = true;
    Monta(12, QString());
    Carregando = false;
    // Opened to edit the query chosen in the list: it comes loaded, under its name.
    const int escolhida =
        cboNomeQuery->findText(ctx().g_query_atual, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (const auto e = escolhida >= 0 ? armazem_.Procura(ctx().g_query_atual) : std::nullopt) {
        Carregando = true;
        cboNomeQuery->setCurrentIndex(escolhida);
        // UltimoNome starts as the loaded name, so the textEdited handler sees a change only when
        // the typed text differs from it.
        UltimoNome = e->Nome;
        Carregando = false;
        // Ends with AtualizaBotGravacao(0), so the loaded query starts out unchanged.
        CarregaConsulta(*e);
    }

    // The filters go on the line edits too, because the keys and focus of an editable combo reach
    // its line edit.
    cboNomeQuery->installEventFilter(this);
    cboNomeQuery->lineEdit()->installEventFilter(this);
    txtCriterio->installEventFilter(this);
    cboValor->installEventFilter(this);
    cboValor->lineEdit()->installEventFilter(this);
    // Signals are connected only after the initial filling, so none of those programmatic changes
    // reaches a handler.
    connect(lstTabelas, &QListWidget::itemSelectionChanged, this, &frmMontaSQL::EscolheTabela);
    connect(lstCamposMostrar, &QListWidget::itemSelectionChanged, this, &frmMontaSQL::CamposMudaram);
    connect(lstCampoGrupo, &QListWidget::itemSelectionChanged, this, &frmMontaSQL::GrupoMudou);
    connect(lstCampoOrdem, &QListWidget::itemSelectionChanged, this, &frmMontaSQL::OrdemMudou);
    connect(cboFunc, &QComboBox::activated, this, &frmMontaSQL::FuncaoEscolhida);
    connect(cboCampoFunc, &QComboBox::currentTextChanged, this, [this] {
        if (!Carregando) AtualizaBotColuna();
    });
    connect(botConcaFunc, &GBotao::Click, this, &frmMontaSQL::ConcaFunc);
    connect(txtTop, &QLineEdit::textChanged, this, [this] {
        if (Carregando) return;
        Monta(12, QString());
    });
    for (QRadioButton* o : OpcTop)
        connect(o, &QRadioButton::clicked, this, [this] { Monta(12, QString()); });
    for (QRadioButton* o : opcFiltro)
        connect(o, &QRadioButton::clicked, this, &frmMontaSQL::OpcaoFiltro);
    // Choosing a field refills the values for it and picks the operator set by the column type.
    // Types 0 and 3, which CarregaValores maps to C and M, take the true flag.
    connect(cboCampos, &QComboBox::activated, this, [this] {
        if (Carregando) return;
        CarregaValores(cboValor, cboCampos);
        const int i = cboCampos->currentIndex();
        if (i >= 0 && size_t(i) < c_->Campos.size()) {
            const int tipo = c_->Campos[size_t(i)].TipoColuna;
            CarregaOperadores(cboOperador, tipo == 0 || tipo == 3);
            cboOperador->setCurrentText(QStringLiteral("="));
        }
        AtualizaBotConcatena();
    });
    // In join mode the value combo lists fields, so picking one refills the field list to leave
    // out that value's table.
    connect(cboValor, &QComboBox::activated, this, [this] {
        if (!Carregando && opcFiltro[1]->isChecked()) CarregaValores(cboCampos, cboValor);
        AtualizaBotConcatena();
    });
    connect(cboValor, &QComboBox::editTextChanged, this, &frmMontaSQL::AtualizaBotConcatena);
    connect(botConcatena, &QPushButton::clicked, this, &frmMontaSQL::Concatena);
    connect(botTiraFiltro, &GBotao::Click, this, &frmMontaSQL::TiraFiltro);
    // Switching between readable text and SQL only changes the view; Carregando keeps the switch
    // from marking the query as changed.
    connect(chkExpSQL, &QCheckBox::clicked, this, [this] {
        Carregando = true;
        MostraTexto();
        Carregando = false;
    });
    connect(txtCriterio, &QPlainTextEdit::textChanged, this, &frmMontaSQL::TextoMudou);
    // Typing changes the name; a name picked from the list loads that query instead.
    connect(cboNomeQuery->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!Carregando && texto != UltimoNome) AtualizaBotGravacao(-1);
        UltimoNome = texto;
    });
    connect(cboNomeQuery, &QComboBox::activated, this, &frmMontaSQL::NomeEscolhido);
    connect(chkPermitirATodos, &QCheckBox::clicked, this, [this] { AtualizaBotGravacao(-1); });
    connect(botGrava, &GBotao::Click, this, &frmMontaSQL::Grava);
    connect(botLimpa, &GBotao::Click, this, &frmMontaSQL::Limpa);
    connect(botRetorna, &GBotao::Click, this, &frmMontaSQL::Fecha);
    resize(620, 470);
    QApplication::restoreOverrideCursor();
}

frmMontaSQL::~frmMontaSQL() = default;

// 0 means unchanged and any other value means changed; callers pass -1. Alterado also decides
// whether GravaConsulta has anything to save.
void frmMontaSQL::AtualizaBotGravacao(int estado) {
    Alterado = estado != 0;
    botGrava->SetEnabled(Alterado);
}

// tabelas_[row] is the schema index of the table in that list row. System tables, hidden tables
// and tables that fail Permissao(name, 1) are skipped. So with three tables and the second one
// skipped, row 1 maps to index 2.
void frmMontaSQL::CarregaTabelas() {
    lstTabelas->clear();
    tabelas_.clear();
    for (size_t i = 0; i < esquema_.Tabelas.size(); ++i) {
        const TabelaConsulta& t = esquema_.Tabelas[i];
        if (t.System || t.Hidden || !frmBrowseDireitos::Atuais().Permissao(t.Name, 1)) continue;
        lstTabelas->addItem(t.Title);
        tabelas_.push_back(int(i));
    }
}

// The TOP text and the percent choice are copied from the widgets into c_ before each build, so
// the rebuild sees the current TOP box.
void frmMontaSQL::Monta(int indice, const QString& texto) {
    c_->Top = txtTop->text();
    c_->Percentual = OpcTop[1]->isChecked();
    c_->MontaSQL(indice, texto);
    AtualizaTela();
}

// The box is rewritten only when it is to show another text: the text it already shows stays
// as it is, with the caret, the selection and the undo steps of whoever is typing into it.
void frmMontaSQL::MostraTexto() {
    // The box hands back its text with LF line ends, so the new text is compared in that form.
    // "A\r\nB" becomes "A\nB" and matches a box that shows those two lines.
    const QString texto = c_->TextoMostrado(chkExpSQL->isChecked());
    QString comoNaCaixa = texto;
    comoNaCaixa.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (txtCriterio->toPlainText() != comoNaCaixa)
        txtCriterio->setPlainText(texto);
    else
        TextoMudou(); // shown again, it counts as a change all the same
}

// In manual mode the box is the statement: its text goes back into c_->TextoSQL with each LF
// turned into CRLF.
void frmMontaSQL::TextoMudou() {
    if (Carregando) return;
    AtualizaBotGravacao(-1);
    if (c_->EdicaoManual) c_->TextoSQL = txtCriterio->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

// The lists, the statement box and the enabling after a change of the statement.
void frmMontaSQL::AtualizaTela() {
    // The caller's Carregando is saved and restored, so a call made while loading leaves the flag
    // set for MostraTexto at the end.
    const bool antes = Carregando;
    Carregando = true;
    // A list whose entries are the same keeps its items and only takes the selection: the item
    // a double-click's first press toggled stays the one under the pointer, so that the view
    // takes its second press for the double-click and not for one more toggle.
    const auto enche = [](QListWidget* l, const std::vector<ComposicaoConsulta::Item>& itens) {
        // Two lists count as the same only when the count, each text and each expression all
        // match. The data and the selection are written again in either case.
        bool mesmos = size_t(l->count()) == itens.size();
        for (int k = 0; mesmos && k < l->count(); ++k)
            mesmos = l->item(k)->text() == itens[size_t(k)].Texto &&
                     l->item(k)->data(kExpressao).toString() == itens[size_t(k)].Expressao;
        if (!mesmos) {
            l->clear();
            for (const auto& i : itens)
                new QListWidgetItem(i.Texto, l);
        }
        for (int k = 0; k < l->count(); ++k) {
            l->item(k)->setData(kExpressao, itens[size_t(k)].Expressao);
            l->item(k)->setSelected(itens[size_t(k)].Selecionado);
        }
    };
    enche(lstCampoGrupo, c_->Grupo);
    enche(lstCampoOrdem, c_->Ordem);
    // The typed text of the function's field is kept across the refill, which clear() would
    // otherwise lose.
    const QString func = cboCampoFunc->currentText();
    cboCampoFunc->clear();
    for (const auto& i : c_->CamposFuncao)
        cboCampoFunc->addItem(i.Texto, i.Expressao);
    cboCampoFunc->setEditText(func);
    // The field list is filled on its own, then the value list is filled relative to the chosen
    // field.
    CarregaValores(cboCampos, nullptr);
    CarregaValores(cboValor, cboCampos);
    // The join option is offered only when c_ allows a join. If join was chosen and is no longer
    // allowed, the value option takes over.
    opcFiltro[1]->setEnabled(c_->JuncaoPossivel);
    if (!c_->JuncaoPossivel && opcFiltro[1]->isChecked()) opcFiltro[0]->setChecked(true);
    // The selection of the chosen table's columns follows the SELECT list.
    const int t = lstTabelas->currentRow();
    // A current row that is not selected counts as no table, and the column selection is then left
    // as it is.
    if (t >= 0 && lstTabelas->currentItem()->isSelected()) {
        const TabelaConsulta& tabela = esquema_.Tabelas[size_t(tabelas_[size_t(t)])];
        for (int k = 0; k < lstCamposMostrar->count(); ++k) {
            QListWidgetItem* item = lstCamposMostrar->item(k);
            item->setSelected(c_->ColunaNaSelecao(tabela, item->data(kExpressao).toInt()));
        }
    }
    const bool temWhere = !c_->Clausula(SQL_WHERE).isEmpty();
    // AND/OR only matters when there is a WHERE to append to; in join mode OpcaoFiltro manages
    // these controls.
    if (opcFiltro[0]->isChecked()) {
        fraAndOr->setEnabled(temWhere);
        opcAndOr[0]->setEnabled(temWhere);
        opcAndOr[1]->setEnabled(temWhere);
    }
    botTiraFiltro->SetEnabled(temWhere);
    // Every building control is enabled only while c_->Ativo() holds. The TOP options also need a
    // TOP value above 0, and the operator also needs the value filter option.
    const bool ativo = c_->Ativo();
    const bool manual = c_->EdicaoManual;
    for (QWidget* w : std::initializer_list<QWidget*>{
             lstCampoGrupo, lstCampoOrdem, cboCampos,     cboOperador,   cboValor,     fraFiltragem,
             fraOrdenacao,  fraTop,        labCampoGrupo, labCampoOrdem, labNomeCampo, labOperador,
             labValor,      txtTop,        fraFunc,       cboCampoFunc,  cboFunc,      labFunc,
             txtTitCol,     labTitCol,     LabCampoFunc})
        w->setEnabled(ativo);
    if (ativo) {
        cboOperador->setEnabled(opcFiltro[0]->isChecked());
        labOperador->setEnabled(opcFiltro[0]->isChecked());
        OpcTop[0]->setEnabled(Val(txtTop->text()) > 0);
        OpcTop[1]->setEnabled(Val(txtTop->text()) > 0);
    }
    // Once the statement is typed by hand it is not rebuilt from the lists, so the tabs, the SQL
    // checkbox and the table and column lists are locked. The box itself stays usable.
    tabMonta->setEnabled(!manual);
    chkExpSQL->setEnabled(!manual);
    labCriterio->setEnabled(ativo || manual);
    txtCriterio->setEnabled(ativo || manual);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lstTabelas, lstCamposMostrar, labTabelas, labCamposMostrar})
        w->setEnabled(!manual);
    AtualizaBotColuna();
    AtualizaBotConcatena();
    Carregando = antes;
    // A change of the box marks the query as changed, unless the window itself is loading.
    MostraTexto();
}

// Carregando is set while the columns are added, so selecting each item does not reach
// CamposMudaram. Hidden columns are skipped, and each item keeps its schema index k. With Valor
// and a hidden Segredo, only Valor appears, carrying 0.
void frmMontaSQL::EscolheTabela() {
    if (Carregando) return;
    Carregando = true;
    lstCamposMostrar->clear();
    const int t = lstTabelas->currentRow();
    if (t >= 0 && lstTabelas->currentItem()->isSelected()) {
        const TabelaConsulta& tabela = esquema_.Tabelas[size_t(tabelas_[size_t(t)])];
        for (size_t k = 0; k < tabela.Columns.size(); ++k) {
            if (tabela.Columns[k].Hidden) continue;
            auto* item = new QListWidgetItem(tabela.Columns[k].Title, lstCamposMostrar);
            item->setData(kExpressao, int(k));
            item->setSelected(c_->ColunaNaSelecao(tabela, int(k)));
        }
    }
    Carregando = false;
}

// Only the first item whose selection disagrees with c_ is toggled, and the handler then returns,
// so each signal handles one column. With no current table row, nothing happens.
void frmMontaSQL::CamposMudaram() {
    if (Carregando) return;
    const int t = lstTabelas->currentRow();
    if (t < 0) return;
    const TabelaConsulta& tabela = esquema_.Tabelas[size_t(tabelas_[size_t(t)])];
    for (int k = 0; k < lstCamposMostrar->count(); ++k) {
        QListWidgetItem* item = lstCamposMostrar->item(k);
        const int coluna = item->data(kExpressao).toInt();
        if (item->isSelected() == c_->ColunaNaSelecao(tabela, coluna)) continue;
        c_->Top = txtTop->text();
        c_->Percentual = OpcTop[1]->isChecked();
        c_->AlternaColuna(tabela, coluna);
        // The lists are refilled once the click that changed them is over.
        QTimer::singleShot(0, this, [this] { AtualizaTela(); });
        return;
    }
}

void frmMontaSQL::GrupoMudou() {
    if (Carregando) return;
    // Bounded by both the list and c_->Grupo, because the two can differ in size until the
    // deferred refresh runs.
    for (int k = 0; k < lstCampoGrupo->count() && size_t(k) < c_->Grupo.size(); ++k) {
        QListWidgetItem* item = lstCampoGrupo->item(k);
        if (item->isSelected() == c_->Grupo[size_t(k)].Selecionado) continue;
        c_->AlternaGrupo(item->data(kExpressao).toString(), item->isSelected());
        c_->MontaSQL(12, QString());
        // After the refresh the clicked row is made current again with NoUpdate, which moves the
        // focus mark without touching the selection just written.
        QTimer::singleShot(0, this, [this, k] {
            AtualizaTela();
            lstCampoGrupo->setCurrentRow(k, QItemSelectionModel::NoUpdate);
        });
        return;
    }
}

void frmMontaSQL::OrdemMudou() {
    if (Carregando) return;
    for (int k = 0; k < lstCampoOrdem->count() && size_t(k) < c_->Ordem.size(); ++k) {
        QListWidgetItem* item = lstCampoOrdem->item(k);
        if (item->isSelected() == c_->Ordem[size_t(k)].Selecionado) continue;
        // The same walk as GrupoMudou; whether the second option of fraOrdenacao is checked is
        // passed as the last argument of AlternaOrdem.
        c_->AlternaOrdem(item->data(kExpressao).toString(), item->isSelected(), opcOrdem[1]->isChecked());
        c_->MontaSQL(12, QString());
        QTimer::singleShot(0, this, [this, k] {
            AtualizaTela();
            lstCampoOrdem->setCurrentRow(k, QItemSelectionModel::NoUpdate);
        });
        return;
    }
}

// Fills either cboCampos or a value combo, relative to the expression chosen in referencia. The
// part of the expression before the first dot is its table: "Clientes.Nome" gives Clientes, and
// the type letter comes from TituloDoCampo on Nome with its brackets removed. Without a usable
// reference letra stays "-1", so no empty or today item is added.
void frmMontaSQL::CarregaValores(QComboBox* lista, QComboBox* referencia) {
    QString tabela, letra = QStringLiteral("-1");
    if (referencia && referencia->currentIndex() >= 0) {
        const QString expr = ExpressaoDe(referencia);
        const qsizetype ponto = expr.indexOf(u'.');
        tabela = ponto > 0 ? expr.left(ponto) : QString();
        if (!tabela.isEmpty())
            letra = TituloDoCampo(RetiraCaracteres(expr.mid(ponto + 1), QStringLiteral("[]"), -1), 2);
        // The column's type from the schema where the dictionary does not know the name.
        for (const auto& i : c_->Campos)
            if (i.Expressao == expr)
                letra = i.TipoColuna == 2   ? QStringLiteral("D")
                        : i.TipoColuna == 0 ? QStringLiteral("C")
                        : i.TipoColuna == 3 ? QStringLiteral("M")
                                            : QStringLiteral("N");
    }
    const bool antes = Carregando;
    Carregando = true;
    const QString texto = lista->currentText();
    lista->clear();
    const bool juncao = opcFiltro[1]->isChecked();
    if (lista == cboCampos) {
        for (const auto& i : c_->Campos) {
            const qsizetype ponto = i.Expressao.indexOf(u'.');
            // In join mode a field of the reference's own table is left out, so a column is never
            // offered against its own table.
            if (juncao && referencia && !tabela.isEmpty() && i.Expressao.left(ponto) == tabela) continue;
            lista->addItem(i.Texto, i.Expressao);
        }
    } else {
        // Only the value filter gets the empty and today items: a date column gets both, and a
        // character or memo column gets only the empty one. The fields added after them serve as
        // values and, in join mode, as the other side of the join.
        if (!juncao) {
            if (letra == QLatin1String("D")) {
                lista->addItem(CarregaResString(145), QString());
                lista->addItem(CarregaResString(146), QString());
            } else if (letra == QLatin1String("C") || letra == QLatin1String("M")) {
                lista->addItem(CarregaResString(145), QString());
            }
        }
        for (const auto& i : c_->Ordem) {
            const qsizetype ponto = i.Expressao.indexOf(u'.');
            if (juncao && ponto >= 1 && i.Expressao.left(ponto) == tabela) continue;
            lista->addItem(i.Texto, i.Expressao);
        }
    }
    // The previous text is selected again if it is still listed. If not, an editable value combo
    // in value mode keeps the typed value, and other editable combos are emptied, so "Ana" typed
    // in the value box survives a refill.
    const int achado = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lista->setCurrentIndex(achado);
    if (achado < 0 && lista->isEditable())
        lista->setEditText(lista == cboValor && !juncao ? texto : QString());
    Carregando = antes;
}

// An item's stored expression is used only while the edit text still equals that item's text; text
// typed over it is taken as written.
QString frmMontaSQL::ExpressaoDe(QComboBox* combo) const {
    const int i = combo->currentIndex();
    if (i >= 0 && combo->itemText(i) == combo->currentText()) return combo->itemData(i).toString();
    return combo->currentText();
}

void frmMontaSQL::AtualizaBotColuna() {
    botConcaFunc->SetEnabled(c_->Ativo() && cboFunc->currentIndex() >= 0 &&
                             !cboCampoFunc->currentText().isEmpty());
}

void frmMontaSQL::AtualizaBotConcatena() {
    botConcatena->setEnabled(!cboValor->currentText().isEmpty() && !cboCampos->currentText().isEmpty());
}

// Item 0 is the blank entry, so index 6 is the sixth name loaded from the resources and the first
// of the aggregates listed below. Without a GROUP BY, the choice goes back to blank after the
// message.
void frmMontaSQL::FuncaoEscolhida() {
    // Aggregates need a group: COUNT, SUM, AVG, MIN, MAX, STDEVP, STDEV, VARP, VAR.
    if (cboFunc->currentIndex() >= 6 && c_->Clausula(SQL_GROUP_BY).isEmpty()) {
        CaixaMensagem(CarregaResString(4534), CAIXA_INFORMACAO);
        cboFunc->setCurrentIndex(0);
    }
    AtualizaBotColuna();
}

// After the column is added and the statement rebuilt, EscolheTabela rebuilds the chosen table's
// column list; AtualizaTela has already put Carregando back to false by then.
void frmMontaSQL::ConcaFunc() {
    if (Carregando || cboFunc->currentIndex() < 0 || cboCampoFunc->currentText().isEmpty()) return;
    c_->ColunaAvulsa(cboCampoFunc->currentText(), cboFunc->currentIndex(), txtTitCol->text());
    c_->MontaSQL(12, QString());
    AtualizaTela();
    EscolheTabela();
}

// A list item's data is passed as daLista only when it is not empty; the empty and today items
// carry empty data and go as typed text. When the edit text differs from the current item, the
// item is looked up by its exact text.
void frmMontaSQL::Concatena() {
    const QString campo = ExpressaoDe(cboCampos);
    std::optional<QString> daLista;
    int i = cboValor->currentIndex();
    if (i < 0 || cboValor->itemText(i) != cboValor->currentText())
        i = cboValor->findText(cboValor->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0 && !cboValor->itemData(i).toString().isEmpty()) daLista = cboValor->itemData(i).toString();
    c_->Juncao = opcFiltro[1]->isChecked();
    try {
        c_->Concatena(campo, cboOperador->currentText(), cboValor->currentText(), daLista,
                      opcAndOr[1]->isChecked());
    } catch (const GErro& e) {
        // Only error number 13 is handled here: the message names the value and the field, and
        // both inputs are kept for correction. Any other GErro goes on to the caller.
        if (e.Numero() != 13) throw;
        CaixaMensagem(
            CarregaResStringParam(7090, QStringList{cboValor->currentText(), cboCampos->currentText()}),
            CAIXA_EXCLAMACAO);
        return;
    }
    c_->MontaSQL(12, QString());
    // On success the field and value are emptied under Carregando, so their handlers do not refill
    // the lists before AtualizaTela does.
    Carregando = true;
    cboCampos->setCurrentIndex(-1);
    cboValor->setCurrentIndex(-1);
    cboValor->setEditText(QString());
    Carregando = false;
    AtualizaTela();
}

// The question defaults to No. A Yes rebuilds with an empty WHERE text, which drops the filter.
void frmMontaSQL::TiraFiltro() {
    QApplication::beep();
    if (CaixaMensagem(CarregaResString(4155), CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO) == RESPOSTA_SIM)
        Monta(SQL_WHERE, {});
}

// A join compares two fields with =, so the operator is fixed and the value box becomes read-only.
// The field list is refilled first, relative to the value, then the values are refilled relative
// to the field.
void frmMontaSQL::OpcaoFiltro() {
    c_->Juncao = opcFiltro[1]->isChecked();
    cboOperador->setEnabled(!c_->Juncao);
    labOperador->setEnabled(!c_->Juncao);
    if (c_->Juncao) cboOperador->setCurrentText(QStringLiteral("="));
    const bool temWhere = !c_->Clausula(SQL_WHERE).isEmpty();
    fraAndOr->setEnabled(temWhere && !c_->Juncao);
    cboValor->lineEdit()->setReadOnly(c_->Juncao);
    CarregaValores(cboCampos, cboValor);
    CarregaValores(cboValor, cboCampos);
}

// Pending changes are offered for saving first. If that is cancelled or fails, or the picked text
// is empty, the box goes back to the current query's name. A No discards the changes and loads the
// picked query.
void frmMontaSQL::NomeEscolhido(int indice) {
    const QString nome = cboNomeQuery->itemText(indice);
    if (!GravaConsulta(false) || nome.isEmpty()) {
        Carregando = true;
        cboNomeQuery->setEditText(ctx().g_query_atual);
        Carregando = false;
        return;
    }
    ctx().g_query_atual = nome;
    if (const auto e = armazem_.Procura(nome)) CarregaConsulta(*e);
}

// The whole load runs under Carregando and ends with AtualizaBotGravacao(0), so the loaded query
// starts out unchanged.
void frmMontaSQL::CarregaConsulta(const EntradaConsulta& e) {
    Carregando = true;
    c_->EdicaoManual = e.EdicaoManual;
    if (c_->EdicaoManual) chkExpSQL->setChecked(true);
    c_->TextoSQL = e.Comando();
    // The box is checked when the stored user is the shared marker kTodos.
    chkPermitirATodos->setChecked(e.Usuario == QLatin1String(ArmazemConsultas::kTodos));
    txtTop->clear();
    const QString m = Maiusculas(c_->TextoSQL);
    // "SELECT TOP " is eleven characters, so mid(11) starts at the number. For SELECT TOP 10
    // PERCENT …, txtTop gets 10, and because what is left in resto after the number starts with
    // PERCENT, the percent option is chosen. A number that Val reads as 0 or less leaves the TOP
    // box empty.
    if (m.startsWith(QLatin1String("SELECT TOP "))) {
        QString resto = c_->TextoSQL.mid(11).trimmed();
        const QString numero = ProximoToken(resto, QStringLiteral(" "), 0);
        if (Val(numero) > 0) {
            txtTop->setText(QString::number(Val(numero)));
            const bool percentual =
                resto.trimmed().startsWith(QLatin1String("PERCENT "), Qt::CaseInsensitive);
            OpcTop[percentual ? 1 : 0]->setChecked(true);
        }
    }
    Monta(12, QString());
    Carregando = false;
    AtualizaBotGravacao(0);
}

// Returns true when there is nothing to save, when the user answers No or when the save succeeds.
// It returns false on Cancel or any refusal, and every caller goes on only when it gets true. The
// name comes from ctx().g_query_atual, which eventFilter sets when the name box loses focus.
bool frmMontaSQL::GravaConsulta(bool semConfirmar) {
    if (!Alterado) return true;
    if (!semConfirmar) {
        const int r = CaixaMensagem(CarregaResString(4400), CAIXA_SIM_NAO_CANCELA | CAIXA_PERGUNTA);
        if (r == RESPOSTA_NAO) return true;
        if (r != RESPOSTA_SIM) return false;
    }
    const QString nome = ctx().g_query_atual;
    // An empty name stops the save and puts the focus on the name box.
    if (nome.isEmpty()) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(4410), CAIXA_PARE);
        cboNomeQuery->setFocus();
        return false;
    }
    // A name that a query this user cannot see holds is not his to replace.
    const auto nomeDeOutro = [&] {
        QApplication::beep();
        CaixaMensagem(CarregaResStringParam(26210, QStringList{nome}), CAIXA_EXCLAMACAO);
        cboNomeQuery->setFocus();
        return false;
    };
    // An existing entry that frmSeleQueries::Listada would not list for this user is refused.
    if (const auto existente = armazem_.Procura(nome);
        existente &&
        !frmSeleQueries::Listada(*existente, *verifica_, verifica_->Verifica(existente->Comando())))
        return nomeDeOutro();
    // What the file cannot hold as it is would come back changed: it is not saved.
    if (const auto impedimento = ArmazemConsultas::Impedimento(nome, c_->TextoSQL)) {
        QApplication::beep();
        CaixaMensagem(CarregaResStringParam(impedimento.Mensagem(), QStringList{impedimento.Trecho}),
                      CAIXA_EXCLAMACAO);
        cboNomeQuery->setFocus();
        return false;
    }
    // Opened as the list runs it.
    const auto r = verifica_->AbreTeste(LikeDigitadoSQL(c_->TextoSQL));
    // Error numbers 3012 and 3122 get their own messages. Any other failure shows the general text
    // followed by the reason, with the details in the message box.
    if (!r.Aceita) {
        QApplication::beep();
        QString texto;
        if (r.Erro == 3012) {
            texto = CarregaResString(4420);
        } else if (r.Erro == 3122) {
            // The column the engine names, else its message's first word.
            const QString& m = r.Detalhe;
            // When the detail holds two double quotes, the column is the text between them plus a
            // space, so "Total" in quotes gives "Total ". Without quotes it is the detail up to
            // and including its first space, or empty when the detail has no space.
            const qsizetype a = m.indexOf(u'"'), b = a >= 0 ? m.indexOf(u'"', a + 1) : -1;
            const QString coluna = b > a ? m.mid(a + 1, b - a - 1) + u' ' : m.left(m.indexOf(u' ') + 1);
            texto = CarregaResString(4430) + coluna + CarregaResString(4440) + CarregaResString(4450) +
                    CarregaResString(4460);
        } else {
            texto = CarregaResString(4470) + r.Motivo;
        }
        CaixaMensagemComDetalhes(texto, r.Detalhe, CAIXA_EXCLAMACAO);
        cboNomeQuery->setFocus();
        return false;
    }
    // The saved user is kTodos when the query is shared and the current user otherwise. The
    // current user is also passed last as the one saving.
    const auto gravou = armazem_.Grava(
        nome, c_->EdicaoManual, c_->TextoSQL,
        chkPermitirATodos->isChecked() ? QLatin1String(ArmazemConsultas::kTodos) : sessao().g_usuario,
        sessao().g_usuario);
    if (gravou == ArmazemConsultas::Resultado::DeOutroUsuario) return nomeDeOutro();
    if (gravou != ArmazemConsultas::Resultado::Ok) {
        // Travado has its own message; any other failure names the store's file.
        CaixaMensagem(gravou == ArmazemConsultas::Resultado::Travado
                          ? CarregaResString(7080)
                          : CarregaResStringParam(7075, QStringList{armazem_.Arquivo()}),
                      CAIXA_PARE);
        return false;
    }
    // The box shows the saved text under Carregando, so this does not count as a change, and the
    // query is then marked unchanged.
    Carregando = true;
    txtCriterio->setPlainText(c_->TextoSQL);
    Carregando = false;
    AtualizaBotGravacao(0);
    return true;
}

// Runs under Carregando throughout. The text is emptied and manual mode is turned off before the
// rebuild, so the rebuild starts from nothing.
void frmMontaSQL::LimpaConsulta() {
    Carregando = true;
    c_->TextoSQL.clear();
    cboNomeQuery->setCurrentIndex(-1);
    cboNomeQuery->setEditText(QString());
    c_->EdicaoManual = false;
    chkExpSQL->setChecked(false);
    Monta(12, QString());
    lstTabelas->clearSelection();
    lstCamposMostrar->clear();
    Carregando = false;
    AtualizaBotGravacao(0);
}

// Saves without asking, then refills the name list so that a new name shows up, and puts the
// current name back into the edit text.
void frmMontaSQL::Grava() {
    if (!GravaConsulta(true)) return;
    Carregando = true;
    lista_.EncheLista(cboNomeQuery);
    cboNomeQuery->setEditText(ctx().g_query_atual);
    Carregando = false;
}

void frmMontaSQL::Limpa() {
    // Pending changes are offered for saving before anything is cleared.
    if (!GravaConsulta(false)) return;
    LimpaConsulta();
    cboNomeQuery->setFocus();
}

// Calls the base QDialog::reject and not the override below, so closing does not loop back into
// Fecha.
void frmMontaSQL::Fecha() {
    if (GravaConsulta(false)) QDialog::reject();
}

// Rejections such as closing from the title bar go through the save question as well.
void frmMontaSQL::reject() {
    Fecha();
}

// Esc goes to Fecha directly instead of to the base handling.
void frmMontaSQL::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        Fecha();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool frmMontaSQL::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == cboNomeQuery || objeto == cboNomeQuery->lineEdit()) &&
        evento->type() == QEvent::FocusOut) {
        // The typed name becomes the current query name, which GravaConsulta saves under.
        ctx().g_query_atual = cboNomeQuery->currentText();
    } else if (objeto == txtCriterio && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Tab is no typing: it moves on to the next control, whatever the box shows.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & Qt::ControlModifier))
            return false;
        if (!chkExpSQL->isChecked() && !c_->EdicaoManual) return true; // the readable text is not typed into
        // In the SQL view, movement keys, modifier keys and Copy pass through unchanged. Any other
        // key first switches to manual editing: the rebuild under Carregando locks the building
        // controls without marking a change, focus returns to the box, and the key then goes on to
        // the box.
        if (!c_->EdicaoManual) {
            static const int livres[] = {Qt::Key_Left,     Qt::Key_Right,    Qt::Key_Up,    Qt::Key_Down,
                                         Qt::Key_PageDown, Qt::Key_PageUp,   Qt::Key_Home,  Qt::Key_End,
                                         Qt::Key_Escape,   Qt::Key_Insert,   Qt::Key_Shift, Qt::Key_Control,
                                         Qt::Key_NumLock,  Qt::Key_CapsLock, Qt::Key_Alt,   Qt::Key_Meta};
            if (std::find(std::begin(livres), std::end(livres), k->key()) != std::end(livres) ||
                k->matches(QKeySequence::Copy))
                return false;
            c_->EdicaoManual = true;
            Carregando = true;
            Monta(12, QString());
            Carregando = false;
            txtCriterio->setFocus();
        }
    } else if ((objeto == cboValor || objeto == cboValor->lineEdit()) && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter in the value combo moves to the next control and is consumed, so it reaches
        // neither the combo nor the dialog's default handling.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace zorv
