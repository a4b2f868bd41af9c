/*
 * Implements the customer registry form on top of ModeloCadastro, which calls its overrides as
 * fields, records and grids change. The kCampos table drives everything: the constructor creates a
 * control per entry named "txtCp(i)", and DefineCampos finds those controls by name to attach
 * formatters, so the names and the Cp indices must stay in step with the table. CarregaVariaveis
 * fills var_ from the screen or from the current row, Valida hands var_ to ValidaCliente, and most
 * field events end in AtualizaCampoCpfCnpj so the document mask follows the person type. The three
 * child grids answer their callbacks through the TrataGrade methods. On the receivables grid, a
 * key is reserved as a default, confirmed after the update and returned on a cancelled insert.
 */
#include "frmClientes.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ArranjoForm.h"
#include "CaixaMensagem.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DividaContaNova.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumns.h"
#include "GCpMM.h"
#include "GDataBase.h"
#include "GFigura.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "GradesCliente.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "ServicosShell.h"
#include "TipoColuna.h"
#include "VbDate.h"
#include "CamposCadastro.h"
#include "ColunasGrade.h"
#include "cTooltips.h"

namespace zorv {

using namespace clientes;

namespace {

// Resource picture shown on the value-list buttons.
constexpr int kFiguraLista = 3;
// Slot under which DefineCampos registers each list button with its formatter.
constexpr int kBotaoLista = 2;
constexpr int kTextoPergunta = 82;
constexpr int kTextoTitulo = 1040;
constexpr int kTextoMolduraIdentificacao = 19510;
constexpr int kTextoMolduraEndereco = 19511;
constexpr int kEstiloPergunta = CAIXA_SIM_NAO | CAIXA_PARE | CAIXA_SEGUNDO_PADRAO; // 276
// Background of the locked code field.
constexpr quint32 kAmareloClaro = 0x00C0FFFF;
// Grid status compared before update and on cancel to tell a row being inserted from one being
// edited.
constexpr int kGradeIncluindo = 2;

const QString kTabela = QStringLiteral("Clientes");
const QString kCodigo = QStringLiteral("Código do cliente");
const QString kNomeCliente = QStringLiteral("Nome do cliente");
const QString kTabelaContas = QStringLiteral("Contas a receber");
const QString kCodigoConta = QStringLiteral("Código conta receber");

// Pipe-separated value lists given to SetListFields; a field with a list also gets a list button.
const QString kUfs =
    QStringLiteral("AC|AL|AP|AM|BA|CE|DF|ES|TO|GO|MA|MT|MS|MG|PA|PB|PR|PE|PI|RN|RS|RJ|RO|RR|SC|SP|SE");
const QString kTiposPessoa = QStringLiteral("FÍSICA|JURÍDICA");

// A bound field: its column, the mask the form gives it (empty keeps the column's), its width,
// its value list, and its label's and tooltip's texts.
struct DefinicaoCampo {
    const char* coluna;
    // Empty keeps the column's mask, because DefineCampos applies it only when non-empty and after
    // DefineColuna.
    const char* mascara;
    // 0 keeps the column's length for the same reason.
    int largura;
    const QString* lista;
    // 0 for the notes, which get no label widget.
    int rotulo;
    int dica;
};

// The position in this array is the field index used by var_, the Cp constants and the object
// names. For example, the notes are at 11 and the person type at 12, which is why kOrdemGrdBrowse
// ends with 11.
const DefinicaoCampo kCampos[frmClientes::NumCampos] = {
    {"Código do cliente", "99999999", 8, nullptr, 13625, 13626},
    {"Nome do cliente", "@!", 50, nullptr, 13627, 13628},
    {"Data de nascimento", "99/99/9999", 0, nullptr, 13629, 13630},
    {"Cpf ou cnpj", "99.999.999/9999-99", 18, nullptr, 13631, 13632},
    {"Endereço", "@!", 50, nullptr, 13633, 13634},
    {"Bairro", "@!", 25, nullptr, 13635, 13636},
    {"Cidade", "@!", 25, nullptr, 13637, 13638},
    {"Uf", "", 0, &kUfs, 13639, 13640},
    {"Cep", "99999-999", 0, nullptr, 13641, 13642},
    {"Fone", "(99)#9999-9999", 14, nullptr, 13643, 13644},
    {"Celular", "(99)#9999-9999", 14, nullptr, 13645, 13646},
    {"Obs", "", 0, nullptr, 0, 13661},
    {"Tipo de pessoa", "", 0, &kTiposPessoa, 13662, 13663},
};

// The grid view's columns: the fields in this order, the pictures before the notes.
constexpr int kOrdemGrdBrowse[] = {0, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1, -2, -3, 11};

// Negative entries of kOrdemGrdBrowse pick these by -n - 1, so -1 is "Foto" and -3 is "Documento
// 2".
const char* const kColunasMidia[] = {"Foto", "Documento 1", "Documento 2"};
// Per picture: the button caption, the picture's tooltip and the button's tooltip, in the order
// DefineCampos reads them.
constexpr int kTextosMidia[3][3] = {{13654, 13652, 13653}, {13657, 13655, 13656}, {13660, 13658, 13659}};
// One title per tab in the order the constructor adds them: vehicles, orders, pictures, notes,
// receivables.
constexpr int kTextosAbas[] = {13647, 13648, 13649, 13650, 13651};

const ColunaGrade kColunasVeiculos[] = {
    {"Placa ou Chassi", "Placa ou chassi", TIPO_TEXTO, "@!", 8, "", "", "", 1215},
    {"Marca", "Marca", TIPO_TEXTO, "@!", 0, "Marca do veiculo", "Descrição da marca", "", 2460},
    {"Modelo", "Modelo", TIPO_TEXTO, "@!", 0, "Modelo", "Descrição do modelo", "", 2460},
    {"Ano", "Ano", TIPO_NUMERICO, "9999", 0, "", "", "", 600},
    {"Modelo Ano", "Modelo ano", TIPO_NUMERICO, "9999", 0, "", "", "", 930},
    {"Cor", "Cor", TIPO_TEXTO, "@!", 0, "Cor", "Descrição da cor", "", 2460},
    {"Km Atual", "Km", TIPO_NUMERICO, "999.999", 0, "", "", "", 915},
    {"Combustível", "Combustível", TIPO_TEXTO, "", 0, "", "", "GASOLINA|ALCOOL|DISEL|GNV|FLEX", 1260},
    {"Obs", "Obs", TIPO_MEMO, "", 0, "", "", "", 6735},
};

// Column of "Valor total serviços", counted from one. It is the only entry of kColunasOS with an
// empty second text, and TrataGradeOS supplies its value.
constexpr int kColunaServicos = 11;
const ColunaGrade kColunasOS[] = {
    {"Código da OS", "Código da os", TIPO_TEXTO, "99999999", 8, "", "", "", 1065},
    {"Data entrada", "Data entrada", TIPO_DATA, "99/99/9999", 0, "", "", "", 1020},
    {"Hora entrada", "Hora entrada", TIPO_DATA, "99:99", 0, "", "", "", 1005},
    {"Placa ou Chassi", "Placa ou chassi", TIPO_TEXTO, "@!", 8, "", "", "", 1215},
    {"Situação", "Situação da os", TIPO_TEXTO, "", 0, "", "", "ABERTA|FECHADA|AGUARDANDO PEÇAS|PENDENTE",
     2175},
    {"Km atual", "Km atual", TIPO_NUMERICO, "999.999", 0, "", "", "", 780},
    {"Defeito reclamado", "Defeito reclamado", TIPO_MEMO, "", 0, "", "", "", 3600},
    {"Informações adicionais", "Informações adicionais", TIPO_MEMO, "", 0, "", "", "", 3600},
    {"Data saída", "Data saída", TIPO_DATA, "99/99/9999", 0, "", "", "", 1020},
    {"Valor total peças", "Valor total peças", TIPO_NUMERICO, "9.999.999,99", 0, "", "", "", 1260},
    {"Valor total serviços", "", TIPO_NUMERICO, "9.999.999,99", 0, "", "", "", 1470},
    {"Valor total", "Valor total", TIPO_NUMERICO, "9.999.999,99", 0, "", "", "", 1140},
};

const ColunaGrade kColunasContas[] = {
    {"Código conta receber", "Código conta receber", TIPO_TEXTO, "99999999", 8, "", "", "", 1605},
    {"Número conta receber", "Número conta receber", TIPO_TEXTO, "@!", 12, "", "", "", 1665},
    {"Situação da conta", "Situação da conta", TIPO_TEXTO, "", 0, "", "", "ABERTO|RECEBIDO|PREJUIZO", 1380},
    {"Descrição da conta", "Descrição da conta", TIPO_TEXTO, "@!", 40, "", "", "", 3600},
    {"Data emissão", "Data emissão", TIPO_DATA, "99/99/9999", 0, "", "", "", 1035},
    {"Data vencimento", "Data vencimento", TIPO_DATA, "99/99/9999", 0, "", "", "", 1290},
    {"Valor", "Valor", TIPO_NUMERICO, "9.999.999,99", 0, "", "", "", 1140},
    {"Dívida da conta", "Dívida da conta", TIPO_NUMERICO, "9.999.999,99", 0, "", "", "", 1230},
    {"Data última baixa", "Data última baixa", TIPO_DATA, "99/99/9999", 0, "", "", "", 1290},
};


} // namespace

frmClientes::frmClientes(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmClientes"));
    textoTitulo_ = 13620;
    vgFormID_ = 306;
    vgIdentTab_ = kTabela;
    vgIndDefault_ = kCodigo;
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 22;
    abertura_ = AbreUltimo;
    chaveContada_ = kCodigo;
    logotipo_ = QStringLiteral("Clientes");
    travaPeloCampo_ = true;
    ativacaoLimpaPriVez_ = true;
    SetVgFiltroEmUso(kVerdadeiro);

    // The notes control is created here with the others, but it is left out of the frames and
    // moved to the notes tab below.
    QWidget* painel = CriaPainel0();
    QPlainTextEdit* obs = nullptr;
    std::array<QWidget*, NumCampos> controles{};
    std::array<GBotao*, NumCampos> botoesLista{};
    for (int i = 0; i < NumCampos; ++i) {
        QWidget* controle;
        if (i == CpObs) {
            obs = new QPlainTextEdit(painel);
            obs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            controle = obs;
        } else {
            controle = new QLineEdit(painel);
        }
        // DefineCampos looks these names up with findChild; renaming one leaves its field without
        // a formatter.
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        controle->setProperty("DataField", QString::fromUtf8(kCampos[i].coluna));
        controles[size_t(i)] = controle;
        // The notes get neither a label nor a list button.
        if (i == CpObs) continue;
        rotulos_[size_t(i)] = new QLabel(painel);
        // The person type's label takes 11, the notes' index, which has no label, so no two labels
        // share a name.
        rotulos_[size_t(i)]->setObjectName(QStringLiteral("Label(%1)").arg(i == CpTipoPessoa ? 11 : i));
        // Only "Uf" and "Tipo de pessoa" have a list, so only they get the button that
        // DefineCampos finds as "bottxtCampo%1(2)".
        if (kCampos[i].lista) {
            auto* botao = new GBotao(painel);
            botao->setObjectName(QStringLiteral("bottxtCampo%1(2)").arg(i));
            botao->SetPicture(GFigura::DeRecurso(kFiguraLista));
            botao->setFixedSize(18, 22);
            botao->ModoExecucao();
            botoesLista[size_t(i)] = botao;
        }
    }
    // Who the customer is, then where to find them: two frames in entry order, one under the
    // other (side by side they are wider than an 800 x 600 screen).
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& {
        // For fields without a list the button entry is null.
        return m.Campo(rotulos_[size_t(i)], controles[size_t(i)], {botoesLista[size_t(i)]});
    };
    MolduraCampos identificacao(painel, CarregaResString(kTextoMolduraIdentificacao));
    par(identificacao, CpCodigo);
    par(identificacao, CpTipoPessoa);
    par(identificacao.Linha(), CpNome);
    par(identificacao.Linha(), CpNascimento);
    par(identificacao.Linha(), CpCpfCnpj);
    MolduraCampos endereco(painel, CarregaResString(kTextoMolduraEndereco));
    par(endereco, CpEndereco);
    par(endereco.Linha(), CpBairro);
    par(endereco.Linha(), CpCidade);
    par(endereco, CpUf);
    par(endereco, CpCep);
    par(endereco.Linha(), CpFone);
    par(endereco, CpCelular);
    auto* grade = new QVBoxLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(identificacao.Caixa());
    grade->addWidget(endereco.Caixa());
    // The notes are left out of the panel's tab order, because they live on another tab.
    OrdemDeTabulacao({controles[CpCodigo], controles[CpTipoPessoa], controles[CpNome], controles[CpNascimento],
                      controles[CpCpfCnpj], controles[CpEndereco], controles[CpBairro], controles[CpCidade],
                      controles[CpUf], controles[CpCep], controles[CpFone], controles[CpCelular]});

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Tabs(0)"));
    QList<GListV*> grades;
    // Indexed by GradeVeiculos, GradeOS and GradeContasReceber. The tabs are added in the order
    // kTextosAbas titles them.
    for (int i = 0; i < 3; ++i) {
        auto* g = new GListV;
        g->setObjectName(QStringLiteral("Grid(%1)").arg(i));
        grades << g;
    }
    tabs_->addTab(grades[GradeVeiculos], QString());
    tabs_->addTab(grades[GradeOS], QString());
    auto* imagens = new QWidget;
    auto* gradeImagens = new QGridLayout(imagens);
    for (int i = 0; i < 3; ++i) {
        midias_[size_t(i)] = new GCpMM(imagens);
        midias_[size_t(i)]->setObjectName(QStringLiteral("mmCampo(%1)").arg(i));
        midias_[size_t(i)]->SetDataField(QString::fromUtf8(kColunasMidia[i]));
        midias_[size_t(i)]->setMinimumSize(120, 100);
        botoes_[size_t(i)] = new GBotao(imagens);
        botoes_[size_t(i)]->setObjectName(QStringLiteral("Botao(%1)").arg(i));
        botoes_[size_t(i)]->ModoExecucao();
        gradeImagens->addWidget(midias_[size_t(i)], 0, i);
        gradeImagens->addWidget(botoes_[size_t(i)], 1, i);
        GCpMM* midia = midias_[size_t(i)];
        // Clicks and media changes are ignored during the first load, so filling the pictures does
        // not start an edit.
        connect(botoes_[size_t(i)], &GBotao::Click, this, [this, midia] {
            if (!vgPriVez()) midia->PopMenu();
        });
        connect(midia, &GCpMM::MediaChanged, this, [this] {
            if (!vgPriVez()) IniciaAlteracao();
        });
        // The main window waits while the picture's own program runs.
        connect(midia, &GCpMM::OpenMedia, this, [this](short& estado) {
            QWidget* principal = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
            if (!principal) principal = window();
            // A state of 1 disables the main window; any other value enables it again.
            principal->setEnabled(estado != 1);
        });
    }
    tabs_->addTab(imagens, QString());
    auto* notas = new QWidget;
    auto* layoutNotas = new QGridLayout(notas);
    // Adding the notes to this layout moves them from the panel into the notes tab.
    AlturaDeMemo(obs, 5);
    layoutNotas->addWidget(obs, 0, 0);
    tabs_->addTab(notas, QString());
    tabs_->addTab(grades[GradeContasReceber], QString());

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);

    auto* raiz = new QGridLayout(this);
    raiz->setContentsMargins(40, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    raiz->addWidget(tabs_, 1, 0);
    // The hidden browse grid covers both rows, over the panel and the tabs, in the same cell.
    raiz->addWidget(browse, 0, 0, 2, 1);
    raiz->setRowStretch(1, 1);
    resize(760, 560);

    DeclaraGrade(grades[GradeVeiculos], QStringLiteral("Veiculos do cliente"),
                 [this](int, const QVariantList& c, int op, int, int col, bool& ok, int& saida,
                        QString& msg) { return TrataGradeVeiculos(c, op, col, ok, saida, msg); });
    DeclaraGrade(grades[GradeOS], QStringLiteral("Ordem de serviço"),
                 [this](int, const QVariantList&, int op, int, int col, bool&, int& saida, QString&) {
                     return TrataGradeOS(op, col, saida);
                 });
    DeclaraGrade(grades[GradeContasReceber], kTabelaContas,
                 [this](int, const QVariantList& c, int op, int, int col, bool& ok, int& saida,
                        QString& msg) { return TrataGradeContasReceber(c, op, col, ok, saida, msg); });

    // Grades must be declared before CarregaForm. The order grid's permissions are set again
    // afterwards so that nothing applied during the load re-enables editing.
    CarregaForm();
    // The orders are only shown, whatever the rights.
    if (GListV* os = Grid().value(GradeOS)) {
        os->SetAllowInsert(false);
        os->SetAllowEdit(false);
        os->SetAllowDelete(false);
    }
}

frmClientes::~frmClientes() = default;

// Attaches a formatter to each field. The column definition comes first, then the form's mask and
// width override it. The code field is locked with a "0" stuff character. The loop over tabs
// assumes no more tabs than kTextosAbas' five entries.
void frmClientes::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabela) : nullptr;
    for (int i = 0; i < NumCampos; ++i) {
        const DefinicaoCampo& d = kCampos[i];
        auto* controle = findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i));
        auto* c = new FormataCampos(this);
        c->SetCtPri(controle);
        if (tabela)
            if (const GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(d.coluna)))
                c->DefineColuna(*coluna);
        if (*d.mascara) c->SetMask(QString::fromUtf8(d.mascara));
        if (d.largura) c->SetMaxLength(d.largura);
        if (d.lista) {
            c->SetListFields(*d.lista);
            c->CriaCtFdo(i);
            c->SetCtBot(kBotaoLista, findChild<QWidget*>(QStringLiteral("bottxtCampo%1(2)").arg(i)));
        }
        if (i == CpCodigo) {
            c->StuffChar = QStringLiteral("0");
            c->Editable = false;
            c->SetLocked(true);
            c->SetBackColor(kAmareloClaro);
        }
        AdicionaCampo(c);
        TextoDoCampo(i, rotulos_[size_t(i)], d.rotulo, d.dica);
    }
    for (int i = 0; i < 3; ++i) {
        botoes_[size_t(i)]->SetCaption(CarregaResString(kTextosMidia[i][0]));
        if (vgTooltips()) {
            vgTooltips()->AddTool(midias_[size_t(i)], 0, CarregaResString(kTextosMidia[i][1]));
            vgTooltips()->AddTool(botoes_[size_t(i)], 0, CarregaResString(kTextosMidia[i][2]));
        }
    }
    for (int i = 0; i < tabs_->count(); ++i)
        tabs_->setTabText(i, CarregaResString(kTextosAbas[i]));
}

// Rebuilds the browse columns in kOrdemGrdBrowse order. A name the table lacks is skipped, and
// picture columns get no formatter. Nothing changes without a database or table.
void frmClientes::DefineControles() {
    ModeloCadastro::DefineControles();
    GListV* b = grdBrowse();
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabela) : nullptr;
    if (!b || !tabela) return;
    b->ClearColumns();
    for (int n : kOrdemGrdBrowse) {
        const bool midia = n < 0;
        const QString nome = QString::fromUtf8(midia ? kColunasMidia[-n - 1] : kCampos[n].coluna);
        if (GColumn* coluna = tabela->Columns().Item(nome))
            b->AddColumn(coluna, midia ? nullptr : txtCampoTab(n));
    }
}

// Every grid gets the same font and bar settings. Any index other than the vehicles and orders
// falls to the receivables columns.
void frmClientes::ColunasDaGrade(int indice, GListV& grade) {
    if (GListVLista* l = grade.Lista()) {
        QFont fonte(QStringLiteral("Liberation Sans"));
        fonte.setPointSizeF(8.25);
        l->SetFont(fonte);
        l->Define(PropGrade::ShowGridCaption, false);
        l->Define(PropGrade::SaveGridBars, true);
        l->Define(PropGrade::SaveGridStripes, false);
    }
    switch (indice) {
    case GradeVeiculos:
        AdicionaColunas(grade, kColunasVeiculos);
        break;
    case GradeOS:
        grade.SetAllowInsert(false);
        grade.SetAllowEdit(false);
        grade.SetAllowDelete(false);
        AdicionaColunas(grade, kColunasOS);
        break;
    default:
        AdicionaColunas(grade, kColunasContas);
        break;
    }
}

// Origin 1 reads what is on screen. Otherwise the current row is read, with the birth date kept as
// its field value and the rest as text. Without a current row, var_ keeps its previous values.
void frmClientes::CarregaVariaveis(int origem) {
    if (origem == 1) {
        for (int i = 0; i < NumCampos; ++i)
            if (FormataCampos* c = txtCampoTab(i)) var_[size_t(i)] = c->ValorDaTela();
        return;
    }
    if (!TemLinhaAtual(vgTb())) return;
    for (int i = 0; i < NumCampos; ++i) {
        const QString coluna = QString::fromUtf8(kCampos[i].coluna);
        var_[size_t(i)] = i == CpNascimento ? vgTb()->FieldValue(coluna) : QVariant(TextoDaLinha(coluna));
    }
}

QString frmClientes::Valida(short& coluna) {
    // The braces follow DadosCliente's member order: person type, name, birth date, document.
    const Recusa r =
        ValidaCliente({var_[CpTipoPessoa], var_[CpNome], var_[CpNascimento], var_[CpCpfCnpj].toString()});
    // The documents are checked under the mask of the person type.
    if (r.Aceita() || r.coluna == CpCpfCnpj + 1) AjustaMascaraCpfCnpj();
    coluna = r.coluna;
    return r.mensagem;
}

bool frmClientes::AjustaMascaraCpfCnpj() {
    return zorv::AjustaMascaraCpfCnpj(Txtcpf_cnpj(), var_[CpTipoPessoa].toString());
}

void frmClientes::AtualizaCampoCpfCnpj() {
    zorv::AtualizaCampoCpfCnpj(*this, Txtcpf_cnpj(), var_[CpTipoPessoa].toString());
}

void frmClientes::AtualizaExibicao() {
    AtualizaCampoCpfCnpj();
}

void frmClientes::AtualizaControles() {
    AtualizaCampoCpfCnpj();
}

void frmClientes::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    if (!vgPriVez()) AtualizaCampoCpfCnpj();
}

// Returning false lets the key go on to its normal handling.
bool frmClientes::CampoTecla(int, QKeyEvent* tecla) {
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && vgSituacao() != SitVendo)
        AtualizaCampoCpfCnpj();
    return false;
}

void frmClientes::CampoSaiu(int indice) {
    if (vgSituacao() == SitVendo) return;
    // saidaLiberada_ suppresses the question during the focus move PerguntaDocumentoInvalido makes
    // itself after a "yes".
    if (indice == CpCpfCnpj && !saidaLiberada_) PerguntaDocumentoInvalido();
    CarregaVariaveis(1);
    AtualizaCampoCpfCnpj();
}

// Leaving an invalid number for another control of this form asks whether to go on with it;
// the save refuses it anyway.
void frmClientes::PerguntaDocumentoInvalido() {
    // Held as a QPointer because the target can be destroyed while the modal box is open. Focus
    // moving outside this form asks nothing.
    QPointer<QWidget> destino = QApplication::focusWidget();
    if (!destino || !isAncestorOf(destino)) return;
    CarregaVariaveis(1);
    AjustaMascaraCpfCnpj();
    const Recusa r = DocumentoInvalido(var_[CpTipoPessoa].toString(), var_[CpCpfCnpj].toString());
    if (r.Aceita()) return;
    Txtcpf_cnpj()->SetFocus();
    QApplication::beep();
    const int resposta =
        CaixaMensagem(r.mensagem + QStringLiteral("\r\n\r\n") + CarregaResString(kTextoPergunta),
                      kEstiloPergunta, CarregaResString(kTextoTitulo));
    // On any answer but yes, focus stays on the document field.
    if (resposta != RESPOSTA_SIM || !destino) return;
    // The flag is set only around this setFocus, so the CampoSaiu it triggers skips the question
    // once.
    saidaLiberada_ = true;
    destino->setFocus(Qt::OtherFocusReason);
    saidaLiberada_ = false;
}

void frmClientes::CampoAlterado(int indice) {
    if (vgPriVez()) return;
    // A new person type changes which mask and check apply to the document.
    if (indice == CpUf || indice == CpTipoPessoa) AtualizaCampoCpfCnpj();
}

// The entry defaults: today's birth date and "FÍSICA".
void frmClientes::PadraoAoEntrar(int indice) {
    if (vgSituacao() == SitVendo || vgPriVez()) return;
    FormataCampos* c = txtCampoTab(indice);
    // Only an empty field gets a default. This runs only for the birth date and person type, so
    // every other index means the person type.
    if (!c || !Vazio(c->ValorDaTela())) return;
    if (indice == CpNascimento)
        c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
    else
        c->SetValue(kFisica);
    CarregaVariaveis(1);
    AtualizaCampoCpfCnpj();
}

void frmClientes::CampoEntrou(int indice) {
    if (indice == CpNascimento || indice == CpTipoPessoa) PadraoAoEntrar(indice);
}

QString frmClientes::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    // An empty result lets the delete go on; otherwise the text is the refusal.
    case ExDesfazGeradosExclusao: {
        GDataBase* banco = vgTb() ? vgTb()->DataBase() : BancoAplicacao();
        return banco ? RecusaExclusaoCliente(*banco, TextoDaLinha(kCodigo)) : QString();
    }
    case ExNovoRegistro:
        // Pictures are cleared only when PriVezNaEntrada() returns 0.
        if (PriVezNaEntrada() == 0)
            for (GCpMM* m : midias_)
                Ignora([m] { m->Clear(); });
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        if (TemLinhaAtual(vgTb()))
            for (GCpMM* m : midias_)
                m->ShowMedia();
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        CarregaVariaveis(1);
        // The pictures are saved in the order "Documento 2", "Foto", "Documento 1".
        for (int i : {2, 0, 1})
            midias_[size_t(i)]->SaveMedia();
        return r;
    }
    case ExBloqueiaCampos: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Pictures and their buttons are editable only while including a record or when
        // vgAlterar() is true.
        const bool livre = vgSituacao() == SitIncluindo || vgAlterar() == kVerdadeiro;
        for (int i = 0; i < 3; ++i) {
            midias_[size_t(i)]->SetEnabled(livre);
            botoes_[size_t(i)]->setEnabled(livre);
        }
        AtualizaCampoCpfCnpj();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

QString frmClientes::CodigoCliente() const {
    return TextoDaLinha(kCodigo);
}

// Stamps the current customer's code on the grid's row before it is written, linking the row to
// this customer.
void frmClientes::GravaClienteNaLinha(int indice) {
    if (GRecordSet* rs = RecordsetDaGrade(indice)) rs->SetFieldValue(kCodigo, CodigoCliente());
}

QVariant frmClientes::TrataGradeVeiculos(const QVariantList& Columns, int op, int Column, bool& ok,
                                         int& errColumn, QString& errorMessage) {
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        // Column -1 means the whole row is being checked, not a single cell.
        clientes::AplicaRecusa(ValidaVeiculo(Columns, Column == -1), ok, errColumn, errorMessage);
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        GravaClienteNaLinha(GradeVeiculos);
        return {};
    case RETORNO_SQL_DETALHE:
        return SqlGradeCliente(GradeVeiculos, CodigoCliente());
    default:
        return {};
    }
}

QVariant frmClientes::TrataGradeOS(int op, int Column, int& errColumn) {
    switch (op) {
    case RETORNO_GET_COLUMN_VALUE: {
        // Only the services total is computed. errColumn is set to kVerdadeiro only for that
        // column, and a row-less recordset gives 0.0.
        if (Column != kColunaServicos) return {};
        errColumn = kVerdadeiro;
        GRecordSet* rs = RecordsetDaGrade(GradeOS);
        if (!TemLinhaAtual(rs)) return 0.0;
        return ValorServicos(rs->FieldValue(QStringLiteral("Valor total")),
                             rs->FieldValue(QStringLiteral("Valor total peças")));
    }
    case RETORNO_BEFORE_UPDATE:
        GravaClienteNaLinha(GradeOS);
        return {};
    case RETORNO_SQL_DETALHE:
        return SqlGradeCliente(GradeOS, CodigoCliente());
    default:
        return {};
    }
}

QVariant frmClientes::TrataGradeContasReceber(const QVariantList& Columns, int op, int Column, bool& ok,
                                              int& errColumn, QString& errorMessage) {
    GListV* grade = Grid().value(GradeContasReceber);
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        clientes::AplicaRecusa(ValidaContaReceber(Columns, Column == -1), ok, errColumn, errorMessage);
        return {};
    }
    case RETORNO_BEFORE_DELETE: {
        GDataBase* banco = vgTb() ? vgTb()->DataBase() : BancoAplicacao();
        // Column 0 carries the receivable's code.
        const QString recusa = banco ? RecusaExclusaoConta(*banco, Columns.value(0).toString()) : QString();
        if (recusa.isEmpty()) return {};
        ok = false;
        errorMessage = recusa;
        return {};
    }
    case RETORNO_DEFAULT_VALUE:
        // On the code column, a value already there is kept. Otherwise the next key is reserved,
        // and it must later be confirmed or returned.
        if (Column == 1 && grade && grade->Col() == 1) {
            const QVariant atual = Columns.value(0);
            if (!Vazio(atual)) return atual;
            return ReservaChaveGrade(kTabelaContas, kCodigoConta, {});
        }
        // Column 6, the due date, defaults to today.
        if (Column == 6 && grade && grade->Col() == 6) return QVariant::fromValue(VbDate::DeData(Hoje()));
        return {};
    case RETORNO_BEFORE_UPDATE:
        GravaClienteNaLinha(GradeContasReceber);
        // The debt is computed only for a row being inserted, not for an edit.
        if (GRecordSet* rs = RecordsetDaGrade(GradeContasReceber); rs && grade && grade->Status() == kGradeIncluindo)
            AplicaDividaDaContaNova(*rs);
        return {};
    case RETORNO_AFTER_UPDATE: {
        GRecordSet* rs = RecordsetDaGrade(GradeContasReceber);
        if (!rs) return {};
        // RecordsetProprio is called once per recordset: contasRegistradas_ remembers the last one
        // so it is not registered again.
        if (rs != contasRegistradas_) {
            RecordsetProprio(rs);
            contasRegistradas_ = rs;
        }
        rs->Edit();
        // The customer's name is written after the row's own update, in a second Edit/Update on
        // the same recordset.
        rs->SetFieldValue(kNomeCliente, TextoDaLinha(kNomeCliente));
        rs->Update();
        // Inside the row's transaction: the code is kept only when the row is.
        ConfirmaChaveGrade(kTabelaContas, kCodigoConta, {});
        return {};
    }
    case RETORNO_CANCEL_EDIT:
        // Only an insert reserved a key, so an edit's cancel returns nothing.
        if (grade && grade->Status() == kGradeIncluindo) DevolveChaveGrade(kTabelaContas, kCodigoConta, {});
        return {};
    case RETORNO_SQL_DETALHE:
        return SqlGradeCliente(GradeContasReceber, CodigoCliente());
    default:
        return {};
    }
}

void frmClientes::CorDaGrade(int indice, int Row, int, CoresCelula& cores) {
    GListV* grade = Grid().value(indice);
    // Vehicle rows are never coloured.
    if (!grade || indice == GradeVeiculos) return;
    Ignora([&] {
        // The situation is column 5 on the orders and column 3 on the receivables. A background is
        // set only when the colour function returns one.
        const QString situacao = grade->ValorCelula(Row, indice == GradeOS ? 5 : 3).toString();
        const std::optional<quint32> cor =
            indice == GradeOS ? CorLinhaOS(situacao) : CorLinhaContasReceber(situacao);
        if (cor) cores.Fundo = *cor;
    });
}

} // namespace zorv
