/*
 * A dialog that imports a quotation into the open service order. Inicia copies the order and
 * customer codes from the frmOrd_serv form of the main window into two hidden fields. Each time
 * the quotation field gains focus, its lookup is limited to that customer's quotations in
 * situation 0 or 1. Ok validates, then imports through ImportacaoOrcamento. Closing is deferred:
 * closeEvent ignores the first request and FechaDepois closes again from the event loop.
 */
#include "frmFrm00638.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "Abridores.h"
#include "Ampulheta.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "ImportacaoOrcamento.h"
#include "LiteralSQL.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmOrd_serv.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

constexpr int kTextoTituloFrm00638 = 13080;
constexpr int kTextoDicaOk = 13085;
constexpr int kTextoDicaCancela = 13086;
constexpr int kTextoRotulo = 13087;
constexpr int kTextoTituloMensagem = 1040;
constexpr int kTextoRecusado = 13040;
constexpr int kFiguraOk = 500;
constexpr int kFiguraCancela = 520;

} // namespace

frmFrm00638::frmFrm00638(QWidget* parent) : ModeloTarefa(kFormId, kTextoTituloFrm00638, parent) {
    setObjectName(QStringLiteral("frmFrm00638"));
    auto* grade = new QGridLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Nº Orçamento"), this);
    rotulo->setObjectName(QStringLiteral("labtxtCampo0"));
    grade->addWidget(rotulo, 0, 0);
    GDataBase* banco = BancoAplicacao();
    FormataCampos* campos[3] = {};
    // Field 0 is the visible quotation code, with an eight-digit mask and a lookup on Orçamento.
    // Fields 1 and 2 are hidden, non-editable holders for the order and customer codes.
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        auto* c = new FormataCampos(this);
        c->SetCtPri(e);
        c->SetMaxLength(8);
        if (i == 0) {
            c->SetMask(QStringLiteral("99999999"));
            c->SetSource(QStringLiteral("Orçamento"));
            c->SetDataBase(banco);
            c->SetBoundColumn(QStringLiteral("Código do orçamento"));
            c->SetListFields(QStringLiteral("Código do orçamento"));
            c->SetOrderFields(QStringLiteral("Código do orçamento"));
            c->SetPesqFieldCapture(QStringLiteral("Orçamento.[Código do orçamento]"));
            c->PesqModoAbertura = 2;
            grade->addWidget(e, 0, 1, 1, 2);
        } else {
            c->Editable = false;
            e->hide();
        }
        // Every editor goes through this form's eventFilter, which sets the quotation list on
        // focus-in and rereads the values on any focus-out.
        e->installEventFilter(this);
        campos[i] = c;
    }
    Lblcod_orc = campos[0];
    Lblcod_os = campos[1];
    Lblcod_cli = campos[2];
    botOk = new GBotao(this);
    botOk->setObjectName(QStringLiteral("botOk"));
    botCancela = new GBotao(this);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    grade->addWidget(botOk, 1, 1);
    grade->addWidget(botCancela, 1, 2);
    connect(botOk, &GBotao::Click, this, [this] { Ok(); });
    connect(botCancela, &GBotao::Click, this, [this] { Abridores::Moldura(this)->close(); });
    // The size is given in twips and converted to pixels.
    resize(PixelsX(4200), PixelsY(1500));
    Carrega();
}

frmFrm00638::~frmFrm00638() = default;

void frmFrm00638::Inicia() {
    Ampulheta ampulheta;
    botOk->SetPicture(GFigura::DeRecurso(kFiguraOk));
    botCancela->SetPicture(GFigura::DeRecurso(kFiguraCancela));
    botOk->setToolTip(CarregaResString(kTextoDicaOk));
    botCancela->setToolTip(CarregaResString(kTextoDicaCancela));
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("labtxtCampo0"))) {
        const QString t = CarregaResString(kTextoRotulo);
        if (!t.isEmpty()) rotulo->setText(t);
    }
    // The order and customer of the order form, kept until the dialog closes.
    auto* principal = ctx().shell ? qobject_cast<mdiZORV*>(ctx().shell->JanelaPrincipal()) : nullptr;
    // ordemServico_ is a QPointer, so if the order form is destroyed later the checks below and in
    // ImportaItensOrcamento see null rather than a dangling pointer.
    if (principal) ordemServico_ = qobject_cast<frmOrd_serv*>(principal->Abre().FormAberto(QStringLiteral("frmOrd_serv")));
    if (ordemServico_) {
        Lblcod_os->SetValue(ordemServico_->Lblcod_os->Value());
        Lblcod_cli->SetValue(ordemServico_->Lblcod_cli->Value());
    }
    // The order matters: the new record is set up first, then the values are read from the fields,
    // then the two holders are hidden again.
    Executar(ExNovoRegistro);
    CarregaVariaveis();
    EscondeOcultos();
}

// ExValida returns an empty string when the quotation may be imported, or a plain message for a
// refusal. When a GErro is caught it returns "origem|número|descrição", for example
// "frmFrm00638|91|Sem conexão com o banco de dados." when there is no database. Ok tells these
// cases apart by the '|' character.
QString frmFrm00638::Executar(int codigo, short* vgColumn) {
    (void)vgColumn;
    switch (codigo) {
    case ExValida:
        CarregaVariaveis();
        try {
            GDataBase* banco = BancoAplicacao();
            if (!banco) throw GErro(91, objectName(), QStringLiteral("Sem conexão com o banco de dados."));
            return ImportacaoOrcamento(*banco).Valida(orcamento_, ordem_, cliente_);
        } catch (const GErro& e) {
            return e.Origem() + u'|' + QString::number(e.Numero()) + u'|' + e.Descricao();
        }
    case ExCarregaVariaveis:
        CarregaVariaveis();
        EscondeOcultos();
        return {};
    default:
        return {};
    }
}

void frmFrm00638::CarregaVariaveis() {
    orcamento_ = Lblcod_orc->Value().toString();
    ordem_ = Lblcod_os->Value().toString();
    cliente_ = Lblcod_cli->Value().toString();
}

void frmFrm00638::EscondeOcultos() {
    Lblcod_os->SetVisible(false);
    Lblcod_cli->SetVisible(false);
}

void frmFrm00638::DefineListaOrcamentos() {
    // The customer code goes through LiteralTexto before it is concatenated. The filter and the
    // lookup statement apply the same condition: situation 0 or 1 and this customer.
    const QString cliente = LiteralTexto(cliente_);
    Lblcod_orc->SetFilter(QStringLiteral("(([Situação do orçameto] = 0) OR [Situação do orçameto] = 1) AND "
                                         "[Código do cliente] = ") +
                          cliente);
    Lblcod_orc->SetPesqSQLExpression(
        QStringLiteral("SELECT Orçamento.[Código do orçamento], Orçamento.[Nome do cliente], Orçamento.Data, "
                       "Orçamento.[Situação do orçameto] FROM Orçamento WHERE (Orçamento.[Situação do orçameto] = 1 "
                       "OR Orçamento.[Situação do orçameto] = 0) AND (Orçamento.[Código do cliente] = ") +
        cliente + QStringLiteral(") ORDER BY Orçamento.[Código do orçamento]"));
}

bool frmFrm00638::eventFilter(QObject* objeto, QEvent* evento) {
    // The list is rebuilt on each focus-in, from the cliente_ read most recently by
    // CarregaVariaveis.
    if (objeto == Lblcod_orc->CtPriWidget() && evento->type() == QEvent::FocusIn) DefineListaOrcamentos();
    // Once vgPriVez() is 0, the focus-out of any filtered widget rereads all three fields.
    if (evento->type() == QEvent::FocusOut && vgPriVez() == 0) {
        CarregaVariaveis();
        EscondeOcultos();
    }
    return ModeloTarefa::eventFilter(objeto, evento);
}

void frmFrm00638::Ok() {
    // ocupado_ makes a nested call to Ok return at once while one is already running.
    if (vgPriVez() != 0 || ocupado_) return;
    ocupado_ = true;
    const QString resposta = Executar(ExValida);
    if (resposta.isEmpty()) {
        ImportaItensOrcamento();
    } else if (!resposta.contains(u'|')) {
        QApplication::beep();
        CaixaMensagem(resposta, CAIXA_PARE, CarregaResString(kTextoTituloMensagem));
    } else {
        // An error answer is split back into number, origin and description, which are shown in
        // the error box.
        const RespostaExecutar r = DivideResposta(resposta);
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(r.numero);
        caixa.Origem = r.origem;
        caixa.Description = r.descricao;
        caixa.Show();
    }
    ocupado_ = false;
}

void frmFrm00638::ImportaItensOrcamento() {
    // eu watches this form, because processEvents below may close and delete it; after that, no
    // member may be touched.
    QPointer<frmFrm00638> eu(this);
    vgCancelou = false;
    {
        Ampulheta ampulheta;
        try {
            GDataBase* banco = BancoAplicacao();
            if (!banco) throw GErro(91, objectName(), QStringLiteral("Sem conexão com o banco de dados."));
            const auto aviso = [](const QString& m) {
                QApplication::beep();
                CaixaMensagem(m, CAIXA_PARE, QStringLiteral("Atenção"));
            };
            // aviso is handed to the import for its own stop messages. The two refusal results set
            // vgCancelou and show their message; Concluido leaves vgCancelou false.
            switch (ImportacaoOrcamento(*banco).Importa(orcamento_, ordem_, aviso)) {
            case ImportacaoOrcamento::Resultado::Concluido:
                break;
            case ImportacaoOrcamento::Resultado::PecaAusente:
                vgCancelou = true;
                CaixaMensagem(QStringLiteral("Peças ou serviços não cadastrado"), CAIXA_PARE,
                              CarregaResString(kTextoTituloMensagem));
                break;
            case ImportacaoOrcamento::Resultado::Recusado:
                vgCancelou = true;
                CaixaMensagem(CarregaResString(kTextoRecusado), CAIXA_PARE, CarregaResString(kTextoTituloMensagem));
                break;
            }
        } catch (const GErro& e) {
            vgCancelou = true;
            DBox& caixa = DBox::Instancia();
            caixa.NumErro(e.Numero());
            caixa.FunctionName(QStringLiteral("ImportaItensOrcamento"));
            caixa.Origem = QString::number(kFormId) + QStringLiteral(" - ") + windowTitle();
            caixa.Show();
        }
    }
    QCoreApplication::processEvents();
    // If the form is already gone, the order form is not repositioned either.
    if (!eu) return;
    Abridores::Moldura(this)->close();
    // Reposition is called on the order form with both flags set, and only if that form still
    // exists.
    if (ordemServico_) ordemServico_->Reposition(true, true);
}

void frmFrm00638::FechaDepois() {
    // fechando_ makes repeated close requests schedule a single timer.
    if (fechando_) return;
    fechando_ = true;
    QPointer<frmFrm00638> eu(this);
    // A zero-delay single shot runs once control is back in the event loop. The lambda checks eu
    // again because the form may be gone by then, and it sets podeFechar_ so the second closeEvent
    // passes through.
    QTimer::singleShot(0, this, [eu] {
        if (!eu) return;
        eu->podeFechar_ = true;
        Abridores::Moldura(eu)->close();
    });
}

void frmFrm00638::closeEvent(QCloseEvent* evento) {
    // Closed only once the handler that asked for it has returned.
    if (!podeFechar_) {
        evento->ignore();
        FechaDepois();
        return;
    }
    ModeloTarefa::closeEvent(evento);
}

} // namespace zorv
