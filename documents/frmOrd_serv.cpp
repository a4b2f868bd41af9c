/*
 * The service-order form: it builds its header fields from a definition table, adds two check
 * boxes, four buttons, and items and payments grids in tabs, then hands saving and navigation to
 * ModeloCadastro through the overridden hooks. The working values in v_ are read either from the
 * screen or from the current record, and most steps reload them first. The vehicle and customer
 * are then looked up by v_.placa, and the lookup results feed the shown customer name, validation
 * and the Km update. situacaoAntesDoSave_ carries the situation from the undo or new-record hooks
 * to AposCommit, so item dates are rewritten only after saving an edit.
 */
#include "frmOrd_serv.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>

#include "CaixaMensagem.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "ItensOrdemServico.h"
#include "LiteralSQL.h"
#include "PagamentosOrdemServico.h"
#include "GFigura.h"
#include "ArranjoForm.h"
#include "LogoLateral.h"
#include "RegistroForms.h"
#include "Recursos.h"
#include "Relogio.h"
#include "Numeros.h"
#include "Twips.h"
#include "VbDate.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

// The table's name serves as the form's identity, as the table whose columns bind the fields, and
// as the table passed to UsaTabela.
const QString kTabelaOrd_serv = QStringLiteral("Ordem de serviço");
constexpr int kFormIdOrd_serv = 309;
constexpr int kTextoTituloOrd_serv = 12000;
constexpr int kTextoLogo = 12001;
constexpr int kTextoMolduraOrd_serv = 12002;
constexpr int kTextoAVista = 12003;
constexpr int kTextoDescontoPerc = 12004;
constexpr int kTextoGerarOrd_serv = 12028;
constexpr int kTextoMolduraVeiculo = 19500;
constexpr int kTextoMolduraEntrada = 19501;
constexpr int kTextoMolduraTotaisOrd_serv = 19502;
constexpr int kFiguraLista = 3;
// The pipe-separated choices offered by the situation field (txtCp(17)) through its RowSource.
const QString kSituacoes = QStringLiteral("ABERTA|FECHADA|AGUARDANDO PEÇAS|PENDENTE");
// The plate field's search: each vehicle with its owner's name, joined on the customer code and
// sorted by plate; DefinePesquisaPlaca takes the plate column from the chosen row.
const QString kPesquisaPlaca = QStringLiteral(
    "SELECT [Veiculos do cliente].[Placa ou chassi], Clientes.[Nome do cliente], [Veiculos do cliente].Marca, "
    "[Veiculos do cliente].Modelo, [Veiculos do cliente].Ano, [Veiculos do cliente].Cor FROM [Veiculos do cliente], "
    "Clientes WHERE ([Veiculos do cliente].[Código do cliente] = Clientes.[Código do cliente]) ORDER BY [Veiculos do "
    "cliente].[Placa ou chassi]");

// The header's fields: txtCp number, column ("" for an unbound one), editable, label and tooltip texts.
struct DefCampoOrd_serv {
    // The position in kCamposOrd_serv must equal this number, because CarregaVariaveis indexes the
    // array directly by field number.
    int indice;
    // An empty name leaves the control unbound; in record mode such a field reads as null.
    const char* coluna;
    bool editavel;
    int rotulo; // 0: no label
    int dica;
};
// The entries run from 0 to 20 in order and are added in this order. Entries 10 and 18 have no
// label and their controls are hidden. Entries 2, 9, 11 and 12 are unbound.
const DefCampoOrd_serv kCamposOrd_serv[] = {
    {0, "Código da os", false, 12008, 12009},
    {1, "Placa ou chassi", true, 12010, 12011},
    {2, "", false, 12039, 12040},
    {3, "Defeito reclamado", true, 12024, 12025},
    {4, "Informações adicionais", true, 12026, 12027},
    {5, "Valor total peças", false, 12029, 12030},
    {6, "Valor total", false, 12031, 12032},
    {7, "Km atual", true, 12012, 12013},
    {8, "", false, 12041, 12042},
    {9, "", false, 12039, 12040},
    {10, "Nome do cliente", false, 0, 0},
    {11, "", true, 12043, 12044},
    {12, "", true, 12045, 12046},
    {13, "Data entrada", true, 12016, 12017},
    {14, "Hora entrada", true, 12018, 12019},
    {15, "Data saída", true, 12020, 12021},
    {16, "Hora saída", true, 12022, 12023},
    {17, "Situação da os", true, 12014, 12015},
    {18, "Código do cliente", false, 0, 0},
    {19, "Desconto", true, 12035, 12036},
    {20, "Valor total liq", false, 12037, 12038},
};
// The 21 header fields are added first; ChkCp(1) is then added before ChkCp(0), which gives these
// indices 21 and 22.
constexpr int kCampoChkDesc = 21; // ChkCp(1), bound to "Desc por perc"
constexpr int kCampoChkAVista = 22; // ChkCp(0)

// A null value becomes an empty QString; any other value passes through unchanged before toString.
QVariant TextoOrd_serv(const QVariant& v) {
    return v.isNull() ? QVariant(QString()) : v;
}

} // namespace

// The identity fields are set first. MontaControles then builds the controls, and only afterwards
// does UsaTabela bind the table and CarregaForm load the form.
frmOrd_serv::frmOrd_serv(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmOrd_serv"));
    vgFormID_ = kFormIdOrd_serv;
    vgIdentTab_ = kTabelaOrd_serv;
    vgIndDefault_ = QStringLiteral("Código da os");
    vgUltimoTabIndex_ = 28;
    textoTitulo_ = kTextoTituloOrd_serv;
    abertura_ = AbreUltimo;
    chaveContada_ = QStringLiteral("Código da os");
    logotipo_ = CarregaResString(kTextoLogo);
    eventosTransacao_ = true;
    MontaControles();
    UsaTabela(kTabelaOrd_serv);
    CarregaForm();
}

frmOrd_serv::~frmOrd_serv() = default;

// QList::value gives nullptr for an index out of range, so a missing button yields null rather
// than a crash; ChkCp works the same way.
GBotao* frmOrd_serv::Botao(int i) const {
    return botoes_.value(i);
}

QCheckBox* frmOrd_serv::ChkCp(int i) const {
    return checks_.value(i);
}

void frmOrd_serv::MontaControles() {
    QWidget* painel = CriaPainel0();
    auto* raiz = new QGridLayout(this);
    // The left margin leaves room for the side logo's width, converted from twips, plus the
    // 4-pixel border.
    raiz->setContentsMargins(PixelsX(kLarguraLogoLateralTw) + 4, 4, 4, 4);
    raiz->addWidget(painel, 0, 0);

    GDataBase* banco = BancoAplicacao();
    // Without a database or table the fields are still created, but none of them is bound to a
    // column.
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaOrd_serv) : nullptr;
    abas_ = new QTabWidget(painel);
    abas_->setObjectName(QStringLiteral("Tab1"));
    auto* abaItens = new QWidget(abas_);
    auto* abaPagamentos = new QWidget(abas_);
    auto* abaObs = new QWidget(abas_);
    abas_->addTab(abaItens, CarregaResString(12005));
    abas_->addTab(abaPagamentos, CarregaResString(12006));
    abas_->addTab(abaObs, CarregaResString(12007));

    QMap<int, QWidget*> controles;
    QMap<int, QLabel*> rotulos;
    for (const DefCampoOrd_serv& d : kCamposOrd_serv) {
        const QString nomeColuna = QString::fromUtf8(d.coluna);
        const GColumn* c = tabela && !nomeColuna.isEmpty() ? tabela->Columns().Item(nomeColuna) : nullptr;
        // Only the complaint and the notes (3 and 4) are multi-line; they are later placed in the
        // notes tab rather than the header frames.
        const bool memo = d.indice == 3 || d.indice == 4;
        QWidget* controle = memo ? static_cast<QWidget*>(new QPlainTextEdit(painel)) : new QLineEdit(painel);
        controle->setObjectName(QStringLiteral("txtCp(%1)").arg(d.indice));
        if (c) controle->setProperty("DataField", c->Name());
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(controle);
        if (c) campo->DefineColuna(*c);
        campo->Editable = d.editavel;
        // Per-field settings: 2 and 9 show the customer's name (50 characters); 8 is the numeric
        // live net; 12 holds the installment count; 11 is a lookup over the forms of payment; 17
        // lists the situations.
        switch (d.indice) {
        case 2:
        case 9:
            campo->SetMask(QStringLiteral("@!"));
            campo->SetMaxLength(50);
            break;
        case 8:
            campo->SetDataType(1);
            campo->SetMask(QStringLiteral("9.999.999,99"));
            break;
        case 12:
            campo->SetDataType(1);
            campo->SetMask(QStringLiteral("99"));
            break;
        case 11:
            campo->SetMask(QStringLiteral("@!"));
            campo->SetSource(QStringLiteral("Formas de pagamento"));
            campo->SetDataBase(banco);
            campo->SetBoundColumn(QStringLiteral("Descrição da forma"));
            campo->SetListFields(QStringLiteral("Descrição da forma"));
            campo->SetShowFields(QStringLiteral("Descrição da forma"));
            campo->SetOrderFields(QStringLiteral("Descrição da forma"));
            break;
        case 17:
            campo->RowSource = kSituacoes;
            break;
        default:
            break;
        }
        AdicionaCampo(campo);
        QLabel* rotulo = d.rotulo ? new QLabel(painel) : nullptr;
        if (rotulo) TextoDoCampo(d.indice, rotulo, d.rotulo, d.dica);
        // Kept so that AjustaRotuloDesconto can switch the discount label between its value and
        // percentage texts.
        if (d.indice == 19) lblDesconto_ = rotulo;
        // The customer's name and code are held as values only; AjustaRotuloDesconto hides them
        // again on each refresh.
        if (d.indice == 10 || d.indice == 18) controle->hide();
        controles[d.indice] = controle;
        rotulos[d.indice] = rotulo;
    }
    // Imprime reads the order code for its filter from Lblcod_os.
    Lblcod_os = txtCampoTab(0);
    Lblcod_cli = txtCampoTab(18);

    // The two check boxes: ChkCp(1) bound to "Desc por perc", ChkCp(0) the installments' switch.
    for (int i = 0; i < 2; ++i) {
        auto* chk = new QCheckBox(i == 0 ? CarregaResString(kTextoAVista) : CarregaResString(12033), painel);
        chk->setObjectName(QStringLiteral("ChkCp(%1)").arg(i));
        checks_ << chk;
    }
    // The reversed order makes ChkCp(1), the one bound to "Desc por perc", field 21 and ChkCp(0)
    // field 22, as kCampoChkDesc and kCampoChkAVista expect.
    for (int i : {1, 0}) {
        auto* campo = new FormataCampos(this);
        if (i == 1) {
            checks_[1]->setProperty("DataField", QStringLiteral("Desc por perc"));
            if (tabela) campo->DefineColuna(*tabela->Columns().Item(QStringLiteral("Desc por perc")));
        }
        campo->SetCtPri(checks_[i]);
        campo->SetDataType(5);
        AdicionaCampo(campo);
    }

    for (int i = 0; i < 4; ++i) {
        auto* b = new GBotao(painel);
        b->setObjectName(QStringLiteral("Botao(%1)").arg(i));
        botoes_ << b;
        connect(b, &GBotao::Click, this, [this, i] {
            // Clicks are ignored while vgPriVez is nonzero.
            if (vgPriVez() != 0) return;
            switch (i) {
            case 0:
                GeraParcelas();
                break;
            case 1:
                Imprime(QStringLiteral("frmRel00313"));
                break;
            case 2:
                ImportaOrcamento();
                break;
            case 3:
                Imprime(QStringLiteral("frmRel00639"));
                break;
            }
        });
    }
    botoes_[0]->SetCaption(CarregaResString(kTextoGerarOrd_serv));
    botoes_[0]->SetCaptionAlign(4); // the caption right of the picture
    botoes_[0]->SetCaptionOffset(60);
    botoes_[0]->SetPicture(GFigura::DeRecurso(3505));
    botoes_[0]->SetPictureDisabled(GFigura::DeRecurso(3506));
    botoes_[1]->SetPicture(GFigura::DeRecurso(3507));
    botoes_[1]->SetPictureMouseOver(GFigura::DeRecurso(3508));
    botoes_[2]->SetPicture(GFigura::DeRecurso(3509));
    botoes_[3]->SetPicture(GFigura::DeRecurso(3510));
    botoes_[3]->SetPictureMouseOver(GFigura::DeRecurso(3511));
    botoes_[1]->setToolTip(CarregaResString(12047));
    botoes_[2]->setToolTip(CarregaResString(12048));
    botoes_[3]->setToolTip(CarregaResString(12049));
    // The import dialog belongs to the quotation import; until it is registered the button waits.
    botoes_[2]->setEnabled(RegistroForms::Instancia().TemForm(QStringLiteral("frmFrm00638")));
    for (int i : {1, 2, 3})
        botoes_[i]->setFixedSize(36, 36);
    // Button 0 keeps at least 100 x 36 pixels and grows with its captioned picture.
    botoes_[0]->setFixedSize(botoes_[0]->sizeHint().expandedTo(QSize(100, 36)));

    // The header in the order the clerk fills it, one frame under the other so that the form
    // fits an 800 x 600 screen: the vehicle and its owner, the print and import buttons beside
    // them; when it came in, how far it ran and where the order stands; then the totals on two
    // rows, the live net beside the stored.
    const auto par = [&](MolduraCampos& m, int i) -> MolduraCampos& { return m.Campo(rotulos[i], controles[i]); };
    MolduraCampos veiculo(painel, CarregaResString(kTextoMolduraVeiculo));
    par(veiculo, 0);
    par(veiculo, 1);
    par(veiculo, 2);
    MolduraCampos entrada(painel, CarregaResString(kTextoMolduraEntrada));
    par(entrada, 13);
    par(entrada, 14);
    par(entrada, 7);
    par(entrada.Linha(), 15);
    par(entrada, 16);
    par(entrada, 17);
    MolduraCampos totais(painel, CarregaResString(kTextoMolduraTotaisOrd_serv));
    par(totais, 5);
    par(totais, 6);
    par(totais, 19);
    totais.Controle(checks_[1]);
    par(totais.Linha(), 20);
    par(totais, 8);

    auto* barra = new QHBoxLayout;
    // In the bar: the order report, the second report, then the import.
    for (int i : {1, 3, 2})
        barra->addWidget(botoes_[i]);
    barra->addStretch(1);

    auto* cabecalho = new QGridLayout(painel);
    cabecalho->setContentsMargins(0, 0, 0, 0);
    cabecalho->addWidget(veiculo.Caixa(), 0, 0);
    cabecalho->addLayout(barra, 0, 1);
    cabecalho->addWidget(entrada.Caixa(), 1, 0, 1, 2);
    cabecalho->addWidget(totais.Caixa(), 2, 0, 1, 2);
    // The tabs take row 3, the only stretching row, so that extra height goes to the grids.
    cabecalho->addWidget(abas_, 3, 0, 1, 2);
    cabecalho->setRowStretch(3, 1);
    cabecalho->setColumnStretch(1, 1);

    // Items; payments with the installments' frame beside them; the complaint and the notes.
    itens_ = new GListV(abaItens);
    itens_->setObjectName(QStringLiteral("Grid(0)"));
    auto* layItens = new QVBoxLayout(abaItens);
    layItens->addWidget(itens_);
    pagamentos_ = new GListV(abaPagamentos);
    pagamentos_->setObjectName(QStringLiteral("Grid(1)"));
    MolduraCampos parcelas(abaPagamentos, CarregaResString(kTextoMolduraOrd_serv));
    parcelas.Caixa()->setObjectName(QStringLiteral("Frame1"));
    par(parcelas, 11);
    par(parcelas.Linha(), 12);
    parcelas.Linha().Controle(checks_[0]);
    parcelas.Linha().Controle(botoes_[0]);
    auto* layPag = new QGridLayout(abaPagamentos);
    MolduraCampos pagador(abaPagamentos, QString());
    par(pagador, 9);
    layPag->addWidget(pagador.Caixa(), 0, 0);
    layPag->addWidget(pagamentos_, 1, 0);
    layPag->addWidget(parcelas.Caixa(), 0, 1, 2, 1, Qt::AlignTop);
    layPag->setRowStretch(1, 1);
    // Each grid is declared over its table, and its callbacks go to the handler for that grid; the
    // callback's first argument is ignored.
    DeclaraGrade(itens_, QStringLiteral("Itens da os"),
                 [this](int, const QVariantList& c, int op, int row, int col, bool& ok, int& saida, QString& msg) {
                     return TrataGradeItens(c, op, row, col, ok, saida, msg);
                 });
    DeclaraGrade(pagamentos_, QStringLiteral("Pagamentos"),
                 [this](int, const QVariantList& c, int op, int row, int col, bool& ok, int& saida, QString& msg) {
                     return TrataGradePagamentos(c, op, row, col, ok, saida, msg);
                 });
    auto* layObs = new QVBoxLayout(abaObs);
    for (int i : {3, 4}) {
        AlturaDeMemo(controles[i], 5);
        layObs->addWidget(rotulos[i]);
        layObs->addWidget(controles[i], 1);
    }

    // The hidden browse grid shares the root cell with the panel.
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    raiz->addWidget(browse, 0, 0);

    // The tab order follows the reading order: the frames, then the tabs.
    QList<QWidget*> ordem;
    // Field 20 and the live net (8) follow the percentage check box, in the order of the totals
    // frame, before the tabs.
    for (int i : {0, 1, 2, 13, 14, 7, 15, 16, 17, 5, 6, 19}) ordem << controles[i];
    OrdemDeTabulacao(ordem << checks_[1] << controles[20] << controles[8] << abas_);

    // The window size is given in twips and converted to pixels.
    resize(PixelsX(11000), PixelsY(7800));
}

// In screen mode (origem 1) each value comes from its field's screen value. In every other mode it
// comes from the current record's column, and an unbound field or a missing current row gives
// null. For example, in record mode the customer name reads the "Nome do cliente" column.
void frmOrd_serv::CarregaVariaveis(int origem) {
    const auto campo = [&](int i) -> QVariant {
        if (origem == 1) {
            FormataCampos* c = txtCampoTab(i);
            return c ? c->ValorDaTela() : QVariant();
        }
        const DefCampoOrd_serv& d = kCamposOrd_serv[i];
        GRecordSet* tb = vgTb();
        if (!*d.coluna || !TemLinhaAtual(tb)) return {};
        return tb->FieldValue(QString::fromUtf8(d.coluna));
    };
    v_.codigo = TextoOrd_serv(campo(0)).toString();
    v_.placa = TextoOrd_serv(campo(1)).toString();
    v_.defeito = TextoOrd_serv(campo(3)).toString();
    v_.informacoes = TextoOrd_serv(campo(4)).toString();
    v_.totalPecas = DinheiroDe(campo(5));
    v_.nomeCliente = TextoOrd_serv(campo(10)).toString();
    // A non-numeric Km gives 0, which Valida refuses.
    v_.km = campo(7).toInt();
    v_.total = DinheiroDe(campo(6));
    v_.codigoCliente = TextoOrd_serv(campo(18)).toString();
    v_.dataEntrada = campo(13);
    v_.horaEntrada = campo(14);
    v_.dataSaida = campo(15);
    v_.horaSaida = campo(16);
    v_.situacao = TextoOrd_serv(campo(17)).toString();
    v_.desconto = DinheiroDe(campo(19));
    v_.totalLiquido = DinheiroDe(campo(20));
    if (origem == 1) {
        // The percentage flag comes from ChkCp(1) on screen, or from a nonzero "Desc por perc" in
        // the record.
        v_.descPerc = checks_.value(1) && checks_[1]->isChecked();
    } else {
        GRecordSet* tb = vgTb();
        v_.descPerc = TemLinhaAtual(tb) && tb->FieldValue(QStringLiteral("Desc por perc")).toInt() != 0;
    }
    // The installment controls are read from the screen in either mode.
    v_.formaParcelas = txtCampoTab(11) ? txtCampoTab(11)->Value().toString() : QString();
    v_.parcelas = txtCampoTab(12) ? txtCampoTab(12)->Value().toInt() : 0;
    v_.primeiraAVista = checks_.value(0) && checks_[0]->isChecked();
}

// Each run first clears every found value, so a failed or partial lookup leaves nothing from the
// previous plate. For example, if the plate is found but not its customer, veiculoLocalizado_ is
// true, clienteExiste_ false and the name empty. A GErro stops the lookup and keeps whatever was
// set up to that point.
void frmOrd_serv::LocalizaVeiculoCliente() {
    placaLocalizada_.clear();
    clienteLocalizado_.clear();
    nomeClienteLocalizado_.clear();
    veiculoLocalizado_ = clienteExiste_ = false;
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    try {
        QSqlQuery q = banco->Execute(QStringLiteral("SELECT [Placa ou chassi], [Código do cliente] FROM [Veiculos do "
                                                    "cliente] WHERE [Placa ou chassi] = ? ORDER BY [Placa ou chassi], "
                                                    "[Código do cliente]"),
                                     {v_.placa});
        if (!q.next()) return;
        veiculoLocalizado_ = true;
        placaLocalizada_ = q.value(0).toString();
        clienteLocalizado_ = q.value(1).toString();
        // The first query is released before the customer query runs on the same database.
        q.finish();
        QSqlQuery c = banco->Execute(
            QStringLiteral("SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] = ?"), {clienteLocalizado_});
        if (!c.next()) return;
        clienteExiste_ = true;
        nomeClienteLocalizado_ = c.value(0).toString();
    } catch (const GErro&) {
    }
}

// falha returns the message and sets coluna to the field number plus one; for example, Km 0 gives
// column 8. The checks stop at the first refusal: vehicle, customer, plate, Km, situation, a valid
// entry date, and then an exit date, which may be empty but must parse when given.
QString frmOrd_serv::Valida(short& coluna) {
    const auto falha = [&](int campo, const char* mensagem) {
        coluna = short(campo + 1);
        return QString::fromUtf8(mensagem);
    };
    // The vehicle and its customer are found by the plate: refused, the plate takes the keyboard.
    LocalizaVeiculoCliente();
    if (!veiculoLocalizado_) return falha(1, "Veiculos do cliente não cadastrado");
    if (!clienteExiste_) return falha(1, "Clientes não cadastrado");
    if (v_.placa.trimmed().isEmpty()) return falha(1, "Placa ou Chassi não pode ser vazio!");
    if (v_.km <= 0) return falha(7, "Km atual inválido!");
    if (v_.situacao.trimmed().isEmpty()) return falha(17, "Situação da os não pode ser vazio!");
    if (Vazio(v_.dataEntrada) || !DataDoVariant(v_.dataEntrada)) return falha(13, "Data entrada não pode ser vazio!");
    if (!Vazio(v_.dataSaida) && !DataDoVariant(v_.dataSaida)) return falha(15, "Campo DATA SAÍDA ilegal!");
    return {};
}

// The stored row is keyed by the order code alone.
QVariantList frmOrd_serv::ChaveDoRegistro() const {
    return {v_.codigo};
}

// Points the plate field's search at kPesquisaPlaca and makes it capture the plate column from the
// chosen row.
void frmOrd_serv::DefinePesquisaPlaca() {
    if (FormataCampos* c = txtCampoTab(1)) {
        c->SetPesqSQLExpression(kPesquisaPlaca);
        c->SetPesqFieldCapture(QStringLiteral("[Veiculos do cliente].[Placa ou chassi]"));
        c->PesqModoAbertura = 2;
    }
}

// The vehicle is looked up again, so the located customer and plate come from the current
// v_.placa.
void frmOrd_serv::ElevaKm() {
    LocalizaVeiculoCliente();
    GDataBase* banco = BancoAplicacao();
    // With stored Km 50000, a v_.km of 48000 changes no row, while 52000 or a NULL stored Km is
    // written; the row must match both the located customer and the plate.
    if (!banco || placaLocalizada_.isEmpty() || v_.km <= 0) return;
    // Raised only: the statement never lowers a vehicle's Km.
    banco->Execute(QStringLiteral("UPDATE [Veiculos do cliente] SET Km = ? WHERE [Código do cliente] = ? AND [Placa "
                                  "ou chassi] = ? AND (Km < ? OR Km IS NULL)"),
                   {v_.km, clienteLocalizado_, placaLocalizada_, v_.km});
}

// Both name fields, the header one and the payer one in the payments tab, show the located
// customer. The live net is recomputed from the working total and discount rather than read from
// storage.
void frmOrd_serv::AtualizaCamposCalculados() {
    for (int i : {2, 9})
        if (FormataCampos* c = txtCampoTab(i)) c->SetValue(nomeClienteLocalizado_);
    if (FormataCampos* c = txtCampoTab(8))
        c->SetValue(TotalLiquido(v_.total, {v_.descPerc, v_.desconto}).ParaDouble());
}

// The percentage label replaces label 12035 while v_.descPerc is set.
void frmOrd_serv::AjustaRotuloDesconto() {
    for (int i : {10, 18})
        if (FormataCampos* c = txtCampoTab(i)) c->SetVisible(false);
    if (lblDesconto_) lblDesconto_->setText(CarregaResString(v_.descPerc ? kTextoDescontoPerc : 12035));
}

void frmOrd_serv::HabilitaGeraParcelas() {
    // A new order is not stored yet: its series would land on the order shown before. The payment
    // form counts as the field shows it, registered or not: Gerar says when it is not.
    const bool novo = vgSituacao() == SitIncluindo || vgSituacao() == -SitIncluindo;
    const FormataCampos* forma = txtCampoTab(11);
    const bool comForma = forma && !forma->Text().trimmed().isEmpty();
    // Example: on a stored order with a payment form typed in, an installment count of 0 still
    // disables Gerar.
    if (!botoes_.isEmpty()) botoes_[0]->setEnabled(!novo && comForma && v_.parcelas != 0);
}

// The lookup comes first, because the calculated fields take the customer's name from it.
void frmOrd_serv::AtualizaExibicao() {
    LocalizaVeiculoCliente();
    AtualizaCamposCalculados();
    AjustaRotuloDesconto();
    HabilitaGeraParcelas();
}

// Values come from the record while only viewing (SitVendo), otherwise from the screen, and the
// display is then refreshed from them.
void frmOrd_serv::Reposition(bool ForceRebind, bool LockGrids) {
    ModeloCadastro::Reposition(ForceRebind, LockGrids);
    CarregaVariaveis(vgSituacao() == SitVendo ? 0 : 1);
    AtualizaExibicao();
}

// After the base toggles editing, the labels, calculated fields and Gerar's state are refreshed.
void frmOrd_serv::LigaDesligaAlterar() {
    ModeloCadastro::LigaDesligaAlterar();
    AtualizaExibicao();
}

QString frmOrd_serv::ExecutaCodigo(int codigo, short& coluna) {
    GDataBase* banco = BancoAplicacao();
    switch (codigo) {
    // Before a delete: the Km is raised from the stored values, then both grids delete their rows.
    // DBox's error number is cleared before each grid so that only this deletion's error is
    // thrown. If a grid still holds rows and the table still has rows for the order, error 3201
    // stops the delete.
    case ExDesfazGeradosExclusao: {
        CarregaVariaveis(0);
        ElevaKm();
        for (GListV* g : {itens_, pagamentos_}) {
            DBox::Instancia().NumErro(0);
            g->DeleteRecords(true, false);
            if (DBox::Instancia().NumErro() != 0)
                throw GErro(DBox::Instancia().NumErro(), QStringLiteral("frmOrd_serv"), DBox::Instancia().Description);
            // Rows the grid kept (a refused callback) stop the delete.
            GRecordSet* rs = RecordsetDaGrade(g == itens_ ? 0 : 1);
            if (rs && rs->RecordCount() > 0) {
                const QString tabela = g == itens_ ? QStringLiteral("Itens da os") : QStringLiteral("Pagamentos");
                QSqlQuery q = banco->Execute(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [Código da os] = ?").arg(tabela),
                                             {v_.codigo});
                if (q.next() && q.value(0).toLongLong() > 0)
                    throw GErro(3201, QStringLiteral("frmOrd_serv"), CarregaResString(12300));
            }
        }
        return {};
    }
    // The customer code is written and saved before ElevaKm runs. A second edit then stores the
    // customer's name, and a net figure computed from the stored "Valor total" rather than the
    // screen.
    case ExGeraDependentes: {
        CarregaVariaveis(0);
        LocalizaVeiculoCliente();
        GRecordSet* tb = vgTb();
        RecordsetProprio(tb);
        tb->Edit();
        tb->SetFieldValue(QStringLiteral("Código do cliente"), clienteLocalizado_);
        tb->Update();
        ElevaKm();
        tb->Edit();
        tb->SetFieldValue(QStringLiteral("Nome do cliente"), nomeClienteLocalizado_);
        tb->SetFieldValue(QStringLiteral("Valor total liq"),
                          TotalLiquido(DinheiroDe(tb->FieldValue(QStringLiteral("Valor total"))), {v_.descPerc, v_.desconto})
                              .ParaDouble());
        tb->Update();
        return {};
    }
    // Records the situation for AposCommit and raises the Km from the stored values.
    case ExDesfazGerados:
        situacaoAntesDoSave_ = vgSituacao();
        CarregaVariaveis(0);
        ElevaKm();
        return {};
    // On a first entry (priVez 0), the installment count is set to 1 and the cash-first box is
    // cleared before the base creates the row. Afterwards the entry hour is set to now, the
    // situation to ABERTA and the percentage box is cleared. The screen values are then reloaded
    // before the lookup and the plate search.
    case ExNovoRegistro: {
        const short priVez = PriVezNaEntrada();
        if (priVez == 0) {
            if (FormataCampos* c = txtCampoTab(12)) c->SetValue(1);
            if (checks_.value(0)) checks_[0]->setChecked(false);
        }
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        if (priVez == 0) {
            if (FormataCampos* c = txtCampoTab(14)) c->SetValue(QVariant::fromValue(VbDate::DeHora(Agora().time())));
            if (FormataCampos* c = txtCampoTab(17)) c->SetValue(QStringLiteral("ABERTA"));
            if (checks_.value(1)) checks_[1]->setChecked(false);
            CarregaVariaveis(1);
            LocalizaVeiculoCliente();
            DefinePesquisaPlaca();
        }
        situacaoAntesDoSave_ = vgSituacao();
        AtualizaExibicao();
        return r;
    }
    // After the base shows a row, the lookup and search are renewed and the cash-first box is
    // cleared, since no column holds it.
    case ExMostraRegistro: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        LocalizaVeiculoCliente();
        DefinePesquisaPlaca();
        if (checks_.value(0)) checks_[0]->setChecked(false);
        situacaoAntesDoSave_ = vgSituacao();
        AtualizaExibicao();
        return r;
    }
    case ExAposCommit:
        AposCommit();
        return {};
    // After the base locks or unlocks fields, Gerar's enabled state is recomputed.
    case ExBloqueiaCampos: {
        const QString r = ModeloCadastro::ExecutaCodigo(codigo, coluna);
        HabilitaGeraParcelas();
        return r;
    }
    default:
        return ModeloCadastro::ExecutaCodigo(codigo, coluna);
    }
}

void frmOrd_serv::AposCommit() {
    // Only after an edit of a stored order; the saved order stays saved whatever happens here.
    if (situacaoAntesDoSave_ != SitAlterando && situacaoAntesDoSave_ != -SitAlterando) return;
    // Resetting here keeps a second commit from rewriting the item dates again.
    situacaoAntesDoSave_ = SitVendo;
    CarregaVariaveis(0);
    LocalizaVeiculoCliente();
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    try {
        // Errors are shown, not thrown, so the saved order remains committed.
        ItensOrdemServico(*banco).AtualizaDataItens(v_.codigo, v_.dataEntrada);
    } catch (const GErro& e) {
        MostraErro(e, QStringLiteral("AtualizaDataItens"));
    }
}

// Defaults are set only in positive SitIncluindo or SitAlterando. Entering an empty field 13 or 15
// sets today, 14 sets the current hour, a blank 17 sets ABERTA and a zero 12 sets 1. A default
// goes through CampoAlterado so it starts the edit like typed input. The plate search is set on
// entry even when no default applies.
void frmOrd_serv::CampoEntrou(int indice) {
    const int s = vgSituacao();
    if (s != SitIncluindo && s != SitAlterando) return;
    FormataCampos* c = txtCampoTab(indice);
    if (!c) return;
    QVariant padrao;
    if ((indice == 13 || indice == 15) && Vazio(c->ValorDaTela()))
        padrao = QVariant::fromValue(VbDate::DeData(Hoje()));
    else if (indice == 14 && Vazio(c->ValorDaTela()))
        padrao = QVariant::fromValue(VbDate::DeHora(Agora().time()));
    else if (indice == 17 && c->Value().toString().trimmed().isEmpty()) padrao = QStringLiteral("ABERTA");
    else if (indice == 12 && c->Value().toInt() == 0) padrao = 1;
    if (indice == 1) DefinePesquisaPlaca();
    if (!padrao.isValid()) return;
    c->SetValue(padrao);
    CampoAlterado(indice);
}

void frmOrd_serv::CampoSaiu(int indice) {
    const int s = vgSituacao();
    // The installment fields are unbound, so leaving them reloads the screen values and
    // repositions in any situation, not only while editing.
    if (indice == 11 || indice == 12) {
        CarregaVariaveis(1);
        Reposition(false, true);
        return;
    }
    if (s != SitIncluindo && s != SitAlterando) return;
    CarregaVariaveis(1);
    AtualizaExibicao();
}

void frmOrd_serv::CampoAlterado(int indice) {
    FormataCampos* c = txtCampoTab(indice);
    // Only bound fields start an edit, and only when vgPriVez is 0.
    if (c && !c->DataField().isEmpty() && vgPriVez() == 0) IniciaAlteracao();
    CarregaVariaveis(1);
    // The payment form, the situation and both check boxes change labels or totals and so refresh
    // everything; other fields only recompute Gerar's state.
    if (indice == 11 || indice == 17 || indice == kCampoChkDesc || indice == kCampoChkAVista) AtualizaExibicao();
    else HabilitaGeraParcelas();
}

bool frmOrd_serv::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::KeyPress) {
        // A locked check box keeps the value of the working values; Tab still moves on from it.
        const bool tab =
            evento->type() == QEvent::KeyPress && (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Tab ||
                                                   static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Backtab);
        // The check box is mapped to its field: ChkCp(1) to field 21, any other box to field 22. A
        // locked field swallows the click or key.
        if (auto* chk = qobject_cast<QCheckBox*>(objeto); chk && !tab) {
            const int i = checks_.indexOf(chk);
            FormataCampos* c = txtCampoTab(i == 1 ? kCampoChkDesc : kCampoChkAVista);
            if (c && c->Locked()) return true;
        }
    }
    return ModeloCadastro::eventFilter(objeto, evento);
}

void frmOrd_serv::GeraParcelas() {
    GDataBase* banco = BancoAplicacao();
    if (!banco) return;
    // A payment form that fails ConfereLinha stops the generation before anything is read.
    if (FormataCampos* forma = txtCampoTab(11); forma && !forma->ConfereLinha()) return;
    CarregaVariaveis(1);
    try {
        // The series is generated for the current row's order code. A nonempty return is a refusal
        // that is shown to the user, and no repositioning follows.
        const QString recusa = PagamentosOrdemServico(*banco).GeraParcelas(
            TextoDaLinha(QStringLiteral("Código da os")), v_.formaParcelas, v_.parcelas, v_.primeiraAVista);
        if (!recusa.isEmpty()) {
            CaixaMensagem(recusa, CAIXA_EXCLAMACAO);
            return;
        }
    } catch (const GErro& e) {
        MostraErro(e, QStringLiteral("Ord_0001F9"));
        return;
    }
    // On success the form repositions with both flags set.
    Reposition(true, true);
}

void frmOrd_serv::Imprime(const QString& relatorio) {
    auto* principal = ctx().shell ? qobject_cast<mdiZORV*>(ctx().shell->JanelaPrincipal()) : nullptr;
    if (!principal) return;
    QWidget* janela = principal->Abre().Carrega(relatorio, true);
    if (!janela) return;
    // The report is limited to this order: its code is given as an SQL text literal after "[Código
    // da os] = ".
    janela->setProperty("vgFiltraSoUm", QStringLiteral("[Código da os] = ") + LiteralTexto(Lblcod_os->Value().toString()));
    principal->Abre().AbreRelatorio(relatorio);
    if (ctx().shell) ctx().shell->AtualizaForm(this);
}

// An enabled save action means pending changes, which must be saved before importing. If the user
// declines, nothing happens. If saving leaves the action enabled, the save did not complete and
// the import does not open.
void frmOrd_serv::ImportaOrcamento() {
    auto* principal = ctx().shell ? qobject_cast<mdiZORV*>(ctx().shell->JanelaPrincipal()) : nullptr;
    if (!principal) return;
    QAction* salva = principal->Acao(CmdSalva);
    if (salva && salva->isEnabled()) {
        if (CaixaMensagem(QStringLiteral("É preciso gravar os dados antes de importar os itens de um orçamento, deseja "
                                         "gravar?"),
                          CAIXA_SIM_NAO + CAIXA_PERGUNTA, QStringLiteral("Atenção")) != RESPOSTA_SIM)
            return;
        short coluna = 0;
        SalvaDados(this, coluna);
        if (salva->isEnabled()) return;
    }
    principal->MFrm00638();
}

// Registers the form by name with a factory that builds it under the given parent.
void RegistraOrdemServico() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmOrd_serv"), [](QWidget* p) { return new frmOrd_serv(p); });
}

} // namespace zorv
