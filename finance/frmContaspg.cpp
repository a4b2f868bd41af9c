/*
 * The payables register form. The constructor builds two tab pages of bound line edits and two
 * check boxes from the static tables below, and DefineCampos gives each control a FormataCampos.
 * The record variables in var_ are loaded either from the screen (origin 1) or from the current
 * row. PosicionaRelacoes looks up the supplier from var_[CpFornecedor], and MostraCamposCheque
 * shows or hides fields from var_[CpForma] and the two boxes. Because both read var_, the
 * framework hooks and field events reload var_ first when screen values matter, then look up the
 * supplier, then refresh what is visible.
 */
#include "frmContaspg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <algorithm>

#include "ArranjoForm.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "EfetuaBaixa.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "VbDate.h"

namespace zorv {

namespace {

// The resource figure given to every picture button. The search button shows the caption "P"
// instead.
constexpr int kFiguraBotaoContaspg = 3;
// The background of the locked code field, set in DefineCampos.
constexpr quint32 kAmareloClaro = 0x00C0FFFF;
// Labels 0 to 27 are indexed by the rotulo column of the field table. Label 7 heads the settlement
// page, and labels 25 and 26 are the percentage captions of the fine and the interest.
constexpr int kNumRotulos = 28;

const QString kTabelaContaspg = QStringLiteral("Contas a pagar");
const QString kCodigoContaspg = QStringLiteral("Código conta pagar");
const QString kNomeFornecedor = QStringLiteral("Nome fantasia/nome");
// The value list of the status field, with values separated by "|".
const QString kSituacoes = QStringLiteral("ABERTO|PAGO|PAGO PARCIAL|CANCELADO");
// MostraCamposCheque compares var_[CpForma] with these two texts exactly, with no trimming or case
// folding.
const QString kChequeContaspg = QStringLiteral("CHEQUE");
const QString kChequeTerceirosContaspg = QStringLiteral("CHEQUE TERCEIROS");
// The supplier field's search query, installed by DefinePesquisa.
const QString kPesquisaFornecedor = QStringLiteral(
    "SELECT Fornecedores.[Nome fantasia/nome], Fornecedores.[Razão social], Fornecedores.[Cpf ou cnpj], "
    "Fornecedores.[Código do fornecedor] FROM Fornecedores ORDER BY Fornecedores.[Nome fantasia/nome]");

// The buttons a field gets. Zero gives the picture button 0. Lista gives the picture button 2.
// Pesquisa gives the "P" button 1 and the picture button 2.
enum BotaoContaspg { SemBotaoContaspg, BotaoZeroContaspg, BotaoListaContaspg, BotaoPesquisaContaspg };

// A bound text field: its column, the mask and width the form gives it (empty, 0: the
// column's), "0" filling, value list, buttons, the page it sits on, its label (-1: none) with
// the label's text, and its tooltip.
struct DefinicaoCampoContaspg {
    const char* coluna;
    const char* mascara;
    int largura;
    bool zeros;
    // Null when the field has no value list. Otherwise it points to a QString that lives for the
    // whole program, since FormataCampos receives a copy of it in DefineCampos.
    const QString* lista;
    BotaoContaspg botao;
    int aba;
    // An index into rotulos_. The fine and the interest also use labels 25 and 26, which the
    // constructor stacks in the same place.
    int rotulo;
    int texto;
    int dica;
};

// The table is indexed by field number, so row i must describe field i of the Campo enum. For
// example, row 23, "Mora/multa", is CpMulta. The check boxes, 25 and 26, are described by kChecks
// instead.
const DefinicaoCampoContaspg kCamposContaspg[frmContaspg::ChkMultaPerc] = {
    {"Código conta pagar", "99999999", 8, true, nullptr, SemBotaoContaspg, 0, 0, 18305, 18306},
    {"Número conta pagar", "@!", 12, false, nullptr, SemBotaoContaspg, 0, 1, 18307, 18308},
    {"Situação pg", "", 0, false, &kSituacoes, BotaoListaContaspg, 0, 2, 18309, 18310},
    {"Código do fornecedor", "9999999", 0, true, nullptr, BotaoPesquisaContaspg, 0, 3, 18311, 18312},
    {"Descrição da conta", "@!", 40, false, nullptr, SemBotaoContaspg, 0, 4, 18313, 18314},
    {"Data emissão", "99/99/9999", 0, false, nullptr, BotaoZeroContaspg, 0, 27, 18363, 18315},
    {"Data vencimento", "99/99/9999", 0, false, nullptr, BotaoZeroContaspg, 0, 5, 18316, 18317},
    {"Valor", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 0, 6, 18318, 18319},
    {"Última ocorrência", "@!", 40, false, nullptr, SemBotaoContaspg, 1, 8, 18323, 18324},
    {"Data da baixa", "99/99/9999", 0, false, nullptr, BotaoZeroContaspg, 1, 9, 18325, 18326},
    {"Valor pago", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 1, 10, 18327, 18328},
    {"Descontos", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 1, 11, 18330, 18329},
    {"Juros pagos", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 1, 12, 18332, 18331},
    {"Outras despesas", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 1, 13, 18333, 18334},
    {"Número do cheque", "99999999", 8, true, nullptr, SemBotaoContaspg, 1, 14, 18335, 18337},
    {"Favorecido", "@!", 40, false, nullptr, SemBotaoContaspg, 1, 16, 18338, 18339},
    {"Agência", "@!", 10, false, nullptr, SemBotaoContaspg, 1, 17, 18340, 18341},
    {"Conta corrente", "@!", 15, false, nullptr, SemBotaoContaspg, 1, 18, 18342, 18343},
    {"Titular", "@!", 40, false, nullptr, SemBotaoContaspg, 1, 19, 18344, 18345},
    {"Data do cheque", "99/99/9999", 0, false, nullptr, BotaoZeroContaspg, 1, 20, 18346, 18347},
    {"Número do banco", "999", 3, true, nullptr, SemBotaoContaspg, 1, 21, 18350, 18348},
    {"Forma de pagamento cp", "", 0, false, &kFormasPagamento, BotaoListaContaspg, 1, 15, 18336, 18349},
    {"Outros créditos", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 1, 22, 18351, 18352},
    {"Mora/multa", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 0, 23, 18353, 18354},
    {"Juros", "9.999.999,99", 0, false, nullptr, BotaoZeroContaspg, 0, 24, 18357, 18358},
};

// The check boxes: column, design caption, tooltip.
struct DefinicaoCheck {
    const char* coluna;
    const char* legenda;
    int dica;
};
// Indexed by field number minus ChkMultaPerc, so field 26 reads kChecks[1].
const DefinicaoCheck kChecks[2] = {{"Mora/multa em percentual", "Mora/multa em %", 18355},
                                   {"Juros em percentual", "Juros em %", 18359}};

// The order of each page's fields and of the grid view's columns.
constexpr int kOrdemAbaConta[] = {0, 1, 2, 3, 4, 5, 6, 7, 23, 25, 24, 26};
constexpr int kOrdemAbaBaixa[] = {8, 9, 10, 12, 11, 13, 22, 21, 20, 16, 17, 14, 19, 15, 18};
// DefineControles adds the grid columns in this order. Each number goes through kCamposContaspg
// or, from 25 up, through kChecks.
constexpr int kOrdemGrdBrowse[] = {0,  1,  2,  3,  4,  23, 25, 24, 26, 5,  6,  7,  8, 9,
                                   10, 12, 11, 13, 22, 21, 20, 16, 17, 14, 19, 15, 18};

// The frames of the two pages: title, then the fields row by row (kNovaLinha starts a row).
constexpr int kNovaLinha = -1;
struct MolduraPagina {
    int titulo;
    QList<int> campos;
};
// The check boxes 25 and 26 sit in the same frame as the fine (23) and the interest (24), each on
// the row of the value it qualifies.
const QList<MolduraPagina> kMoldurasConta = {
    {19530, {0, 1, 2, kNovaLinha, 3, kNovaLinha, 4}},
    {19531, {5, 6, kNovaLinha, 7}},
    {19532, {23, 25, kNovaLinha, 24, 26}},
};
// This page starts at grid row 1 because row 0 holds label 7 (see the constructor).
const QList<MolduraPagina> kMoldurasBaixa = {
    {19533, {8, kNovaLinha, 9, 10, kNovaLinha, 12, 11, kNovaLinha, 13, 22, kNovaLinha, 21}},
    {19534, {20, 16, 17, kNovaLinha, 14, 19, kNovaLinha, 15, kNovaLinha, 18}},
};

// Repeat mode carries the status, the supplier, the description, the issue date, the fine and
// the interest with their boxes.
constexpr int kMantidosNaRepeticao[] = {2, 3, 4, 5, 23, 24, 25, 26};
// These fields are loaded from the row without conversion and get today's date when entered empty.
constexpr int kCamposData[] = {5, 6, 9, 19};

bool EhCampoData(int i) {
    return std::find(std::begin(kCamposData), std::end(kCamposData), i) != std::end(kCamposData);
}

bool Ligado(const QVariant& v) {
    if (SemValor(v)) return false;
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
}

} // namespace

// Builds the widgets only. DefineCampos later finds the line edits and buttons by object name with
// findChild, so the names "txtCp(i)" and "bottxtCampo<i>(<b>)" set here must match the patterns it
// searches for.
frmContaspg::frmContaspg(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmContaspg"));
    textoTitulo_ = 18300;
    vgFormID_ = 584;
    vgIdentTab_ = kTabelaContaspg;
    vgIndDefault_ = kCodigoContaspg;
    vgRepeticao_ = kFalso;
    vgUltimoTabIndex_ = 27;
    abertura_ = AbreUltimo;
    chaveContada_ = kCodigoContaspg;
    logotipo_ = QStringLiteral("Contas a Pagar");
    ativacaoLimpaPriVez_ = true;
    SetVgFiltroEmUso(kVerdadeiro);

    QWidget* painel = CriaPainel0();
    tabs_ = new QTabWidget(painel);
    tabs_->setObjectName(QStringLiteral("Tabs(0)"));
    auto* paginaConta = new QWidget;
    auto* paginaBaixa = new QWidget;
    tabs_->addTab(paginaConta, QString());
    tabs_->addTab(paginaBaixa, QString());
    auto* layoutPainel = new QGridLayout(painel);
    layoutPainel->addWidget(tabs_, 0, 0);

    // The labels are created on the panel and move to their page when a frame's layout takes them.
    for (int i = 0; i < kNumRotulos; ++i) {
        auto* r = new QLabel(painel);
        r->setObjectName(QStringLiteral("Label(%1)").arg(i));
        rotulos_ << r;
    }
    // The DataField property binds each box to its table column, and the caption here is the
    // design caption.
    for (int i = 0; i < 2; ++i) {
        checks_[size_t(i)] = new QCheckBox(QString::fromUtf8(kChecks[i].legenda), painel);
        checks_[size_t(i)]->setObjectName(QStringLiteral("ChkCp(%1)").arg(i));
        checks_[size_t(i)]->setProperty("DataField", QString::fromUtf8(kChecks[i].coluna));
    }

    // Every field with its label and buttons, in the order of entry (the tab order).
    std::array<QWidget*, NumCampos> controles{};
    // The caption widget per field. For the fine and the interest this is the combined holder of
    // two labels.
    std::array<QWidget*, NumCampos> titulos{};
    std::array<QList<QWidget*>, NumCampos> botoes{};
    // A check box already exists, so it is only recorded as the control for its number. It gets no
    // caption or buttons.
    const auto cria = [&](QWidget* pagina, int i) {
        if (i >= ChkMultaPerc) {
            controles[size_t(i)] = checks_[size_t(i - ChkMultaPerc)];
            return;
        }
        const DefinicaoCampoContaspg& d = kCamposContaspg[i];
        auto* texto = new QLineEdit(pagina);
        texto->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        texto->setProperty("DataField", QString::fromUtf8(d.coluna));
        controles[size_t(i)] = texto;
        titulos[size_t(i)] = rotulos_[d.rotulo];
        // The fine and the interest show their unit's label in the same place.
        if (i == CpMulta || i == CpJuros)
            titulos[size_t(i)] = RotulosNoMesmoLugar(pagina, {rotulos_[d.rotulo], rotulos_[i == CpMulta ? 25 : 26]});
        // The button is named "bottxtCampo<field>(<index>)". DefineCampos looks up indexes 0, 1
        // and 2 under exactly this pattern.
        const auto botao = [&](int indice, bool legendaP) {
            auto* b = new GBotao(pagina);
            b->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(indice));
            if (legendaP)
                b->SetCaption(QStringLiteral("P"));
            else
                b->SetPicture(GFigura::DeRecurso(kFiguraBotaoContaspg));
            b->setFixedSize(18, 22);
            b->ModoExecucao();
            botoes[size_t(i)] << b;
        };
        // For example, the supplier (Pesquisa) gets buttons 1 and 2, the status (Lista) gets only
        // button 2, and the value (Zero) gets button 0.
        if (d.botao == BotaoZeroContaspg) botao(0, false);
        if (d.botao == BotaoPesquisaContaspg) botao(1, true);
        if (d.botao == BotaoListaContaspg || d.botao == BotaoPesquisaContaspg) botao(2, false);
    };
    QList<QWidget*> ordem;
    // Between them, the two order arrays hold every number from 0 to 26 exactly once. Each control
    // is therefore created once, and the tab order covers them all.
    for (int i : kOrdemAbaConta) cria(paginaConta, i), ordem << controles[size_t(i)];
    for (int i : kOrdemAbaBaixa) cria(paginaBaixa, i), ordem << controles[size_t(i)];
    OrdemDeTabulacao(ordem);

    // Each page's frames by meaning, in the order of entry.
    const auto poe = [&](QWidget* pagina, const QList<MolduraPagina>& molduras, int primeiraLinha) {
        auto* grade = new QGridLayout(pagina);
        int linha = primeiraLinha;
        for (const MolduraPagina& m : molduras) {
            MolduraCampos moldura(pagina, CarregaResString(m.titulo));
            for (int i : m.campos) {
                if (i == kNovaLinha)
                    moldura.Linha();
                else if (i >= ChkMultaPerc)
                    moldura.Controle(controles[size_t(i)]);
                else
                    moldura.Campo(titulos[size_t(i)], controles[size_t(i)], botoes[size_t(i)]);
            }
            grade->addWidget(moldura.Caixa(), linha++, 0);
        }
        // The stretch row after the last frame keeps the frames packed at the top of the page.
        grade->setRowStretch(linha, 1);
    };
    poe(paginaConta, kMoldurasConta, 0);
    poe(paginaBaixa, kMoldurasBaixa, 1);
    // layout() returns the grid that poe just installed on this page. Label 7 fills the free row 0
    // across two columns.
    static_cast<QGridLayout*>(paginaBaixa->layout())->addWidget(rotulos_[7], 0, 0, 1, 2);

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);

    auto* raiz = new QGridLayout(this);
    raiz->setContentsMargins(40, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    // The panel and the hidden browse grid share cell (0,0), so only one of them shows at a time.
    raiz->addWidget(browse, 0, 0);
    resize(720, 560);
    CarregaForm();
}

frmContaspg::~frmContaspg() = default;

// Returns null for an index outside 0 to 27.
QLabel* frmContaspg::Label(int i) const {
    return rotulos_.value(i);
}

// Adds the fields in number order: text fields 0 to 24, then the two boxes as 25 and 26, the same
// numbers passed to TextoDoCampo. With no database or table, the column lookup gives null, and a
// field keeps only the mask and width from its table row.
void frmContaspg::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaContaspg) : nullptr;
    const auto coluna = [&](const char* nome) -> const GColumn* {
        return tabela ? tabela->Columns().Item(QString::fromUtf8(nome)) : nullptr;
    };
    for (int i = 0; i < ChkMultaPerc; ++i) {
        const DefinicaoCampoContaspg& d = kCamposContaspg[i];
        auto* controle = findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i));
        auto* c = new FormataCampos(this);
        c->SetCtPri(controle);
        if (const GColumn* col = coluna(d.coluna)) c->DefineColuna(*col);
        // An empty mask or a zero width keeps what the column gave. The status and payment-form
        // fields rely on this.
        if (*d.mascara) c->SetMask(QString::fromUtf8(d.mascara));
        if (d.largura) c->SetMaxLength(d.largura);
        if (d.zeros) c->StuffChar = QStringLiteral("0");
        if (d.lista) c->SetListFields(*d.lista);
        // The fine and the interest swap between two captions in MostraCamposCheque, so no single
        // label is tied to them as their title.
        if (i != CpMulta && i != CpJuros) c->SetCtTit(rotulos_[d.rotulo]);
        if (d.botao != SemBotaoContaspg) {
            // All three button names are tried. Only the buttons the constructor created for this
            // field are found and tied.
            c->CriaCtFdo(i);
            for (int b : {0, 1, 2})
                if (auto* w = findChild<QWidget*>(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(b)))
                    c->SetCtBot(b, w);
        }
        if (c->DataType() == FormataCampos::Numero) c->SetAlignment(1);
        // The code can be shown but not typed.
        if (i == CpCodigo) {
            c->Editable = false;
            c->SetLocked(true);
            c->SetBackColor(kAmareloClaro);
        }
        // The supplier field lists the Fornecedores table by name and stores the supplier's code.
        if (i == CpFornecedor) {
            c->SetSource(QStringLiteral("Fornecedores"));
            c->SetListFields(QStringLiteral("Nome fantasia/nome; Código do fornecedor"));
            c->SetBoundColumn(QStringLiteral("Código do fornecedor"));
            c->SetOrderFields(QStringLiteral("Nome fantasia/nome"));
            c->PesqModoAbertura = 2;
            c->SetPesqFieldCapture(QStringLiteral("Fornecedores.[Código do fornecedor]"));
        }
        AdicionaCampo(c);
        TextoDoCampo(i, rotulos_[d.rotulo], d.texto, d.dica);
    }
    for (int k = 0; k < 2; ++k) {
        auto* c = new FormataCampos(this);
        if (const GColumn* col = coluna(kChecks[k].coluna)) c->DefineColuna(*col);
        c->SetCtPri(checks_[size_t(k)]);
        c->SetDataType(FormataCampos::Check);
        AdicionaCampo(c);
        TextoDoCampo(ChkMultaPerc + k, nullptr, 0, kChecks[k].dica);
    }
    rotulos_[7]->setText(CarregaResString(18320));
    rotulos_[25]->setText(CarregaResString(18361));
    rotulos_[26]->setText(CarregaResString(18362));
    tabs_->setTabText(0, CarregaResString(18321));
    tabs_->setTabText(1, CarregaResString(18322));
}

// Rebuilds the grid's columns after the base setup. Without the grid or the table it keeps the
// base columns. A name the table lacks is skipped rather than leaving an empty column.
void frmContaspg::DefineControles() {
    ModeloCadastro::DefineControles();
    GListV* b = grdBrowse();
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaContaspg) : nullptr;
    if (!b || !tabela) return;
    // The grid's own menu offers neither saving its bars nor its stripes.
    if (GListVLista* l = b->Lista()) l->SpecialPopupDisabled(6);
    b->ClearColumns();
    for (int n : kOrdemGrdBrowse) {
        const char* nome = n >= ChkMultaPerc ? kChecks[n - ChkMultaPerc].coluna : kCamposContaspg[n].coluna;
        if (GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(nome)))
            b->AddColumn(coluna, txtCampoTab(n));
    }
}

// Origin 1 copies the screen as shown. Any other origin reads the current row and converts by
// kind: dates stay raw, boxes go through Ligado, numeric fields become double (empty gives 0.0),
// and the rest become text.
void frmContaspg::CarregaVariaveis(int origem) {
    Ignora([&] {
        if (origem == 1) {
            for (int i = 0; i < NumCampos; ++i)
                if (FormataCampos* c = txtCampoTab(i)) var_[size_t(i)] = c->ValorDaTela();
            // A record being inserted drops the name remembered from the previous record. Only a
            // successful PosicionaRelacoes sets a new one.
            if (vgSituacao() == SitIncluindo) nomeFornecedor_.clear();
            return;
        }
        // With no current row, var_ keeps its earlier values.
        if (!TemRegistroAtual()) return;
        for (int i = 0; i < NumCampos; ++i) {
            const QString coluna = QString::fromUtf8(i >= ChkMultaPerc ? kChecks[i - ChkMultaPerc].coluna
                                                                       : kCamposContaspg[i].coluna);
            const QVariant v = vgTb()->FieldValue(coluna);
            if (EhCampoData(i))
                var_[size_t(i)] = v;
            else if (i >= ChkMultaPerc)
                var_[size_t(i)] = Ligado(v);
            else if (FormataCampos* c = txtCampoTab(i); c && c->DataType() == FormataCampos::Numero)
                var_[size_t(i)] = SemValor(v) ? 0.0 : v.toDouble();
            else
                var_[size_t(i)] = TextoDaLinha(coluna);
        }
        // The row's stored copy of the supplier's name. PosicionaRelacoes replaces it when the
        // code is found.
        nomeFornecedor_ = TextoDaLinha(kNomeFornecedor);
    });
}

// The flag is cleared before anything else. An empty code, a missing database, a code with no
// supplier or a GErro during the query all give false, and in those cases the remembered name is
// left unchanged. A found supplier with a null name leaves an empty name.
bool frmContaspg::PosicionaRelacoes() {
    fornecedorAchado_ = false;
    const QString codigo = var_[CpFornecedor].toString().trimmed();
    // Prefers the record set's own database connection over the application's.
    GDataBase* banco = vgTb() && vgTb()->DataBase() ? vgTb()->DataBase() : BancoAplicacao();
    if (codigo.isEmpty() || !banco) return false;
    try {
        QSqlQuery q = banco->Execute(
            QStringLiteral("SELECT [Nome fantasia/nome] FROM Fornecedores WHERE [Código do fornecedor] = ?"),
            {codigo});
        if (q.next()) {
            fornecedorAchado_ = true;
            nomeFornecedor_ = q.value(0).isNull() ? QString() : q.value(0).toString();
        }
    } catch (const GErro&) {
    }
    return fornecedorAchado_;
}

void frmContaspg::DefinePesquisa(int campo) {
    if (campo != CpFornecedor) return;
    if (FormataCampos* c = txtCampoTab(CpFornecedor)) c->SetPesqSQLExpression(kPesquisaFornecedor);
}

// The supplier is looked up first, so an unknown supplier is reported with column -1 before any
// empty field. After that, the first failing entry wins. Each column is the field number plus one:
// CpNumero (1) reports 2, and CpDataBaixa (9) reports 10.
QString frmContaspg::Valida(short& coluna) {
    coluna = -1;
    if (!PosicionaRelacoes()) return QStringLiteral("Fornecedores não cadastrado");
    struct Checagem {
        bool recusa;
        const char* mensagem;
        short coluna;
    };
    const auto data = [&](int i) { return EhData(var_[size_t(i)]); };
    const Checagem checagens[] = {
        {Vazio(var_[CpNumero]), "Campo NÚMERO CONTA PAGAR ilegal!", 2},
        {Vazio(var_[CpSituacao]), "Situação pg não pode ser vazio!", 3},
        {Vazio(var_[CpFornecedor]), "Código do fornecedor não pode ser vazio!", 4},
        {Vazio(var_[CpEmissao]) || !data(CpEmissao), "Data emissão não pode ser vazio!", 6},
        {Vazio(var_[CpVencimento]) || !data(CpVencimento), "Data vencimento não pode ser vazio!", 7},
        {Vazio(var_[CpValor]), "Valor não pode ser vazio!", 8},
        // A typed text that is no date is refused, not dropped.
        {!SemValor(var_[CpDataBaixa]) && !data(CpDataBaixa), "Campo DATA DA BAIXA ilegal!", 10},
        {!SemValor(var_[CpDataCheque]) && !data(CpDataCheque), "Campo DATA DO CHEQUE ilegal!", 20},
    };
    for (const Checagem& c : checagens)
        if (c.recusa) {
            coluna = c.coluna;
            return QString::fromUtf8(c.mensagem);
        }
    return {};
}

// The record is identified by its code alone.
QVariantList frmContaspg::ChaveDoRegistro() const {
    return {var_[CpCodigo]};
}

bool frmContaspg::MantidoNaRepeticao(int i) const {
    return std::find(std::begin(kMantidosNaRepeticao), std::end(kMantidosNaRepeticao), i) !=
           std::end(kMantidosNaRepeticao);
}

// The bank data show for both cheque forms, the payee only for "CHEQUE", and the holder only for
// "CHEQUE TERCEIROS". With "CHEQUE TERCEIROS", for example, fields 14, 16, 17, 19, 20 and 18 show
// and field 15 hides. The fields are reached without a null check, so DefineCampos must have run.
void frmContaspg::MostraCamposCheque() {
    Ignora([&] {
        const QString forma = var_[CpForma].toString();
        const bool cheque = forma == kChequeContaspg || forma == kChequeTerceirosContaspg;
        for (int i : {int(CpCheque), int(CpAgencia), int(CpContaCorrente), int(CpDataCheque), int(CpBanco)})
            txtCampoTab(i)->SetVisible(cheque);
        txtCampoTab(CpFavorecido)->SetVisible(forma == kChequeContaspg);
        txtCampoTab(CpTitular)->SetVisible(forma == kChequeTerceirosContaspg);
        const bool multaPerc = Ligado(var_[ChkMultaPerc]);
        const bool jurosPerc = Ligado(var_[ChkJurosPerc]);
        // Labels 23 and 24 show while the value is an amount. Labels 25 and 26 replace them while
        // the matching box is on.
        rotulos_[23]->setVisible(!multaPerc);
        rotulos_[25]->setVisible(multaPerc);
        rotulos_[24]->setVisible(!jurosPerc);
        rotulos_[26]->setVisible(jurosPerc);
    });
}

void frmContaspg::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    // Nothing to refresh before the first showing. Otherwise it uses the variables as last loaded.
    if (vgPriVez()) return;
    PosicionaRelacoes();
    MostraCamposCheque();
}

void frmContaspg::LigaDesligaRepeticao() {
    ModeloCadastro::LigaDesligaRepeticao();
    MostraCamposCheque();
}

QString frmContaspg::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    case ExNovoRegistro: {
        // The refresh runs only when PriVezNaEntrada() is 0, and then reads the new record's
        // screen values.
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        if (PriVezNaEntrada() == 0) {
            CarregaVariaveis(1);
            PosicionaRelacoes();
            DefinePesquisa(CpFornecedor);
            MostraCamposCheque();
        }
        return r;
    }
    case ExDesfazGeradosExclusao:
    case ExDesfazGerados:
        // Reloads from the row without calling the base class, so the supplier name is again the
        // one stored in the row.
        CarregaVariaveis(0);
        PosicionaRelacoes();
        return {};
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        PosicionaRelacoes();
        DefinePesquisa(CpFornecedor);
        MostraCamposCheque();
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The supplier's current name goes with the row's own write, on every save.
        CarregaVariaveis(1);
        // The name is written only when the supplier was found. An unknown code keeps the row's
        // previous name.
        if (PosicionaRelacoes()) vgTb()->SetFieldValue(kNomeFornecedor, nomeFornecedor_);
        return r;
    }
    case ExCarregaVariaveis: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        MostraCamposCheque();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

// Return or Enter while editing refreshes from the variables as last loaded, without rereading the
// screen. It always returns false.
bool frmContaspg::CampoTecla(int, QKeyEvent* tecla) {
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && vgSituacao() != SitVendo) {
        PosicionaRelacoes();
        MostraCamposCheque();
    }
    return false;
}

// A field left while editing gives the full refresh: screen to var_, supplier, then visibility.
void frmContaspg::CampoSaiu(int) {
    if (vgSituacao() == SitVendo) return;
    CarregaVariaveis(1);
    PosicionaRelacoes();
    MostraCamposCheque();
}

void frmContaspg::CampoAlterado(int indice) {
    if (vgPriVez()) return;
    // Only the status, the supplier, the payment form and the two boxes change what is looked up
    // or shown.
    if (indice == CpSituacao || indice == CpFornecedor || indice == CpForma || indice >= ChkMultaPerc) {
        PosicionaRelacoes();
        MostraCamposCheque();
    }
}

// The entry defaults: the supplier's search, and today in an empty date field.
void frmContaspg::PadraoAoEntrar(int indice) {
    if (vgPriVez()) return;
    // The supplier's search is reset on every entry to that field, even while only viewing.
    if (indice == CpFornecedor) DefinePesquisa(CpFornecedor);
    if (vgSituacao() == SitVendo || !EhCampoData(indice)) return;
    FormataCampos* c = txtCampoTab(indice);
    // Only an empty date field gets today. A typed date is never overwritten.
    if (!c || !SemValor(c->ValorDaTela())) return;
    Ignora([&] { c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje()))); });
    // Reloads var_ so the lookup and visibility see the date just written.
    CarregaVariaveis(1);
    PosicionaRelacoes();
    MostraCamposCheque();
}

void frmContaspg::CampoEntrou(int indice) {
    PadraoAoEntrar(indice);
}

} // namespace zorv
