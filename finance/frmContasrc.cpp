/*
 * The receivables register form. Each record is one account, its settlements are edited in a grid
 * on the first page, and the second page lists the open accounts already past due, with interest
 * worked out per row. Settlement grid events go through TrataGradeBaixas. Before a saved row is
 * edited or deleted, its amount is given back to the account. After a row is saved, its amount is
 * applied, and new rows draw the account's next sequential number. Deleting an account first
 * removes its settlement rows and refuses when any remain. Saving copies the client's name into
 * the row. The overdue list is read again on every reposition, but waits while its page is hidden.
 */
#include "frmContasrc.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include "ArranjoForm.h"
#include "BaixaContaReceber.h"
#include "ClausulasSQL.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "ContasOrdemServico.h"
#include "DBox.h"
#include "DividaContaNova.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "GListV.h"
#include "GListVRetorno.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "JurosAtraso.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "TipoColuna.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

constexpr int kFiguraBotaoContasrc = 3;
constexpr int kTextoMolduraConta = 19530;
constexpr int kTextoMolduraValores = 19531;
// The text of the refusal when an account still has settlement rows that the user may not delete.
constexpr int kTextoSemDireitoBaixas = 17310;
// The bit tested in the permission value of the settlements table before its rows may be deleted.
constexpr int kDireitoExclusao = 16;
// The settlement grid's status value for which BEFORE_UPDATE draws a new sequential number. Any
// other status keeps the row's number.
constexpr int kGradeIncluindo = 2;
// The background of the fields that cannot be edited.
constexpr quint32 kCinzaContasrc = 0x00E0E0E0;

const QString kTabelaContasrc = QStringLiteral("Contas a receber");
const QString kTabelaBaixas = QStringLiteral("Dados da baixa cr");
const QString kCodigoContasrc = QStringLiteral("Código conta receber");
const QString kDividaContasrc = QStringLiteral("Dívida da conta");
const QString kLancamento = QStringLiteral("Lançamento");
const QString kSituacoesContasrc = QStringLiteral("ABERTO|RECEBIDO|PREJUIZO");
const QString kFormasBaixa = QStringLiteral("DINHEIRO|CHEQUE|DEP. BANCÁRIO|CARTÃO");
// The client field's search query, installed by DefinePesquisa.
const QString kPesquisaCliente = QStringLiteral(
    "SELECT Clientes.[Nome do cliente], Clientes.[Cpf ou cnpj], Clientes.[Código do cliente] FROM "
    "Clientes ORDER BY Clientes.[Nome do cliente]");

// A bound field: column, type, mask, width, value list, editable, the button's index (-1 none),
// its label's object number and the label's and tooltip's texts.
struct DefinicaoCampoContasrc {
    const char* coluna;
    int tipo;
    const char* mascara;
    int largura;
    const QString* lista;
    bool editavel;
    // The index of the field's picture button, or -1 for none. The client's "P" button (index 1)
    // is built apart from this.
    int botao;
    // The number in the label's object name, which can differ from the field number. Field 2, for
    // example, gets "Label(8)".
    int label;
    int rotulo;
    int dica;
};

// Row i describes field i of the Campo enum. CarregaVariaveis also converts row values by this
// table's tipo column.
const DefinicaoCampoContasrc kCamposContasrc[frmContasrc::NumCampos] = {
    {"Código conta receber", TIPO_TEXTO, "99999999", 8, nullptr, false, -1, 0, 17287, 17288},
    {"Número conta receber", TIPO_TEXTO, "@!", 12, nullptr, true, -1, 1, 17289, 17290},
    {"Descrição da conta", TIPO_TEXTO, "@!", 40, nullptr, true, -1, 8, 17304, 17292},
    {"Data emissão", TIPO_DATA, "99/99/9999", 0, nullptr, true, 0, 3, 17293, 17294},
    {"Data vencimento", TIPO_DATA, "99/99/9999", 0, nullptr, true, 0, 4, 17295, 17296},
    {"Valor", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, true, 0, 5, 17297, 17298},
    {"Dívida da conta", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, true, -1, 6, 17299, 17300},
    {"Data última baixa", TIPO_DATA, "99/99/9999", 0, nullptr, false, -1, 7, 17301, 17302},
    {"Situação da conta", TIPO_TEXTO, "", 0, &kSituacoesContasrc, true, 2, 2, 17291, 17303},
    {"Código do cliente", TIPO_TEXTO, "99999999", 8, nullptr, true, 2, 9, 17305, 17306},
};

struct ColunaGrade {
    const char* titulo;
    const char* campo; // empty: computed
    int tipo;
    const char* mascara;
    int tamanho;
    const QString* lista;
    // Passed on as the column width. Computed columns are told apart by an empty field name, not
    // by this value.
    int largura;
};

// TrataGradeBaixas reads the cells of a row by position from 0 (0 date, 2 interest, 3 discounts, 4
// paid, 5 debt before) but numbers the columns from 1. Its default for column 5 is therefore the
// paid value, and for column 6 the debt before.
const ColunaGrade kColunasBaixas[] = {
    {"Data da baixa", "Data da baixa", TIPO_DATA, "99/99/9999", 0, nullptr, 1065},
    {"Forma de PG C.R.", "Forma de pg cr", TIPO_TEXTO, "", 0, &kFormasBaixa, 1680},
    {"Juros", "Juros", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1140},
    {"Descontos", "Descontos", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1140},
    {"Valor pago", "Valor pago", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1140},
    {"Vr. dívida antes", "Vr dívida antes", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1200},
};

// The 1-based positions of the two computed columns in kColunasAtrasadas: the 10th entry
// (interest) and the 11th (total).
constexpr int kColunaJuros = 10;
constexpr int kColunaTotal = 11;
const ColunaGrade kColunasAtrasadas[] = {
    {"Código conta receber", "Código conta receber", TIPO_TEXTO, "99999999", 8, nullptr, 1605},
    {"Número conta receber", "Número conta receber", TIPO_TEXTO, "@!", 12, nullptr, 1665},
    {"Código do cliente", "Código do cliente", TIPO_TEXTO, "99999999", 8, nullptr, 1305},
    {"Nome do cliente", "Nome do cliente", TIPO_TEXTO, "@!", 50, nullptr, 3600},
    {"Data emissão", "Data emissão", TIPO_DATA, "99/99/9999", 0, nullptr, 1035},
    {"Data vencimento", "Data vencimento", TIPO_DATA, "99/99/9999", 0, nullptr, 1290},
    {"Valor", "Valor", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1140},
    {"Dívida da conta", "Dívida da conta", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1230},
    {"Data última baixa", "Data última baixa", TIPO_DATA, "99/99/9999", 0, nullptr, 1290},
    {"Juros", "", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1245},
    {"Total", "", TIPO_NUMERICO, "9.999.999,99", 0, nullptr, 1320},
};

// Adds each column with no bound table column. A column with an empty field name is locked, since
// the grid computes it, and a column with a value list becomes a combo.
template <size_t N> void AdicionaColunas(GListV& grade, const ColunaGrade (&colunas)[N]) {
    for (const ColunaGrade& c : colunas) {
        OpcoesColuna o;
        o.vgTitulo = QString::fromUtf8(c.titulo);
        o.vgCampo = QString::fromUtf8(c.campo);
        o.vgTipo = c.tipo;
        o.vgMask = QString::fromUtf8(c.mascara);
        o.vgSize = c.tamanho;
        o.vgColumnWidth = c.largura;
        o.vgColumnLocked = o.vgCampo.isEmpty();
        if (c.lista) {
            o.vgComboFieldsList = *c.lista;
            o.vgComboExtensor = QStringLiteral("1");
        }
        grade.AddColumn(nullptr, nullptr, o);
    }
}

// Numeric variants convert directly. An empty value is a default Dinheiro, and any other value is
// parsed as text by ValorNumerico. A float variant takes the text path.
Dinheiro NumeroContasrc(const QVariant& v) {
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Dinheiro::DeDouble(v.toDouble());
    if (Vazio(v)) return {};
    return Dinheiro::DeDouble(ValorNumerico(v.toString()));
}

// Tries a date variant first, then a date parsed from text. Otherwise it returns an invalid QDate,
// which callers test with isValid.
QDate DataDeContasrc(const QVariant& v) {
    if (const auto d = DataDoVariant(v)) return d->Data();
    if (const auto d = CDate(v.toString())) return d->Data();
    return {};
}

// With no register service every right is granted. A GErro while reading the permissions refuses.
// Otherwise the right holds when the bit is set in permission 0 of the table.
bool TemDireito(const QString& tabela, int bit) {
    ServicosCadastro* s = Cadastro();
    if (!s) return true;
    try {
        return (s->Permissao(tabela, 0) & bit) != 0;
    } catch (const GErro&) {
        return false;
    }
}

// Throws GErro 91 when neither the record set nor the application has a database, so callers can
// use the reference without a null test.
GDataBase& Banco(GRecordSet* tb) {
    GDataBase* b = tb && tb->DataBase() ? tb->DataBase() : BancoAplicacao();
    if (!b)
        throw GErro(91, QStringLiteral("frmContasrc"), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

// A change of the account fails as the account's: its table named before the source.
template <typename F> void NaConta(F&& passo) {
    try {
        passo();
    } catch (const GErro& e) {
        // Keeps the number and the description and prefixes the origin, so an origin "X" becomes
        // "Contas a receber=>X".
        throw GErro(e.Numero(), kTabelaContasrc + QStringLiteral("=>") + e.Origem(), e.Descricao());
    }
}

} // namespace

frmContasrc::frmContasrc(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmContasrc"));
    textoTitulo_ = 17280;
    vgFormID_ = 580;
    vgIdentTab_ = kTabelaContasrc;
    vgIndDefault_ = kCodigoContasrc;
    vgRepeticao_ = kIndisponivel;
    abertura_ = AbreUltimo;
    chaveContada_ = kCodigoContasrc;
    logotipo_ = QStringLiteral("Contas a Receber");
    eventosTransacao_ = true;
    SetVgFiltroEmUso(kVerdadeiro);

    QWidget* painel = CriaPainel0();
    auto* layoutPainel = new QGridLayout(painel);
    tabs_ = new QTabWidget(painel);
    tabs_->setObjectName(QStringLiteral("Tabs(0)"));
    layoutPainel->addWidget(tabs_, 0, 0);
    auto* aba0 = new QWidget;
    auto* aba1 = new QWidget;
    tabs_->addTab(aba0, QString());
    tabs_->addTab(aba1, QString());
    // Switching to the overdue page performs a reading that LeAtrasadas left pending.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1 && atrasadasPorLer_) LeAtrasadas();
    });
    std::array<QWidget*, NumCampos> controles{};
    std::array<QList<QWidget*>, NumCampos> botoes{};
    for (int i = 0; i < NumCampos; ++i) {
        const DefinicaoCampoContasrc& d = kCamposContasrc[i];
        auto* controle = new QLineEdit(aba0);
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        controle->setProperty("DataField", QString::fromUtf8(d.coluna));
        controles[size_t(i)] = controle;
        rotulos_[size_t(i)] = new QLabel(aba0);
        rotulos_[size_t(i)]->setObjectName(QStringLiteral("Label(%1)").arg(d.label));
        // The client is field 9, so its search button gets the fixed name DefineCampos looks up.
        if (i == CpCliente) {
            auto* procura = new GBotao(aba0);
            procura->setObjectName(QStringLiteral("bottxtCampo9(1)"));
            procura->SetCaption(QStringLiteral("P"));
            procura->setFixedSize(18, 22);
            procura->ModoExecucao();
            botoes[size_t(i)] << procura;
        }
        if (d.botao >= 0) {
            auto* botao = new GBotao(aba0);
            botao->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao));
            botao->SetPicture(GFigura::DeRecurso(kFiguraBotaoContasrc));
            botao->setFixedSize(18, 22);
            botao->ModoExecucao();
            botoes[size_t(i)] << botao;
        }
    }
    // The account and whose it is; beside it its dates and values, one a row (two a row, the
    // frames are wider than an 800 x 600 screen); its settlements below.
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& {
        return m.Campo(rotulos_[size_t(i)], controles[size_t(i)], botoes[size_t(i)]);
    };
    MolduraCampos conta(aba0, CarregaResString(kTextoMolduraConta));
    par(conta, CpCodigo);
    par(conta, CpNumero);
    par(conta.Linha(), CpCliente);
    par(conta.Linha(), CpDescricao);
    par(conta.Linha(), CpSituacao);
    MolduraCampos valores(aba0, CarregaResString(kTextoMolduraValores));
    par(valores, CpEmissao);
    par(valores.Linha(), CpVencimento);
    par(valores.Linha(), CpValor);
    par(valores.Linha(), CpDivida);
    par(valores.Linha(), CpUltimaBaixa);
    auto* baixas = new GListV(aba0);
    baixas->setObjectName(QStringLiteral("Grid(0)"));
    auto* layout0 = new QGridLayout(aba0);
    layout0->addWidget(conta.Caixa(), 0, 0, Qt::AlignTop);
    layout0->addWidget(valores.Caixa(), 0, 1, Qt::AlignTop);
    layout0->addWidget(baixas, 1, 0, 1, 2);
    layout0->setColumnStretch(0, 1);
    layout0->setRowStretch(1, 1);
    // The settlement grid comes after the last field in the tab order.
    OrdemDeTabulacao({controles[CpCodigo], controles[CpNumero], controles[CpCliente], controles[CpDescricao],
                      controles[CpSituacao], controles[CpEmissao], controles[CpVencimento], controles[CpValor],
                      controles[CpDivida], controles[CpUltimaBaixa], baixas});
    auto* layout1 = new QGridLayout(aba1);
    auto* atrasadas = new GListV(aba1);
    atrasadas->setObjectName(QStringLiteral("Grid(1)"));
    layout1->addWidget(atrasadas, 0, 0);

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    auto* raiz = new QGridLayout(this);
    raiz->setContentsMargins(40, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);
    raiz->addWidget(browse, 0, 0);

    // Each adapter passes on only the arguments its handler uses. The overdue handler ignores the
    // row values and the ok and message outputs.
    DeclaraGrade(baixas, kTabelaBaixas,
                 [this](int, const QVariantList& c, int op, int, int col, bool& ok, int& saida,
                        QString& msg) { return TrataGradeBaixas(c, op, col, ok, saida, msg); });
    DeclaraGrade(atrasadas, kTabelaContasrc,
                 [this](int, const QVariantList&, int op, int, int col, bool&, int& saida, QString&) {
                     return TrataGradeAtrasadas(op, col, saida);
                 });
    UsaTabela(kTabelaContasrc);
    resize(PixelsX(9600), PixelsY(7200));
    CarregaForm();
    // The overdue list is only shown, whatever the rights.
    atrasadas->SetAllowInsert(false);
    atrasadas->SetAllowEdit(false);
    atrasadas->SetAllowDelete(false);
}

frmContasrc::~frmContasrc() = default;

// Type, mask, width and list are applied after the table column, so the table row overrides what
// the column gives. The two non-editable fields are the code and the date of the last settlement.
void frmContasrc::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaContasrc) : nullptr;
    for (int i = 0; i < NumCampos; ++i) {
        const DefinicaoCampoContasrc& d = kCamposContasrc[i];
        auto* controle = findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i));
        auto* c = new FormataCampos(this);
        c->SetCtPri(controle);
        if (tabela)
            if (const GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(d.coluna)))
                c->DefineColuna(*coluna);
        c->SetDataType(d.tipo);
        if (*d.mascara) c->SetMask(QString::fromUtf8(d.mascara));
        if (d.largura) c->SetMaxLength(d.largura);
        if (d.lista) c->SetListFields(*d.lista);
        if (d.botao >= 0) {
            c->CriaCtFdo(i);
            c->SetCtBot(d.botao,
                        findChild<QWidget*>(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao)));
        }
        // Both codes are filled with "0".
        if (i == CpCodigo || i == CpCliente) c->StuffChar = QStringLiteral("0");
        if (!d.editavel) {
            c->Editable = false;
            c->SetLocked(true);
            c->SetBackColor(kCinzaContasrc);
        }
        // The client field lists the Clientes table by name, stores the client's code, and ties
        // the "P" button as button 1.
        if (i == CpCliente) {
            c->SetDataBase(banco);
            c->SetSource(QStringLiteral("Clientes"));
            c->SetListFields(QStringLiteral("Nome do cliente; Código do cliente"));
            c->SetBoundColumn(QStringLiteral("Código do cliente"));
            c->SetOrderFields(QStringLiteral("Nome do cliente"));
            c->PesqModoAbertura = 2;
            c->SetPesqFieldCapture(QStringLiteral("Clientes.[Código do cliente]"));
            c->SetCtBot(1, findChild<QWidget*>(QStringLiteral("bottxtCampo9(1)")));
        }
        AdicionaCampo(c);
        TextoDoCampo(i, rotulos_[size_t(i)], d.rotulo, d.dica);
    }
    tabs_->setTabText(0, CarregaResString(17285));
    tabs_->setTabText(1, CarregaResString(17286));
    DefinePesquisa(CpCliente);
}

// Only the overdue list is made read-only here. The settlement grid keeps the permissions it
// already has.
void frmContasrc::ColunasDaGrade(int indice, GListV& grade) {
    if (indice == GradeBaixas) {
        AdicionaColunas(grade, kColunasBaixas);
        return;
    }
    grade.SetAllowInsert(false);
    grade.SetAllowEdit(false);
    grade.SetAllowDelete(false);
    AdicionaColunas(grade, kColunasAtrasadas);
}

// Every reposition also rereads the overdue list, so saves elsewhere show up in it.
void frmContasrc::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    LeAtrasadas();
}

// The overdue list reads the accounts as they are now: a save or a settlement in any window
// repositions the open forms, and this one reads its list again. While its page is hidden the
// reading waits until the page is shown.
void frmContasrc::LeAtrasadas() {
    GListV* g = Grid().value(GradeAtrasadas);
    // Nothing is read before the first showing, without the grid, or while the grid's status is
    // anything other than 1.
    if (vgPriVez() || !g || g->Status() != 1) return;
    // The reading is deferred only once the grid has a source. The first reading happens even
    // while the page is hidden.
    if (!g->Source().isEmpty() && tabs_ && tabs_->currentIndex() != 1) {
        atrasadasPorLer_ = true;
        return;
    }
    atrasadasPorLer_ = false;
    Ignora([&] {
        int saida = -1;
        // Uses the same SQL the grid's callback supplies, built with today's date.
        const QString sql = TrataGradeAtrasadas(RETORNO_SQL_DETALHE, -1, saida).toString();
        if (!g->Source().isEmpty()) g->CloseRecordset();
        g->OpenRecordSet(sql, 1, false);
    });
}

void frmContasrc::DefinePesquisa(int indice) {
    if (indice != CpCliente) return;
    if (FormataCampos* c = txtCampoTab(CpCliente)) Ignora([c] { c->SetPesqSQLExpression(kPesquisaCliente); });
}

// Origin 1 copies the screen as shown. Any other origin converts the current row by the field's
// declared type: null text becomes an empty string, a null number becomes 0.0, and dates stay raw.
void frmContasrc::CarregaVariaveis(int origem) {
    if (origem == 1) {
        for (int i = 0; i < NumCampos; ++i)
            if (FormataCampos* c = txtCampoTab(i)) var_[size_t(i)] = c->ValorDaTela();
        return;
    }
    // With no current row, var_ keeps its earlier values.
    if (!TemLinhaAtual(vgTb())) return;
    for (int i = 0; i < NumCampos; ++i) {
        const QString coluna = QString::fromUtf8(kCamposContasrc[i].coluna);
        const QVariant v = vgTb()->FieldValue(coluna);
        if (kCamposContasrc[i].tipo == TIPO_TEXTO)
            var_[size_t(i)] = v.isNull() ? QString() : v.toString();
        else if (kCamposContasrc[i].tipo == TIPO_NUMERICO)
            var_[size_t(i)] = v.isNull() ? 0.0 : v.toDouble();
        else
            var_[size_t(i)] = v;
    }
}

QVariantList frmContasrc::ChaveDoRegistro() const {
    return {var_[CpCodigo]};
}

// Read from the current row rather than var_, so the grid callbacks use the saved account's code.
QString frmContasrc::CodigoConta() const {
    return TextoDaLinha(kCodigoContasrc);
}

QString frmContasrc::Valida(short& coluna) {
    const QString cliente = var_[CpCliente].toString().trimmed();
    // The query runs even for an empty code, and an empty code counts as not found. finish
    // releases the query before the checks.
    QSqlQuery q = Banco(vgTb()).Execute(
        QStringLiteral("SELECT [Código do cliente] FROM Clientes WHERE [Código do cliente] = ?"), {cliente});
    const bool achou = !cliente.isEmpty() && q.next();
    q.finish();
    const auto semData = [](const QVariant& v) { return Vazio(v) || !EhData(v); };
    struct Verificacao {
        bool falha;
        const char* mensagem;
        short campo;
    };
    // The first failing entry wins, and the client lookup comes first. Each column is the field
    // number plus one. A value of 0, for example, reports "Valor inválido!" at column 6 (CpValor
    // is 5).
    const Verificacao verificacoes[] = {
        {!achou, "Clientes não cadastrado", -1},
        {semData(var_[CpEmissao]), "Data de emissão não pode ser vazio.", 4},
        {semData(var_[CpVencimento]), "Data de vencimento não pode ser vazio.", 5},
        {NumeroContasrc(var_[CpValor]) <= Dinheiro(), "Valor inválido!", 6},
        {Vazio(var_[CpSituacao]), "Situação da conta não pode ser vazio!", 9},
        {cliente.isEmpty(), "Cliente não pode ser vazio!", 10},
    };
    for (const Verificacao& v : verificacoes)
        if (v.falha) {
            coluna = v.campo;
            return QString::fromUtf8(v.mensagem);
        }
    return {};
}

QString frmContasrc::ExecutaCodigo(int codigo, short& coluna) {
    switch (codigo) {
    case ExDesfazGeradosExclusao: {
        CarregaVariaveis(0);
        GDataBase& banco = Banco(vgTb());
        const QString conta = CodigoConta();
        // The count is taken twice: before deletion, to check the right, and after it, to see
        // whether anything remains.
        const auto linhas = [&] {
            QSqlQuery q = banco.Execute(
                QStringLiteral("SELECT Count(*) FROM [Dados da baixa cr] WHERE [Código conta receber] = ?"),
                {conta});
            return q.next() ? q.value(0).toLongLong() : 0;
        };
        // Without the right to delete settlement rows the account keeps them, and so stays.
        if (linhas() > 0 && !TemDireito(kTabelaBaixas, kDireitoExclusao))
            throw GErro(3201, QStringLiteral("frmContasrc"), CarregaResString(kTextoSemDireitoBaixas));
        GListV* g = Grid().value(GradeBaixas);
        if (!g) return {};
        // The error number is cleared before the deletion and read after it, so any error the
        // deletion leaves is thrown as a GErro.
        DBox::Instancia().NumErro(0);
        g->DeleteRecords(true, false);
        if (DBox::Instancia().NumErro() != 0)
            throw GErro(DBox::Instancia().NumErro(), QStringLiteral("frmContasrc"),
                        DBox::Instancia().Description);
        // Rows still present after the deletion block the account's deletion with the same
        // refusal.
        if (linhas() > 0)
            throw GErro(3201, QStringLiteral("frmContasrc"), CarregaResString(kTextoSemDireitoBaixas));
        return {};
    }
    case ExGeraDependentes: {
        CarregaVariaveis(0);
        GRecordSet* tb = vgTb();
        QSqlQuery q = Banco(tb).Execute(
            QStringLiteral("SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] = ?"),
            {var_[CpCliente]});
        // A client code that is not found writes a null name.
        const QVariant nome = q.next() ? q.value(0) : QVariant();
        q.finish();
        // The name is written through Edit, SetFieldValue and Update on the record set after
        // RecordsetProprio is called.
        RecordsetProprio(tb);
        tb->Edit();
        tb->SetFieldValue(QStringLiteral("Nome do cliente"), nome);
        tb->Update();
        return {};
    }
    case ExDesfazGerados:
        CarregaVariaveis(0);
        return {};
    case ExCamposNoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        // Only a new account goes through AplicaDividaDaContaNova after its fields are copied into
        // the row.
        if (vgSituacao() == SitIncluindo && vgTb()) AplicaDividaDaContaNova(*vgTb());
        return r;
    }
    case ExNovoRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        DefinePesquisa(CpCliente);
        return r;
    }
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        DefinePesquisa(CpCliente);
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

// The entry defaults while inserting or editing: today's dates, the value as the debt, "ABERTO".
void frmContasrc::PadraoAoEntrar(int indice) {
    // The client's search is reset on every entry to that field, even while only viewing.
    if (indice == CpCliente) DefinePesquisa(CpCliente);
    if (vgSituacao() == SitVendo || vgPriVez()) return;
    FormataCampos* c = txtCampoTab(indice);
    if (!c) return;
    Ignora([&] {
        QVariant padrao;
        switch (indice) {
        case CpEmissao:
        case CpVencimento:
            if (Vazio(c->ValorDaTela())) padrao = QVariant::fromValue(VbDate::DeData(Hoje()));
            break;
        case CpDivida:
            // A zero debt takes the value from var_ as last loaded. With Valor 150,00 and Dívida
            // 0, the debt becomes 150.0.
            if (NumeroContasrc(c->Value()) == Dinheiro()) padrao = NumeroContasrc(var_[CpValor]).ParaDouble();
            break;
        case CpSituacao:
            if (Vazio(c->Value())) padrao = QStringLiteral("ABERTO");
            break;
        default:
            break;
        }
        // With nothing to set, the variables are not reloaded.
        if (!padrao.isValid()) return;
        c->SetValue(padrao);
        // Reloads var_ so later defaults, such as the debt from the value, see this field's new
        // content.
        CarregaVariaveis(1);
    });
}

void frmContasrc::CampoEntrou(int indice) {
    PadraoAoEntrar(indice);
}

// Reads the stored row, not the edited cells, so the amount given back is the one applied when the
// row was saved. With no current row it does nothing.
void frmContasrc::DevolveLinhaGravada() {
    GRecordSet* rs = RecordsetDaGrade(GradeBaixas);
    if (!TemLinhaAtual(rs)) return;
    const Dinheiro valor =
        BaixaContaReceber::ValorDaLinha(DinheiroDe(rs->FieldValue(QStringLiteral("Valor pago"))),
                                        DinheiroDe(rs->FieldValue(QStringLiteral("Juros"))),
                                        DinheiroDe(rs->FieldValue(QStringLiteral("Descontos"))));
    const QString conta = CodigoConta();
    NaConta([&] { BaixaContaReceber(Banco(vgTb())).Devolve(conta, valor); });
}

QVariant frmContasrc::TrataGradeBaixas(const QVariantList& Columns, int op, int Column, bool& ok,
                                       int& errColumn, QString& errorMessage) {
    GListV* grade = Grid().value(GradeBaixas);
    switch (op) {
    case RETORNO_VALIDATE_DATA: {
        const auto recusa = [&](int coluna, const char* mensagem) {
            ok = false;
            errColumn = coluna;
            errorMessage = QString::fromUtf8(mensagem);
        };
        // The date is always checked. The amount checks run only when Column is below 1. A check
        // on a single column from 1 up tests only the date.
        if (Vazio(Columns.value(0)) || !DataDeContasrc(Columns.value(0)).isValid())
            recusa(1, "Data da baixa inválida.");
        else if (Column < 1 && NumeroContasrc(Columns.value(4)) <= Dinheiro())
            recusa(5, "Valor pago invalido.");
        else if (Column < 1 && NumeroContasrc(Columns.value(5)) <= Dinheiro())
            recusa(6, "Vr. dívida antes inválido.");
        return {};
    }
    // An edit gives back the stored amount here and applies the new one in AFTER_UPDATE, so the
    // account changes by the difference.
    case RETORNO_BEFORE_DELETE:
    case RETORNO_BEFORE_EDIT:
        DevolveLinhaGravada();
        return {};
    case RETORNO_BEFORE_UPDATE: {
        GRecordSet* rs = RecordsetDaGrade(GradeBaixas);
        if (!rs) return {};
        const QString conta = CodigoConta();
        // Drawn in the row's transaction: a row that fails takes its number back with it.
        if (grade && grade->Status() == kGradeIncluindo)
            rs->SetFieldValue(kLancamento,
                              ProximoSequencial(Banco(vgTb()), kTabelaBaixas, kLancamento, 0, 1, {conta}));
        // Every saved row is tied to the account by its code.
        rs->SetFieldValue(kCodigoContasrc, conta);
        return {};
    }
    case RETORNO_AFTER_UPDATE: {
        // Uses the cells by position: 4 paid, 2 interest, 3 discounts, with the date from cell 0.
        const Dinheiro valor = BaixaContaReceber::ValorDaLinha(NumeroContasrc(Columns.value(4)),
                                                               NumeroContasrc(Columns.value(2)),
                                                               NumeroContasrc(Columns.value(3)));
        const QDate data = DataDeContasrc(Columns.value(0));
        const QString conta = CodigoConta();
        NaConta([&] { BaixaContaReceber(Banco(vgTb())).Aplica(conta, valor, data); });
        return {};
    }
    case RETORNO_DEFAULT_VALUE: {
        // Answers only for the column the cursor is on. The debt is read before the column is
        // known.
        if (!grade || grade->Col() != Column) return {};
        const Dinheiro divida = BaixaContaReceber(Banco(vgTb())).Divida(CodigoConta());
        if (Column == 1) return QVariant::fromValue(VbDate::DeData(Hoje()));
        // With a debt of 100, interest of 5 and discounts of 2, the paid value defaults to 103.
        if (Column == 5)
            return (divida + NumeroContasrc(Columns.value(2)) - NumeroContasrc(Columns.value(3)))
                .ParaDouble();
        if (Column == 6) return divida.ParaDouble();
        return {};
    }
    case RETORNO_SQL_DETALHE:
        return TrocaClausulaSQL(QStringLiteral("SELECT * FROM [Dados da baixa cr]"), SQL_WHERE,
                                QStringLiteral("[Código conta receber] = ") + LiteralTexto(CodigoConta()));
    default:
        return {};
    }
}

QVariant frmContasrc::TrataGradeAtrasadas(int op, int Column, int& errColumn) {
    switch (op) {
    case RETORNO_GET_COLUMN_VALUE: {
        // Only the interest and total columns are computed. Every other column shows its field.
        if (Column != kColunaJuros && Column != kColunaTotal) return {};
        GRecordSet* rs = RecordsetDaGrade(GradeAtrasadas);
        if (!TemLinhaAtual(rs)) return {};
        // The overdue case takes the row's due date, last settlement date and debt, and interest
        // runs to today with the system's parameters.
        const ContaEmAtraso conta{DataDeContasrc(rs->FieldValue(QStringLiteral("Data vencimento"))),
                                  DataDeContasrc(rs->FieldValue(QStringLiteral("Data última baixa"))),
                                  DinheiroDe(rs->FieldValue(kDividaContasrc))};
        const auto juros = JurosAtraso(ParametrosJuros::DoSistema()).Calcula(conta, Hoje());
        errColumn = kVerdadeiro;
        // Without a rate the cells stay empty.
        if (!juros) return QString();
        // The cell takes text, as the old runtime wrote a number: the settings' separator.
        return CStr((Column == kColunaJuros ? *juros : conta.divida + *juros).ParaDouble());
    }
    case RETORNO_SQL_DETALHE:
        // The list holds open accounts whose due date is before today. Today's literal goes
        // through CONVERT with style 120.
        return TrocaClausulaSQL(QStringLiteral("SELECT * FROM [Contas a receber]"), SQL_WHERE,
                                QStringLiteral("([Situação da conta] = 'ABERTO') AND [Data vencimento] < "
                                               "CONVERT(VARCHAR, ") +
                                    LiteralData(VbDate::DeData(Hoje())) + QStringLiteral(", 120)"));
    default:
        return {};
    }
}

} // namespace zorv
