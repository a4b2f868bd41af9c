/*
 * Settlement dialog for one open payable. The constructor lays out the fields that kCampos
 * describes in four frames. DefineControles, run from Inicia, binds each field to a FormataCampos
 * stored in campos_ at its field number, and var_ holds the values read back from the screen.
 * Entering, changing or leaving a field reloads var_, rereads the payable into conta_, shows the
 * cheque fields the form of payment needs, and refreshes the interest and the suggested fine and
 * paid value. Prossegue validates through Executar(ExValida), hands Dados() to EfetuaBaixa and
 * clears the form on success.
 */
#include "frmBaixapg.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Abridores.h"
#include "ArranjoForm.h"
#include "CaixaMensagem.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GErro.h"
#include "GFigura.h"
#include "LiteralSQL.h"
#include "LogoLateral.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "RepeticaoPasso.h"
#include "Twips.h"
#include "VbDate.h"
#include "cTooltips.h"

namespace zorv {

namespace {

// Passed to ModeloTarefa and quoted in the origin shown by the error boxes.
constexpr int kFormId = 585;
constexpr int kTextoTitulo = 18690;
constexpr int kFiguraBotao = 3;
constexpr int kFiguraOk = 500;
constexpr int kFiguraCancela = 520;
constexpr int kTextoPagamento = 26500;
constexpr int kTextoValores = 26501;
constexpr int kTextoCheque = 26502;
// Background colour of the locked interest field.
constexpr quint32 kCinza = 0x00E0E0E0;

// Field numbers. The ones a refusal can name take their CampoBaixa values, so RecusaBaixa::campo
// indexes campos_ directly.
enum Campo : int {
    CpConta = BxConta,
    CpJuros = BxJuros,
    CpDesconto = 2,
    CpValorPago = BxValorPago,
    CpDataPg = BxDataPg,
    CpTipo = BxTipo,
    CpForma = BxForma,
    CpContaCorrente = 7,
    CpCheque = 8,
    CpFavorecido = 9,
    CpTitular = 10,
    CpDataCheque = BxDataCheque,
    CpAgencia = 12,
    CpBanco = 13,
    CpOutrasDespesas = 14,
    CpOutrosCreditos = 15,
};

enum Tipo { Texto, Numero, DataBaixapg };
// BotaoZero gets button slot 0 and BotaoLista gets slot 2. BotaoPesquisa gets a "P" button in slot
// 1 and a list button in slot 2.
enum Botao { SemBotao, BotaoZero, BotaoLista, BotaoPesquisa };

// Values offered for Tipo de PG; the settlement treats only PARCIAL as partial.
const QString kTiposPg = QStringLiteral("TOTAL|PARCIAL");

// How one field is built. An empty mascara sets no mask, largura 0 sets no maximum length, zeros
// pads with "0", and lista supplies the values of a list field.
struct DefinicaoCampo {
    const char* legenda; // the design caption of labtxtCampo<n>
    Tipo tipo;
    const char* mascara;
    int largura;
    bool zeros;
    const QString* lista;
    Botao botao;
    bool cheque; // sits in Frame(0)
    int texto;   // its caption's resource string (0: keeps the design caption)
};

// Indexed by field number, so its order must follow Campo.
const DefinicaoCampo kCampos[frmBaixapg::NumCampos] = {
    {"Conta a pagar", Texto, "99999999", 8, true, nullptr, BotaoPesquisa, false, 18699},
    {"Juros", Numero, "9.999.999,99", 0, false, nullptr, SemBotao, false, 0},
    {"Desconto", Numero, "9.999.999,99", 0, false, nullptr, BotaoZero, false, 18700},
    {"Valor Pago", Numero, "9.999.999,99", 0, false, nullptr, BotaoZero, false, 18701},
    {"Data PG", DataBaixapg, "", 0, false, nullptr, BotaoZero, false, 18702},
    {"Tipo de PG", Texto, "", 0, false, &kTiposPg, BotaoLista, false, 18703},
    {"Forma", Texto, "", 0, false, &kFormasPagamento, BotaoLista, false, 18704},
    {"C. C.", Texto, "", 15, false, nullptr, SemBotao, true, 18705},
    {"Nº Cheque", Texto, "99999999", 8, true, nullptr, SemBotao, true, 18706},
    {"Favorecido", Texto, "@!", 40, false, nullptr, SemBotao, true, 18707},
    {"Titular", Texto, "@!", 40, false, nullptr, SemBotao, true, 18708},
    {"Data cheque", DataBaixapg, "99/99/9999", 0, false, nullptr, BotaoZero, true, 18709},
    {"Agência", Texto, "", 10, false, nullptr, SemBotao, true, 18710},
    {"Banco", Texto, "999", 3, true, nullptr, SemBotao, true, 18711},
    {"Outras desp.", Numero, "9.999.999,99", 0, false, nullptr, BotaoZero, false, 18717},
    {"Outros créd.", Numero, "9.999.999,99", 0, false, nullptr, BotaoZero, false, 18718},
};

// The order the fields are laid out in.
constexpr int kOrdem[] = {0, 4, 5, 6, 1, 14, 2, 15, 3, 13, 12, 7, 8, 11, 9, 10};

} // namespace

// Widgets are named labtxtCampo<n>, txtCp(<n>) and bottxtCampo<n>(<slot>). DefineControles finds
// them by these names, so renaming one leaves its field without that part.
frmBaixapg::frmBaixapg(QWidget* parent) : ModeloTarefa(kFormId, kTextoTitulo, parent) {
    setObjectName(QStringLiteral("frmBaixapg"));
    std::array<QLabel*, NumCampos> titulos{};
    std::array<QLineEdit*, NumCampos> textos{};
    std::array<QList<QWidget*>, NumCampos> botoes;
    for (int i = 0; i < NumCampos; ++i) {
        const DefinicaoCampo& d = kCampos[i];
        titulos[size_t(i)] = new QLabel(QString::fromUtf8(d.legenda), this);
        titulos[size_t(i)]->setObjectName(QStringLiteral("labtxtCampo%1").arg(i));
        textos[size_t(i)] = new QLineEdit(this);
        textos[size_t(i)]->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        const auto botao = [&](int indice, bool legendaP) {
            auto* b = new GBotao(this);
            b->setObjectName(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(indice));
            if (legendaP)
                b->SetCaption(QStringLiteral("P"));
            else
                b->SetPicture(GFigura::DeRecurso(kFiguraBotao));
            b->setFixedSize(18, 22);
            b->ModoExecucao();
            botoes[size_t(i)] << b;
        };
        if (d.botao == BotaoZero) botao(0, false);
        if (d.botao == BotaoPesquisa) botao(1, true);
        if (d.botao == BotaoLista || d.botao == BotaoPesquisa) botao(2, false);
    }
    // The chosen payable's data: captions, and values as wide as the longest each column holds.
    const char* const legendas[] = {"Descrição", "Data Emissão", "Data Vencimento", "Valor"};
    const char* const modelos[] = {"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "00/00/0000", "00/00/0000", "0.000.000,00"};
    // Eight labels in pairs. Each even label shows a value in dark red, fixed to the width of its
    // sample plus 4 pixels. The odd label after it is its caption, so rotulos_[2k+1] captions
    // rotulos_[2k].
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(i % 2 ? QString::fromUtf8(legendas[i / 2]) : QString(), this);
        l->setObjectName(QStringLiteral("Label(%1)").arg(i));
        if (i % 2 == 0) {
            l->setStyleSheet(QStringLiteral("color: #800000"));
            l->setFixedWidth(l->fontMetrics().horizontalAdvance(QString::fromLatin1(modelos[i / 2])) + 4);
        }
        rotulos_ << l;
    }
    const auto campo = [&](MolduraCampos& m, int i) -> MolduraCampos& {
        return m.Campo(titulos[size_t(i)], textos[size_t(i)], botoes[size_t(i)]);
    };
    MolduraCampos conta(this, QString());
    frame1_ = conta.Caixa();
    frame1_->setObjectName(QStringLiteral("Frame(1)"));
    campo(conta, CpConta).Linha().Campo(rotulos_[1], rotulos_[0]).Linha();
    conta.Campo(rotulos_[3], rotulos_[2]).Campo(rotulos_[5], rotulos_[4]).Campo(rotulos_[7], rotulos_[6]);
    MolduraCampos pagamento(this, CarregaResString(kTextoPagamento));
    campo(campo(pagamento, CpDataPg), CpTipo).Linha();
    campo(pagamento, CpForma);
    MolduraCampos valores(this, CarregaResString(kTextoValores));
    campo(campo(valores, CpJuros), CpOutrasDespesas).Linha();
    campo(campo(valores, CpDesconto), CpOutrosCreditos).Linha();
    campo(valores, CpValorPago);
    MolduraCampos cheque(this, CarregaResString(kTextoCheque));
    frame0_ = cheque.Caixa();
    frame0_->setObjectName(QStringLiteral("Frame(0)"));
    campo(campo(campo(cheque, CpBanco), CpAgencia), CpContaCorrente).Linha();
    campo(campo(cheque, CpCheque), CpDataCheque).Linha();
    campo(cheque, CpFavorecido).Linha();
    campo(cheque, CpTitular);
    // The cheque's fields keep their room while hidden: the window does not jump with the form of
    // payment.
    for (int i = 0; i < NumCampos; ++i) {
        if (!kCampos[i].cheque) continue;
        for (QWidget* w : QList<QWidget*>{titulos[size_t(i)], textos[size_t(i)]} + botoes[size_t(i)]) {
            QSizePolicy politica = w->sizePolicy();
            politica.setRetainSizeWhenHidden(true);
            w->setSizePolicy(politica);
        }
    }
    QList<QWidget*> ordem;
    for (int i : kOrdem) ordem << textos[size_t(i)];
    OrdemDeTabulacao(ordem);

    botOk_ = new QPushButton(QStringLiteral("&Prossegue"), this);
    botOk_->setObjectName(QStringLiteral("botOk"));
    botCancela_ = new QPushButton(QStringLiteral("&Cancela"), this);
    botCancela_->setObjectName(QStringLiteral("botCancela"));
    connect(botOk_, &QPushButton::clicked, this, [this] { Prossegue(); });
    connect(botCancela_, &QPushButton::clicked, this, [this] { Abridores::Moldura(this)->close(); });
    auto* botoesForm = new QHBoxLayout;
    botoesForm->addStretch(1);
    botoesForm->addWidget(botOk_);
    botoesForm->addWidget(botCancela_);

    picLogotipo_ = new QLabel(this);
    picLogotipo_->setObjectName(QStringLiteral("picLogotipo"));
    // The height follows the form in resizeEvent.
    picLogotipo_->setGeometry(0, 0, PixelsX(kLarguraLogoLateralTw), height());
    auto* raiz = new QGridLayout(this);
    // The side logo's strip stays clear of the frames.
    raiz->setContentsMargins(picLogotipo_->width() + 8, 6, 8, 6);
    raiz->addWidget(frame1_, 0, 0, 1, 2);
    raiz->addWidget(pagamento.Caixa(), 1, 0);
    raiz->addWidget(valores.Caixa(), 1, 1);
    raiz->addWidget(frame0_, 2, 0, 1, 2);
    raiz->addLayout(botoesForm, 3, 0, 1, 2);
    // The spare row takes any extra height, so the frames stay at the top.
    raiz->setRowStretch(4, 1);
    // Maximised, the frames keep their width at the top left.
    raiz->setColumnStretch(2, 1);
    logo_ = std::make_unique<LogoLateral>();
    logo_->SetPicLogo(picLogotipo_);
    logo_->SetLogotipo(QStringLiteral("Baixa contas a pagar"));
    logo_->SetCorIni(0x80000002);
    logo_->SetCorFim(0x8000000F);
    Carrega();
}

// The side logo takes the inner height.
void frmBaixapg::resizeEvent(QResizeEvent* evento) {
    ModeloTarefa::resizeEvent(evento);
    // logo_ exists only from the end of the constructor on, and a minimised or empty form has
    // nothing to paint.
    if (!logo_ || !picLogotipo_ || isMinimized() || width() <= 0 || height() <= 0) return;
    picLogotipo_->resize(picLogotipo_->width(), height());
    logo_->Draw(0);
}

frmBaixapg::~frmBaixapg() = default;

// DefineControles must run first, because every later step indexes campos_. Captions and tooltips
// come from resource strings and fall back to the design text when a string is empty. Then var_ is
// loaded and the payable, the cheque fields and the interest are shown.
void frmBaixapg::Inicia() {
    botOk_->setIcon(QIcon(GFigura::DeRecurso(kFiguraOk).Pixmap));
    botCancela_->setIcon(QIcon(GFigura::DeRecurso(kFiguraCancela).Pixmap));
    DefineControles();
    const auto texto = [](int n, const QString& padrao) {
        const QString t = CarregaResString(n);
        return t.isEmpty() ? padrao : t;
    };
    botOk_->setText(texto(18696, botOk_->text()));
    botCancela_->setText(texto(18698, botCancela_->text()));
    if (vgTooltips()) {
        vgTooltips()->AddTool(botOk_, 0, CarregaResString(18695));
        vgTooltips()->AddTool(botCancela_, 0, CarregaResString(18697));
    }
    frame1_->setTitle(CarregaResString(18712));
    // Resource strings 18713 to 18716 caption the four data labels.
    for (int i = 0; i < 4; ++i)
        rotulos_[2 * i + 1]->setText(texto(18713 + i, rotulos_[2 * i + 1]->text()));
    Executar(ExNovoRegistro);
    CarregaVariaveis();
    PosicionaRelacoes();
    HabilitaCamposCheque();
    MostraDadosConta();
}

void frmBaixapg::DefineControles() {
    try {
        for (int i = 0; i < NumCampos; ++i) {
            const DefinicaoCampo& d = kCampos[i];
            auto* c = new FormataCampos(this);
            c->SetCtPri(findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i)));
            auto* rotulo = findChild<QLabel*>(QStringLiteral("labtxtCampo%1").arg(i));
            c->SetCtTit(rotulo);
            c->SetDataType(d.tipo == Numero        ? FormataCampos::Numero
                           : d.tipo == DataBaixapg ? FormataCampos::Data
                                                   : FormataCampos::Texto);
            if (*d.mascara) c->SetMask(QString::fromUtf8(d.mascara));
            if (d.largura) c->SetMaxLength(d.largura);
            // Code fields (payable, cheque number, bank) are padded with zeros.
            if (d.zeros) c->StuffChar = QStringLiteral("0");
            if (d.lista) c->SetListFields(*d.lista);
            if (d.tipo == Numero) c->SetAlignment(1);
            if (d.texto && rotulo) {
                const QString t = CarregaResString(d.texto);
                if (!t.isEmpty()) rotulo->setText(t);
            }
            if (d.botao != SemBotao) {
                c->CriaCtFdo(i);
                // Looks up all three slots and skips the missing ones, so a BotaoZero field binds
                // only slot 0.
                for (int b : {0, 1, 2})
                    if (auto* w = findChild<QWidget*>(QStringLiteral("bottxtCampo%1(%2)").arg(i).arg(b)))
                        c->SetCtBot(b, w);
            }
            // Only MostraDadosConta writes the interest, taking it from CalculaJuros; the user
            // cannot edit it.
            if (i == CpJuros) {
                c->Editable = false;
                c->SetLocked(true);
                c->SetBackColor(kCinza);
            }
            // The search lists the number and the name but binds the payable's code, which
            // CodigoConta reads.
            if (i == CpConta) {
                c->SetSource(QStringLiteral("Contas a pagar"));
                c->SetListFields(QStringLiteral("Número conta pagar; Nome fantasia/nome"));
                c->SetBoundColumn(QStringLiteral("Código conta pagar"));
                c->SetOrderFields(QStringLiteral("Código conta pagar"));
                c->PesqModoAbertura = 2;
                c->SetPesqFieldCapture(QStringLiteral("[Contas a pagar].[Código conta pagar]"));
            }
            LarguraPelaMascara(*c);
            // Installed after the controller's own watcher, so it sees the focus leave first.
            c->CtPriWidget()->installEventFilter(this);
            connect(c, &FormataCampos::Entrou, this, [this, i] { AoEntrar(i); });
            connect(c, &FormataCampos::Alterado, this, [this, i] { Alterado(i); });
            campos_ << c;
        }
    } catch (const GErro& e) {
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(e.Numero());
        caixa.FunctionName(QStringLiteral("DefineControles0"));
        caixa.Origem = windowTitle() + QStringLiteral(" - ") + QString::number(kFormId);
        caixa.Show();
    }
}

void frmBaixapg::Finaliza() {
    for (FormataCampos* c : std::as_const(campos_))
        Ignora([c] { c->Finalize(); });
}

// The bound code, trimmed, not the displayed text; empty means no payable is chosen.
QString frmBaixapg::CodigoConta() const {
    return var_[CpConta].toString().trimmed();
}

// Invalid when the field holds no date, and CalculaJuros then suggests nothing.
QDate frmBaixapg::DataPagamento() const {
    const std::optional<VbDate> d = DataDoVariant(var_[CpDataPg]);
    return d ? d->Data() : QDate();
}

// Anything SemValor treats as empty counts as zero.
Dinheiro frmBaixapg::Valor(int indice) const {
    const QVariant& v = var_[size_t(indice)];
    return SemValor(v) ? Dinheiro() : Dinheiro::DeDouble(v.toDouble());
}

// var_ and campos_ share the field numbering, because campos_ is filled in field order.
void frmBaixapg::CarregaVariaveis() {
    for (int i = 0; i < campos_.size(); ++i)
        Ignora([&] {
            FormataCampos* c = campos_[i];
            var_[size_t(i)] = c->ValorDaTela();
        });
}

// conta_ is cleared first, so a missing code, a missing connection or a failed read never leaves
// the previous payable in use.
void frmBaixapg::PosicionaRelacoes() {
    conta_.reset();
    GDataBase* banco = BancoAplicacao();
    if (!banco || CodigoConta().isEmpty()) return;
    Ignora([&] { conta_ = LeContaPagar(*banco, CodigoConta()); });
}

// Acts only in mode 0. The lookup filter and the search query both keep to payables whose Situação
// pg is ABERTO, quoted through LiteralTexto, and the search is ordered by due date.
void frmBaixapg::ListaContasAbertas(int modo) {
    if (modo != 0) return;
    FormataCampos* c = txtCampoTab(CpConta);
    if (!c) return;
    const QString aberto = LiteralTexto(kSituacaoAberto);
    c->SetFilter(QStringLiteral("[Situação pg] = ") + aberto);
    c->SetPesqSQLExpression(
        QStringLiteral(
            "SELECT [Contas a pagar].[Nome fantasia/nome], [Contas a pagar].[Código conta pagar], "
            "[Contas a pagar].[Número conta pagar], [Contas a pagar].[Data vencimento], "
            "[Contas a pagar].Valor FROM [Contas a pagar] WHERE ([Contas a pagar].[Situação pg] = ") +
        aberto + QStringLiteral(") ORDER BY [Contas a pagar].[Data vencimento]"));
}

// CHEQUE shows the five bank fields and Favorecido; CHEQUE TERCEIROS shows the bank fields and
// Titular. Any other form hides all seven, whose room the constructor keeps.
void frmBaixapg::HabilitaCamposCheque() {
    Ignora([&] {
        const QString forma = var_[CpForma].toString();
        const bool cheque = forma == QLatin1String("CHEQUE") || forma == QLatin1String("CHEQUE TERCEIROS");
        for (int i : {int(CpContaCorrente), int(CpCheque), int(CpDataCheque), int(CpAgencia), int(CpBanco)})
            campos_[i]->SetVisible(cheque);
        campos_[CpFavorecido]->SetVisible(forma == QLatin1String("CHEQUE"));
        campos_[CpTitular]->SetVisible(forma == QLatin1String("CHEQUE TERCEIROS"));
    });
}

// Recomputes the interest on every call from conta_ and the payment date; it is blank without a
// payable or without a date. var_[CpJuros] is then read back from the field, so the amount due
// uses what is shown. The suggestions are renewed last because the amount due counts the interest.
void frmBaixapg::MostraDadosConta() {
    FormataCampos* juros = txtCampoTab(CpJuros);
    if (!juros) return;
    const std::optional<Dinheiro> sugerido = conta_ ? CalculaJuros(*conta_, DataPagamento()) : std::nullopt;
    Ignora([&] {
        if (sugerido)
            juros->SetValue(sugerido->ParaDouble());
        else
            juros->SetText(QString());
    });
    var_[CpJuros] = juros->Value();
    // Accepts a date stored either as a date or as text; anything else shows blank.
    const auto data = [](const QVariant& v) {
        std::optional<VbDate> d = DataDoVariant(v);
        if (!d) d = VbDate::DeTexto(v.toString());
        return d ? d->Data().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    rotulos_[0]->setText(conta_ ? conta_->descricao : QString());
    rotulos_[2]->setText(conta_ ? data(conta_->emissao) : QString());
    rotulos_[4]->setText(conta_ ? data(conta_->vencimento) : QString());
    rotulos_[6]->setText(conta_ ? Formata(conta_->valor.ParaDouble(), QStringLiteral("#,###,##0.00"))
                                : QString());
    RenovaSugestoes();
}

// Outras despesas gets the fine; every other index gets the amount due. Nothing is suggested
// without a payable.
std::optional<Dinheiro> frmBaixapg::Sugestao(int indice) const {
    if (!conta_) return std::nullopt;
    if (indice == CpOutrasDespesas) return CalculaMulta(*conta_, DataPagamento());
    return ValorDevido(*conta_, Valor(CpJuros), Valor(CpOutrasDespesas), Valor(CpDesconto),
                       Valor(CpOutrosCreditos));
}

// The suggestion is recorded as read back from the field, so RenovaSugestoes later compares like
// with like even when the field rounds.
void frmBaixapg::Sugere(int indice) {
    FormataCampos* c = campos_[indice];
    const std::optional<Dinheiro> s = Sugestao(indice);
    Ignora([&] {
        if (s) {
            c->SetValue(s->ParaDouble());
        } else {
            c->SetValue(QVariant());
            c->SetText(QString());
        }
    });
    var_[size_t(indice)] = c->ValorDaTela();
    sugeridos_[indice] = Valor(indice);
}

// A field still showing its suggestion is kept current; once the user changes it, the suggestion
// is forgotten and the field is never overwritten. Example: a fine of 5,00 is suggested, then the
// payment date is set to the due date, so CalculaMulta gives 0 and the field becomes 0. Had the
// user typed 7,00, the record is dropped and 7,00 stays.
void frmBaixapg::RenovaSugestoes() {
    // The fine first: the amount due counts it.
    for (int i : {int(CpOutrasDespesas), int(CpValorPago)}) {
        const auto s = sugeridos_.find(i);
        if (s == sugeridos_.end()) continue;
        if (Valor(i) != s->second) {
            sugeridos_.erase(s);
            continue;
        }
        // Without a payable the suggestion counts as zero.
        if (Sugestao(i).value_or(Dinheiro()) != s->second) Sugere(i);
    }
}

// Empties var_, the screen, the payable and the record of suggestions, so nothing of the settled
// payable remains.
void frmBaixapg::LimpaCampos() {
    var_.fill(QVariant());
    for (FormataCampos* c : std::as_const(campos_))
        Ignora([c] {
            // A code field keeps its bound value apart from its text.
            c->SetValue(QVariant());
            if (!c->ComLstExt()) c->SetText(QString());
        });
    conta_.reset();
    sugeridos_.clear();
}

// The same refresh a focus change triggers, run after a default has been filled in.
void frmBaixapg::Atualiza() {
    CarregaVariaveis();
    PosicionaRelacoes();
    HabilitaCamposCheque();
    MostraDadosConta();
}

// Every change reloads var_. Only a change to the payable, the type or the form of payment rereads
// the payable and redraws.
void frmBaixapg::Alterado(int indice) {
    if (vgPriVez()) return;
    CarregaVariaveis();
    if (indice == CpConta || indice == CpTipo || indice == CpForma) {
        PosicionaRelacoes();
        HabilitaCamposCheque();
        MostraDadosConta();
    }
}

// The defaults and suggestions on entering a field.
void frmBaixapg::AoEntrar(int indice) {
    if (vgPriVez()) return;
    FormataCampos* c = txtCampoTab(indice);
    if (!c) return;
    const auto zero = [&] { return ValorNumerico(c->Text()) == 0; };
    Ignora([&] {
        switch (indice) {
        case CpConta:
            ListaContasAbertas(0);
            return;
        case CpDataPg:
            if (!c->Text().trimmed().isEmpty()) return;
            c->SetValue(QVariant::fromValue(VbDate::DeData(Hoje())));
            break;
        case CpForma:
            if (!c->Text().trimmed().isEmpty()) return;
            c->SetValue(QStringLiteral("DINHEIRO"));
            break;
        case CpOutrasDespesas:
            if (!zero()) return;
            if (conta_)
                Sugere(indice);
            else
                c->SetValue(0.0);
            break;
        case CpValorPago:
            if (!zero()) return;
            PosicionaRelacoes();
            // Without a payable nothing is written and nothing is refreshed.
            if (!conta_) return;
            Sugere(indice);
            break;
        default:
            return;
        }
        Atualiza();
    });
}

// Focus leaving any field's main widget refreshes the whole form; the event is always passed on to
// ModeloTarefa.
bool frmBaixapg::eventFilter(QObject* objeto, QEvent* evento) {
    const auto tipo = evento->type();
    if (tipo == QEvent::FocusOut) {
        const int i = [&] {
            for (int k = 0; k < campos_.size(); ++k)
                if (campos_[k]->CtPriWidget() == objeto) return k;
            return -1;
        }();
        if (i >= 0 && !vgPriVez()) {
            CarregaVariaveis();
            PosicionaRelacoes();
            MostraDadosConta();
            HabilitaCamposCheque();
        }
    }
    return ModeloTarefa::eventFilter(objeto, evento);
}

// Returns empty when accepted, the refusal's message otherwise, or for a GErro the text
// "origem|número|descrição", which Prossegue splits. vgColumn gets -1, or the refused field's
// number plus one.
QString frmBaixapg::Executar(int codigo, short* vgColumn) {
    if (vgColumn) *vgColumn = -1;
    QString resposta;
    try {
        switch (codigo) {
        case ExValida: {
            CarregaVariaveis();
            std::optional<ContaPagar> conta;
            GDataBase* banco = BancoAplicacao();
            if (banco) {
                RepeticaoPasso repeticao;
                repeticao.Executa([&] { conta = LeContaPagar(*banco, CodigoConta()); });
            }
            RecusaBaixa r;
            // Checks in order: the payable exists, it is still ABERTO, then the payment date, the
            // form of payment and the rights through Confere. EfetuaBaixa checks the open state
            // again when it writes.
            if (!conta)
                r = {QStringLiteral("Contas a pagar não cadastrado"), CpConta};
            else if (conta->situacao != kSituacaoAberto)
                r = {QStringLiteral("Esta conta a pagar não está em aberto (%1): não pode ser baixada.")
                         .arg(conta->situacao),
                     CpConta};
            else
                r = EfetuaBaixa::Confere(Dados());
            if (!r.Aceita() && r.campo >= 0) {
                if (vgColumn) *vgColumn = short(r.campo + 1);
                campos_[r.campo]->SetFocus();
            }
            resposta = r.mensagem;
            QCoreApplication::processEvents();
            break;
        }
        case ExCarregaVariaveis:
            CarregaVariaveis();
            HabilitaCamposCheque();
            break;
        default:
            break;
        }
    } catch (const GErro& e) {
        resposta = e.Origem() + u'|' + QString::number(e.Numero()) + u'|' + e.Descricao();
    }
    return resposta;
}

// Built from var_, not from the widgets, so var_ must be loaded first; Executar(ExValida) loads it
// just before Prossegue calls this.
DadosBaixa frmBaixapg::Dados() const {
    DadosBaixa d;
    const auto texto = [&](int i) { return var_[size_t(i)].toString(); };
    d.codigo = CodigoConta();
    d.tipo = texto(CpTipo);
    d.forma = texto(CpForma);
    d.dataPagamento = var_[CpDataPg];
    d.juros = Valor(CpJuros);
    d.outrasDespesas = Valor(CpOutrasDespesas);
    d.desconto = Valor(CpDesconto);
    d.outrosCreditos = Valor(CpOutrosCreditos);
    d.valorPago = Valor(CpValorPago);
    d.banco = texto(CpBanco);
    d.agencia = texto(CpAgencia);
    d.contaCorrente = texto(CpContaCorrente);
    d.cheque = texto(CpCheque);
    d.favorecido = texto(CpFavorecido);
    d.titular = texto(CpTitular);
    d.dataCheque = var_[CpDataCheque];
    return d;
}

// vgPriVez blocks a second click and the field handlers while the save runs. The validation runs
// the event loop, so the form may be gone afterwards; eu is checked before anything touches it.
void frmBaixapg::Prossegue() {
    if (vgPriVez()) return;
    QPointer<frmBaixapg> eu(this);
    SetVgPriVez(kVerdadeiro);
    const QString titulo = ctx().g_titulo;
    const QString resposta = Executar(ExValida);
    if (!eu) return;
    // A three-part answer is an engine error from Executar and is shown in DBox; any other
    // non-empty answer is a refusal.
    const RespostaExecutar partes = DivideResposta(resposta);
    if (resposta.isEmpty()) {
        GDataBase* banco = BancoAplicacao();
        try {
            if (!banco) throw GErro(3704, objectName(), QStringLiteral("Sem conexão com o banco de dados."));
            // EfetuaBaixa writes in its own transaction and can still refuse, for example when the
            // payable was settled elsewhere in the meantime.
            const RecusaBaixa r = EfetuaBaixa(*banco).Executa(Dados());
            if (!r.Aceita()) {
                QApplication::beep();
                if (r.campo >= 0) campos_[r.campo]->SetFocus();
                CaixaMensagem(r.mensagem, CAIXA_PARE, titulo);
            } else {
                // After a settlement the form is emptied. HabilitaCamposCheque then hides the
                // cheque fields, and MostraDadosConta blanks the payable's data and the interest.
                LimpaCampos();
                HabilitaCamposCheque();
                MostraDadosConta();
                campos_[CpTipo]->SetFocus();
                CaixaMensagem(QStringLiteral("Baixa realizada com sucesso."), CAIXA_INFORMACAO,
                              QStringLiteral("Atenção"));
            }
        } catch (const GErro& e) {
            // Engine failures from the settlement arrive here after its rollback.
            CaixaMensagem(QStringLiteral("Erro nº: ") + QString::number(e.Numero()) + QStringLiteral(" - ") +
                              e.Descricao(),
                          CAIXA_OK, titulo);
        }
    } else if (!partes.triplo) {
        QApplication::beep();
        CaixaMensagem(resposta, CAIXA_PARE, titulo);
    } else {
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(partes.numero);
        caixa.Description = partes.descricao;
        caixa.FunctionName(QStringLiteral("botOk_Click"));
        caixa.Origem = QString::number(kFormId) + QStringLiteral(" - ") + windowTitle();
        caixa.Show();
    }
    // The flag is lowered only while the form still exists.
    if (eu) SetVgPriVez(kFalso);
}

} // namespace zorv
