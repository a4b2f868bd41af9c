#include "frmSeleQueries.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "AtalhosFechamento.h"
#include "BancoConsulta.h"
#include "CaixaMensagem.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "EstadoForm.h"
#include "GBotao.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "Sessao.h"
#include "VerificaConsulta.h"
#include "frmBrowse.h"
#include "frmMontaSQL.h"

namespace zorv {

namespace {

GBotao* BotaoSeleQueries(QWidget* pai, const char* nome, int figura, int desabilitada, int dica) {
    auto* b = new GBotao(pai);
    b->setObjectName(QLatin1String(nome));
    b->SetPicture(GFigura::DeRecurso(figura));
    if (desabilitada) b->SetPictureDisabled(GFigura::DeRecurso(desabilitada));
    b->setToolTip(CarregaResString(dica));
    return b;
}

// What the window says above its buttons: how the administrator makes the engine's role, or
// that the database cannot be reached (the list is then empty for that reason, not for want of
// queries).
QString AvisoDaLista(const VerificaConsulta& verifica) {
    if (!verifica.AvisoPapel().isEmpty()) return verifica.AvisoPapel();
    if (!verifica.FalhaConexao().isEmpty())
        return CarregaResStringParam(27420, QStringList{verifica.FalhaConexao()});
    return {};
}

// What a refused query's entry holds: the check's words and the engine's.
constexpr int kMotivo = Qt::UserRole;
constexpr int kDetalhe = Qt::UserRole + 1;

// The colour of what the window warns of: the box's text and the entries that cannot run.
QColor CorDeAviso() {
    return QColor(0xa0, 0, 0);
}

} // namespace

frmSeleQueries::frmSeleQueries(QWidget* parent)
    : QWidget(parent), armazem_(sessao().g_arq_consultas), verifica_(CriaVerificacao()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmSeleQueries"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(CarregaResString(7065));
    setWindowIcon(QIcon(CarregaResPicture(23)));
    labTitMenu_ = new QLabel(CarregaResString(7000), this);
    lstConsultas_ = new QListWidget(this);
    lstConsultas_->setObjectName(QStringLiteral("lstConsultas"));
    lstConsultas_->setSortingEnabled(false);
    lstConsultas_->setToolTip(CarregaResString(7050));
    lstConsultas_->installEventFilter(this);
    botOk_ = BotaoSeleQueries(this, "botOk", 200, 203, 7010);
    botConstroi_ = BotaoSeleQueries(this, "botConstroi", 210, 0, 7030);
    botDel_ = BotaoSeleQueries(this, "botDel", 215, 217, 7040);
    botRetorna_ = BotaoSeleQueries(this, "botRetorna", 205, 0, 7020);
    auto* botoes = new QVBoxLayout;
    for (GBotao* b : {botOk_, botConstroi_, botDel_, botRetorna_})
        botoes->addWidget(b);
    botoes->addStretch();
    // The administrator's statements (or the engine's words) are longer than the window: they
    // scroll, and are copied from the box.
    txtAviso_ = new QPlainTextEdit(this);
    txtAviso_->setObjectName(QStringLiteral("txtAviso"));
    txtAviso_->setReadOnly(true);
    txtAviso_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtAviso_->setFrameShape(QFrame::NoFrame);
    QPalette cores = txtAviso_->palette();
    cores.setColor(QPalette::Text, CorDeAviso());
    cores.setColor(QPalette::Base, cores.color(QPalette::Window));
    txtAviso_->setPalette(cores);
    txtAviso_->setVisible(false);
    colunaLista_ = new QVBoxLayout;
    colunaLista_->addWidget(labTitMenu_);
    colunaLista_->addWidget(lstConsultas_, 1);
    colunaLista_->addWidget(txtAviso_, 2);
    auto* painel = new QHBoxLayout(this);
    painel->addLayout(colunaLista_, 1);
    painel->addLayout(botoes);
    connect(botOk_, &GBotao::Click, this, &frmSeleQueries::Executa);
    connect(botConstroi_, &GBotao::Click, this, &frmSeleQueries::Constroi);
    connect(botDel_, &GBotao::Click, this, &frmSeleQueries::Apaga);
    connect(botRetorna_, &GBotao::Click, this, &frmSeleQueries::Fecha);
    connect(lstConsultas_, &QListWidget::itemDoubleClicked, this, &frmSeleQueries::Executa);
    connect(lstConsultas_, &QListWidget::itemSelectionChanged, this, &frmSeleQueries::MostraAviso);
    // Esc and Ctrl+F4 close it wherever the keyboard is: on its list, its buttons or the
    // administrator's statements.
    new AtalhosFechamento(this);
    resize(381, 220);
    // The kept size and place go to the frame the list has once shown (RestauraEstadoForm waits
    // for it).
    if (ServicosShell* s = ctx().shell)
        s->AjustaForm(this);
    else
        RestauraEstadoForm(this);
    Preenche(QString());
    QApplication::restoreOverrideCursor();
}

frmSeleQueries::~frmSeleQueries() = default;

bool frmSeleQueries::Listada(const EntradaConsulta& entrada, const VerificaConsulta& verifica,
                             const VerificaConsulta::Resposta& resposta) {
    return entrada.VisivelPara(sessao().g_usuario) && !resposta.SemDireito &&
           AvisoDaLista(verifica).isEmpty();
}

std::vector<frmSeleQueries::ConsultaListada> frmSeleQueries::Listadas(const ArmazemConsultas& armazem,
                                                                      const VerificaConsulta& verifica) {
    std::vector<ConsultaListada> r;
    if (!AvisoDaLista(verifica).isEmpty()) return r;
    for (const EntradaConsulta& e : armazem.Entradas()) {
        if (!e.VisivelPara(sessao().g_usuario)) continue;
        const VerificaConsulta::Resposta resposta = verifica.Verifica(e.Comando());
        if (!Listada(e, verifica, resposta)) continue;
        ConsultaListada c{e.Nome, {}, {}};
        if (!resposta.Aceita) {
            c.Motivo = resposta.Motivo;
            c.Detalhe = resposta.Detalhe;
        }
        r.insert(r.begin(), c);
    }
    return r;
}

QStringList frmSeleQueries::NomesVisiveis(const ArmazemConsultas& armazem, const VerificaConsulta& verifica) {
    QStringList nomes;
    for (const ConsultaListada& c : Listadas(armazem, verifica))
        nomes << c.Nome;
    return nomes;
}

void frmSeleQueries::EncheLista(QListWidget* lista) const {
    lista->clear();
    for (const ConsultaListada& c : Listadas(armazem_, *verifica_)) {
        auto* item = new QListWidgetItem(c.Nome, lista);
        if (c.Motivo.isEmpty()) continue;
        // One that cannot run stands out in the warning's colour, its reason at hand.
        QFont fonte = lista->font();
        fonte.setItalic(true);
        item->setFont(fonte);
        item->setForeground(CorDeAviso());
        item->setToolTip(c.Motivo);
        item->setData(kMotivo, c.Motivo);
        item->setData(kDetalhe, c.Detalhe);
    }
}

void frmSeleQueries::EncheLista(QComboBox* lista) const {
    lista->clear();
    lista->addItems(NomesVisiveis(armazem_, *verifica_));
}

void frmSeleQueries::Preenche(const QString& selecionar) {
    EncheLista(lstConsultas_);
    const auto achados = lstConsultas_->findItems(selecionar, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!selecionar.isEmpty()) {
        if (!achados.isEmpty()) lstConsultas_->setCurrentItem(achados.first());
    } else if (lstConsultas_->count() > 0) {
        lstConsultas_->setCurrentRow(0);
    }
    AtualizaBotoes();
    MostraAviso();
}

void frmSeleQueries::MostraAviso() {
    QString texto = AvisoDaLista(*verifica_);
    const bool daLista = !texto.isEmpty();
    QListWidgetItem* item = daLista ? nullptr : Selecionada();
    if (item && !item->data(kMotivo).toString().isEmpty()) {
        texto = CarregaResStringParam(27450, QStringList{item->data(kMotivo).toString()});
        const QString detalhe = item->data(kDetalhe).toString();
        if (!detalhe.isEmpty()) texto += u'\n' + detalhe;
    }
    txtAviso_->setPlainText(texto);
    txtAviso_->setVisible(!texto.isEmpty());
    // The list's own warning stands over an empty list and takes the room; a query's reason
    // leaves most of it to the list.
    colunaLista_->setStretchFactor(lstConsultas_, daLista ? 1 : 2);
    colunaLista_->setStretchFactor(txtAviso_, daLista ? 2 : 1);
    if (item) lstConsultas_->scrollToItem(item);
}

void frmSeleQueries::AtualizaBotoes() {
    const bool tem = lstConsultas_->count() > 0;
    botOk_->SetEnabled(tem);
    botDel_->SetEnabled(tem);
}

// The row the person chose, highlighted; not the list's current row, which the list makes of
// its first one when it merely takes the keyboard.
QListWidgetItem* frmSeleQueries::Selecionada() const {
    const QList<QListWidgetItem*> itens = lstConsultas_->selectedItems();
    return itens.isEmpty() ? nullptr : itens.first();
}

// The buttons follow the list's entries, not its selection: with nothing chosen (a name typed in
// the builder and not saved) they say so instead of doing nothing. The keyboard stays where it
// is: given to the list, it would make a row current that nobody chose.
QListWidgetItem* frmSeleQueries::Escolhida() {
    if (QListWidgetItem* item = Selecionada()) return item;
    QApplication::beep();
    CaixaMensagem(CarregaResString(27410), CAIXA_EXCLAMACAO);
    return nullptr;
}

void frmSeleQueries::Executa() {
    QListWidgetItem* item = Escolhida();
    if (!item) return;
    const QString nome = item->text();
    const auto e = armazem_.Procura(nome);
    if (!e) {
        CaixaMensagem(CarregaResString(7070), CAIXA_EXCLAMACAO);
        Preenche(QString());
        return;
    }
    // The file may have changed since the list was filled: the statement run is checked again.
    const auto r = verifica_->Verifica(e->Comando());
    const bool listada = Listada(*e, *verifica_, r);
    if (!listada || !r.Aceita) {
        QApplication::beep();
        if (r.Aceita)
            CaixaMensagem(CarregaResString(7070), CAIXA_EXCLAMACAO);
        else
            CaixaMensagemComDetalhes(CarregaResString(7085) + r.Motivo, r.Detalhe, CAIXA_EXCLAMACAO);
        // One still listed stays chosen, to be deleted or corrected.
        Preenche(listada ? nome : QString());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A "%" the person typed in a pattern matches any run, as the engines read it.
    ctx().g_query_atual = LikeDigitadoSQL(e->Sql);
    auto* browse = new frmBrowse;
    browse->vgFiltroInicial = LikeDigitadoSQL(e->Filtro);
    browse->vgOrdemInicial = LikeDigitadoSQL(e->Ordem);
    browse->vgTitConsulta = nome;
    browse->vgFromFormID = vgFormID();
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea()) sub->mdiArea()->addSubWindow(browse);
    browse->grdBrowse()->SetLeitura(verifica_);
    browse->Carrega();
    // A statement that failed (its error already shown), stopped or cancelled opens no window:
    // an empty one would run it again each time it is activated.
    if (GRecordSet* rs = browse->grdBrowse()->RecordSet(); !rs || rs->state() == 0) {
        browse->Fecha();
        QApplication::restoreOverrideCursor();
        return;
    }
    browse->show();
    QApplication::restoreOverrideCursor();
    Fecha();
}

void frmSeleQueries::Constroi() {
    // With none chosen the builder saves under no name until the person gives one.
    QListWidgetItem* item = Selecionada();
    ctx().g_query_atual = item ? item->text() : QString();
    {
        frmMontaSQL montagem(this, *this);
        montagem.exec();
    }
    Preenche(ctx().g_query_atual);
}

void frmSeleQueries::Apaga() {
    QListWidgetItem* item = Escolhida();
    if (!item) return;
    const QString nome = item->text();
    QApplication::beep();
    if (CaixaMensagem(CarregaResString(7060) + u'\n' + u'"' + nome + u'"',
                      CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO) != RESPOSTA_SIM)
        return;
    switch (armazem_.Apaga(nome)) {
    case ArmazemConsultas::Resultado::Ok:
        break;
    case ArmazemConsultas::Resultado::NaoEncontrada:
        CaixaMensagem(CarregaResString(7070), CAIXA_EXCLAMACAO);
        break;
    case ArmazemConsultas::Resultado::Travado:
        CaixaMensagem(CarregaResString(7080), CAIXA_EXCLAMACAO);
        break;
    default:
        CaixaMensagem(CarregaResStringParam(7075, QStringList{armazem_.Arquivo()}), CAIXA_PARE);
        break;
    }
    Preenche(QString());
}

void frmSeleQueries::Fecha() {
    // Inside the document area the frame closes with the window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmSeleQueries::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        if (ServicosShell* s = ctx().shell) s->AtualizaForm(this);
    QWidget::changeEvent(evento);
}

void frmSeleQueries::closeEvent(QCloseEvent* evento) {
    if (ServicosShell* s = ctx().shell) s->FinalizaForm(this);
    evento->accept();
}

bool frmSeleQueries::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lstConsultas_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter runs the row chosen, as the run button does (enabled while the list has entries);
        // with none chosen it says so.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && botOk_->Enabled()) {
            Executa();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zorv
