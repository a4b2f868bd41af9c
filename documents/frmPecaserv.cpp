/*
 * Runs the parts-and-services register, one record per item, kept in the stock table named by
 * Estoque::kTabela. The constructor declares two child grids (vehicles that use the part, and its
 * stock movements), creates the recordset and calls CarregaForm. The fields come from
 * kDefCamposPecaserv, and a photo control is bound to the same recordset. CarregaVariaveis copies
 * either the screen or the current row into v_, and HabilitaEstoque reads v_ and the edit state to
 * decide which part-only and stock fields are open. ExecutaCodigo wraps the base class's record
 * steps: it sets the new-record defaults, writes Inativo and the photo on save, records the
 * initial stock through PecaServico and refuses to delete an item that is in use.
 */
#include "frmPecaserv.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <tuple>

#include "ArranjoForm.h"
#include "CaixaMensagem.h"
#include "ChaveLancamento.h"
#include "CicloForm.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GCpMM.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVRetorno.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "LiteralSQL.h"
#include "LogoLateral.h"
#include "Numeros.h"
#include "PrecoMargem.h"
#include "Recursos.h"
#include "Relogio.h"
#include "TipoColuna.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kPeca = QStringLiteral("PEÇA");
constexpr int kTextoQuestao = 82;
constexpr quint32 kCinzaPecaserv = 0x00E0E0E0;
constexpr quint32 kVerdeClaro = 0x00C0FFC0;
constexpr int kTextoMolduraIdentificacao = 19510;
constexpr int kTextoMolduraPrecos = 19520;
constexpr int kTextoMolduraClassificacao = 19521;

// Control, column, label text (its tooltip is the next one) and what the field allows.
enum class Edita { Sempre, Nunca, SoPeca, SoInclusao };
struct DefCampoPecaserv {
    const char* controle;
    const char* coluna;
    int texto;
    Edita edita;
};
// Each row's position is its field index. AdicionaCampo is called in this order, and rotulos_,
// textos and txtCampoTab are all indexed by the same Campo constants, so the number inside a
// control name (txtCp(13) at position 4) is not its position. Edita::SoPeca and Edita::SoInclusao
// still make the field editable; HabilitaEstoque locks those fields at run time.
constexpr DefCampoPecaserv kDefCamposPecaserv[frmPecaserv::kCampos] = {
    {"txtCp(0)", "Código da peça", 14735, Edita::Nunca},
    {"txtCp(1)", "Tipo", 14737, Edita::Sempre},
    {"txtCp(2)", "Descrição", 14739, Edita::Sempre},
    {"txtCp(3)", "Código de barras", 14741, Edita::SoPeca},
    {"txtCp(13)", "Referência", 14770, Edita::Sempre},
    {"txtCp(4)", "Preço de custo", 14743, Edita::SoPeca},
    {"txtCp(11)", "Margem de lucro", 14763, Edita::SoPeca},
    {"txtCp(5)", "Preço de venda", 14745, Edita::Sempre},
    {"txtCp(6)", "Grupo", 14747, Edita::Sempre},
    {"txtCp(12)", "Subgrupo", 14766, Edita::Sempre},
    {"txtCp(7)", "Estoque inicial", 14753, Edita::SoInclusao},
    {"txtCp(8)", "Entradas", 14755, Edita::Nunca},
    {"txtCp(9)", "Saídas", 14757, Edita::Nunca},
    {"txtCp(10)", "Estoque atual", 14759, Edita::Nunca},
};

// Null or invalid values read as 0.0, so empty numeric columns and empty fields never reach the
// price or stock arithmetic as garbage.
double Numero(const QVariant& v) {
    return v.isNull() || !v.isValid() ? 0.0 : v.toDouble();
}

} // namespace

frmPecaserv::frmPecaserv(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmPecaserv"));
    vgFormID_ = kFormID;
    vgIdentTab_ = QString::fromUtf8(Estoque::kTabela);
    vgIndDefault_ = QStringLiteral("Código da peça");
    vgUltimoTabIndex_ = 18;
    textoTitulo_ = kTitulo;
    abertura_ = AbreUltimo;
    chaveContada_ = QStringLiteral("Código da peça");
    logotipo_ = QStringLiteral("Peças ou Serviços");
    travaPeloCampo_ = true;
    QWidget* painel = CriaPainel0();
    veiculos_ = new GListV(painel);
    veiculos_->setObjectName(QStringLiteral("Grid(0)"));
    movimentos_ = new GListV(painel);
    movimentos_->setObjectName(QStringLiteral("Grid(1)"));
    DeclaraGrade(veiculos_, QStringLiteral("Veículos que utilizam a peça"),
                 [this](int, const QVariantList& c, int op, int, int coluna, bool& ok, int& saida, QString& msg) {
                     return TrataGradeVeiculosPeca(op, c, coluna, ok, saida, msg);
                 });
    DeclaraGrade(movimentos_, QString::fromUtf8(Estoque::kTabelaMovimento),
                 [this](int, const QVariantList&, int op, int, int, bool&, int&, QString&) {
                     return TrataGradeMovimentacao(op);
                 });
    // The recordset comes before the grid view: a grid view given an unopened recordset
    // would open it with no statement.
    SetVgTb(std::make_unique<GRecordSet>());
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    auto* raiz = new QGridLayout(this);
    // Beside the side logo, with the narrow margins of the other documents: the form fits the
    // document area of an 800 x 600 screen.
    raiz->setContentsMargins(PixelsX(kLarguraLogoLateralTw) + 4, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    raiz->addWidget(browse, 0, 0);
    resize(760, 620);
    CarregaForm();
    // The movements are never edited, whatever the rights gave the grid at its set-up.
    movimentos_->SetAllowInsert(false);
    movimentos_->SetAllowEdit(false);
    movimentos_->SetAllowDelete(false);
}

frmPecaserv::~frmPecaserv() {
    // Detaches the photo control from the recordset before the ModeloCadastro part of the object
    // is destroyed.
    if (foto_) foto_->SetDataSource(static_cast<GRecordSet*>(nullptr));
}

void frmPecaserv::SetVgTb(std::unique_ptr<GRecordSet> tb) {
    ModeloCadastro::SetVgTb(std::move(tb));
    // foto_ is still null when this runs from the constructor, before the fields exist;
    // DefineCampos binds the photo control itself.
    if (foto_) foto_->SetDataSource(vgTb());
}

GDataBase& frmPecaserv::Banco() const {
    // Prefers the recordset's own database and falls back to the application connection. With
    // neither, it throws GErro 3704, which callers such as ExecutaCodigo do not catch.
    GDataBase* b = vgTb() ? vgTb()->DataBase() : nullptr;
    if (!b) b = BancoAplicacao();
    if (!b) throw GErro(3704, objectName(), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

qint64 frmPecaserv::IntLan() {
    return IntLanDaLinha(*vgTb()).toLongLong();
}

void frmPecaserv::DefineCampos() {
    QWidget* painel = Painel0();
    estoque_ = new QGroupBox(CarregaResString(14752), painel);
    estoque_->setObjectName(QStringLiteral("Frame(0)"));
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(vgIdentTab_) : nullptr;
    QList<QLineEdit*> textos;
    for (int i = 0; i < kCampos; ++i) {
        const DefCampoPecaserv& d = kDefCamposPecaserv[i];
        // Fields from CampoInicial on belong to the stock group box, so disabling estoque_ greys
        // them together.
        const bool noEstoque = i >= CampoInicial;
        QWidget* dono = noEstoque ? static_cast<QWidget*>(estoque_) : painel;
        auto* texto = new QLineEdit(dono);
        texto->setObjectName(QString::fromLatin1(d.controle));
        texto->setProperty("DataField", QString::fromUtf8(d.coluna));
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(texto);
        // A field whose column is missing from the table keeps the defaults of FormataCampos.
        if (const GColumn* coluna = tabela ? tabela->Columns().Item(QString::fromUtf8(d.coluna)) : nullptr)
            campo->DefineColuna(*coluna);
        // Only Edita::Nunca fields are made non-editable here.
        campo->Editable = d.edita != Edita::Nunca;
        auto* rotulo = new QLabel(dono);
        rotulo->setObjectName(QStringLiteral("Label(%1)").arg(i));
        campo->SetCtTit(rotulo);
        rotulos_ << rotulo;
        textos << texto;
        AdicionaCampo(campo);
        // The label takes resource d.texto and its tooltip d.texto + 1, for example 14737 and
        // 14738 for Tipo.
        TextoDoCampo(i, rotulo, d.texto, d.texto + 1);
    }
    FormataCampos* codigo = txtCampoTab(CampoCodigo);
    codigo->StuffChar = QStringLiteral("0");
    codigo->SetBackColor(kCinzaPecaserv);
    codigo->SetColorNoFocus(kCinzaPecaserv);
    txtCampoTab(CampoBarras)->StuffChar = QStringLiteral("0");
    // Tipo is limited to these two values. HabilitaEstoque compares v_.tipo with kPeca, so any
    // other value is treated as a service.
    txtCampoTab(CampoTipo)->SetListFields(QStringLiteral("PEÇA|SERVIÇO"));
    // Grupo and Subgrupo are lookup fields: they bind to and list the description column of their
    // own tables.
    for (const auto& [campo, tabelaLista, coluna] :
         {std::tuple{CampoGrupo, "Grupo", "Descrição do grupo"}, std::tuple{CampoSubgrupo, "Subgrupo", "Descrição do subgrupo"}}) {
        FormataCampos* c = txtCampoTab(campo);
        c->SetSource(QString::fromUtf8(tabelaLista));
        c->SetBoundColumn(QString::fromUtf8(coluna));
        c->SetListFields(QString::fromUtf8(coluna));
        c->SetOrderFields(QString::fromUtf8(coluna));
    }
    for (int i : {int(CampoCusto), int(CampoMargem), int(CampoVenda), int(CampoInicial), int(CampoEntradas),
                  int(CampoSaidas), int(CampoAtual)})
        txtCampoTab(i)->SetAlignment(1);
    txtCampoTab(CampoAtual)->SetBackColor(kVerdeClaro);
    txtCampoTab(CampoAtual)->SetColorNoFocus(kVerdeClaro);
    // The list and calculator buttons.
    QMap<int, QWidget*> botoes;
    for (const auto& [campo, indice, nome] :
         {std::tuple{CampoTipo, 2, "bottxtCampo1(2)"}, std::tuple{CampoCusto, 0, "bottxtCampo4(0)"},
          std::tuple{CampoVenda, 0, "bottxtCampo5(0)"}, std::tuple{CampoGrupo, 2, "bottxtCampo6(2)"},
          std::tuple{CampoSubgrupo, 2, "bottxtCampo12(2)"}}) {
        // The index is the button's slot on the field. It is 0 on the cost and sale price fields
        // and 2 on the list fields, and the same value goes to SetCtBot.
        QPushButton* botao = BotaoDeCampo(painel, QString::fromLatin1(nome), indice);
        botoes[campo] = botao;
        txtCampoTab(campo)->SetCtBot(indice, botao);
    }
    auto* porcento = new QLabel(CarregaResString(14765), painel);

    // What the item is, what it costs and sells for, where it is filed; its stock and picture in
    // one column beside them. The sale price goes on a row of its own: the three prices in one
    // row make the form wider than an 800 x 600 screen.
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& {
        // Fields without a button give botoes.value(i) a null widget.
        return m.Campo(rotulos_[i], textos[i], {botoes.value(i)});
    };
    MolduraCampos identificacao(painel, CarregaResString(kTextoMolduraIdentificacao));
    par(identificacao, CampoCodigo);
    par(identificacao, CampoTipo);
    par(identificacao.Linha(), CampoDescricao);
    par(identificacao.Linha(), CampoBarras);
    par(identificacao, CampoReferencia);
    MolduraCampos precos(painel, CarregaResString(kTextoMolduraPrecos));
    par(precos, CampoCusto);
    par(precos, CampoMargem).Controle(porcento);
    par(precos.Linha(), CampoVenda);
    MolduraCampos classificacao(painel, CarregaResString(kTextoMolduraClassificacao));
    par(classificacao, CampoGrupo);
    // Each on its own row: the two long descriptions side by side are wider than the form.
    par(classificacao.Linha(), CampoSubgrupo);
    inativo_ = new QCheckBox(CarregaResString(14769), painel);
    inativo_->setObjectName(QStringLiteral("ChkCp(0)"));
    inativo_->setToolTip(CarregaResString(14768));
    classificacao.Linha().Controle(inativo_);

    auto* gradeEstoque = new QGridLayout(estoque_);
    // One row per stock field, rows 0 to 3 of the group box. The two extra labels sit in column 2
    // beside the second and third of these fields.
    for (int i = CampoInicial; i <= CampoAtual; ++i) {
        MarcaLarguraPelaMascara(textos[i]);
        gradeEstoque->addWidget(rotulos_[i], i - CampoInicial, 0);
        gradeEstoque->addWidget(textos[i], i - CampoInicial, 1);
    }
    gradeEstoque->addWidget(new QLabel(CarregaResString(14761), estoque_), 1, 2);
    gradeEstoque->addWidget(new QLabel(CarregaResString(14762), estoque_), 2, 2);

    foto_ = new GCpMM(painel);
    foto_->setObjectName(QStringLiteral("mmCampo(0)"));
    foto_->SetDataSource(vgTb());
    foto_->SetDataField(QStringLiteral("Foto"));
    foto_->setToolTip(CarregaResString(14749));
    foto_->setMinimumSize(160, 120);
    botaoFoto_ = new QPushButton(CarregaResString(14751), painel);
    botaoFoto_->setObjectName(QStringLiteral("Botao(0)"));
    botaoFoto_->setToolTip(CarregaResString(14750));

    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(identificacao.Caixa(), 0, 0, 1, 2);
    grade->addWidget(precos.Caixa(), 1, 0, 1, 2);
    grade->addWidget(classificacao.Caixa(), 2, 0, 1, 2);
    auto* coluna = new QVBoxLayout;
    coluna->addWidget(estoque_);
    coluna->addWidget(foto_, 1);
    coluna->addWidget(botaoFoto_, 0, Qt::AlignLeft);
    // The stock box, photo and photo button form one column spanning the three frames' rows.
    grade->addLayout(coluna, 0, 2, 3, 1);
    grade->addWidget(veiculos_, 3, 0, 1, 3);
    grade->addWidget(movimentos_, 4, 0, 1, 3);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(3, 1);
    grade->setRowStretch(4, 1);
    QList<QWidget*> ordem;
    // Tab order runs through the identity, price and classification fields, then the inactive box,
    // the stock fields, the photo and the two grids.
    for (int i : {int(CampoCodigo), int(CampoTipo), int(CampoDescricao), int(CampoBarras), int(CampoReferencia),
                  int(CampoCusto), int(CampoMargem), int(CampoVenda), int(CampoGrupo), int(CampoSubgrupo)})
        ordem << textos[i];
    ordem << inativo_;
    for (int i = CampoInicial; i <= CampoAtual; ++i) ordem << textos[i];
    OrdemDeTabulacao(ordem << foto_ << botaoFoto_ << veiculos_ << movimentos_);

    connect(foto_, &GCpMM::MediaChanged, this, [this] {
        // Changes made while the form itself is loading (vgPriVez) do not start an edit.
        if (!vgPriVez()) IniciaAlteracao();
    });
    // The desktop's program edits the stored file: the main window waits disabled.
    connect(foto_, &GCpMM::OpenMedia, this, [this](short& estado) {
        // estado 1 disables the main window; any other value enables it again.
        if (QWidget* principal = window(); principal && principal != this) principal->setEnabled(estado != 1);
    });
    connect(botaoFoto_, &QPushButton::clicked, this, [this] {
        if (!vgPriVez()) foto_->PopMenu();
    });
    connect(inativo_, &QCheckBox::clicked, this, [this] {
        if (vgPriVez()) return;
        // When the record is not open for editing, the click is undone. GuardaPriVez keeps the
        // reset from counting as a user change.
        if (!Livre()) {
            GuardaPriVez guarda(*this);
            inativo_->setChecked(v_.inativo);
            return;
        }
        IniciaAlteracao();
        CarregaVariaveis(1);
        HabilitaEstoque();
    });
}

void frmPecaserv::ColunasDaGrade(int indice, GListV& grade) {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(TabelaDaGrade(indice)) : nullptr;
    if (!tabela) return;
    // The set-up has just given the grid the user's insert right on its table.
    if (indice == 0) direitoVeiculos_ = grade.AllowInsert();
    struct Coluna {
        const char* nome;
        double largura;
    };
    const QList<Coluna> colunas =
        indice == 0 ? QList<Coluna>{{"Modelo", 3240}, {"Ano incial", 765}, {"Ano final", 690}}
                    : QList<Coluna>{{"Tipo movimento", 1200}, {"Data", 1275}, {"Descrição", 4140}, {"Quantidade", 900}};
    for (const Coluna& c : colunas) {
        OpcoesColuna o;
        o.vgColumnWidth = c.largura;
        // Only the model column gets a combo over the Modelo table; the other columns keep their
        // default options.
        if (indice == 0 && QLatin1String(c.nome) == QLatin1String("Modelo")) {
            o.vgComboDatabase = QStringLiteral("DADOS");
            o.vgComboTable = QStringLiteral("Modelo");
            o.vgComboFieldCapture = QStringLiteral("Descrição do modelo");
            o.vgComboFieldsShow = QStringLiteral("Descrição do modelo");
            o.vgComboFieldsList = QStringLiteral("Descrição do modelo");
            o.vgComboFieldsOrder = QStringLiteral("Descrição do modelo");
        }
        grade.AddColumn(tabela->Columns().Item(QString::fromUtf8(c.nome)), nullptr, o);
    }
}

void frmPecaserv::CarregaVariaveis(int origem) {
    // origem 1 reads the screen fields, and any other value reads the current row. A GErro is
    // swallowed, leaving v_ partly updated.
    try {
        if (origem == 1) {
            const auto texto = [&](int i) { return txtCampoTab(i)->Value().toString(); };
            const auto numero = [&](int i) { return Numero(txtCampoTab(i)->Value()); };
            v_.codigo = texto(CampoCodigo);
            v_.tipo = texto(CampoTipo);
            v_.descricao = texto(CampoDescricao);
            v_.barras = texto(CampoBarras);
            v_.referencia = texto(CampoReferencia);
            v_.grupo = texto(CampoGrupo);
            v_.subgrupo = texto(CampoSubgrupo);
            v_.custo = numero(CampoCusto);
            v_.margem = float(numero(CampoMargem));
            v_.venda = numero(CampoVenda);
            v_.inicial = numero(CampoInicial);
            v_.entradas = numero(CampoEntradas);
            v_.saidas = numero(CampoSaidas);
            v_.atual = numero(CampoAtual);
            v_.inativo = inativo_ && inativo_->isChecked();
            return;
        }
        GRecordSet* tb = vgTb();
        // With the recordset off a record, v_ keeps its previous values.
        if (!tb || tb->Bof() || tb->Eof()) return;
        const auto numero = [&](const char* c) { return Numero(tb->FieldValue(QString::fromUtf8(c))); };
        v_.codigo = TextoDaLinha(QStringLiteral("Código da peça"));
        v_.tipo = TextoDaLinha(QStringLiteral("Tipo"));
        v_.descricao = TextoDaLinha(QStringLiteral("Descrição"));
        v_.barras = TextoDaLinha(QStringLiteral("Código de barras"));
        v_.referencia = TextoDaLinha(QStringLiteral("Referência"));
        v_.grupo = TextoDaLinha(QStringLiteral("Grupo"));
        v_.subgrupo = TextoDaLinha(QStringLiteral("Subgrupo"));
        v_.custo = numero("Preço de custo");
        v_.margem = float(numero("Margem de lucro"));
        v_.venda = numero("Preço de venda");
        v_.inicial = numero("Estoque inicial");
        v_.entradas = numero("Entradas");
        v_.saidas = numero("Saídas");
        v_.atual = numero("Estoque atual");
        // Inativo is stored as a number, and any nonzero value counts as inactive.
        v_.inativo = Numero(tb->FieldValue(QStringLiteral("Inativo"))) != 0;
    } catch (const GErro&) {
    }
}

QString frmPecaserv::Valida(short& coluna) {
    // Only the first empty required field is reported: Tipo before Descrição.
    if (Vazio(v_.tipo)) {
        coluna = 2;
        return QStringLiteral("Tipo não pode ser vazio!");
    }
    if (Vazio(v_.descricao)) {
        coluna = 3;
        return QStringLiteral("Descrição não pode ser vazio!");
    }
    return {};
}

QVariantList frmPecaserv::ChaveDoRegistro() const {
    return {v_.codigo};
}

bool frmPecaserv::Livre() const {
    // The record is open for editing when it is being included or the alterar flag holds
    // kVerdadeiro.
    return vgSituacao() == SitIncluindo || vgAlterar() == kVerdadeiro;
}

void frmPecaserv::HabilitaEstoque() {
    // Called before DefineCampos has built all kCampos fields, it does nothing.
    if (Campos().size() < kCampos) return;
    GuardaPriVez guarda(*this);
    const bool peca = v_.tipo == kPeca;
    const bool livre = Livre();
    const bool incluindo = vgSituacao() == SitIncluindo;
    // Barcode, cost and margin belong to parts only. A part being edited is open. A part being
    // viewed stays enabled but locked. A service being edited is disabled.
    for (int i : {int(CampoBarras), int(CampoCusto), int(CampoMargem)}) {
        FormataCampos* c = txtCampoTab(i);
        rotulos_[i]->setEnabled(peca && livre);
        c->SetLocked(!(livre && c->Editable));
        c->SetEnabled(!(livre && !peca));
    }
    if (estoque_) estoque_->setEnabled(peca && livre);
    // The initial stock is open only while including. While altering it is disabled, and while
    // viewing it is only locked.
    FormataCampos* inicial = txtCampoTab(CampoInicial);
    rotulos_[CampoInicial]->setEnabled(incluindo && livre);
    inicial->SetLocked(!livre);
    inicial->SetEnabled(!(livre && !incluindo));
    // Entries, exits and current stock are always locked; ExGeraDependentes sets the current
    // stock.
    for (int i : {int(CampoEntradas), int(CampoSaidas), int(CampoAtual)})
        txtCampoTab(i)->SetLocked(true);
}

void frmPecaserv::CalculaMargem() {
    // The margin field changes only when zorv::CalculaMargem returns a value, so a cost or price
    // it cannot use leaves the typed margin alone.
    if (const std::optional<float> m = zorv::CalculaMargem(v_.custo, v_.venda)) {
        v_.margem = *m;
        txtCampoTab(CampoMargem)->SetValue(double(*m));
    }
}

void frmPecaserv::CalculaPrecoVenda() {
    v_.venda = zorv::CalculaPrecoVenda(v_.custo, v_.margem);
    txtCampoTab(CampoVenda)->SetValue(v_.venda);
}

void frmPecaserv::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    HabilitaEstoque();
    InsercaoVeiculos();
}

void frmPecaserv::InsercaoVeiculos() {
    // During inclusion the grid keeps whatever insert right it already has.
    if (!veiculos_ || vgSituacao() == SitIncluindo) return;
    // The right on the vehicles' table, as the grid's set-up found it, and a part.
    veiculos_->SetAllowInsert(direitoVeiculos_ && TextoDaLinha(QStringLiteral("Tipo")) == kPeca);
}

QString frmPecaserv::FiltroDaPeca(const QString& sql) const {
    // Replaces the statement's WHERE clause with the current part's code. This one filter serves
    // both the vehicles grid and the movements grid.
    return Banco().TrataSQL(TrocaClausulaSQL(
        sql, SQL_WHERE, QStringLiteral("[Código da peça] = ") + LiteralTexto(TextoDaLinha(QStringLiteral("Código da peça")))));
}

QVariant frmPecaserv::TrataGradeVeiculosPeca(int op, const QVariantList& Columns, int Column, bool& ok, int& coluna,
                                             QString& mensagem) {
    switch (op) {
    case RETORNO_SQL_DETALHE:
        return FiltroDaPeca(QStringLiteral("SELECT * FROM [Veículos que utilizam a peça]"));
    case RETORNO_SKIP_RECORD:
        InsercaoVeiculos();
        return {};
    case RETORNO_VALIDATE_DATA: {
        // The model cell holds the combo's value; only the text before the first QChar(1) is
        // checked.
        const QString modelo = Columns.value(0).toString().section(QChar(1), 0, 0);
        const auto falha = [&](const char* texto, int c) {
            ok = false;
            coluna = c;
            mensagem = QString::fromUtf8(texto);
        };
        // The years are checked only in whole-row validation (Column below 1), and a year below 1,
        // including an empty cell, is refused.
        if (modelo.trimmed().isEmpty())
            falha("Modelo não pode ser vazio!", 1);
        else if (Column < 1 && Numero(Columns.value(1)) < 1)
            falha("Ano incial inválido!", 2);
        else if (Column < 1 && Numero(Columns.value(2)) < 1)
            falha("Ano final inválido!", 3);
        return {};
    }
    case RETORNO_BEFORE_UPDATE:
        if (GRecordSet* rs = RecordsetDaGrade(0))
            rs->SetFieldValue(QStringLiteral("Código da peça"), TextoDaLinha(QStringLiteral("Código da peça")));
        return {};
    default:
        return {};
    }
}

QVariant frmPecaserv::TrataGradeMovimentacao(int op) {
    if (op == RETORNO_SQL_DETALHE) return FiltroDaPeca(QStringLiteral("SELECT * FROM [Movimentação do estoque]"));
    return {};
}

void frmPecaserv::CorDaGrade(int indice, int Row, int, CoresCelula& cores) {
    if (indice != 1 || !movimentos_) return;
    const QString tipo = movimentos_->ColumnValue(Row, QStringLiteral("Tipo movimento")).toString();
    // Outgoing and incoming movements get their own background colours; any other movement type
    // keeps the default.
    if (tipo == Estoque::TipoMovimento(SentidoEstoque::Saida))
        cores.Fundo = kCorSaida;
    else if (tipo == Estoque::TipoMovimento(SentidoEstoque::Entrada))
        cores.Fundo = kCorEntrada;
}

bool frmPecaserv::CampoTecla(int, QKeyEvent* tecla) {
    // Returning false lets the key go on to its normal handling after the fields are re-enabled.
    if (tecla->key() == Qt::Key_Return && vgSituacao() != SitVendo) HabilitaEstoque();
    return false;
}

void frmPecaserv::CampoSaiu(int indice) {
    // Only editing states react, so leaving a field while viewing changes nothing.
    if (vgSituacao() != SitIncluindo && vgSituacao() != SitAlterando) return;
    CarregaVariaveis(1);
    HabilitaEstoque();
    // Leaving the sale price recomputes the margin, and leaving the margin recomputes the price.
    // Leaving the cost recomputes neither.
    if (indice == CampoVenda)
        CalculaMargem();
    else if (indice == CampoMargem)
        CalculaPrecoVenda();
    else if ((indice == CampoTipo || indice == CampoDescricao) && txtCampoTab(indice)->Text().trimmed().isEmpty() &&
             !perguntando_) {
        // The field keeps the focus unless the user lets it go empty; the focus coming back
        // here leaves the other empty field without a second question.
        const QScopedValueRollback<bool> guarda(perguntando_, true);
        FormataCampos* c = txtCampoTab(indice);
        c->SetFocus();
        QApplication::beep();
        const QString texto = QString::fromUtf8(indice == CampoTipo ? "Tipo não pode ser vazio!" : "Descrição não pode ser vazio!");
        const int resposta = CaixaMensagem(texto + QStringLiteral("\n\n") + CarregaResString(kTextoQuestao),
                                           CAIXA_SIM_NAO | CAIXA_PARE | CAIXA_SEGUNDO_PADRAO, ctx().g_titulo);
        // CAIXA_SEGUNDO_PADRAO makes the second answer the default. Only Yes moves the focus on
        // and leaves the field empty until Valida refuses it on save.
        if (resposta == RESPOSTA_SIM) focusNextChild();
    }
}

void frmPecaserv::CampoAlterado(int indice) {
    if (indice == CampoTipo || indice == CampoGrupo || indice == CampoSubgrupo) HabilitaEstoque();
}

void frmPecaserv::CampoEntrou(int indice) {
    // Entering an empty Tipo while editing fills it with PEÇA, so the part-only fields open at
    // once.
    if (indice != CampoTipo || vgPriVez() || vgSituacao() == SitVendo) return;
    FormataCampos* tipo = txtCampoTab(CampoTipo);
    if (!tipo->Text().trimmed().isEmpty()) return;
    tipo->SetValue(kPeca);
    CarregaVariaveis(1);
    HabilitaEstoque();
}

QString frmPecaserv::ExecutaCodigo(int codigo, short& coluna) {
    const bool incluindo = vgSituacao() == SitIncluindo;
    switch (codigo) {
    case ExNovoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The defaults are set only when PriVezNaEntrada returns 0. GuardaPriVez keeps them from
        // starting an edit, and CarregaVariaveis(1) then copies them into v_.
        if (PriVezNaEntrada() == 0) {
            GuardaPriVez guarda(*this);
            try {
                txtCampoTab(CampoTipo)->SetValue(kPeca);
                if (foto_) foto_->Clear();
                if (inativo_) inativo_->setChecked(false);
            } catch (const GErro&) {
            }
            CarregaVariaveis(1);
        }
        return r;
    }
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        GuardaPriVez guarda(*this);
        if (foto_) foto_->ShowMedia();
        // v_.inativo comes from the row the base class has just shown.
        if (inativo_) inativo_->setChecked(v_.inativo);
        return r;
    }
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // The check box is not bound to a column, so its state is written to Inativo here,
        // together with the photo.
        vgTb()->SetFieldValue(QStringLiteral("Inativo"), inativo_ && inativo_->isChecked() ? kVerdadeiro : kFalso);
        if (foto_) foto_->SaveMedia();
        return r;
    }
    case ExBloqueiaCampos: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        const bool livre = Livre();
        if (foto_) foto_->SetEnabled(livre);
        if (botaoFoto_) botaoFoto_->setEnabled(livre);
        HabilitaEstoque();
        return r;
    }
    case ExDesfazGerados:
        // An initial stock of 0 on screen no longer has its movement.
        if (QuantidadeDe(txtCampoTab(CampoInicial)->Value()) <= Quantidade()) {
            CarregaVariaveis(0);
            // Removes the initial-stock entry kept under this record's IntLan.
            PecaServico(Banco()).ExcluiEstoqueInicial(IntLan());
        }
        return {};
    case ExGeraDependentes: {
        CarregaVariaveis(0);
        // Writes the initial stock under IntLan, stamped with today's date; it returns the current
        // stock that is then shown. The flag tells whether the record is new.
        const Quantidade atual =
            PecaServico(Banco()).GravaSalvamento(v_.codigo, IntLan(), Quantidade::DeDouble(v_.inicial),
                                                 QVariant::fromValue(VbDate::DeData(Hoje())), incluindo);
        v_.atual = atual.ParaDouble();
        FormataCampos* c = txtCampoTab(CampoAtual);
        // The new current stock is set with the original-value flag on, for a field the user
        // cannot edit.
        c->SetSetOriginalValue(true);
        c->SetValue(v_.atual);
        return {};
    }
    case ExDesfazGeradosExclusao: {
        CarregaVariaveis(0);
        PecaServico peca(Banco());
        // An item in use returns the kEmUso text, which stops the deletion before its initial
        // stock is removed.
        if (peca.EmUso(v_.codigo, IntLan())) return CarregaResString(kEmUso);
        peca.ExcluiEstoqueInicial(IntLan());
        return {};
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

} // namespace zorv
