#include "mdiZORV.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "ArranjoJanelas.h"
#include "AtalhosFechamento.h"
#include "BarraFerramentas.h"
#include "CadastroPrograma.h"
#include "CaixaMensagem.h"
#include "ComandosCadastro.h"
#include "Configuracoes.h"
#include "DBox.h"
#include "DespachoComandos.h"
#include "DevolveTeclado.h"
#include "FormataCampos.h"
#include "FundoPrincipal.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "JanelasNaTela.h"
#include "LogoLateral.h"
#include "NavegacaoForm.h"
#include "OpcoesPrincipal.h"
#include "Ortografia.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "RegistroForms.h"
#include "ReparacaoBanco.h"
#include "RotinasForm.h"
#include "SeletorOrdem.h"
#include "Sessao.h"
#include "Twips.h"
#include "cTooltips.h"
#include "frmInfoDB.h"
#include "frmParametr.h"
#include "frmProcura.h"
#include "frmSenhas.h"
#include "frmSobre.h"
#include "modZORV.h"

namespace zorv {

namespace {

constexpr int kNomeSistemaMdiZORV = 1020;
constexpr int kMsgSemSelecao = 1536;
constexpr int kMargemTela = 40;
// Shorter than this, the screen has no room to spare round the main window: below its menu
// and toolbar, the tallest document windows need all of a 600-pixel screen (and the widest all
// of its 800 pixels across).
constexpr int kAlturaComMargem = 768;
constexpr int kFiguraPrograma = 1; // the program's own icon
const QChar kEspacoDuroMdiZORV(0xA0);

// Forms the shell itself provides.
void RegistraFormsProprios() {
    RegistroForms& r = RegistroForms::Instancia();
    if (!r.TemForm(QStringLiteral("frmSobre")))
        r.RegistraForm(QStringLiteral("frmSobre"), [](QWidget* p) { return new frmSobre(p); });
    if (!r.TemForm(QStringLiteral("frmProcura")))
        r.RegistraForm(QStringLiteral("frmProcura"), [](QWidget* p) { return new frmProcura(FormAtivo(), p); });
    if (!r.TemForm(QStringLiteral("frmSenhas")))
        r.RegistraForm(QStringLiteral("frmSenhas"), [](QWidget* p) { return new frmSenhas(p); });
    if (!r.TemForm(QStringLiteral("frmInfoDB")))
        r.RegistraForm(QStringLiteral("frmInfoDB"), [](QWidget* p) { return new frmInfoDB(p); });
    if (!r.TemForm(QStringLiteral("frmParametr")))
        r.RegistraForm(QStringLiteral("frmParametr"), [](QWidget* p) { return new frmParametr(p); });
    if (!r.TemRotina(QStringLiteral("ReparaBD")))
        r.RegistraRotina(QStringLiteral("ReparaBD"), [](QWidget*, const QVariantList&) {
            ReparaBD();
            return 0;
        });
    if (!r.TemRotina(QStringLiteral("ArquivoAjuda")))
        r.RegistraRotina(QStringLiteral("ArquivoAjuda"), [](QWidget*, const QVariantList&) {
            ArquivoAjuda();
            return 0;
        });
    if (!r.TemRotina(QStringLiteral("VerificaMarcaAdaptador")))
        r.RegistraRotina(QStringLiteral("VerificaMarcaAdaptador"),
                         [](QWidget*, const QVariantList&) { return VerificaMarcaAdaptador() ? 1 : 0; });
    if (!r.TemRotina(QStringLiteral("SalvaDados"))) RegistraRotinasCadastro();
    InstalaCadastroPrograma();
}

int RotinaMdiZORV(const char* nome, QWidget* form, const QVariantList& args = {}, int padrao = 0) {
    return RegistroForms::Instancia().Executa(QString::fromLatin1(nome), form, args, padrao);
}

} // namespace

mdiZORV::mdiZORV(QWidget* parent) : QMainWindow(parent), abridores_(nullptr) {
    setObjectName(QStringLiteral("mdiZORV"));
    // Document windows without an icon of their own show the program's.
    QApplication::setWindowIcon(QIcon(CarregaResPicture(kFiguraPrograma)));
    RegistraFormsProprios();
    RegistraRotinasForm();
    auto* centro = new QWidget(this);
    auto* linha = new QHBoxLayout(centro);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    picLogotipo_ = new QLabel(centro);
    picLogotipo_->setObjectName(QStringLiteral("picLogotipo"));
    picLogotipo_->setFixedWidth(22);
    // The banner is drawn to the window's height: its picture must not ask for more room,
    // or every resize would draw a taller one and grow the window again.
    picLogotipo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    area_ = new GAreaMDI(centro);
    new AtalhosFechamento(area_);
    linha->addWidget(picLogotipo_);
    linha->addWidget(area_, 1);
    setCentralWidget(centro);
    // The banner follows the height of the room it stands in, which also changes without the
    // window changing size (the toolbar shown or hidden).
    centro->installEventFilter(this);
    abridores_ = Abridores(area_);
    fundo_ = std::make_unique<FundoPrincipal>(area_);
    fundo_->AplicaPadrao();
    ctx().shell = this;
    DevolveTecladoAposDialogos();

    despacho_ = new DespachoComandos(this, [this] { return !ocupado_ && !vgPriVez_; });
    for (int c = 0; c < NumComandos; ++c) {
        auto* a = new QAction(this);
        a->setCheckable(c == CmdBrowse || c == CmdRepeticao || c == CmdPaltera);
        connect(a, &QAction::triggered, this, [this, c] { ExecutaComando(c); });
        acoes_[size_t(c)] = a;
    }
    menus_ = ConstroiMenus(menuBar(), acoes_, [this](const ItemMenu& item) {
        despacho_->Executa([this, &item] { Aciona(item); });
    });
    for (QAction* a : std::as_const(menus_)) despacho_->RegistraAtalho(a);
    // Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous document window, as in any
    // multiple-document program.
    const std::pair<const char*, void (QMdiArea::*)()> trocas[] = {
        {"Ctrl+F6", &QMdiArea::activateNextSubWindow},
        {"Ctrl+Shift+F6", &QMdiArea::activatePreviousSubWindow}};
    for (const auto& [atalho, troca] : trocas) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(QString::fromLatin1(atalho)));
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this,
                [this, troca] { despacho_->Executa([this, troca] { (area_->*troca)(); }); });
        despacho_->RegistraAtalho(a);
    }
    // Insert starts a new record as Ctrl+I does, whatever the record form went through (a save, a
    // cancel), except in a grid, where it is the grid's own key.
    auto* insere = new QAction(this);
    insere->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(insere, &QAction::triggered, acoes_[CmdInclui], &QAction::trigger);
    despacho_->RegistraAtalho(insere, [inclui = acoes_[CmdInclui]](const QWidget* alvo) {
        if (!inclui->isEnabled()) return false;
        for (const QWidget* w = alvo; w; w = w->parentWidget())
            if (qobject_cast<const GListV*>(w)) return false;
        return true;
    });
    menus_.value(QStringLiteral("Menu_Barra"))->setCheckable(true);
    menus_.value(QStringLiteral("Menu_Ajuda"))->setCheckable(true);
    menuPropGrades_ = CriaMenuPropGrades(this);
    menuOperadores_ = CriaMenuOperadores(this);
    const QList<QAction*> operadores = menuOperadores_->actions();
    for (QAction* op : operadores) connect(op, &QAction::triggered, this, [] { /* no form answers ClickOperador */ });

    barra_ = new BarraFerramentas(this);
    addToolBar(Qt::TopToolBarArea, barra_);
    // The counter follows the window the user works in, whichever way it became the current
    // one or went away; with no window left it is empty. A dialog over the main window leaves
    // the current window in place.
    connect(area_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* ativada) {
        // A window hidden without closing (a search that served its field) hands the counter on.
        if (ativada) ativada->installEventFilter(this);
        QMdiSubWindow* sub = JanelaEmUso();
        AtualizaContador(sub ? dynamic_cast<FormContract*>(sub->widget()) : nullptr);
        // Once the window's own activation has run, the toolbar is that window's. The record
        // forms and the browse windows set it as their life cycle activates them; any other
        // window (a report, the query list) that left another's gets it here.
        if (ativada)
            QTimer::singleShot(0, this, [this, janela = QPointer<QMdiSubWindow>(ativada)] {
                QWidget* form = janela && janela == area_->activeSubWindow() ? janela->widget() : nullptr;
                auto* f = dynamic_cast<FormContract*>(form);
                if (!f || form == formDosBotoes_ || f->vgTipo() == TipoRegistro ||
                    f->vgTipo() == TipoParametros || f->vgTipo() == TipoBrowse)
                    return;
                despacho_->Executa([this, form, f] { AtualizaBotoes(form, f->vgSituacao()); });
            });
    });
    barra_->LigaAcoes(acoes_);
    barra_->Seletor()->Controlador()->setObjectName(QStringLiteral("g_seletor_ordem"));
    connect(barra_->Seletor(), &SeletorOrdem::Alterado, this, &mdiZORV::AplicaOrdem);
    // A press on Cancel marks a grid row edit as being cancelled before the click arrives.
    connect(barra_->Botao(CmdCancela), &GBotao::MouseDown, this, [this](short&, short&, float&, float&) {
        if (FormContract* f = ContratoAtivo(); f && f->vgSituacao() < 0) {
            situacaoAntesDoCancela_ = f->vgSituacao();
            f->SetVgSituacao(SitCancelandoGrade);
        }
    });
    connect(barra_->Navegacao(), &QScrollBar::valueChanged, this, [](int valor) { MudaPosicao(valor); });
    LigaMenuPropGrades();
    connect(barra_->TimerRefresh(), &QTimer::timeout, this,
            [this] { despacho_->Executa([this] { RotinaMdiZORV("RefreshForms", FormAtivoWidget()); }); });

    barra_->TimerRefresh()->setInterval(LeTempoRefresh() * 1000);
    // The frame the window system puts round the window (title bar and borders) is known once
    // its native window is made, where the system tells it before the window shows; where it
    // does not, the frame is fitted in once the window manager has put it round.
    create();
    const QRect trabalho = screen() ? screen()->availableGeometry() : QRect();
    if (trabalho.height() >= kAlturaComMargem)
        resize(trabalho.right() + 1 - kMargemTela, trabalho.bottom() + 1 - kMargemTela);
    else if (trabalho.isValid()) // the frame takes the whole area
        resize(trabalho.size() - (MolduraDaJanela(this).size() - size()));
    setWindowTitle(CarregaResString(kNomeSistemaMdiZORV) + kEspacoDuroMdiZORV);
    logo_ = std::make_unique<LogoLateral>();
    logo_->SetPicLogo(picLogotipo_);
    logo_->SetLogotipo(QStringLiteral("ZORV - Controle de Serviços"));
    logo_->SetCorIni(0x80000002);
    logo_->SetCorFim(0x8000000F);
    CentralizaForm(this);
    RotinaMdiZORV("RestauraEstadoForm", this);
    if (LeJanelaMaximizada()) setWindowState(Qt::WindowMaximized);
    menus_.value(QStringLiteral("Menu_Ajuda"))->setChecked(ctx().g_ajuda_ativa);
    PoeTiraBarra();
    AtualizaEntradasRegistradas();
    AtualizaBotoes(this, SitVendo);
}

mdiZORV::~mdiZORV() {
    Finaliza();
    if (ctx().shell == this) ctx().shell = nullptr;
}

FormContract* mdiZORV::ContratoAtivo() const { return dynamic_cast<FormContract*>(FormAtivoWidget()); }

QWidget* mdiZORV::FormAtivoWidget() const {
    QMdiSubWindow* sub = area_->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

QString mdiZORV::NomeFormAtivo() const {
    QWidget* f = FormAtivoWidget();
    return f ? f->objectName() : QString();
}

QString mdiZORV::TituloFormAtivo() const {
    QWidget* f = FormAtivoWidget();
    return f ? f->windowTitle() : QString();
}

cTooltips* mdiZORV::vgTooltips() const { return barra_->Dicas(); }

void mdiZORV::AtualizaEntradasRegistradas() {
    const RegistroForms& r = RegistroForms::Instancia();
    for (const ItemMenu& item : TabelaMenus()) {
        const QString alvo = QString::fromLatin1(item.alvo);
        if (alvo.isEmpty()) continue;
        if (QAction* a = menus_.value(QString::fromLatin1(item.nome)))
            a->setEnabled(item.acao == AcaoMenu::Rotina ? r.TemRotina(alvo) : r.TemForm(alvo));
    }
    for (int c : {CmdConsulta, CmdProcura, CmdConfGraf})
        acoes_[size_t(c)]->setEnabled(estado_.habilitado[size_t(c)] && JanelaDoComandoRegistrada(c));
}

void mdiZORV::AtualizaBotoes(QWidget* form, int situacao, bool preencheOrdens) {
    FormContract* contrato = form == this ? nullptr : dynamic_cast<FormContract*>(form);
    formDosBotoes_ = form;
    // Printing is always offered: without a system printer the program prints to PDF files.
    estado_ = CalculaBotoes(LeEstadoForm(contrato, situacao, true));
    const int tipo = contrato ? contrato->vgTipo() : TipoPrincipal;
    const bool comDados = contrato && (tipo == TipoRegistro || tipo == TipoParametros) && !contrato->vgSemVincDados();
    if (comDados) RotinaMdiZORV("MarcaCamposEditaveis", form, {estado_.camposEditaveis ? 0 : -1});
    vgPriVez_ = true;
    for (int c = 0; c < NumComandos; ++c) {
        if (!estado_.tocado[size_t(c)]) continue;
        QAction* a = acoes_[size_t(c)];
        a->setEnabled(estado_.habilitado[size_t(c)] && JanelaDoComandoRegistrada(c));
        if (a->isCheckable()) a->setChecked(estado_.pressionado[size_t(c)]);
    }
    barra_->Seletor()->SetEnabled(estado_.seletorOrdem);
    if (preencheOrdens && estado_.preencheOrdens) RotinaMdiZORV("PreencheOrdens", form);
    vgPriVez_ = false;
    sessao().g_inicia_alteracao = situacao == SitVendo;
    if (contrato) contrato->SetVgSituacao(situacao);
    if (comDados) contrato->Executar(27);

    // A form refreshed behind the one in use (a lookup closing, a field left) leaves the counter.
    QMdiSubWindow* emUso = JanelaEmUso();
    if (emUso ? emUso->widget() == form : !contrato) AtualizaContador(contrato);
    if (tipo == TipoRegistro && contrato) {
        QWidget* painel = contrato->Painel0();
        GRecordSet* rs = contrato->vgTb();
        bool temLinhas = false;
        try {
            temLinhas = rs && rs->RecordCount() > 0;
        } catch (const GErro&) {
            // Its records no longer read: nothing to show in the fields.
        }
        const bool ativo = situacao != SitVendo || temLinhas;
        if (painel && painel->isEnabled() != ativo) {
            painel->setEnabled(ativo);
            if (!ativo && estado_.habilitado[CmdInclui]) barra_->Botao(CmdInclui)->setFocus();
        }
    }
}

QMdiSubWindow* mdiZORV::JanelaEmUso() const {
    QMdiSubWindow* sub = area_->activeSubWindow();
    if (!sub) sub = area_->currentSubWindow();
    return sub && sub->isVisible() ? sub : nullptr;
}

void mdiZORV::AtualizaContadorEmUso() {
    QMdiSubWindow* sub = JanelaEmUso();
    // The current window was hidden without another taking its place: the one shown on top is
    // the one left in use.
    if (!sub) sub = area_->JanelaNaFrente();
    AtualizaContador(sub ? dynamic_cast<FormContract*>(sub->widget()) : nullptr);
}

// The record counter: the rows of the form's main recordset; empty and hidden without one. Only
// the record forms, the company parameters and the browse window have one: a report's or a
// settlement's own recordset counts rows the user does not page through.
void mdiZORV::AtualizaContador(FormContract* contrato) {
    QLabel* contador = barra_->Contador();
    const int tipo = contrato ? contrato->vgTipo() : TipoPrincipal;
    const bool temRegistros = tipo == TipoRegistro || tipo == TipoParametros || tipo == TipoBrowse;
    GRecordSet* rs = temRegistros ? contrato->vgTb() : nullptr;
    if (const std::optional<qint32> linhas = rs ? LinhasDoContador(rs) : std::nullopt) {
        contador->setText(TextoContador(barra_->BaseContador(), *linhas));
        contador->show();
    } else {
        contador->clear();
        contador->hide();
    }
}

std::optional<qint32> mdiZORV::LinhasDoContador(GRecordSet* rs) {
    // Each window's recordset keeps its own: going between two that fail says neither again.
    contagensFalhas_.removeIf([](const QPointer<GRecordSet>& r) { return r.isNull(); });
    try {
        const qint32 linhas = rs->RecordCount();
        contagensFalhas_.removeAll(rs);
        return linhas;
    } catch (const GErro& e) {
        if (contagensFalhas_.contains(rs)) return std::nullopt;
        contagensFalhas_ << rs;
        // Shown once the window's activation is over: the box waits for the user.
        QTimer::singleShot(0, this, [erro = e] {
            try {
                throw erro;
            } catch (const GErro&) {
                DBox& caixa = DBox::Instancia();
                caixa.FunctionName(QStringLiteral("mdiZORV.AtualizaContador"));
                caixa.NumErro(erro.Numero());
                caixa.Show();
            }
        });
        return std::nullopt;
    }
}

// A command that opens a window by name runs only once that window is registered.
bool mdiZORV::JanelaDoComandoRegistrada(int comando) {
    static const std::pair<int, const char*> janelas[] = {
        {CmdConsulta, "frmSeleQueries"}, {CmdProcura, "frmProcura"}, {CmdConfGraf, "frmConfGraf"}};
    for (const auto& [c, nome] : janelas)
        if (c == comando) return RegistroForms::Instancia().TemForm(QString::fromLatin1(nome));
    return true;
}

QString mdiZORV::SeletorOrdemText() const { return barra_->Seletor()->Text(); }
int mdiZORV::SeletorOrdemListIndex() const { return barra_->Seletor()->ListIndex(); }
int mdiZORV::SeletorOrdemListCount() const { return barra_->Seletor()->ListCount(); }
QString mdiZORV::SeletorOrdemList(int indice) const { return barra_->Seletor()->List(indice); }
void mdiZORV::SeletorOrdemAddItem(const QString& texto) { barra_->Seletor()->AddItem(texto); }
void mdiZORV::SeletorOrdemRemoveItem(int indice) { barra_->Seletor()->RemoveItem(indice); }

void mdiZORV::SeletorOrdemPrimeiro() {
    if (barra_->Seletor()->ListCount() == 0) return;
    const bool antes = vgPriVez_;
    vgPriVez_ = true;
    barra_->Seletor()->SetListIndex(0);
    vgPriVez_ = antes;
}

void mdiZORV::SelecionaOrdem(int indice) {
    const bool antes = vgPriVez_;
    vgPriVez_ = true;
    barra_->Seletor()->SetListIndex(indice);
    vgPriVez_ = antes;
}

void mdiZORV::EsvaziaSeletorOrdem() {
    const bool antes = vgPriVez_;
    vgPriVez_ = true;
    barra_->Seletor()->Clear();
    ctx().g_lista_ordens.clear();
    vgPriVez_ = antes;
}

// The grid view's pop-up entries, in the order the menu lists them.
void mdiZORV::LigaMenuPropGrades() {
    const QList<QAction*> entradas = menuPropGrades_->actions();
    const auto liga = [this](QAction* a, std::function<void(QWidget*)> faz) {
        connect(a, &QAction::triggered, this, [this, faz] {
            despacho_->Executa([this, &faz] { faz(FormAtivoWidget()); });
        });
    };
    liga(entradas.at(0), [](QWidget* form) { RotinaMdiZORV("ApagaColunas", form); });
    liga(entradas.at(1), [](QWidget* form) { RotinaMdiZORV("FiltraRegistros", form, {0, 0}); });
    liga(entradas.at(2), [](QWidget* form) { RotinaMdiZORV("GrafaSelecao", form); });
    liga(entradas.at(3), [](QWidget* form) { RotinaMdiZORV("ImprimeForm", form); });
    liga(entradas.at(4), [this](QWidget*) { abridores_.AbreModal(QStringLiteral("frmProcura")); });
    liga(entradas.at(5), [](QWidget* form) { RotinaMdiZORV("RemontaGrade", form); });
}

void mdiZORV::AplicaOrdem() {
    if (vgPriVez_ || !FormAtivoWidget()) return;
    SeletorOrdem* s = barra_->Seletor();
    if (s->ListCount() == 0) return;
    const int ultima = s->ListCount() - 1;
    if (s->List(ultima).startsWith(QLatin1String(">> "))) s->RemoveItem(ultima);
    FormContract* f = ContratoAtivo();
    if (f && s->ListIndex() >= 0 && f->vgTipo() == TipoRegistro) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (s->Text().isEmpty() && s->ListCount() > 0) s->SetListIndex(0);
        const int indice = s->ListIndex();
        f->SetVgIndEmUso(short(indice));
        RotinaMdiZORV("AbreRecordsetForm", FormAtivoWidget(), {true, f->vgUltimaOrdem().isEmpty()});
        if (f->vgEmBrowse() && f->grdBrowse()) {
            f->grdBrowse()->SetRecordSet(f->vgTb());
            if (indice != 0) f->grdBrowse()->ClearOrderAllColumns();
        }
        QApplication::restoreOverrideCursor();
    }
    if (QWidget* w = FormAtivoWidget()) w->setFocus();
}

void mdiZORV::AtualizaForm(QWidget* form) {
    if (RotinaMdiZORV("AtualizaForm", form, {}, -1) != -1) return;
    if (form && form == FormAtivoWidget())
        if (auto* f = dynamic_cast<FormContract*>(form)) AtualizaBotoes(form, f->vgSituacao());
}

void mdiZORV::AjustaForm(QWidget* form) {
    RotinaMdiZORV("AjustaForm", form);
}
void mdiZORV::FinalizaForm(QWidget* form) {
    RotinaMdiZORV("FinalizaForm", form);
}
void mdiZORV::RemontaForm(QWidget* form) {
    RotinaMdiZORV("RemontaForm", form);
}

QList<QWidget*> mdiZORV::BotoesSalvaCancela() const { return {barra_->Botao(CmdSalva), barra_->Botao(CmdCancela)}; }

QWidget* mdiZORV::ControleAtivo() const {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || foco->window() != this || area_->isAncestorOf(foco)) return nullptr;
    return foco;
}

QString mdiZORV::MenuDoCadastro(const QString& tabela) const {
    for (const ItemMenu& item : TabelaMenus()) {
        if (item.acao != AcaoMenu::Registro) continue;
        const QList<TabelaDaJanela> tabelas = TabelasDaJanela(QString::fromLatin1(item.alvo));
        if (tabelas.isEmpty() || tabelas.first().tabela.compare(tabela, Qt::CaseInsensitive) != 0) continue;
        QAction* acao = Menu(QString::fromLatin1(item.nome));
        if (!acao || !acao->isVisible()) return {};
        QStringList caminho{acao->text()};
        for (auto* m = qobject_cast<QMenu*>(acao->parent()); m; m = qobject_cast<QMenu*>(m->parent())) {
            // An entry of a menu the user's group does not see is named nowhere.
            if (!m->menuAction()->isVisible()) return {};
            caminho.prepend(m->title());
        }
        return caminho.join(QStringLiteral(" > ")).remove(QLatin1Char('&'));
    }
    return {};
}

void mdiZORV::ExecutaComando(int comando) {
    // A toggle button flips itself on a click; the form's own state decides what it shows.
    const auto restaura = [this] {
        for (int c : {CmdBrowse, CmdRepeticao, CmdPaltera}) acoes_[size_t(c)]->setChecked(estado_.pressionado[size_t(c)]);
    };
    if (!despacho_->Livre()) {
        restaura();
        return;
    }
    QWidget* form = FormAtivoWidget();
    switch (comando) {
    case CmdSalva:
        RotinaMdiZORV("SalvaDados", form, {0});
        break;
    case CmdCancela:
        if (ConfirmaDescarte(form)) {
            RotinaMdiZORV("CancelaAlteracoes", form);
        } else if (FormContract* f = ContratoAtivo(); f && f->vgSituacao() == SitCancelandoGrade) {
            // No: the grid row the button's press marked as cancelled goes on being edited.
            f->SetVgSituacao(situacaoAntesDoCancela_);
        }
        break;
    case CmdInclui:
        RotinaMdiZORV("IncluiRegistro", form);
        break;
    case CmdExclui: ExcluiRegistro(); break;
    case CmdApagaCol:
        RotinaMdiZORV("ApagaColunas", form);
        break;
    case CmdProcura: abridores_.AbreModal(QStringLiteral("frmProcura")); break;
    case CmdFiltra:
        RotinaMdiZORV("FiltraRegistros", form, {0, 0});
        break;
    case CmdBrowse:
        RotinaMdiZORV("AlternaBrowse", form);
        break;
    case CmdGrafa:
        RotinaMdiZORV("GrafaSelecao", form);
        break;
    case CmdImprime:
        RotinaMdiZORV("ImprimeForm", form);
        break;
    case CmdConfGraf: abridores_.AbreModal(QStringLiteral("frmConfGraf")); break;
    case CmdOrtog: CorrigeOrtografia(); break;
    case CmdRepeticao: LigaDesligaRepeticao(); break;
    case CmdPaltera: LigaDesligaAlteracao(); break;
    case CmdPrimeiro:
    case CmdAnterior:
    case CmdSeguinte:
    case CmdUltimo:
        RotinaMdiZORV("Navega", form, {comando - CmdPrimeiro});
        break;
    case CmdConsulta: abridores_.AbreFerramenta(QStringLiteral("frmSeleQueries")); break;
    case CmdRepara:
        RotinaMdiZORV("ReparaBD", form);
        break;
    case CmdInfo: abridores_.AbreFerramenta(QStringLiteral("frmInfoDB")); break;
    case CmdFim: close(); break;
    default: break;
    }
    restaura();
}

void mdiZORV::ExcluiRegistro() {
    FormContract* f = ContratoAtivo();
    if (f && f->vgEmBrowse() && f->vgCaracteristica() == 1) {
        GListV* grade = f->grdBrowse();
        if (grade && grade->SelectedRowsCount() > 0) grade->DeleteRecords();
        else {
            QApplication::beep();
            CaixaMensagem(CarregaResString(kMsgSemSelecao), CAIXA_EXCLAMACAO);
        }
        return;
    }
    RotinaMdiZORV("ExcluiRegistro", FormAtivoWidget());
}

void mdiZORV::Aciona(const ItemMenu& item) {
    const QString alvo = QString::fromLatin1(item.alvo);
    switch (item.acao) {
    case AcaoMenu::Registro: AbreRegistro(alvo); break;
    case AcaoMenu::Relatorio: abridores_.AbreRelatorio(alvo); break;
    case AcaoMenu::Ferramenta: abridores_.AbreFerramenta(alvo); break;
    case AcaoMenu::Modal: abridores_.AbreModal(alvo); break;
    case AcaoMenu::Tarefa: abridores_.ExecutaTarefa(alvo); break;
    case AcaoMenu::Rotina: {
        QVariantList args = item.argumentos;
        for (QVariant& v : args)
            if (v.toString() == QLatin1String(kArgGrupo)) v = sessao().g_grupo;
        RegistroForms::Instancia().Executa(alvo, FormAtivoWidget(), args);
        break;
    }
    case AcaoMenu::PanoFundo: DefinePanoFundo(item.argumentos.value(0).toInt(), item.argumentos.value(1).toInt()); break;
    case AcaoMenu::Barra: AlternaBarra(); break;
    case AcaoMenu::Ajuda: AlternaAjuda(); break;
    case AcaoMenu::Arranjo: Arruma(item.argumentos.value(0).toInt()); break;
    case AcaoMenu::ConfImpressora: ConfiguraImpressora(); break;
    default: break;
    }
}

void mdiZORV::PoeTiraBarra() {
    const bool barra = sessao().g_barra != 0;
    menus_.value(QStringLiteral("Menu_Barra"))->setChecked(barra);
    barra_->setVisible(barra);
}

void mdiZORV::AlternaBarra() {
    int& barra = sessao().g_barra;
    barra = barra ? 0 : -1;
    PoeTiraBarra();
    GravaConfiguracaoNumero(config::BarraFerramentas, barra ? -1 : 0);
}

void mdiZORV::Exibe() {
    barra_->TimerRefresh()->start();
    PoeTiraBarra();
    menus_.value(QStringLiteral("Menu_Ajuda"))->setChecked(ctx().g_ajuda_ativa);
    show();
}

void mdiZORV::Oculta() {
    barra_->TimerRefresh()->stop();
    hide();
}

void mdiZORV::AlternaAjuda() {
    ctx().g_ajuda_ativa = !ctx().g_ajuda_ativa;
    menus_.value(QStringLiteral("Menu_Ajuda"))->setChecked(ctx().g_ajuda_ativa);
    barra_->Dicas()->Enabled(ctx().g_ajuda_ativa);
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* f = dynamic_cast<FormContract*>(sub->widget()); f && f->vgTooltips())
            f->vgTooltips()->Enabled(ctx().g_ajuda_ativa);
    GravaConfiguracaoNumero(config::AjudaAtiva, ctx().g_ajuda_ativa ? -1 : 0);
}

void mdiZORV::DefinePanoFundo(int tipo, int qual) { fundo_->DefinePanoFundo(tipo, qual, ctx().UsuarioLogado); }

void mdiZORV::LigaDesligaRepeticao() {
    if (FormContract* f = ContratoAtivo()) f->LigaDesligaRepeticao();
}

void mdiZORV::LigaDesligaAlteracao() {
    if (FormContract* f = ContratoAtivo()) f->LigaDesligaAlterar();
}

void mdiZORV::CorrigeOrtografia() {
    QWidget* form = FormAtivoWidget();
    if (!form) return;
    QWidget* controle = form->focusWidget();
    if (!controle) controle = QApplication::focusWidget();
    zorv::CorrigeOrtografia(controle, this);
}

void mdiZORV::Arruma(int codigo) { ArrumaJanelas(area_, codigo); }

// A record form takes the keyboard as it opens, on itself: the cursor goes into its first field, so
// what a person types next is the record's. One shown in its grid view, one with no record to show
// (its fields greyed until Ctrl+I), or whose field already holds the cursor (opened before) keeps it.
void mdiZORV::AbreRegistro(const QString& nome) {
    QWidget* form = abridores_.AbreRegistro(nome);
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || f->vgEmBrowse()) return;
    if (QWidget* painel = f->Painel0(); painel && !painel->isEnabled()) return;
    if (QWidget* foco = QApplication::focusWidget(); foco && foco != form) return;
    RotinaMdiZORV("FocaPrimeiroCampo", form);
}

void mdiZORV::MFrm00638() { AbreRegistro(QStringLiteral("frmFrm00638")); }
void mdiZORV::MRel00313() { abridores_.AbreRelatorio(QStringLiteral("frmRel00313")); }
void mdiZORV::MRel00639() { abridores_.AbreRelatorio(QStringLiteral("frmRel00639")); }
void mdiZORV::MRel00618() { abridores_.AbreRelatorio(QStringLiteral("frmRel00618")); }

void mdiZORV::Ativacao() {
    if (!ativado_) {
        ativado_ = true;
        // The adapter's marker in the key counters asks for their rebuild once.
        RotinaMdiZORV("VerificaMarcaAdaptador", this);
    }
    if (!FormAtivoWidget()) AtualizaBotoes(this, SitVendo);
    fundo_->AplicaFundosUsuario(ctx().UsuarioLogado);
}

bool mdiZORV::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate) Ativacao();
    return QMainWindow::event(evento);
}

// A click on the toolbar leaves the keyboard there (the field it came from is left and checked).
// Tab or Shift+Tab typed there, or with the keyboard on nothing, goes into the document window in
// front, to the control it last held, entering it as Tab enters a field: the main window's own
// chain would carry it into whichever document window comes next in it, one behind included.
bool mdiZORV::focusNextPrevChild(bool next) {
    QWidget* foco = focusWidget();
    QMdiSubWindow* sub = area_->JanelaNaFrente();
    QWidget* form = sub ? sub->widget() : nullptr;
    if ((foco && !barra_->isAncestorOf(foco)) || !form) return QMainWindow::focusNextPrevChild(next);
    if (!form->isEnabled() || !form->isVisible()) {
        // Minimised or busy, the window in front keeps the keyboard on its frame, as Qt leaves it
        // with a minimised window.
        sub->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const Qt::FocusReason razao = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (area_->activeSubWindow() != sub) area_->setActiveSubWindow(sub);
    form->setFocus(razao);
    if (QWidget* agora = focusWidget(); agora && agora != form && form->isAncestorOf(agora)) return true;
    // A window with no control of its own to go back to: its first one that takes Tab.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(razao);
            break;
        }
    return true;
}

bool mdiZORV::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && objeto == centralWidget()) DesenhaLogo();
    if (evento->type() == QEvent::Hide && qobject_cast<QMdiSubWindow*>(objeto))
        QMetaObject::invokeMethod(this, &mdiZORV::AtualizaContadorEmUso, Qt::QueuedConnection);
    return QMainWindow::eventFilter(objeto, evento);
}

void mdiZORV::closeEvent(QCloseEvent* evento) {
    const QList<QMdiSubWindow*> janelas = area_->subWindowList(QMdiArea::CreationOrder);
    if (!janelas.isEmpty() && isVisible()) {
        for (QMdiSubWindow* sub : janelas) {
            QWidget* form = sub->widget();
            if (!form || RotinaMdiZORV("ConfirmaSaida", form) == 0) continue;
            Abridores::RestauraOuMostra(form);
            Abridores::Foca(form);
            if (auto* f = dynamic_cast<FormContract*>(form)) AtualizaBotoes(form, f->vgSituacao());
            evento->ignore();
            return;
        }
    }
    // A document window that refuses its close (unapplied changes) keeps the program open.
    QList<QPointer<QMdiSubWindow>> abertas(janelas.begin(), janelas.end());
    for (const QPointer<QMdiSubWindow>& sub : abertas) {
        if (!sub) continue;
        if (!sub->close()) {
            if (QWidget* form = sub->widget()) {
                Abridores::RestauraOuMostra(form);
                Abridores::Foca(form);
            }
            evento->ignore();
            return;
        }
        QCoreApplication::processEvents();
    }
    Finaliza();
    evento->accept();
}

void mdiZORV::Finaliza() {
    if (finalizado_) return;
    finalizado_ = true;
    RotinaMdiZORV("FinalizaForm", this);
    barra_->TimerRefresh()->stop();
    GravaConfiguracaoNumero(config::EstadoJanela, isMaximized() ? 2 : isMinimized() ? 1 : 0);
    for (QMdiSubWindow* sub : area_->subWindowList()) delete sub;
    barra_->Seletor()->Finaliza();
    RotinaMdiZORV("FechaBancoDadosSilencioso", this);
}

void mdiZORV::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    if (windowState() == Qt::WindowNoState && screen()) {
        const QSize tela = screen()->size();
        const QSize minimo(tela.width() / 3, tela.height() / 3);
        if (width() < minimo.width() || height() < minimo.height()) resize(size().expandedTo(minimo));
    }
    DesenhaLogo();
}

void mdiZORV::DesenhaLogo() {
    if (logo_ && !isMinimized() && centralWidget() && centralWidget()->height() > 0)
        logo_->Draw((centralWidget()->height() + 4) * TwipsPorPixelY());
}

} // namespace zorv
