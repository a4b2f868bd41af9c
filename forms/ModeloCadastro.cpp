#include "ModeloCadastro.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>

#include "Abridores.h"
#include "ArranjoForm.h"
#include "CicloForm.h"
#include "ComandosCadastro.h"
#include "ComandosCadastroInterno.h"
#include "Contexto.h"
#include "ConexaoAplicacao.h"
#include "Cores.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "LogoLateral.h"
#include "ModeloCadastroSaida.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ServicosCadastro.h"
#include "ServicosShell.h"
#include "Twips.h"
#include "VbDate.h"
#include "VidaForm.h"
#include "cTooltips.h"

namespace zorv {

namespace {

// A right-aligned label placed in twips keeps its right edge and grows to the left when its
// caption is wider than its place: Liberation Sans runs a few pixels wider than the font the
// places were measured in.
void AlargaRotuloADireita(QLabel* rotulo) {
    const QWidget* pai = rotulo->parentWidget();
    if (!pai || !(rotulo->alignment() & Qt::AlignRight)) return;
    if (pai->layout() && pai->layout()->indexOf(rotulo) >= 0) return;
    const int falta = rotulo->sizeHint().width() - rotulo->width();
    if (falta <= 0) return;
    QRect lugar = rotulo->geometry();
    lugar.setLeft(std::max(0, lugar.left() - falta));
    rotulo->setGeometry(lugar);
}

constexpr int kDireitoInclusao = 4;
constexpr int kDireitoAlteracao = 8;
constexpr int kDireitoExclusao = 16;

constexpr int kAlturaLinhaGrade = 285; // twips
constexpr int kModoInclusaoNavegacao = 1;
constexpr int kCacheGrade = 100;
constexpr int kTextoCampoIlegal = 26300;
constexpr int kBordaSimples = 1;
// GRecordSet::Status of a row added or edited and not yet written.
constexpr int kRsIncluindo = 2;
constexpr int kRsEditando = 3;
constexpr quint32 kCorBarraTituloAtiva = 0x80000002;
constexpr quint32 kCorFaceBotao = 0x8000000F;

// The logged group's right on a table; without the rights service nothing is narrowed, and a
// question that fails is no right.
bool TemDireito(const QString& tabela, int bit) {
    ServicosCadastro* s = Cadastro();
    if (!s) return true;
    try {
        return (s->Permissao(tabela, 0) & bit) != 0;
    } catch (const GErro&) {
        return false;
    }
}


void MostraNaCaixa(const GErro& e, const QString& funcao, const QString& origem) {
    DBox& caixa = DBox::Instancia();
    caixa.NumErro(e.Numero());
    caixa.FunctionName(funcao);
    caixa.Origem = origem;
    caixa.Show();
}

} // namespace

// KeyPreview: the application's keys reach the form before the control with the focus, so
// Esc closes it from anywhere but a row edit of a grid.
class ModeloCadastro::FiltroEsc : public QObject {
public:
    explicit FiltroEsc(ModeloCadastro& form) : form_(form) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        return evento->type() == QEvent::KeyPress && form_.TeclaEsc(objeto, static_cast<QKeyEvent*>(evento));
    }

private:
    ModeloCadastro& form_;
};

// A child grid's events besides the row callback's: colours, the delete's refresh, the grid's
// recordset, and the status, which goes on to RecordForm's own handling through the router it
// made for the grid.
class ModeloCadastro::EventosGrade : public GListVListener {
public:
    EventosGrade(ModeloCadastro& form, int indice, GListVListener* doFramework)
        : form_(form), indice_(indice), doFramework_(doFramework) {}
    void GetColor(GListV&, int Row, int Column, CoresCelula& cores) override {
        form_.CorDaGrade(indice_, Row, Column, cores);
    }
    void AfterDeleteRecord(GListV&, ArgsLinha&) override { RemontaForm(&form_); }
    void RecordSetChanged(GListV&, GRecordSet* rs) override { form_.declaradas_[size_t(indice_)].recordset = rs; }
    void StatusChanged(GListV& grade, int NewStatus) override {
        if (doFramework_) doFramework_->StatusChanged(grade, NewStatus);
    }

private:
    ModeloCadastro& form_;
    int indice_;
    GListVListener* doFramework_;
};

ModeloCadastro::ModeloCadastro(QWidget* parent)
    : RecordForm(parent), saida_(std::make_unique<FiltroSaida>(*this)), esc_(std::make_unique<FiltroEsc>(*this)) {
    vgAlterar_ = kFalso;
    vgUltAlterar_ = kFalso;
    qApp->installEventFilter(esc_.get());
}

ModeloCadastro::~ModeloCadastro() {
    qApp->removeEventFilter(esc_.get());
    // The grids outlive this part of the form: their events must not reach its routers.
    for (GListV* g : Grid())
        if (g) g->SetListener(nullptr);
}

void ModeloCadastro::CarregaForm() {
    try {
        setWindowTitle(CarregaResString(textoTitulo_));
        if (!logotipo_.isEmpty()) {
            picLogotipo_ = new QLabel(this);
            picLogotipo_->setObjectName(QStringLiteral("picLogotipo"));
            picLogotipo_->setGeometry(0, 0, PixelsX(kLarguraLogoLateralTw), height());
            logo_ = std::make_unique<LogoLateral>();
            logo_->SetPicLogo(picLogotipo_);
            logo_->SetLogotipo(logotipo_);
            logo_->SetCorIni(kCorBarraTituloAtiva);
            logo_->SetCorFim(kCorFaceBotao);
        }
        Carrega(abertura_ == AbreNovo);
        if (abertura_ == AbreUltimo && vgSituacao() == SitVendo && TemLinhaAtual(vgTb())) {
            vgTb()->MoveLast();
            Reposition(false, true);
        }
        AcertaGrdBrowse();
    } catch (const GErro& e) {
        // Carrega's hourglass is still on.
        QApplication::restoreOverrideCursor();
        MostraErro(e, QStringLiteral("IniciaForm"));
    }
}

void ModeloCadastro::DefineControles() {
    try {
        if (vgTooltips() && !vgTooltips()->Criado()) vgTooltips()->Create();
        if (GListV* b = grdBrowse()) {
            if (ctx().shell)
                for (QWidget* botao : ctx().shell->BotoesSalvaCancela())
                    b->AddControlIgnoreFocus(botao);
            if (GListVLista* l = b->Lista()) {
                l->Define(PropGrade::FullRowSelect, false);
                l->Define(PropGrade::RowHeight, kAlturaLinhaGrade);
                l->Define(PropGrade::ShowFilterBar, true);
                l->Define(PropGrade::ShowGridCaption, false);
                l->Define(PropGrade::SaveGridStripes, false);
                QFont fonte(QStringLiteral("Liberation Sans"));
                fonte.setPointSizeF(8.25);
                l->SetFont(fonte);
            }
            b->SetManualUpdate(true);
            b->SetManualDelete(true);
            b->SetNavigationAddMode(kModoInclusaoNavegacao);
            b->SetCacheSize(kCacheGrade);
        }
        DefineCampos();
        GDataBase* banco = BancoAplicacao();
        const GTable* tabela = banco ? banco->Tables().Item(vgIdentTab()) : nullptr;
        for (int i = 0; i < Campos().size(); ++i) {
            FormataCampos* c = Campos()[i];
            if (!c) continue;
            if (QWidget* w = c->CtPriWidget()) {
                // Keys reach the form before the controller; the leaving of the field after it.
                w->setProperty("zorvCampo", i);
                w->removeEventFilter(c);
                w->installEventFilter(saida_.get());
                w->installEventFilter(c);
                w->installEventFilter(this);
            }
            LarguraPelaMascara(*c);
            connect(c, &FormataCampos::Entrou, this, [this, i] {
                // What the form fills in as a field of an untouched new record is entered is none
                // of the person's typing.
                const bool intocado = NovoIntocado();
                CampoEntrou(i);
                if (intocado) textosDoNovo_ = TextosDosCampos();
            });
            connect(c, &FormataCampos::Alterado, this, [this, i] {
                CarregaVariaveis(1);
                CampoAlterado(i);
            });
            if (GListV* b = grdBrowse(); b && tabela && !c->DataField().isEmpty())
                if (GColumn* coluna = tabela->Columns().Item(c->DataField())) b->AddColumn(coluna, c);
        }
        for (int i = 0; i < int(declaradas_.size()); ++i)
            if (GListV* g = Grid().value(i)) ConfiguraGrade(i, *g);
        AcertaGrdBrowse();
    } catch (const GErro& e) {
        MostraErro(e, QStringLiteral("DefineControles0"));
    }
}

void ModeloCadastro::ConfiguraGrade(int indice, GListV& grade) {
    if (GListVLista* l = grade.Lista()) {
        l->Define(PropGrade::RowHeight, kAlturaLinhaGrade);
        l->Define(PropGrade::FullRowSelect, false);
        l->Define(PropGrade::BorderStyle, kBordaSimples);
    }
    if (ctx().shell) {
        for (QWidget* botao : ctx().shell->BotoesSalvaCancela())
            grade.AddControlIgnoreFocus(botao);
        // The toolbar's delete, clicked with rows picked, deletes those rows as Ctrl+E in the
        // grid does, not the whole record.
        if (QWidget* principal = ctx().shell->JanelaPrincipal(); principal && grade.Lista())
            grade.Lista()->AddControlPickedRows(principal->findChild<QWidget*>(QStringLiteral("botExclui")));
    }
    grade.SetNavigationAddMode(kModoInclusaoNavegacao);
    grade.SetCacheSize(kCacheGrade);
    const QString tabela = TabelaDaGrade(indice);
    grade.SetAllowInsert(TemDireito(tabela, kDireitoInclusao));
    grade.SetAllowEdit(TemDireito(tabela, kDireitoAlteracao));
    grade.SetAllowDelete(TemDireito(tabela, kDireitoExclusao));
    ColunasDaGrade(indice, grade);
    ColunasComTituloInteiro(grade);
    // A grid without a caption shows no empty caption bar over its column titles.
    if (GListVLista* l = grade.Lista(); l && l->Valor(PropGrade::Caption).toString().isEmpty())
        l->Define(PropGrade::ShowGridCaption, false);
}

int ModeloCadastro::DeclaraGrade(GListV* grade, const QString& tabela, RetornoLinhaGrade retorno) {
    const int indice = AdicionaGrade(grade);
    declaradas_.resize(size_t(indice) + 1);
    GradeDeclarada& d = declaradas_[size_t(indice)];
    d.tabela = tabela;
    d.retorno = std::move(retorno);
    // RecordForm's router sends the row events to TrataGrades and the status to the
    // framework; this one does the same and also hands the skeleton the grid's other events.
    d.eventos = std::make_unique<EventosGrade>(*this, indice, grade->Listener());
    d.roteador = std::make_unique<GListVRetorno>(
        indice,
        [this](int i, const QVariantList& c, int op, int linha, int coluna, bool& ok, int& saida, QString& msg) {
            return TrataGrades(i, c, op, linha, coluna, ok, saida, msg);
        },
        d.eventos.get());
    grade->SetListener(d.roteador.get());
    return indice;
}

GRecordSet* ModeloCadastro::RecordsetDaGrade(int indice) const {
    return indice >= 0 && indice < int(declaradas_.size()) ? declaradas_[size_t(indice)].recordset.data() : nullptr;
}

QString ModeloCadastro::TabelaDaGrade(int indice) const {
    return indice >= 0 && indice < int(declaradas_.size()) ? declaradas_[size_t(indice)].tabela : QString();
}

void ModeloCadastro::TextoDoCampo(int indice, QLabel* rotulo, int textoRotulo, int textoDica) {
    if (rotulo && textoRotulo) {
        rotulo->setText(CarregaResString(textoRotulo));
        AlargaRotuloADireita(rotulo);
    }
    FormataCampos* c = txtCampoTab(indice);
    if (c && c->CtPriWidget() && textoDica && vgTooltips()) vgTooltips()->AddTool(c->CtPriWidget(), 0, CarregaResString(textoDica));
}

void ModeloCadastro::RecordsetProprio(GRecordSet* rs) {
    proprios_.emplace_back(rs);
}

QString ModeloCadastro::CancelaPendentes() {
    QString tabela;
    for (QPointer<GRecordSet>& rs : proprios_) {
        if (!rs || (rs->Status() != kRsIncluindo && rs->Status() != kRsEditando)) continue;
        if (tabela.isEmpty() && rs->Table()) tabela = rs->Table()->Name();
        try {
            rs->CancelUpdate();
        } catch (const GErro&) {
        }
    }
    return tabela;
}

bool ModeloCadastro::TemRegistroAtual() const {
    return TemLinhaAtual(vgTb());
}

void ModeloCadastro::UsaTabela(const QString& tabela) {
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    auto tb = std::make_unique<GRecordSet>();
    tb->SetDataBase(banco);
    tb->SetSource(tabela);
    SetVgTb(std::move(tb));
}

void ModeloCadastro::MostraErro(const GErro& e, const QString& funcao) {
    MostraNaCaixa(e, funcao, QString::number(vgFormID()) + QStringLiteral(" - ") + windowTitle());
}

QString ModeloCadastro::TextoDaLinha(const QString& coluna) const {
    GRecordSet* tb = vgTb();
    if (!TemLinhaAtual(tb)) return {};
    const QVariant v = tb->FieldValue(coluna);
    return v.isNull() ? QString() : v.toString();
}

// The Executar frame: RecordForm's, which answers every failure,
// -2147467259 included, with the triple; a failure also cancels the form's own pending edits.
QString ModeloCadastro::Executar(int codigo, short* vgColumn) {
    const QString resposta = RecordForm::Executar(codigo, vgColumn);
    if (DivideResposta(resposta).triplo) CancelaPendentes();
    // What a form fills in itself on a new record, after the common part (a part's type), is
    // none of the person's typing either.
    if (codigo == ExNovoRegistro) textosDoNovo_ = TextosDosCampos();
    return resposta;
}

QString ModeloCadastro::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    case ExValida: {
        QString msg = ConsultaSemLinha(coluna);
        CarregaVariaveis(1);
        if (msg.isEmpty()) msg = Valida(coluna);
        if (msg.isEmpty()) msg = CampoIlegal(coluna);
        // No events are run here either: a save run by leaving a field for a button would hand
        // that click's release to the program before its press.
        if (!msg.isEmpty() && !vgEmBrowse())
            if (FormataCampos* c = txtCampoTab(coluna - 1)) c->SetFocus();
        return msg;
    }
    case ExNovoRegistro:
        NovoRegistro(codigo, coluna);
        textosDoNovo_ = TextosDosCampos();
        return {};
    case ExCarregaVariaveis:
        CarregaVariaveis(0);
        AtualizaExibicao();
        return {};
    case ExDevolveChave:
        if (!chaveContada_.isEmpty() && vgSituacao() == SitIncluindo && chaveReservada_)
            if (ServicosCadastro* s = Cadastro()) s->DevolveSequencial(vgIdentTab(), chaveContada_, {});
        chaveReservada_ = false;
        return {};
    case ExMostraRegistro: {
        if (!TemLinhaAtual(vgTb())) return ExecutaCodigo(ExNovoRegistro, coluna);
        if (releRegistro_)
            RecordForm::ExecutaCodigo(codigo, coluna);
        else
            MostraRegistroSemReler();
        // No events are run here: a record re-shown while a click moves the focus (a field or a
        // grid row left for a button) would take the click's release before its press.
        CarregaVariaveis(0);
        cabecalhoPendente_ = false;
        return {};
    }
    case ExConfirmaChave:
        if (!chaveContada_.isEmpty() && vgSituacao() == SitIncluindo && chaveReservada_) {
            if (ServicosCadastro* s = Cadastro()) s->ConfirmaSequencial(vgIdentTab(), chaveContada_, {});
            chaveReservada_ = false;
        }
        return {};
    case ExBloqueiaCampos: {
        const QString r = RecordForm::ExecutaCodigo(codigo, coluna);
        AcertaGrdBrowse();
        return r;
    }
    default:
        return RecordForm::ExecutaCodigo(codigo, coluna);
    }
}

void ModeloCadastro::NovoRegistro(int codigo, short& coluna) {
    RecordForm::ExecutaCodigo(codigo, coluna);
    if (PriVezNaEntrada() == 0) CarregaVariaveis(1);
    if (chaveContada_.isEmpty() || vgSituacao() != SitIncluindo) return;
    if (!chaveReservada_) {
        ServicosCadastro* s = Cadastro();
        if (!s) return;
        chaveValor_ = s->ProximoSequencial(vgIdentTab(), chaveContada_, QString(), 1, {});
        chaveReservada_ = true;
        chaveGrade_.clear();
    }
    MostraChaveReservada(chaveValor_);
    CarregaVariaveis(1);
}

QStringList ModeloCadastro::TextosDosCampos() const {
    QStringList textos;
    // A check box shows no text: its mark stands for it.
    for (const FormataCampos* c : Campos())
        textos << (!c ? QString() : c->DataType() == FormataCampos::Check ? c->Value().toString() : c->Text());
    return textos;
}

bool ModeloCadastro::NovoIntocado() const {
    return vgSituacao() == SitIncluindo && TextosDosCampos() == textosDoNovo_;
}

// A date or time that was typed but is none (31/02, 25:99) would be stored as no value: it is
// refused instead, after the form's own checks, and stays on the screen to be mended.
QString ModeloCadastro::CampoIlegal(short& coluna) const {
    const QList<FormataCampos*>& campos = Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const FormataCampos* c = campos[i];
        if (!c || c->DataType() != FormataCampos::Data || c->DataField().isEmpty()) continue;
        const QVariant v = c->ValorDaTela();
        if (SemValor(v) || EhData(v)) continue;
        coluna = short(i + 1);
        return CarregaResStringParam(kTextoCampoIlegal, QStringList{c->DataField().toUpper()});
    }
    return {};
}

// A look-up showing text that takes no row would store nothing: the text is looked up in its
// table as it stands (its row may have been registered since it was typed), and a text that still
// names no row is refused first, with the look-up's message.
QString ModeloCadastro::ConsultaSemLinha(short& coluna) {
    const QList<FormataCampos*>& campos = Campos();
    for (int i = 0; i < campos.size(); ++i) {
        FormataCampos* c = campos[i];
        if (!c || c->DataField().isEmpty() || c->TomaLinhaDoTexto()) continue;
        coluna = short(i + 1);
        return c->AvisoSemLinha();
    }
    return {};
}

void ModeloCadastro::MostraRegistroSemReler() {
    GRecordSet* tb = vgTb();
    for (FormataCampos* c : Campos()) {
        if (!c || c->DataField().isEmpty()) continue;
        c->SetSetOriginalValue(true);
        c->SetValue(tb->FieldValue(c->DataField()));
    }
}

// The callback's frame.
QVariant ModeloCadastro::TrataGrades(int indice, const QVariantList& Columns, int codigo, int Row, int Column,
                                     bool& IsValid, int& ColunaSaida, QString& ErrorMessage) {
    if (indice < 0 || indice >= int(declaradas_.size()) || !declaradas_[size_t(indice)].retorno) return {};
    GuardaPriVez guarda(*this);
    const bool valorCelula = codigo == RETORNO_GET_COLUMN_VALUE;
    int saida = valorCelula ? 0 : ColunaSaida;
    // The row's rules write the header row (its totals) as the row is deleted or stored.
    if (codigo == RETORNO_BEFORE_DELETE || codigo == RETORNO_AFTER_UPDATE) ReleCabecalhoAposGrade();
    try {
        const QVariant r =
            declaradas_[size_t(indice)].retorno(indice, Columns, codigo, Row, Column, IsValid, saida, ErrorMessage);
        if (valorCelula) return saida == kVerdadeiro ? r : QVariant();
        ColunaSaida = saida;
        return r;
    } catch (const GErro& e) {
        const QString tabela = CancelaPendentes();
        if (valorCelula || codigo == RETORNO_DEFAULT_VALUE) return {};
        ErrorMessage = e.Origem() + u'|' + QString::number(e.Numero()) + u'-' + e.Descricao();
        if (!tabela.isEmpty()) ErrorMessage = tabela + QStringLiteral("=>") + ErrorMessage;
        IsValid = false;
        return {};
    }
}

// Once the grid's operation is over (its transaction committed or rolled back), a record being
// viewed is shown again, unless something showed it meanwhile: a row deleted by the Excluir
// command raises no status change that would. The rows of one operation show it once.
void ModeloCadastro::ReleCabecalhoAposGrade() {
    if (cabecalhoPendente_) return;
    cabecalhoPendente_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!cabecalhoPendente_) return;
            cabecalhoPendente_ = false;
            if (vgSituacao() == SitVendo && !descarregado_)
                Reposition(false, vgTemAlteracaoGrids() == kFalso);
        },
        Qt::QueuedConnection);
}

QVariant ModeloCadastro::ReservaChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes) {
    const QVariantList qual{tabela, coluna, partes};
    if (chaveReservada_ && chaveGrade_.mid(0, 3) == qual) return chaveGrade_.value(3);
    ServicosCadastro* s = Cadastro();
    if (!s) return {};
    const QVariant v = s->ProximoSequencial(tabela, coluna, 0, 1, partes);
    chaveReservada_ = true;
    chaveGrade_ = qual + QVariantList{v};
    return v;
}

void ModeloCadastro::DevolveChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes) {
    if (chaveReservada_)
        if (ServicosCadastro* s = Cadastro()) s->DevolveSequencial(tabela, coluna, partes);
    chaveReservada_ = false;
}

void ModeloCadastro::ConfirmaChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes) {
    if (!chaveReservada_) return;
    if (ServicosCadastro* s = Cadastro()) s->ConfirmaSequencial(tabela, coluna, partes);
    chaveReservada_ = false;
}

// The key-reserved flag is cleared outside inserting and editing, then RecordForm's steps.
void ModeloCadastro::Reposition(bool ForceRebind, bool LockGrids) {
    if (vgPriVez()) return;
    if (vgSituacao() == SitVendo || vgSituacao() == SitExcluindo) chaveReservada_ = false;
    RecordForm::Reposition(ForceRebind, LockGrids);
}

void ModeloCadastro::SincronizaTabela() {
    GRecordSet* tb = vgTb();
    if (!tb || vgIndDefault().isEmpty()) return;
    try {
        if (tb->Eof() || tb->Bof() || tb->NoMatch()) return;
        const QVariantList chave = ChaveDoRegistro();
        if (chave.isEmpty()) return;
        const QString indice = tb->Index();
        QVariant marca = tb->BookMark();
        tb->SetIndex(vgIndDefault());
        tb->SeekRecord(QString(), QStringLiteral("="), chave);
        if (!tb->NoMatch()) marca = tb->BookMark();
        tb->SetIndex(indice);
        tb->SetBookMark(marca);
    } catch (const GErro&) {
        return;
    }
    Reposition(false, true);
}

void ModeloCadastro::LigaDesligaAlterar() {
    SetVgAlterar(vgAlterar() == kVerdadeiro ? kFalso : kVerdadeiro);
    SetVgUltAlterar(vgAlterar());
    AtualizaPermissoes();
    AtualizaExibicao();
    AtualizaBotoesForm(this, vgSituacao());
}

void ModeloCadastro::AtualizaPermissoes() {
    FormContract* ativo = FormAtivo();
    if (ativo && ativo != this && isVisible()) return;
    const QString tabela = vgIdentTab();
    RecordForm::SetVgTemInclusao(TemDireito(tabela, kDireitoInclusao));
    RecordForm::SetVgTemExclusao(TemDireito(tabela, kDireitoExclusao));
    RecordForm::SetVgTemAlteracao(TemDireito(tabela, kDireitoAlteracao));
    AcertaGrdBrowse();
    MarcaCamposEditaveis(this, vgTemAlteracao() ? kFalso : kVerdadeiro);
}

void ModeloCadastro::AcertaGrdBrowse() {
    GListV* b = grdBrowse();
    if (!b) return;
    b->SetAllowInsert(vgTemInclusao());
    b->SetAllowDelete(vgTemExclusao());
    b->SetAllowEdit(vgTemAlteracao() && vgAlterar() == kVerdadeiro);
}

void ModeloCadastro::SetVgTemInclusao(bool v) {
    RecordForm::SetVgTemInclusao(v);
    AcertaGrdBrowse();
}

void ModeloCadastro::SetVgTemExclusao(bool v) {
    RecordForm::SetVgTemExclusao(v);
    AcertaGrdBrowse();
}

void ModeloCadastro::SetVgTemAlteracao(bool v) {
    RecordForm::SetVgTemAlteracao(v);
    AcertaGrdBrowse();
}

void ModeloCadastro::SetVgAlterar(short v) {
    RecordForm::SetVgAlterar(v);
    AcertaGrdBrowse();
}

void ModeloCadastro::SetVgEmBrowse(bool v) {
    RecordForm::SetVgEmBrowse(v);
    AcertaGrdBrowse();
}

QWidget* ModeloCadastro::picLogotipo() const {
    return picLogotipo_;
}

// DeleteData: no row goes without the delete right.
void ModeloCadastro::DeleteData(GListV& grade, ArgsLinha& a) {
    if (!vgTemExclusao()) {
        a.IsValid = false;
        return;
    }
    RecordForm::DeleteData(grade, a);
}

// StatusChanged: RecordForm's, then the switches follow the new state.
void ModeloCadastro::SaveData(GListV& grade, ArgsLinha& a) {
    RecordForm::SaveData(grade, a);
    const FormataCampos* c = a.IsValid ? nullptr : txtCampoTab(a.Column - 1);
    if (!c) return;
    for (int n = 1; n <= grade.ColumnCount(); ++n)
        if (grade.ColumnField(n) == c->DataField()) {
            a.Column = n;
            return;
        }
}

void ModeloCadastro::StatusChanged(GListV& grade, int NewStatus) {
    RecordForm::StatusChanged(grade, NewStatus);
    AcertaGrdBrowse();
}

// GetColumnLocked: only in forms whose grid view asks the field.
void ModeloCadastro::GetColumnLocked(GListV&, int, int, const QVariantList&, FormataCampos* FormField,
                                     bool& vgLocked) {
    if (!travaPeloCampo_ || !FormField) return;
    AtualizaControles();
    vgLocked = !FormField->Enabled();
}

// Activation: RecordForm's AtualizaForm, and in some forms vgPriVez
// cleared when it is still set.
void ModeloCadastro::showEvent(QShowEvent* evento) {
    RecordForm::showEvent(evento);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || ativacaoLigada_ || !ativacaoLimpaPriVez_) return;
    ativacaoLigada_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
        if ((agora & Qt::WindowActive) && !(antes & Qt::WindowActive) && vgPriVez()) SetVgPriVez(kFalso);
    });
}

// Resize: DimensionaForm, then the side logo takes the inner height.
void ModeloCadastro::resizeEvent(QResizeEvent* evento) {
    RecordForm::resizeEvent(evento);
    if (!logo_ || !picLogotipo_ || isMinimized() || width() <= 0 || height() <= 0) return;
    picLogotipo_->resize(picLogotipo_->width(), height());
    logo_->Draw(0);
}

void ModeloCadastro::paintEvent(QPaintEvent* evento) {
    if (GListV* b = grdBrowse(); b && b->isVisible() != vgEmBrowse()) b->setVisible(vgEmBrowse());
    RecordForm::paintEvent(evento);
}

// Unload: RecordForm's close (the question, FinalizaForm), then the
// controllers, the grids' recordsets and the grids are released.
void ModeloCadastro::closeEvent(QCloseEvent* evento) {
    {
        const QScopedValueRollback<bool> fechando(fechando_, true);
        RecordForm::closeEvent(evento);
    }
    if (!evento->isAccepted() || descarregado_) return;
    descarregado_ = true;
    Ignora([this] {
        for (FormataCampos* c : Campos())
            if (c) c->Finalize();
    });
    for (GradeDeclarada& d : declaradas_)
        d.recordset = nullptr;
    proprios_.clear();
    logo_.reset();
    if (QWidget* impressao = vgFrmImpCons()) {
        SetVgFrmImpCons(nullptr);
        Ignora([impressao] { impressao->close(); });
    }
    for (GListV* g : Grid())
        if (g) Ignora([g] { g->Finalize(); });
    if (GListV* b = grdBrowse()) Ignora([b] { b->Finalize(); });
}

bool ModeloCadastro::TeclaEsc(QObject* objeto, QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Escape) return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || !(w == this || isAncestorOf(w)) || descarregado_) return false;
    // In a grid, Esc ends the cell edit only, even when a refusal already ended it: closing a
    // form is never a grid key's business.
    for (QWidget* p = w; p && p != this; p = p->parentWidget())
        if (qobject_cast<GListV*>(p)) return false;
    Abridores::Moldura(this)->close();
    return true;
}

bool ModeloCadastro::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const QVariant campo = objeto->property("zorvCampo");
        if (campo.isValid() && CampoTecla(campo.toInt(), static_cast<QKeyEvent*>(evento))) return true;
    }
    return RecordForm::eventFilter(objeto, evento);
}

void ModeloCadastro::SetVgTb(std::unique_ptr<GRecordSet> tb) {
    GRecordSet* novo = tb.get();
    {
        // The grid view rebinding to the new rows selects its first one: no repositioning
        // meanwhile, so the record variables still hold the key SincronizaTabela seeks.
        GuardaPriVez guarda(*this);
        RecordForm::SetVgTb(std::move(tb));
    }
    if (!novo || !eventosTransacao_) return;
    connect(novo, &GRecordSet::BeforeBeginTrans, this, [this] { EventoTransacao(0); });
    connect(novo, &GRecordSet::AfterBeginTrans, this, [this] { EventoTransacao(1); });
    connect(novo, &GRecordSet::BeforeCommitTrans, this, [this] { EventoTransacao(2); });
    connect(novo, &GRecordSet::BeforeRollBackTrans, this, [this] { EventoTransacao(2); });
    connect(novo, &GRecordSet::AfterCommitTrans, this, [this] { EventoTransacao(3); });
    connect(novo, &GRecordSet::AfterRollBackTrans, this, [this] { EventoTransacao(3); });
}

int ModeloCadastro::NivelTransacao() const {
    GDataBase* banco = BancoAplicacao();
    if (!banco && vgTb()) banco = vgTb()->DataBase();
    return banco ? banco->TransactionCount() : 0;
}

void ModeloCadastro::FechaGrades() {
    for (GListV* g : Grid())
        if (g) Ignora([g] { g->CloseRecordset(); });
}

// vgTb's transaction events: while the record is deleted its grids
// are frozen and closed around the transaction and reopened inside it, so their rows go
// through their callbacks.
void ModeloCadastro::EventoTransacao(int passo) {
    const bool excluindo = vgSituacao() == SitExcluindo;
    const int nivel = NivelTransacao();
    switch (passo) {
    case 0:
        if (!excluindo || nivel != 0) return;
        for (GListV* g : Grid())
            if (g && g->Lista()) g->Lista()->FreezeListView(true);
        gradesCongeladas_ = true;
        FechaGrades();
        return;
    case 1:
        if (excluindo && nivel == 1) Reposition(true, true);
        return;
    case 2:
        if (excluindo && nivel == 1) FechaGrades();
        return;
    default:
        if (nivel != 0 || !gradesCongeladas_) return;
        gradesCongeladas_ = false;
        for (GListV* g : Grid())
            if (g && g->Lista()) g->Lista()->RestoreListView(true);
        return;
    }
}

} // namespace zorv
