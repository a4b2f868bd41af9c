/*
 * Quotation register form: builds five fields, a four-option status frame, a print button and the
 * items grid, and moves values between the screen, the recordset and the v_ struct. The status has
 * no bound control. Its value lives in the hidden label's text, set by SelecionaSituacao or
 * OpcaoClicada and written to the record in ExCamposNoRegistro. ExecutaCodigo hooks the
 * framework's steps to reload v_, fill in the customer's name, and lock or free the options after
 * the base class acts. Items grid events go to RegrasOrcamento, which undoes a stored line before
 * an edit or delete and applies it after the update; Seq is reserved, confirmed or given back like
 * a key.
 */
#include "frmFrm00615.h"

#include <QGridLayout>
#include <QMap>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>

#include "ArranjoForm.h"
#include "CaixaMensagem.h"
#include "CelulasGrade.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "GListV.h"
#include "GListVRetorno.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "RegrasOrcamento.h"
#include "Relogio.h"
#include "LogoLateral.h"
#include "Twips.h"
#include "VbDate.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

const QString kTabelaFrm00615 = QStringLiteral("Orçamento");
const QString kItens = QStringLiteral("Itens do orçamento");
const QString kChaveFrm00615 = QStringLiteral("Código do orçamento");
const QString kSituacao = QStringLiteral("Situação do orçameto");
const QString kRelatorio = QStringLiteral("frmRel00618");
constexpr int kTextoTituloFrm00615 = 12720;
constexpr int kTextoMolduraFrm00615 = 12735;
constexpr int kTextoSemRelatorio = 13044;
constexpr int kFiguraImprime = 4225;
constexpr int kTextoMolduraOrcamento = 19541;
constexpr quint32 kCorCinzaFrm00615 = 0xE0E0E0;
constexpr quint32 kCorAmarela = 0xC0FFFF;
constexpr quint32 kCorVerdeFrm00615 = 0xC0FFC0; // blue-green-red
// Grid status value for a new row; a reserved Seq is confirmed or given back only in this status.
constexpr int kStatusIncluindoFrm00615 = 2;
constexpr int kStatusEditando = 3;
// Search used by the customer field, set by DefinePesquisaCliente.
const QString kPesquisaCliente = QStringLiteral(
    "SELECT Clientes.[Nome do cliente], Clientes.[Cpf ou cnpj], Clientes.[Código do cliente] FROM Clientes ORDER BY "
    "Clientes.[Nome do cliente]");
const QString kPesquisaPecaFrm00615 =
    QStringLiteral("SELECT [Peças ou serviços].[Código de barras], [Peças ou serviços].Descrição, [Peças ou "
                   "serviços].[Código da "
                   "peça], [Peças ou serviços].Grupo, [Peças ou serviços].[Preço de venda], [Peças ou "
                   "serviços].[Estoque atual] "
                   "FROM [Peças ou serviços] ORDER BY [Peças ou serviços].Descrição");

// txtCp number, column, label and tooltip texts.
struct DefCampoFrm00615 {
    int indice;
    const char* coluna;
    int rotulo;
    int dica;
};
// indice is the N of txtCp(N); CarregaVariaveis reads txtCampoTab with the same numbers. Index 4
// becomes a multi-line editor and the rest become single-line edits.
const DefCampoFrm00615 kCamposFrm00615[] = {
    {0, "Código do orçamento", 12725, 12726},
    {1, "Código do cliente", 12727, 12728},
    {2, "Data", 12730, 12731},
    {3, "Total", 12732, 12733},
    {4, "Obs", 12744, 12745},
};
// The status options: caption and tooltip.
const int kOpcoes[][2] = {{12737, 12736}, {12739, 12738}, {12741, 12740}, {12743, 12742}};

// Raises GErro 91 when there is no connection, so the queries and rules below never get a null
// database.
GDataBase& BancoFrm00615() {
    GDataBase* b = BancoAplicacao();
    if (!b) throw GErro(91, QStringLiteral("frmFrm00615"), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

} // namespace

// The controls are built before UsaTabela and CarregaForm, so the fields and the grid declared in
// MontaControles exist when the table is bound and the form loaded.
frmFrm00615::frmFrm00615(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmFrm00615"));
    vgFormID_ = kFormId;
    vgIdentTab_ = kTabelaFrm00615;
    vgIndDefault_ = kChaveFrm00615;
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 7;
    textoTitulo_ = kTextoTituloFrm00615;
    abertura_ = AbreUltimo;
    chaveContada_ = kChaveFrm00615;
    logotipo_ = QStringLiteral("Orçamento");
    eventosTransacao_ = true;
    MontaControles();
    UsaTabela(kTabelaFrm00615);
    CarregaForm();
}

frmFrm00615::~frmFrm00615() = default;

void frmFrm00615::MontaControles() {
    QWidget* painel = CriaPainel0();
    auto* raiz = new QGridLayout(this);
    // The left margin leaves room for the side logo.
    raiz->setContentsMargins(PixelsX(kLarguraLogoLateralTw) + 4, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    QMap<int, QWidget*> controles;
    QMap<int, QLabel*> rotulos;

    GDataBase* banco = BancoAplicacao();
    // Without a connection or table the fields are still built, just with no DataField and no
    // column definition.
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaFrm00615) : nullptr;
    for (const DefCampoFrm00615& d : kCamposFrm00615) {
        const GColumn* c = tabela ? tabela->Columns().Item(QString::fromUtf8(d.coluna)) : nullptr;
        // The static_cast gives both branches the QWidget* type.
        QWidget* controle = d.indice == 4 ? static_cast<QWidget*>(new QPlainTextEdit(painel)) : new QLineEdit(painel);
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(d.indice));
        if (c) controle->setProperty("DataField", c->Name());
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(controle);
        if (c) campo->DefineColuna(*c);
        switch (d.indice) {
        // Code: shown only, at most 8 characters, grey.
        case 0:
            campo->Editable = false;
            campo->SetMaxLength(8);
            campo->SetBackColor(kCorCinzaFrm00615);
            break;
        // Customer: a list over Clientes that shows name and code and keeps the code.
        case 1:
            campo->SetSource(QStringLiteral("Clientes"));
            campo->SetDataBase(banco);
            campo->SetBoundColumn(QStringLiteral("Código do cliente"));
            campo->SetListFields(QStringLiteral("Nome do cliente; Código do cliente"));
            campo->SetOrderFields(QStringLiteral("Nome do cliente"));
            break;
        case 2:
            campo->SetMask(QStringLiteral("99/99/9999"));
            break;
        // Total: a read-only money field in yellow.
        case 3:
            campo->Editable = false;
            campo->SetDataType(1);
            campo->SetMask(QStringLiteral("9.999.999,99"));
            campo->SetBackColor(kCorAmarela);
            break;
        default:
            break;
        }
        AdicionaCampo(campo);
        auto* rotulo = new QLabel(painel);
        TextoDoCampo(d.indice, rotulo, d.rotulo, d.dica);
        controles[d.indice] = controle;
        rotulos[d.indice] = rotulo;
    }

    // The status: four options whose value is their number, kept in the hidden label's caption;
    // two a row, the four in one row make the form wider than an 800 x 600 screen.
    auto* moldura = new QGroupBox(CarregaResString(kTextoMolduraFrm00615), painel);
    moldura->setObjectName(QStringLiteral("Frame(0)"));
    auto* layMoldura = new QGridLayout(moldura);
    // Starts at 0, so the status reads as the first option before a record is shown.
    labSituacao_ = new QLabel(QStringLiteral("0"), moldura);
    labSituacao_->setObjectName(QStringLiteral("labopcFrame0"));
    labSituacao_->hide();
    grupo_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(CarregaResString(kOpcoes[i][0]), moldura);
        o->setObjectName(QStringLiteral("opcFrame0Cp(%1)").arg(i));
        o->setToolTip(CarregaResString(kOpcoes[i][1]));
        // Each button's id is its status value; idClicked passes that id to OpcaoClicada.
        grupo_->addButton(o, i);
        opcoes_ << o;
        layMoldura->addWidget(o, i / 2, i % 2);
    }
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int id) { OpcaoClicada(id); });

    botao_ = new GBotao(painel);
    botao_->setObjectName(QStringLiteral("Botao(0)"));
    botao_->SetPicture(GFigura::DeRecurso(kFiguraImprime));
    // Prints only when vgPriVez() is 0, the same guard that OpcaoClicada and CampoEntrou use.
    connect(botao_, &GBotao::Click, this, [this] {
        if (vgPriVez() == 0) Imprime();
    });
    botao_->setFixedSize(36, 36);

    itens_ = new GListV(painel);
    itens_->setObjectName(QStringLiteral("Grid(0)"));

    // The quotation and its customer with its total; its status beside; the notes; the items.
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& { return m.Campo(rotulos[i], controles[i]); };
    MolduraCampos orcamento(painel, CarregaResString(kTextoMolduraOrcamento));
    par(orcamento, 0);
    par(orcamento, 2);
    par(orcamento.Linha(), 1);
    par(orcamento.Linha(), 3);
    MolduraCampos notas(painel, QString());
    notas.Campo(rotulos[4], nullptr).Largo(controles[4], false);
    // A few lines of notes; the items take the height left.
    AlturaDeMemo(controles[4], 3);
    // Caps the notes at twice their three-line height.
    controles[4]->setMaximumHeight(controles[4]->minimumHeight() * 2);
    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    // The quotation box spans two rows, so the status frame and the print button stack beside it;
    // row 3 stretches so the grid takes the rest of the height.
    grade->addWidget(orcamento.Caixa(), 0, 0, 2, 1);
    grade->addWidget(moldura, 0, 1, Qt::AlignTop);
    grade->addWidget(botao_, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(notas.Caixa(), 2, 0, 1, 2);
    grade->addWidget(itens_, 3, 0, 1, 2);
    grade->setRowStretch(3, 1);
    grade->setColumnStretch(1, 1);
    // The tab order follows the layout: code, date, customer, total, the four options, the notes
    // and the grid.
    OrdemDeTabulacao({controles[0], controles[2], controles[1], controles[3], opcoes_.value(0), opcoes_.value(1),
                      opcoes_.value(2), opcoes_.value(3), controles[4], itens_});
    // The lambda ignores the grid index it receives, because this form has only this one grid.
    DeclaraGrade(itens_, kItens,
                 [this](int, const QVariantList& c, int op, int row, int col, bool& ok, int& saida, QString& msg) {
                     return TrataGradeItensOrcamento(c, op, row, col, ok, saida, msg);
                 });

    // Hidden browse grid that shares the panel's cell and is handed to DefineGrdBrowse.
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    raiz->addWidget(browse, 0, 0);
    resize(PixelsX(10200), PixelsY(6600));
}

void frmFrm00615::ColunasDaGrade(int indice, GListV& grade) {
    GDataBase* banco = BancoAplicacao();
    // Only index 0 has columns; any other index, or a missing connection or table, returns with
    // the grid untouched.
    const GTable* t = banco && indice == 0 ? banco->Tables().Item(kItens) : nullptr;
    if (!t) return;
    grade.ClearColumns();
    const auto coluna = [&](const char* nome) { return const_cast<GColumn*>(t->Columns().Item(QString::fromUtf8(nome))); };
    OpcoesColuna o;
    o.vgTitulo = QStringLiteral("Peça ou Serviço");
    o.vgComboDatabase = QStringLiteral("DADOS");
    o.vgComboTable = QStringLiteral("Peças ou serviços");
    o.vgComboFieldCapture = QStringLiteral("Código da peça");
    o.vgComboFieldsShow = QStringLiteral("Descrição; Código da peça");
    o.vgComboFieldsList = QStringLiteral("Descrição; Código da peça");
    o.vgComboFieldsOrder = QStringLiteral("Descrição");
    o.vgComboExtensor = QStringLiteral("1");
    o.vgPesqFieldCapture = QStringLiteral("[Peças ou serviços].[Código da peça]");
    o.vgPesqBD = QStringLiteral("DADOS");
    o.vgPesqModoAbertura = 2;
    o.vgColumnWidth = 6285;
    // Sets the zero-based cell order that TrataGradeItensOrcamento reads back: part 0, quantity 1,
    // unit price 2, total 3, Seq 4.
    AdicionaColuna(grade, coluna("Código da peça"), o);
    AdicionaColunaQuantidade(grade, coluna("Quantidade"));
    AdicionaColuna(grade, coluna("Valor unitário"),
                   {.vgTitulo = QStringLiteral("Valor unitário"),
                    .vgTipo = 1,
                    .vgMask = QStringLiteral("99.999,99"),
                    .vgColumnWidth = 990});
    AdicionaColuna(grade, coluna("Total"),
                   {.vgTitulo = QStringLiteral("Total"),
                    .vgTipo = 1,
                    .vgMask = QStringLiteral("9.999.999,99"),
                    .vgColumnLocked = true,
                    .vgColumnWidth = 1125,
                    .vgColumnBackColor = kCorVerdeFrm00615});
    AdicionaColunaSeq(grade, coluna("Seq"));
}

// origem 1 reads the screen; any other value reads the recordset's current row and leaves v_ alone
// when there is none.
void frmFrm00615::CarregaVariaveis(int origem) {
    if (origem == 1) {
        const auto valor = [&](int i) {
            FormataCampos* c = txtCampoTab(i);
            return c ? c->ValorDaTela() : QVariant();
        };
        v_.codigo = valor(0).toString();
        v_.codigoCliente = valor(1).toString();
        v_.data = valor(2);
        v_.total = valor(3).toDouble();
        v_.obs = valor(4).toString();
        // The status comes from the hidden label's text, not from a field; a missing label gives
        // 0.
        v_.situacao = labSituacao_ ? labSituacao_->text().toInt() : 0;
        // A new quotation starts with no customer name; ExGeraDependentes fills it in from
        // Clientes.
        if (vgSituacao() == SitIncluindo) v_.nomeCliente.clear();
        return;
    }
    GRecordSet* tb = vgTb();
    if (!TemLinhaAtual(tb)) return;
    v_.codigo = TextoDaLinha(kChaveFrm00615);
    v_.codigoCliente = TextoDaLinha(QStringLiteral("Código do cliente"));
    v_.nomeCliente = TextoDaLinha(QStringLiteral("Nome do cliente"));
    v_.data = tb->FieldValue(QStringLiteral("Data"));
    v_.total = tb->FieldValue(QStringLiteral("Total")).toDouble();
    v_.situacao = tb->FieldValue(kSituacao).toInt();
    v_.obs = TextoDaLinha(QStringLiteral("Obs"));
}

// Parameterized lookup of v_.codigoCliente; an unknown code gives an empty name.
QString frmFrm00615::NomeDoCliente() const {
    QSqlQuery q = BancoFrm00615().Execute(
        QStringLiteral("SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] = ?"),
        {v_.codigoCliente});
    return q.next() ? q.value(0).toString() : QString();
}

// Returns the first refusal text, or an empty text when every check passes. coluna is set to the
// field index plus one (customer 2, date 3) and is left as given for the unregistered-customer
// message.
QString frmFrm00615::Valida(short& coluna) {
    QSqlQuery q = BancoFrm00615().Execute(
        QStringLiteral("SELECT [Código do cliente] FROM Clientes WHERE [Código do cliente] = ?"),
        {v_.codigoCliente});
    if (!q.next()) return QStringLiteral("Clientes não cadastrado");
    if (Vazio(v_.codigoCliente)) {
        coluna = 2;
        return QStringLiteral("Código do cliente não pode ser vazio!");
    }
    // The date must be present and must convert through DataDoVariant.
    if (Vazio(v_.data) || !DataDoVariant(v_.data)) {
        coluna = 3;
        return QStringLiteral("Data não pode ser vazio!");
    }
    return {};
}

QVariantList frmFrm00615::ChaveDoRegistro() const {
    return {v_.codigo};
}

// Sets the customer field's search; without that field nothing is set.
void frmFrm00615::DefinePesquisaCliente() {
    if (FormataCampos* c = txtCampoTab(1)) {
        c->SetPesqSQLExpression(kPesquisaCliente);
        c->SetPesqFieldCapture(QStringLiteral("Clientes.[Código do cliente]"));
        c->PesqModoAbertura = 2;
    }
}

// An out-of-range value falls back to 0, so 7 selects the first option and writes 0 to the label.
// setChecked does not emit idClicked, so this never reaches OpcaoClicada.
void frmFrm00615::SelecionaSituacao(int valor) {
    if (valor < 0 || valor >= opcoes_.size()) valor = 0;
    if (labSituacao_) labSituacao_->setText(QString::number(valor));
    opcoes_[valor]->setChecked(true);
}

// Reached from a user click. A disabled or unknown option puts the check back on the stored value.
// A new value is written to the label, the record is put into alteration, and v_ is reloaded from
// the screen so v_.situacao follows.
void frmFrm00615::OpcaoClicada(int valor) {
    if (vgPriVez() != 0) return;
    const int atual = labSituacao_ ? labSituacao_->text().toInt() : 0;
    if (!opcoes_.value(valor) || !opcoes_[valor]->isEnabled()) {
        SelecionaSituacao(atual);
        return;
    }
    if (valor == atual) return;
    labSituacao_->setText(QString::number(valor));
    IniciaAlteracao();
    CarregaVariaveis(1);
}

// Called after the new, show and lock steps so the options follow the form's edit state.
void frmFrm00615::TravaOpcoes() {
    // Free only where a text field of the form would take typing.
    const bool livre = vgSituacao() == SitIncluindo || vgSituacao() == SitAlterando || vgAlterar() == kVerdadeiro;
    for (QRadioButton* o : opcoes_)
        o->setEnabled(livre);
}

// Nothing happens while the form is only being viewed. Entering the customer field sets its
// search. Entering an empty date field fills in today and marks the record changed, as typing
// would.
void frmFrm00615::CampoEntrou(int indice) {
    if (vgPriVez() != 0) return;
    const int s = vgSituacao();
    const bool soVendo = s != SitIncluindo && s != SitAlterando && vgAlterar() != kVerdadeiro;
    if (indice == 1 && !soVendo) DefinePesquisaCliente();
    FormataCampos* c = txtCampoTab(2);
    if (indice == 2 && !soVendo && c && Vazio(c->ValorDaTela())) {
        c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
        IniciaAlteracao();
        CarregaVariaveis(1);
    }
}

void frmFrm00615::Imprime() {
    // Needs the main window and returns quietly without it, or when the report window cannot be
    // opened.
    auto* principal = ctx().shell ? qobject_cast<mdiZORV*>(ctx().shell->JanelaPrincipal()) : nullptr;
    if (!principal) return;
    // The report window is another subsystem's; an installation without it says so.
    if (!RegistroForms::Instancia().TemForm(kRelatorio)) {
        CaixaMensagem(CarregaResString(kTextoSemRelatorio), CAIXA_EXCLAMACAO);
        return;
    }
    QWidget* janela = principal->Abre().Carrega(kRelatorio, true);
    if (!janela) return;
    // The code shown on screen is preferred; v_.codigo is used only when field 0 is absent.
    const QString codigo = txtCampoTab(0) ? txtCampoTab(0)->Value().toString() : v_.codigo;
    // Limits the report to this one quotation.
    janela->setProperty("vgFiltraSoUm", QStringLiteral("[Código do orçamento] = ") + LiteralTexto(codigo));
    principal->MRel00618();
    if (ctx().shell) ctx().shell->AtualizaForm(this);
}

QString frmFrm00615::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    case ExDesfazGeradosExclusao: {
        CarregaVariaveis(0);
        // The lines go first, each taking its amount off the total, inside the delete's transaction.
        DBox::Instancia().NumErro(0);
        itens_->DeleteRecords(true, false);
        if (DBox::Instancia().NumErro() != 0)
            throw GErro(DBox::Instancia().NumErro(), objectName(), DBox::Instancia().Description);
        return {};
    }
    case ExGeraDependentes: {
        CarregaVariaveis(0);
        GRecordSet* tb = vgTb();
        RecordsetProprio(tb);
        const QString nome = NomeDoCliente();
        // Stores the customer's name on the quotation row itself, and v_ follows.
        tb->Edit();
        tb->SetFieldValue(QStringLiteral("Nome do cliente"), nome);
        tb->Update();
        v_.nomeCliente = nome;
        return {};
    }
    case ExDesfazGerados:
        CarregaVariaveis(0);
        return {};
    case ExNovoRegistro: {
        // Read before the base step runs; the status is reset and the customer search set only
        // when it was 0.
        const short priVez = PriVezNaEntrada();
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        if (priVez == 0) {
            SelecionaSituacao(0);
            CarregaVariaveis(1);
            DefinePesquisaCliente();
        }
        TravaOpcoes();
        return r;
    }
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Shows the stored status; with no current row the options keep their last state.
        if (TemLinhaAtual(vgTb())) SelecionaSituacao(vgTb()->FieldValue(kSituacao).toInt());
        DefinePesquisaCliente();
        TravaOpcoes();
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        CarregaVariaveis(1);
        // The status has no bound field, so after the base class copies the fields it is written
        // from v_ by hand.
        if (GRecordSet* tb = vgTb()) tb->SetFieldValue(kSituacao, v_.situacao);
        return r;
    }
    case ExBloqueiaCampos: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The options follow the fields' lock.
        TravaOpcoes();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

QVariant frmFrm00615::TrataGradeItensOrcamento(const QVariantList& Columns, int op, int Row, int Column, bool& ok,
                                               int& coluna, QString& mensagem) {
    (void)Row;
    GRecordSet* rs = RecordsetDaGrade(0);
    const QString codigo = TextoDaLinha(kChaveFrm00615);
    // The typed line: Seq from Columns[4], plus part, quantity and unit price.
    const auto editado = [&] {
        return ItemOrcamento{codigo, Columns.value(4).toInt(), CodigoCelula(Columns.value(0)),
                             QuantidadeCelula(Columns.value(1)), NumeroCelula(Columns.value(2))};
    };
    // The stored line from the recordset; with no current row only the code is set and Seq is 0.
    const auto gravado = [&] {
        ItemOrcamento i{codigo, 0, {}, 0, {}};
        if (!TemLinhaAtual(rs)) return i;
        i.seq = rs->FieldValue(QStringLiteral("Seq")).toInt();
        i.codigoPeca = rs->FieldValue(QStringLiteral("Código da peça")).toString();
        i.quantidade = QuantidadeMilesimos(rs->FieldValue(QStringLiteral("Quantidade")));
        i.unitario = DinheiroDe(rs->FieldValue(QStringLiteral("Valor unitário")));
        return i;
    };
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        // A Column of 0 or below checks the whole line (-1); a refusal fills in ok, mensagem and
        // coluna.
        const RecusaLinha r = RegrasOrcamento(BancoFrm00615()).Valida(editado(), Column < 1 ? -1 : Column);
        if (!r.Aceita()) {
            ok = false;
            mensagem = r.mensagem;
            coluna = r.coluna;
        }
        return {};
    }
    case RETORNO_GET_COLUMN_VALUE:
        // Column counts from one: 4 is the Total cell (Columns[3]). Setting coluna to kVerdadeiro
        // marks the returned text as the value.
        if (Column != 4) return {};
        coluna = kVerdadeiro;
        return CStr(RegrasOrcamento::TotalLinha(editado()).ParaDouble());
    case RETORNO_DEFAULT_VALUE:
        switch (Column) {
        case 2:
            // Quantity defaults to 1 only while the grid's current column is 2.
            return itens_->Col() == 2 ? QVariant(1) : QVariant();
        case 3:
            // From the quantity on: a quantity typed again (after a refusal, or to mend it) takes
            // the price back from the same part, instead of leaving the cell empty.
            return itens_->Col() == 2 || itens_->Col() == 3
                       ? QVariant(ItensOrdemServico(BancoFrm00615())
                                      .LePeca(CodigoCelula(Columns.value(0)))
                                      .precoVenda.ParaDouble())
                       : QVariant();
        case 5:
            // Column 5 is Seq (Columns[4]): a number already set stays, otherwise the next one is
            // reserved for this quotation.
            if (Columns.value(4).toInt() != 0) return Columns.value(4).toInt();
            return ReservaChaveGrade(kItens, QStringLiteral("Seq"), {codigo});
        default:
            return {};
        }
    case RETORNO_SQL_SEARCH:
        return Column == 1 ? QVariant(kPesquisaPecaFrm00615) : QVariant();
    case RETORNO_BEFORE_EDIT:
    case RETORNO_BEFORE_DELETE:
        // Both cases take the stored line's effect off before it changes or goes;
        // RETORNO_AFTER_UPDATE applies it again.
        RegrasOrcamento(BancoFrm00615()).Desfaz(gravado());
        return {};
    case RETORNO_AFTER_UPDATE: {
        // Status is read before Aplica; the reserved Seq is confirmed only for a new row.
        const bool novo = itens_->Status() == kStatusIncluindoFrm00615;
        RegrasOrcamento(BancoFrm00615()).Aplica(gravado());
        if (novo && ChaveReservada()) ConfirmaChaveGrade(kItens, QStringLiteral("Seq"), {codigo});
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        if (rs) {
            rs->SetFieldValue(kChaveFrm00615, codigo);
            // The row keeps its computed total too, so the grid shows it once the row is stored.
            rs->SetFieldValue(QStringLiteral("Total"), RegrasOrcamento::TotalLinha(editado()).ParaDouble());
        }
        return {};
    case RETORNO_CANCEL_EDIT:
        // A cancelled new row hands its reserved Seq back.
        if (itens_->Status() == kStatusIncluindoFrm00615 && ChaveReservada())
            DevolveChaveGrade(kItens, QStringLiteral("Seq"), {codigo});
        return {};
    case RETORNO_SQL_DETALHE:
        // LiteralTexto turns the quotation code into an SQL literal for the detail query.
        return QStringLiteral("SELECT * FROM [Itens do orçamento] WHERE [Código do orçamento] = ") + LiteralTexto(codigo);
    default:
        (void)kStatusEditando;
        return {};
    }
}

} // namespace zorv
