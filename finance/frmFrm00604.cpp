/*
 * The receivables settlement dialog: a column of typed fields above a checkable list of one
 * customer's open accounts, with buttons to tick every account, confirm and cancel. Each field has
 * a FormataCampos controller, and LeCampos copies all their values into the vg* members that every
 * other step reads. Ticking a row prices its late interest at the settlement date and refills the
 * three amount fields. Confirma validates and then hands the ticked codes to the BaixaParcelas
 * service. Reactions are held off in two ways: mudandoLista_ is set while the code itself changes
 * rows, and GuardaPriVez is held while the code itself writes fields, so handlers checking
 * vgPriVez() return early.
 */
#include "frmFrm00604.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QTreeWidget>

#include "BaixaParcelas.h"
#include "CaixaMensagem.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "ContasOrdemServico.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "JurosAtraso.h"
#include "LogoLateral.h"
#include "ModeloCadastro.h"
#include "MotorBanco.h"
#include "MovimentoDaPessoa.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "Relogio.h"
#include "RepeticaoPasso.h"
#include "ServicosCadastro.h"
#include "TipoColuna.h"
#include "Twips.h"
#include "VbDate.h"
#include "cTooltips.h"

namespace zorv {

namespace {

// The dialog's number, passed to the base and shown as the start of the error window's Origem.
constexpr int kFormID = 604;
constexpr int kTitulo = 17560;
constexpr int kFiguraBotaoFrm00604 = 3;
constexpr int kTextoPergunta = 82;
constexpr int kTextoTituloFrm00604 = 1040;
constexpr int kTextoSemDireito = 17311;
constexpr int kTextoNadaBaixado = 17312;
constexpr int kTextoSemParametro = 17313;
// Permission bits, tested with & against what Permissao returns: inclusion on the settlement table
// and alteration on the receivables table.
constexpr int kDireitoInclusao = 4;
constexpr int kDireitoAlteracao = 8;
constexpr quint32 kAmareloClaroFrm00604 = 0x00C0FFFF;
// Roles on each row's ColNumero cell. kPapelJuros holds a value only while the row is counted as
// ticked; MarcaParcela relies on that.
constexpr int kPapelCodigo = Qt::UserRole;
constexpr int kPapelDivida = Qt::UserRole + 1;
constexpr int kPapelJuros = Qt::UserRole + 2;
constexpr int kPapelVencimento = Qt::UserRole + 3;
constexpr int kPapelUltimaBaixa = Qt::UserRole + 4;

// Pipe-separated choices given to the payment form field as its list.
const QString kFormas = QStringLiteral("DINHEIRO|CHEQUE|DEP. BANCÁRIO|CARTÃO");
const QString kPadraoValor = QStringLiteral("#,###,##0.00");
const QString kDataBaixaVazia = QStringLiteral("Data da baixa não pode ser vazio.");
const QString kFormaVazia = QStringLiteral("Forma de pagamento não pode ser vazio.");
const QString kAtencao = QStringLiteral("Atencão");
const QString kAtencaoAcento = QStringLiteral("Atenção");
const QString kPesquisaClienteFrm00604 = QStringLiteral(
    "SELECT Clientes.[Nome do cliente], Clientes.[Cpf ou cnpj], Clientes.[Código do cliente] FROM "
    "Clientes ORDER BY Clientes.[Nome do cliente]");

// The fields: caption, type, mask, the button's index (-1 none), its label's resource.
struct DefCampo {
    const char* titulo;
    int tipo;
    const char* mascara;
    int botao;
    int rotulo;
};
// Indexed by the Campo enum, so the entries must follow CpCliente..CpTotalSelecionado. The form's
// row order comes from kOrdemCampos instead.
const DefCampo kCamposFrm00604[frmFrm00604::NumCampos] = {
    {"Cliente", TIPO_TEXTO, "", 2, 17569},
    {"Data da Baixa", TIPO_DATA, "99/99/9999", 0, 17570},
    {"Desconto", TIPO_NUMERICO, "9.999.999,99", 0, 17571},
    {"Juros", TIPO_NUMERICO, "9.999.999,99", 0, 17572},
    {"Total", TIPO_NUMERICO, "9.999.999,99", 0, 17573},
    {"Forma PG", TIPO_TEXTO, "", 2, 17576},
    {"Total Selecionado", TIPO_NUMERICO, "9.999.999,99", -1, 17577},
};
// The order in which the fields stand on the form.
constexpr int kOrdemCampos[] = {0, 1, 5, 2, 3, 4, 6};

struct DefColuna {
    const char* titulo;
    int largura;
    Qt::Alignment alinhamento;
};
// One entry per Coluna value, in enum order. Widths are in twips and go through PixelsX; each
// alignment is used for the header and for every row's cell.
const DefColuna kColunas[] = {
    {"[X]", 700, Qt::AlignLeft},          {"Código C.R.", 1200, Qt::AlignHCenter},
    {"Nº Conta", 1200, Qt::AlignHCenter}, {"Vencimento", 1200, Qt::AlignHCenter},
    {"Últ. Baixa", 1200, Qt::AlignRight}, {"Atrazo", 800, Qt::AlignRight},
    {"Valor Div.", 1000, Qt::AlignRight},
};

// With no connection this throws GErro 91, which the callers catch like any failed statement.
GDataBase& BancoFrm00604() {
    GDataBase* b = BancoAplicacao();
    if (!b)
        throw GErro(91, QStringLiteral("frmFrm00604"), QStringLiteral("Sem conexão com o banco de dados."));
    return *b;
}

// A value whose year is 100 or less becomes an invalid QDate. The list then shows no last
// settlement and leaves the delay empty.
QDate DataDeFrm00604(GDataBase& banco, const QVariant& v) {
    const auto d = DataDoVariant(banco.MotorDoBanco().ValorDoBanco(v, TIPO_DATA));
    return d && d->Data().year() > 100 ? d->Data() : QDate();
}

// An empty value gives the default Dinheiro, the same start value the totals are summed from.
Dinheiro ValorDeFrm00604(const QVariant& v) {
    if (Vazio(v)) return {};
    return Dinheiro::DeDouble(v.toDouble());
}

// The debt comes from the integer stored under kPapelDivida, not from the formatted text in
// ColDivida.
Dinheiro Divida(const QTreeWidgetItem* item) {
    return Dinheiro::DeDezMilesimos(item->data(frmFrm00604::ColNumero, kPapelDivida).toLongLong());
}

} // namespace

// Field rows are laid out in kOrdemCampos order, so the row number differs from the field index:
// "Forma PG", index 5, lands on the third row. Inicia finds the buttons by their object names, so
// those names must stay as built here.
frmFrm00604::frmFrm00604(QWidget* parent) : ModeloTarefa(kFormID, kTitulo, parent) {
    setObjectName(QStringLiteral("frmFrm00604"));
    picLogotipo_ = new QLabel(this);
    picLogotipo_->setObjectName(QStringLiteral("picLogotipo"));
    picLogotipo_->setGeometry(0, 0, PixelsX(kLarguraLogoLateralTw), height());
    auto* raiz = new QGridLayout(this);
    // The side logo's strip stays clear of the fields.
    raiz->setContentsMargins(picLogotipo_->width() + 8, 4, 4, 4);
    int linha = 0;
    for (int i : kOrdemCampos) {
        const DefCampo& d = kCamposFrm00604[i];
        rotulos_[size_t(i)] = new QLabel(QString::fromUtf8(d.titulo), this);
        rotulos_[size_t(i)]->setObjectName(QStringLiteral("labtxtCampo%1").arg(i));
        textos_[size_t(i)] = new QLineEdit(this);
        textos_[size_t(i)]->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        raiz->addWidget(rotulos_[size_t(i)], linha, 0);
        raiz->addWidget(textos_[size_t(i)], linha, 1);
        // The customer field gets an extra search button, "P", in grid column 2. Inicia binds it
        // to the controller as button 1.
        if (i == CpCliente) {
            auto* procura = new GBotao(this);
            procura->setObjectName(QStringLiteral("bottxtCampo0(1)"));
            procura->SetCaption(QStringLiteral("P"));
            procura->setFixedSize(18, 22);
            procura->ModoExecucao();
            raiz->addWidget(procura, linha, 2);
        }
        // The name bottxtCampo<i>(<botao>) is the one Inicia's findChild looks up.
        if (d.botao >= 0) {
            auto* botao = new GBotao(this);
            botao->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao));
            botao->SetPicture(GFigura::DeRecurso(kFiguraBotaoFrm00604));
            botao->setFixedSize(18, 22);
            botao->ModoExecucao();
            raiz->addWidget(botao, linha, 3);
        }
        ++linha;
    }
    // Editing is off, so a row changes only through its check box or through Space, which
    // eventFilter handles.
    lista_ = new QTreeWidget(this);
    lista_->setObjectName(QStringLiteral("ListView"));
    lista_->setRootIsDecorated(false);
    lista_->setFrameShape(QFrame::Box);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(lista_, linha++, 0, 1, 4);
    botOk_ = new GBotao(this);
    botOk_->setObjectName(QStringLiteral("botOk"));
    botCancela_ = new GBotao(this);
    botCancela_->setObjectName(QStringLiteral("botCancela"));
    todos_ = new GBotao(this);
    todos_->setObjectName(QStringLiteral("Botao(0)"));
    auto* botoes = new QHBoxLayout;
    for (GBotao* b : {todos_, botOk_, botCancela_}) {
        // Each caption right of its picture, never under it.
        b->SetCaptionAlign(4);
        b->SetCaptionOffset(60);
        b->ModoExecucao();
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes, linha, 0, 1, 4);
    logo_ = std::make_unique<LogoLateral>();
    logo_->SetPicLogo(picLogotipo_);
    logo_->SetLogotipo(QStringLiteral("Baixa Contas a Receber"));
    logo_->SetCorIni(0x80000002);
    logo_->SetCorFim(0x8000000F);
    setFixedSize(PixelsX(8430), PixelsY(6525));
    // Called last, once every widget exists.
    Carrega();
}

// The side logo takes the inner height.
void frmFrm00604::resizeEvent(QResizeEvent* evento) {
    ModeloTarefa::resizeEvent(evento);
    // logo_ is created late in the constructor, so earlier resizes are skipped. A minimized window
    // or a zero size draws nothing.
    if (!logo_ || !picLogotipo_ || isMinimized() || width() <= 0 || height() <= 0) return;
    picLogotipo_->resize(picLogotipo_->width(), height());
    logo_->Draw(0);
}

frmFrm00604::~frmFrm00604() = default;

// Builds one controller per field, which needs the widgets the constructor made. It then sets
// captions and tooltips, wires the buttons and list signals, and ends with ExNovoRegistro to load
// the vg* members.
void frmFrm00604::Inicia() {
    botOk_->SetPicture(GFigura::DeRecurso(500));
    botCancela_->SetPicture(GFigura::DeRecurso(520));
    todos_->SetPicture(GFigura::DeRecurso(9065));
    // The connection may be null here; it is only handed to the customer field's lookup.
    GDataBase* banco = BancoAplicacao();
    for (int i = 0; i < NumCampos; ++i) {
        const DefCampo& d = kCamposFrm00604[i];
        auto* c = new FormataCampos(this);
        c->SetCtPri(textos_[size_t(i)]);
        c->SetCtTit(rotulos_[size_t(i)]);
        c->SetDataType(d.tipo);
        // An empty mask leaves the field without one.
        if (*d.mascara) c->SetMask(QString::fromUtf8(d.mascara));
        if (d.botao >= 0) {
            c->CriaCtFdo(i);
            c->SetCtBot(d.botao,
                        findChild<QWidget*>(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(d.botao)));
        }
        if (i == CpCliente) {
            c->SetDataBase(banco);
            c->SetSource(QStringLiteral("Clientes"));
            c->SetListFields(QStringLiteral("Nome do cliente; Código do cliente"));
            c->SetBoundColumn(QStringLiteral("Código do cliente"));
            c->SetOrderFields(QStringLiteral("Código do cliente"));
            c->PesqModoAbertura = 2;
            c->SetPesqFieldCapture(QStringLiteral("Clientes.[Código do cliente]"));
            c->SetCtBot(1, findChild<QWidget*>(QStringLiteral("bottxtCampo0(1)")));
        }
        if (i == CpFormaPg) c->SetListFields(kFormas);
        if (i == CpTotalSelecionado) {
            c->Editable = false;
            c->SetLocked(true);
            c->SetBackColor(kAmareloClaroFrm00604);
        }
        // The dialog's own events run after the controller's.
        textos_[size_t(i)]->setProperty("zorvCampo", i);
        textos_[size_t(i)]->installEventFilter(this);
        if (i == CpDataBaixa) connect(c, &FormataCampos::Entrou, this, &frmFrm00604::DataAoEntrar);
        // Programmatic writes happen under GuardaPriVez, so they return at once. The date is
        // compared before and after, so only a real change of the settlement date reprices the
        // ticked rows.
        connect(c, &FormataCampos::Alterado, this, [this, i] {
            if (vgPriVez()) return;
            const QDate antes = vgDataBaixa;
            LeCampos();
            if (i == CpDataBaixa && vgDataBaixa != antes) ReprecificaMarcadas();
        });
        vgFcCampo_[size_t(i)] = c;
        // An empty resource string keeps the caption from kCamposFrm00604.
        rotulos_[size_t(i)]->setText(CarregaResString(d.rotulo).isEmpty() ? rotulos_[size_t(i)]->text()
                                                                          : CarregaResString(d.rotulo));
    }
    if (vgTooltips()) {
        vgTooltips()->AddTool(botOk_, 0, CarregaResString(17565));
        vgTooltips()->AddTool(botCancela_, 0, CarregaResString(17567));
        vgTooltips()->AddTool(todos_, 0, CarregaResString(17574));
    }
    botOk_->SetCaption(CarregaResString(17566));
    botCancela_->SetCaption(CarregaResString(17568));
    todos_->SetCaption(CarregaResString(17575));

    connect(botOk_, &GBotao::Click, this, &frmFrm00604::Confirma);
    connect(botCancela_, &GBotao::Click, this, [this] { close(); });
    connect(todos_, &GBotao::Click, this, [this] {
        if (!vgPriVez()) MarcaTodas();
    });

    QStringList titulos;
    for (const DefColuna& c : kColunas)
        titulos << QString::fromUtf8(c.titulo);
    lista_->setHeaderLabels(titulos);
    for (int i = 0; i < int(std::size(kColunas)); ++i) {
        lista_->setColumnWidth(i, PixelsX(kColunas[i].largura));
        lista_->headerItem()->setTextAlignment(i, kColunas[i].alinhamento);
    }
    lista_->header()->setSectionsClickable(true);
    // Clicking the same column again flips the direction; a new column starts ascending. For
    // example, Vencimento clicked twice sorts ascending, then descending.
    connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        ordemCrescente_ = coluna == colunaOrdem_ ? !ordemCrescente_ : true;
        colunaOrdem_ = coluna;
        lista_->sortItems(coluna, ordemCrescente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    lista_->installEventFilter(this);
    // itemChanged also fires for setData and setBackground. Only the ColNumero cell is passed on,
    // and only when the code is not rebuilding rows; MarcaParcela then ignores changes that are
    // not a tick.
    connect(lista_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int coluna) {
        if (!mudandoLista_ && coluna == ColNumero) MarcaParcela(item);
    });
    Executar(ExNovoRegistro);
}

// Each controller is finalized on its own inside Ignora.
void frmFrm00604::Finaliza() {
    for (FormataCampos* c : vgFcCampo_)
        if (c) Ignora([c] { c->Finalize(); });
}

// A field without a controller reads as an empty QVariant. It gives an empty string, an invalid
// date or the default Dinheiro. The date is taken only when the value is a date and is not empty.
void frmFrm00604::LeCampos() {
    const auto valor = [&](int i) {
        return vgFcCampo_[size_t(i)] ? vgFcCampo_[size_t(i)]->Value() : QVariant();
    };
    vgCodCliente = valor(CpCliente).toString().trimmed();
    const QVariant data = valor(CpDataBaixa);
    vgDataBaixa = EhData(data) && !Vazio(data) ? DataDoVariant(data)->Data() : QDate();
    vgDesconto = ValorDeFrm00604(valor(CpDesconto));
    vgJuros = ValorDeFrm00604(valor(CpJuros));
    vgValorTotal = ValorDeFrm00604(valor(CpTotal));
    vgFormaPg = valor(CpFormaPg).toString().trimmed();
    vgTotalSelecionado = ValorDeFrm00604(valor(CpTotalSelecionado));
}

// With ExValida the result is empty when everything is valid. It is a plain message when a field
// fails, or "origem|numero|descricao" when the lookup throws. Confirma tells these apart by the
// '|'.
QString frmFrm00604::Executar(int codigo, short* vgColumn) {
    (void)vgColumn;
    switch (codigo) {
    case ExValida: {
        LeCampos();
        bool achou = false;
        try {
            RepeticaoPasso(BancoAplicacao()).Executa([&] {
                QSqlQuery q = BancoFrm00604().Execute(
                    QStringLiteral("SELECT [Código do cliente] FROM Clientes WHERE [Código do cliente] = ?"),
                    {vgCodCliente});
                // An empty code counts as not found, as does a code with no row in Clientes.
                achou = !vgCodCliente.isEmpty() && q.next();
            });
        } catch (const GErro& e) {
            return e.Origem() + u'|' + QString::number(e.Numero()) + u'|' + e.Descricao();
        }
        if (!achou) return QStringLiteral("Clientes não cadastrado");
        // Puts the focus on the failing field, then returns the message as Executar's result.
        const auto falha = [&](int campo, const QString& mensagem) {
            vgFcCampo_[size_t(campo)]->SetFocus();
            return mensagem;
        };
        if (vgCodCliente.isEmpty()) return falha(CpCliente, QStringLiteral("Cliente não pode ser vazio."));
        if (!vgDataBaixa.isValid()) return falha(CpDataBaixa, kDataBaixaVazia);
        if (vgFormaPg.isEmpty()) return falha(CpFormaPg, kFormaVazia);
        return {};
    }
    // Both codes only refresh the vg* copy from the fields.
    case ExNovoRegistro:
    case ExCarregaVariaveis:
        LeCampos();
        return {};
    default:
        return {};
    }
}

// Entering an empty settlement date gives it today's.
void frmFrm00604::DataAoEntrar() {
    // Skipped while the code itself is writing, and when a date is already there.
    if (vgPriVez() || !Vazio(vgFcCampo_[CpDataBaixa]->Value())) return;
    Ignora([this] {
        vgFcCampo_[CpDataBaixa]->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
        LeCampos();
    });
}

// The dialog's own part of the fields' events: the question on leaving the date or the payment
// form empty, the list rebuilt on leaving the customer, "Total" recomputed on leaving the discount.
bool frmFrm00604::eventFilter(QObject* objeto, QEvent* evento) {
    // Space ticks the row that has the keyboard whichever of its cells is current; the list
    // alone would tick only through the box's own cell.
    if (objeto == lista_ && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        QTreeWidgetItem* item = lista_->currentItem();
        // Other keys, any modifier, no current row, or a write in progress all pass through to the
        // base filter.
        if (tecla->key() != Qt::Key_Space || tecla->modifiers() != Qt::NoModifier || !item || vgPriVez())
            return ModeloTarefa::eventFilter(objeto, evento);
        // Changing the check state raises itemChanged, which runs MarcaParcela. Returning true
        // keeps Space from reaching the list.
        item->setCheckState(ColNumero,
                            item->checkState(ColNumero) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return true;
    }
    // Only the line edits tagged in Inicia carry zorvCampo; every other object goes straight to
    // the base.
    const QVariant campo = objeto->property("zorvCampo");
    if (!campo.isValid() || vgPriVez()) return ModeloTarefa::eventFilter(objeto, evento);
    const int i = campo.toInt();
    // Only the person's own move leaves a field: a window coming back, a box closing or another
    // window taking the keyboard does not, nor does the keyboard a question moves meanwhile.
    if (evento->type() == QEvent::FocusOut && !perguntando_ && MovimentoDaPessoa::Moveu()) {
        LeCampos();
        // A false here returns without the base filter, so the reload and recalculation below are
        // skipped. Those apply only to the customer and the discount anyway.
        if (!Valida(i)) return false;
        // Rebuilds the list for the customer just left, which zeroes the ticks and amounts.
        if (i == CpCliente) RecarregaContas();
        // Recomputes "Total" with the new discount subtracted.
        if (i == CpDesconto) RecalculaTotal();
    }
    return ModeloTarefa::eventFilter(objeto, evento);
}

// Leaving the settlement date or the payment form empty asks; No keeps the focus there, Yes lets
// it go where the person sent it. The field gets the keyboard back before the question, as a
// window coming back gives it: the control it was headed for is neither entered nor left.
bool frmFrm00604::Valida(int campo) {
    // Only the settlement date and the payment form ask when empty; every other field returns
    // true.
    const bool vazio =
        (campo == CpDataBaixa && !vgDataBaixa.isValid()) || (campo == CpFormaPg && vgFormaPg.isEmpty());
    if (!vazio) return true;
    // The widget that now has the focus is where the person was headed. If the focus left the
    // dialog, nothing is asked.
    QPointer<QWidget> destino = QApplication::focusWidget();
    if (!destino || !isAncestorOf(destino)) return true;
    // While the box is open, FocusOut events fail the !perguntando_ test in eventFilter, so no
    // second question starts. The rollback restores the flag on any exit.
    const QScopedValueRollback<bool> guarda(perguntando_, true);
    MovimentoDaPessoa::Devolve(textos_[size_t(campo)]);
    QApplication::beep();
    const int resposta = CaixaMensagem((campo == CpDataBaixa ? kDataBaixaVazia : kFormaVazia) +
                                           QStringLiteral("\r\n\r\n") + CarregaResString(kTextoPergunta),
                                       CAIXA_SIM_NAO | CAIXA_PARE | CAIXA_SEGUNDO_PADRAO,
                                       CarregaResString(kTextoTituloFrm00604));
    // The QPointer is null if the target was deleted while the box was open. The result is false
    // whichever answer is given.
    if (resposta == RESPOSTA_SIM && destino) destino->setFocus(Qt::OtherFocusReason);
    return false;
}

void frmFrm00604::RecarregaContas() {
    try {
        CarregaContasAbertas();
    } catch (const GErro& e) {
        MostraErro(e.Numero(), e.Descricao(), QStringLiteral("RecarregaContas"));
    }
}

// Fills the DBox singleton and shows it. Origem reads like "604 - " followed by the window
// caption; the routine name is set only when one is given.
void frmFrm00604::MostraErro(long numero, const QString& descricao, const QString& rotina) {
    DBox& caixa = DBox::Instancia();
    caixa.NumErro(numero);
    caixa.Description = descricao;
    if (!rotina.isEmpty()) caixa.FunctionName(rotina);
    caixa.Origem = QString::number(kFormID) + QStringLiteral(" - ") + windowTitle();
    caixa.Show();
}

// An empty customer leaves the list as it is. The query runs before the list is cleared, so a
// statement that throws leaves the old rows in place.
void frmFrm00604::CarregaContasAbertas() {
    if (vgCodCliente.isEmpty()) return;
    GDataBase& banco = BancoFrm00604();
    QSqlQuery q =
        banco.Execute(QStringLiteral("SELECT [Código conta receber], [Número conta receber], [Data "
                                     "vencimento], [Data última baixa], [Dívida da conta] FROM [Contas a "
                                     "receber] WHERE ([Código do cliente] = ?) AND ([Situação da conta] = "
                                     "'ABERTO') ORDER BY [Data vencimento]"),
                      {vgCodCliente});
    // While rows are built, setCheckState raises itemChanged; this flag keeps those changes from
    // reaching MarcaParcela.
    mudandoLista_ = true;
    lista_->clear();
    // Resets the sort memory, so the next header click sorts ascending.
    colunaOrdem_ = -1;
    int n = 0;
    const QDate hoje = Hoje();
    while (q.next()) {
        auto* item = new QTreeWidgetItem;
        const QDate vencimento = DataDeFrm00604(banco, q.value(2));
        const QDate ultima = DataDeFrm00604(banco, q.value(3));
        const Dinheiro divida = ValorDeFrm00604(q.value(4));
        // A running row number, zero-padded to three digits: the first row shows "001".
        item->setText(ColNumero, QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0')));
        item->setText(ColCodigo, q.value(0).toString());
        item->setText(ColNumeroConta, q.value(1).toString());
        item->setText(ColVencimento, vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        item->setText(ColUltimaBaixa,
                      ultima.isValid() ? ultima.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        // Days from the due date to today. A row due on 10/03 shows 5 on 15/03, and a negative
        // number when it falls due after today.
        item->setText(ColAtraso, vencimento.isValid() ? QString::number(vencimento.daysTo(hoje)) : QString());
        item->setText(ColDivida, Formata(divida.ParaDouble(), kPadraoValor));
        item->setData(ColNumero, kPapelCodigo, q.value(0).toString());
        item->setData(ColNumero, kPapelDivida, divida.DezMilesimos());
        item->setData(ColNumero, kPapelVencimento, vencimento);
        item->setData(ColNumero, kPapelUltimaBaixa, ultima);
        item->setCheckState(ColNumero, Qt::Unchecked);
        for (int c = 0; c < int(std::size(kColunas)); ++c)
            item->setTextAlignment(c, kColunas[c].alinhamento | Qt::AlignVCenter);
        lista_->addTopLevelItem(item);
    }
    // The last row becomes current.
    if (n > 0) lista_->setCurrentItem(lista_->topLevelItem(n - 1));
    mudandoLista_ = false;
    // The new rows are all unticked, so the amounts from the old ticks are cleared.
    ZeraMarcas();
}

// A new list has nothing checked: the three amounts the checks made go back to 0.
void frmFrm00604::ZeraMarcas() {
    // The guard keeps these writes from reaching the Alterado handler. LeCampos then brings the
    // vg* copy in line.
    GuardaPriVez guarda(*this);
    for (int i : {CpTotalSelecionado, CpJuros, CpTotal})
        vgFcCampo_[size_t(i)]->SetValue(0.0);
    LeCampos();
}

// Builds the delay case from the row's stored due date, last settlement and debt. It prices it
// with the system parameters at vgDataBaixa; an empty result sets falta, the %1 of the
// missing-parameter message.
std::optional<Dinheiro> frmFrm00604::JurosDaLinha(QTreeWidgetItem* item, QString& falta) const {
    const ContaEmAtraso conta{item->data(ColNumero, kPapelVencimento).toDate(),
                              item->data(ColNumero, kPapelUltimaBaixa).toDate(), Divida(item)};
    const auto juros = JurosAtraso(ParametrosJuros::DoSistema()).Calcula(conta, vgDataBaixa);
    if (!juros) falta = QStringLiteral("Juros por atrazo");
    return juros;
}

void frmFrm00604::MarcaParcela(QTreeWidgetItem* item) {
    if (!item) return;
    const bool marcado = item->checkState(ColNumero) == Qt::Checked;
    // Ticked before means interest is stored, so repeated itemChanged signals with no real change
    // return here.
    const bool estavaMarcado = item->data(ColNumero, kPapelJuros).isValid();
    if (marcado == estavaMarcado) return;
    // The box is unticked with mudandoLista_ set, so this change does not come back into
    // MarcaParcela.
    const auto desmarca = [&] {
        mudandoLista_ = true;
        item->setCheckState(ColNumero, Qt::Unchecked);
        mudandoLista_ = false;
    };
    if (marcado) {
        // A row can be ticked only once a settlement date exists; otherwise the tick is undone and
        // the person is told.
        if (!vgDataBaixa.isValid()) {
            desmarca();
            CaixaMensagem(kDataBaixaVazia, CAIXA_PARE, kAtencao);
            return;
        }
        QString falta;
        const auto juros = JurosDaLinha(item, falta);
        if (!juros) {
            desmarca();
            CaixaMensagem(CarregaResString(kTextoSemParametro).arg(falta), CAIXA_PARE, kAtencao);
            return;
        }
        item->setData(ColNumero, kPapelJuros, juros->DezMilesimos());
    } else {
        // Clearing the role marks the row as no longer counted.
        item->setData(ColNumero, kPapelJuros, QVariant());
    }
    AtualizaTotais();
}

// With no valid date, every ticked row gets the default interest and stays ticked. A failed
// calculation also stores the default. Totals are redone only when some row is ticked.
void frmFrm00604::ReprecificaMarcadas() {
    bool algum = false;
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista_->topLevelItem(i);
        if (item->checkState(ColNumero) != Qt::Checked) continue;
        QString falta;
        const auto juros =
            vgDataBaixa.isValid() ? JurosDaLinha(item, falta) : std::optional<Dinheiro>(Dinheiro());
        item->setData(ColNumero, kPapelJuros, (juros ? *juros : Dinheiro()).DezMilesimos());
        algum = true;
    }
    if (algum) AtualizaTotais();
}

// "Total Selecionado" and "Juros" from the checked rows; "Total" their sum.
void frmFrm00604::AtualizaTotais() {
    // For example, rows of 100,00 and 40,00 ticked with no interest give Total Selecionado 140,00,
    // Juros 0,00 and Total 140,00. The discount is not used here; only RecalculaTotal subtracts
    // it.
    Dinheiro selecionado, juros;
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista_->topLevelItem(i);
        if (item->checkState(ColNumero) != Qt::Checked) continue;
        selecionado += Divida(item);
        juros += Dinheiro::DeDezMilesimos(item->data(ColNumero, kPapelJuros).toLongLong());
    }
    {
        // The scope ends the guard before LeCampos and PintaMarcadas run.
        GuardaPriVez guarda(*this);
        vgFcCampo_[CpTotalSelecionado]->SetValue(selecionado.ParaDouble());
        vgFcCampo_[CpJuros]->SetValue(juros.ParaDouble());
        vgFcCampo_[CpTotal]->SetValue((juros + selecionado).ParaDouble());
    }
    LeCampos();
    PintaMarcadas();
}

void frmFrm00604::PintaMarcadas() {
    const QBrush verde(QColor(0xC0, 0xFF, 0xC0));
    // Each setBackground raises itemChanged, so the flag stays set over the whole loop.
    mudandoLista_ = true;
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista_->topLevelItem(i);
        const bool marcado = item->checkState(ColNumero) == Qt::Checked;
        for (int c = 0; c < lista_->columnCount(); ++c)
            item->setBackground(c, marcado ? verde : QBrush());
    }
    mudandoLista_ = false;
}

void frmFrm00604::RecalculaTotal() {
    GuardaPriVez guarda(*this);
    // For example, 100,00 ticked plus 5,00 interest less a 10,00 discount writes 95,00.
    vgFcCampo_[CpTotal]->SetValue((vgTotalSelecionado + vgJuros - vgDesconto).ParaDouble());
    LeCampos();
}

// Every row is made current and then ticked, and each tick goes through MarcaParcela on its own. A
// row whose interest cannot be priced is unticked with its message, and the loop goes on.
void frmFrm00604::MarcaTodas() {
    if (lista_->topLevelItemCount() == 0) return;
    if (!vgDataBaixa.isValid()) {
        CaixaMensagem(kDataBaixaVazia, CAIXA_PARE, kAtencao);
        return;
    }
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista_->topLevelItem(i);
        lista_->setCurrentItem(item);
        if (item->checkState(ColNumero) != Qt::Checked) item->setCheckState(ColNumero, Qt::Checked);
    }
}

void frmFrm00604::Confirma() {
    if (vgPriVez()) return;
    // The guard is held through validation and settlement, so field handlers and eventFilter pass
    // events through meanwhile.
    GuardaPriVez guarda(*this);
    const QString mensagem = Executar(ExValida);
    if (mensagem.isEmpty()) {
        BaixaParcelas();
    } else if (!mensagem.contains(u'|')) {
        QApplication::beep();
        CaixaMensagem(mensagem, CAIXA_PARE, CarregaResString(kTextoTituloFrm00604));
    } else {
        const QStringList partes = mensagem.split(u'|');
        // Part 1 is the error number and part 2 its description; the origin part is not used.
        MostraErro(partes.value(1).toLong(), partes.value(2));
    }
}

// The order is: any ticked rows, then the permissions (asked only when Cadastro() returns a
// service), then the person's confirmation, then the settlement. Afterwards the change is shown,
// the list is reloaded, and the amounts are cleared.
void frmFrm00604::BaixaParcelas() {
    // The request uses the vg* values as they were last read, plus the codes of the ticked rows
    // stored under kPapelCodigo.
    PedidoBaixa pedido{vgCodCliente, vgDataBaixa, vgFormaPg, vgDesconto, vgJuros, vgValorTotal, {}};
    for (int i = 0; i < lista_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista_->topLevelItem(i);
        if (item->checkState(ColNumero) == Qt::Checked)
            pedido.contas << item->data(ColNumero, kPapelCodigo).toString();
    }
    if (pedido.contas.isEmpty()) {
        CaixaMensagem(QStringLiteral("Nenhum registro foi selecionado para dar baixa."), CAIXA_PARE,
                      kAtencaoAcento);
        return;
    }
    // The settlement writes rows of one table and changes accounts of another.
    if (ServicosCadastro* s = Cadastro()) {
        bool pode = false;
        try {
            // A GErro thrown while asking leaves pode false, which counts as no permission.
            pode = (s->Permissao(QStringLiteral("Dados da baixa cr"), 0) & kDireitoInclusao) &&
                   (s->Permissao(QStringLiteral("Contas a receber"), 0) & kDireitoAlteracao);
        } catch (const GErro&) {
        }
        if (!pode) {
            CaixaMensagem(CarregaResString(kTextoSemDireito), CAIXA_PARE, kAtencaoAcento);
            return;
        }
    }
    if (CaixaMensagem(QStringLiteral("Corfirma a baixa da(s) parcela(s) selecionada(s)?"),
                      CAIXA_SIM_NAO | CAIXA_PERGUNTA, kAtencaoAcento) != RESPOSTA_SIM)
        return;
    ResultadoBaixa r;
    try {
        // zorv:: is needed because, inside this member function, a bare BaixaParcelas would name
        // the function and not the service type.
        r = zorv::BaixaParcelas(BancoFrm00604()).Executa(pedido);
    } catch (const GErro& e) {
        CaixaMensagem(QStringLiteral("Erro nº: ") + QString::number(e.Numero()) + QStringLiteral(" - ") +
                      e.Descricao());
        return;
    }
    if (r.troco > Dinheiro())
        CaixaMensagem(QStringLiteral("Troco de ") + Formata(r.troco.ParaDouble(), kPadraoValor),
                      CAIXA_EXCLAMACAO, CarregaResString(kTextoTituloFrm00604));
    // The reload shows the new statuses and already zeroes three of the amounts.
    CarregaContasAbertas();
    if (r.linhas.empty())
        CaixaMensagem(CarregaResString(kTextoNadaBaixado), CAIXA_EXCLAMACAO, kAtencao);
    else
        CaixaMensagem(QStringLiteral("Parcela(s) baixada(s) com sucesso!"), CAIXA_INFORMACAO, kAtencao);
    // Desconto is cleared here as well, which ZeraMarcas leaves alone.
    for (int i : {CpDesconto, CpJuros, CpTotal, CpTotalSelecionado})
        vgFcCampo_[size_t(i)]->SetValue(0.0);
    LeCampos();
    vgFcCampo_[CpCliente]->SetFocus();
}

// Adds a factory to the RegistroForms singleton under the name "frmFrm00604"; it builds the dialog
// with the given parent.
void RegistraBaixaReceber() {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmFrm00604"),
                                            [](QWidget* pai) { return new frmFrm00604(pai); });
}

} // namespace zorv
