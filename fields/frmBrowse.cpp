#include "frmBrowse.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "AtalhosFechamento.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "DBox.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GListVLista.h"
#include "Ini.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "Titulos.h"
#include "Twips.h"
#include "frmBrowseDireitos.h"
#include "frmFiltraCondicoes.h"

namespace zorv {

namespace {

constexpr int kLarguraMinima = 4215; // twips
constexpr int kAlturaMinima = 3000;

ServicosShell* Shell() {
    return ctx().shell;
}

} // namespace

frmBrowse::frmBrowse(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBrowse"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QPixmap icone = CarregaResPicture(220);
    if (!icone.isNull()) setWindowIcon(icone);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grade_ = new GListV(this);
    grade_->setObjectName(QStringLiteral("grdBrowse"));
    layout->addWidget(grade_);
    grade_->SetListener(this);
    // As designed: a saved query's grid may change rows where the rights allow.
    grade_->SetAllowInsert(true);
    grade_->SetAllowEdit(true);
    grade_->SetAllowDelete(true);
    setMinimumSize(kLarguraMinima / TwipsPorPixelX(), kAlturaMinima / TwipsPorPixelY());
    // The keys do what the grid's close button does: a field's search only hides.
    new AtalhosFechamento(this, [this] { CloseButtonClick(*grade_); });
}

frmBrowse::~frmBrowse() {
    if (grade_) grade_->SetListener(nullptr);
}

QString frmBrowse::SecaoIni() {
    // The window has no caption of its own: every browse window uses this one section.
    return ctx().g_estacao + QStringLiteral("frmBrowse - ");
}

// --- loading --------------------------------------------------------------------------------

void frmBrowse::Carrega() {
    situacao_ = 1;
    vgQueryAtual = ctx().g_query_atual;
    grade_->Lista()->Define(PropGrade::Caption, CarregaResString(1630) + vgTitConsulta);
    if (!vgTitConsulta.isEmpty()) setWindowTitle(CarregaResStringParam(26230, QStringList{vgTitConsulta}));
    // The stored query's WHERE and ORDER BY, handed apart, are its own: the statement runs whole,
    // and what the user filters or orders here is over its rows.
    vgIdentTab_ = JuntaClausulasSQL(vgQueryAtual, vgFiltroInicial, vgOrdemInicial);

    const QString secao = SecaoIni();
    ultimoFiltro_ = LeIni(secao, QStringLiteral("Ultimo filtro"), ctx().g_ini);
    ultimoFiltroTit_ = LeIni(secao, QStringLiteral("Ultimo filtro com titulo"), ctx().g_ini);
    ultimaOrdem_ = LeIni(secao, QStringLiteral("Ultima ordem"), ctx().g_ini);
    ultimaOrdemTit_ = LeIni(secao, QStringLiteral("Ultima ordem com titulo"), ctx().g_ini);

    setFont(grade_->Lista()->Font());
    if (ServicosShell* s = Shell())
        for (QWidget* b : s->BotoesSalvaCancela())
            grade_->AddControlIgnoreFocus(b);
    vgSQL_ = vgIdentTab_;
    AplicaDireitos();

    try {
        IniciaFormCadastro();
        if (ServicosShell* s = Shell()) s->AjustaForm(this);
        dimensiona_ = !CtTransfer;
    } catch (const GErro& e) {
        DBox& caixa = DBox::Instancia();
        caixa.FunctionName(QStringLiteral("frmBrowse.Form_Load"));
        caixa.NumErro(e.Numero());
        caixa.Show();
    }
    carregada_ = true;
}

// The common start of a form of the framework, for a browse window: viewing, the order
// selector emptied, the grid opened. A last filter or order from ZORV.INI is outside input:
// it is kept only when it reads as conditions over the statement's own columns.
void frmBrowse::IniciaFormCadastro() {
    situacao_ = 1;
    if (ServicosShell* s = Shell())
        for (int i = s->SeletorOrdemListCount() - 1; i >= 0; --i)
            s->SeletorOrdemRemoveItem(i);
    const QString filtro = ultimoFiltro_, filtroTit = ultimoFiltroTit_;
    const QString ordem = ultimaOrdem_, ordemTit = ultimaOrdemTit_;
    if (filtro.trimmed().isEmpty() && ordem.trimmed().isEmpty()) {
        AbreRecordsetForm();
        return;
    }
    ultimoFiltro_.clear();
    ultimoFiltroTit_.clear();
    ultimaOrdem_.clear();
    ultimaOrdemTit_.clear();
    AbreRecordsetForm();
    const frmFiltraCondicoes condicoes(frmFiltraCondicoes::ColunasDe(grade_->RecordSet(), vgSQL_));
    bool reabre = false;
    if (condicoes.FiltroValido(filtro)) {
        ultimoFiltro_ = filtro;
        ultimoFiltroTit_ = filtro.trimmed().isEmpty() ? QString() : filtroTit;
        reabre = !filtro.trimmed().isEmpty();
    } else {
        Avisa(CarregaResString(6172));
    }
    if (condicoes.OrdemValida(ordem)) {
        ultimaOrdem_ = ordem;
        ultimaOrdemTit_ = ordem.trimmed().isEmpty() ? QString() : ordemTit;
        reabre = reabre || !ordem.trimmed().isEmpty();
    } else {
        Avisa(CarregaResString(6173));
    }
    if (reabre) AbreRecordsetForm();
}

void frmBrowse::AbreRecordsetForm() {
    // The rewrite puts the filter it is given in place of the statement's own WHERE, where both
    // must hold, or over the statement's rows, which keep their own.
    vgFiltroAtual = FiltroSobreSQL(vgIdentTab_, ultimoFiltro_);
    // The user's last order replaces the query's own; without one the statement keeps its own.
    vgOrdemAtual = ultimaOrdem_.trimmed();
    vgSQL_ = vgIdentTab_;
    grade_->OpenRecordSet(vgSQL_, CtTransfer ? 1 : 4, true, vgFiltroAtual, vgOrdemAtual);
}

int frmBrowse::DireitosDaConsulta(const QString& sql) {
    for (int juncao : {SQL_LEFT_JOIN, SQL_RIGHT_JOIN, SQL_INNER_JOIN})
        if (!ClausulaSQL(sql, juncao).isEmpty()) return 0;
    const QString from = ClausulaSQL(sql, SQL_FROM);
    if (from.trimmed().isEmpty() || from.contains(QLatin1String("JOIN"), Qt::CaseInsensitive)) return 0;
    const frmBrowseDireitos& direitos = frmBrowseDireitos::Atuais();
    int permitido = 1 | 2 | 4;
    for (const QString& item : ItensSQL(from)) {
        const QString tabela = TabelaDoFromSQL(item).Tabela;
        if (tabela.isEmpty()) return 0;
        // Bit 1 insert, 2 edit, 4 delete; the group's rights are positions 2, 3 and 4.
        const std::pair<int, int> operacoes[] = {{1, 2}, {2, 3}, {4, 4}};
        for (const auto& [bit, posicao] : operacoes)
            if (!TabelaPermiteGrade(tabela, bit) || !direitos.Permissao(tabela, posicao)) permitido &= ~bit;
    }
    return permitido;
}

void frmBrowse::AplicaDireitos() {
    const int permitido = DireitosDaConsulta(vgSQL_);
    grade_->SetAllowInsert(grade_->AllowInsert() && (permitido & 1));
    grade_->SetAllowEdit(grade_->AllowEdit() && (permitido & 2));
    grade_->SetAllowDelete(grade_->AllowDelete() && (permitido & 4));
}

// --- a field's search -----------------------------------------------------------------------

frmBrowse* frmBrowse::PesquisaCampo(FormataCampos* campo, frmBrowse* janela) {
    if (!campo) return janela;
    const QString consulta = campo->PesqSQLExpression();
    ctx().g_query_atual = consulta;
    if (!janela) {
        QWidget* principal = Shell() ? Shell()->JanelaPrincipal() : nullptr;
        QMdiArea* area = principal ? principal->findChild<QMdiArea*>() : nullptr;
        janela = new frmBrowse;
        if (area) area->addSubWindow(janela);
        janela->CtTransfer = campo;
        GListVLista* l = janela->grade_->Lista();
        l->Define(PropGrade::TrackSelect, false);
        l->Define(PropGrade::ShowFilterBar, true);
        l->Define(PropGrade::FullRowSelect, !campo->PesqFieldCapture().isEmpty());
        janela->grade_->SetAllowDelete(false);
        janela->grade_->SetAllowEdit(false);
        janela->grade_->SetAllowInsert(false);
        janela->Carrega();
    } else {
        janela->CtTransfer = campo;
        if (janela->vgQueryAtual != consulta) janela->grade_->ClearFilterBar();
        janela->vgQueryAtual = janela->vgIdentTab_ = janela->vgSQL_ = consulta;
        janela->grade_->ClearColumns();
        janela->grade_->OpenRecordSet(consulta, 2, true, QString(), QString(), -1, 1, false, true);
    }
    GListVLista* l = janela->grade_->Lista();
    l->Define(PropGrade::Caption, CarregaResString(1640) + campo->PesqFieldCapture());
    l->Define(PropGrade::ShowFilterBar, true);
    QWidget* w = janela->Janela();
    w->show();
    w->raise();
    janela->grade_->SetFocusFilter();
    return janela;
}

void frmBrowse::DevolveAoCampo(int linha) {
    FormataCampos* campo = CtTransfer;
    if (!campo || linha < 0) return;
    const QString captura = campo->PesqFieldCapture();
    const QVariant coluna = captura.isEmpty() ? QVariant(grade_->Col()) : QVariant(captura);
    campo->SetValue(grade_->ColumnValue(linha + 1, coluna));
}

// --- events ---------------------------------------------------------------------------------

QWidget* frmBrowse::Janela() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return this;
}

void frmBrowse::Fecha() {
    Janela()->close();
}

void frmBrowse::Esconde() {
    Janela()->hide();
}

void frmBrowse::Avisa(const QString& texto) {
    if (Aviso)
        Aviso(texto);
    else
        QMessageBox::warning(this, ctx().g_titulo, texto);
}

void frmBrowse::KeyDown(GListV& grade, ArgsTecla& a) {
    if (!CtTransfer || a.KeyCode != 13) return;
    DevolveAoCampo(grade.SelectedItem());
    Esconde();
}

void frmBrowse::ItemClick(GListV&, int Row, const QVariantList&) {
    if (!CtTransfer) return;
    DevolveAoCampo(Row);
    Esconde();
    QWidget* ativo = Shell() ? Shell()->ControleAtivo() : nullptr;
    if (ativo && !qobject_cast<GListV*>(ativo))
        if (QWidget* controle = CtTransfer->CtPriWidget()) controle->setFocus();
}

void frmBrowse::StatusChanged(GListV&, int NewStatus) {
    if (ServicosShell* s = Shell()) {
        s->AtualizaBotoes(this, NewStatus);
        s->RemontaForm(this);
    }
}

GRecordSet* frmBrowse::vgTb() const {
    return grade_ ? grade_->RecordSet() : nullptr;
}

void frmBrowse::CloseButtonClick(GListV&) {
    if (CtTransfer)
        Esconde();
    else
        Janela()->close();
}

void frmBrowse::Ativou() {
    if (ServicosShell* s = Shell()) s->AtualizaForm(this);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() != QLatin1String("frmEnviaEMail")) continue;
        if (w->isVisible()) {
            w->raise();
            return;
        }
        w->close();
    }
    // A dialog whose report is running refuses to close and stays.
    if (vgFrmImpCons && vgFrmImpCons->close()) {
        vgFrmImpCons->deleteLater();
        vgFrmImpCons = nullptr;
    }
}

void frmBrowse::Desativou() {
    if (CtTransfer) Esconde();
}

// A stored query's window opens wide enough for its columns and tall enough for a page of its
// rows, within the main window's document area.
void frmBrowse::DimensionaPelasColunas() {
    GListVLista* l = grade_->Lista();
    long direita = 0;
    for (int c = 1; c <= grade_->ColumnCount(); ++c)
        if (l->ColunaVisivel(c)) direita = std::max(direita, l->ColumnRight(c));
    if (direita <= 0) return;
    if (layout()) layout()->activate();
    QWidget* j = Janela();
    const QSize moldura = j->size() - l->viewport()->size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int linhas = std::clamp(grade_->ListCount(), 3, 15);
    QSize alvo(int(direita / TwipsPorPixelX()) + moldura.width() + barra,
               linhas * l->AlturaLinhaPx() + moldura.height());
    if (auto* sub = qobject_cast<QMdiSubWindow*>(j); sub && sub->mdiArea())
        alvo = alvo.boundedTo(sub->mdiArea()->viewport()->size());
    j->resize(alvo.expandedTo(j->minimumSizeHint()));
}

void frmBrowse::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (dimensiona_) {
        dimensiona_ = false;
        DimensionaPelasColunas();
    }
    // Inside the main window's document area a child form is activated by its sub-window.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || ligadoSubjanela_) return;
    ligadoSubjanela_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                if (!carregada_) return;
                const bool estava = antes.testFlag(Qt::WindowActive), esta = agora.testFlag(Qt::WindowActive);
                if (!estava && esta)
                    AtivouNaArea(true);
                else if (estava && !esta)
                    Desativou();
            });
    // A window added to the area is activated as its frame shows, before this: the toolbar
    // follows it all the same.
    AtivouNaArea(false);
}

// The document area may name its active window only after the frame says it is active: the
// activation runs at once (agora), and again once the area names this window.
void frmBrowse::AtivouNaArea(bool agora) {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!carregada_ || !sub) return;
    if (agora) Ativou();
    QTimer::singleShot(0, this, [this, sub] {
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) Ativou();
    });
}

void frmBrowse::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange && carregada_ &&
        !qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (isActiveWindow())
            Ativou();
        else
            Desativou();
    }
    QWidget::changeEvent(evento);
}

void frmBrowse::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    QWidget* j = Janela();
    if (vgPriVez_ || j->isMinimized() || j->isMaximized()) return;
    vgPriVez_ = true;
    const int w = std::max(width(), kLarguraMinima / TwipsPorPixelX());
    const int h = std::max(height(), kAlturaMinima / TwipsPorPixelY());
    if (w != width() || h != height()) resize(w, h);
    vgPriVez_ = false;
}

void frmBrowse::closeEvent(QCloseEvent* evento) {
    if (vgFrmImpCons && vgFrmImpCons->close()) vgFrmImpCons->deleteLater();
    if (!vgGrvFiltro) {
        ultimoFiltro_.clear();
        ultimoFiltroTit_.clear();
        ultimaOrdem_.clear();
        ultimaOrdemTit_.clear();
    }
    // The common unload of the framework keeps the four texts in the window's section, a
    // titled one empty when its plain one is.
    const QString secao = SecaoIni();
    GravaIni(secao, QStringLiteral("Ultimo filtro"), ultimoFiltro_, ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultimo filtro Com Titulo"),
             ultimoFiltro_.isEmpty() ? QString() : ultimoFiltroTit_, ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultima ordem"), ultimaOrdem_, ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultima ordem Com Titulo"),
             ultimaOrdem_.isEmpty() ? QString() : ultimaOrdemTit_, ctx().g_ini);
    if (ServicosShell* s = Shell()) s->FinalizaForm(this);
    grade_->Finalize();
    evento->accept();
}

} // namespace zorv
