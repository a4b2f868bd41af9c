#include "Janelas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <memory>
#include <vector>

#include "ArquivoAtomico.h"
#include "ArquivoEmUso.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DialogoArquivo.h"
#include "FiltroAplicacao.h"
#include "JanelasNaTela.h"
#include "Recursos.h"
#include "ServicosShell.h"

namespace zorv {
namespace {

QWidget* Dono() {
    return ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
}

// The window a print was asked from (a preview, say), so that its file dialog and messages
// hand the front back to it when they close; the main window when none is active.
QWidget* DonoDoTrabalho() {
    QWidget* ativa = QApplication::activeWindow();
    return ativa ? ativa : Dono();
}

bool EhJanelaPrincipal(QWidget* w) {
    if (ctx().shell && ctx().shell->JanelaPrincipal() == w) return true;
    auto* principal = qobject_cast<QMainWindow*>(w);
    return principal && qobject_cast<QMdiArea*>(principal->centralWidget());
}

// The form a widget belongs to: its window, or the document window that holds it.
QWidget* FormDe(QWidget* w) {
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w))
        w = w->parentWidget();
    return w;
}

// Follows the rows of each list as it is first shown: a Tab stop while it holds any.
class VigiaListas : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::Polish) return false;
        auto* lista = qobject_cast<QAbstractItemView*>(objeto);
        QAbstractItemModel* modelo = lista ? lista->model() : nullptr;
        if (!modelo) return false;
        const auto acerta = [lista, modelo] { ParadaTab(lista, modelo->rowCount(lista->rootIndex()) > 0); };
        for (auto sinal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(modelo, sinal, lista, acerta);
        connect(modelo, &QAbstractItemModel::modelReset, lista, acerta);
        acerta();
        return false;
    }
};

bool RecebeTab(QWidget* w, QWidget* form) {
    return w != form && form->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !w->focusProxy() && w->isEnabled() && w->isVisibleTo(form);
}

bool ExecutaPadrao(QPrintDialog& dialogo) {
    return dialogo.exec() == QDialog::Accepted;
}
ExecutaDialogoImpressora g_executa = &ExecutaPadrao;

class RelogioReal final : public RelogioEspera {
public:
    RelogioReal() { inicio_.start(); }
    qint64 Milissegundos() override { return inicio_.elapsed(); }
    void Aguarda(qint64 ms, bool comEventos) override {
        if (ms <= 0) return;
        if (!comEventos || !QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(ms));
            return;
        }
        QEventLoop laco;
        QTimer::singleShot(std::chrono::milliseconds(ms), Qt::PreciseTimer, &laco, &QEventLoop::quit);
        laco.exec();
    }

private:
    QElapsedTimer inicio_;
};

RelogioEspera& RelogioPadrao() {
    static RelogioReal r;
    return r;
}
RelogioEspera* g_relogio = nullptr;

constexpr int kTextoImpressaoPdf = 1086;
constexpr int kTituloArquivoPdf = 1087;
constexpr int kTituloArquivoTexto = 26700;
constexpr int kTituloConfiguraImpressora = 26504;
constexpr int kTextoPdfIncompleto = 27190;
constexpr int kBotaoConfiguraImpressora = 26505;

PerguntaArquivoPdf& PerguntaPdf() {
    static PerguntaArquivoPdf p;
    return p;
}
// The job under way on the program's printer (see TrabalhoImpressao).
TrabalhoImpressao* g_trabalho = nullptr;
bool g_em_espera = false;

} // namespace

QMdiSubWindow* SubJanelaDe(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

bool FormCarregado(const QString& nome) {
    if (nome.isEmpty()) return false;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        if (w->objectName() == nome && (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())))
            return true;
    return false;
}

void CentralizaForm(QWidget* form) {
    if (!form) return;
    auto* sub = qobject_cast<QMdiSubWindow*>(form);
    if (!sub) sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QWidget* alvo = sub ? sub : form;
    if (alvo->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (sub) {
        if (!sub->mdiArea()) return;
        const QSize area = sub->mdiArea()->viewport()->size();
        sub->move((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2);
        return;
    }
    if (!alvo->isWindow()) return;
    QScreen* tela = alvo->screen() ? alvo->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    // A window not shown yet is centred at the size it will show at, which its layout gives it
    // only then: centred at its first size, it would grow past the screen's bottom and right.
    if (!alvo->isVisible()) {
        if (QLayout* layout = alvo->layout()) layout->activate();
        if (!alvo->testAttribute(Qt::WA_Resized)) alvo->adjustSize();
    }
    // Both rectangles carry the screen's own offset, so a second monitor is not straddled.
    const QRect r = EhJanelaPrincipal(alvo) ? tela->availableGeometry() : tela->geometry();
    const QSize t = MolduraDaJanela(alvo).size();
    alvo->move(r.x() + (r.width() - t.width()) / 2, r.y() + (r.height() - t.height()) / 2);
    // Centred on the whole screen, it still keeps clear of the desktop's panels.
    PoeNaTela(alvo);
}

int LarguraDoTitulo(const QString& titulo) {
    // The title bar's icon and buttons, beside the title. The window manager draws the title in
    // its own font, commonly larger than the program's: a 10.5 pt bold one is assumed at least.
    constexpr int kFolgaTitulo = 130;
    constexpr double kPontosTitulo = 10.5;
    QFont fonte = QApplication::font();
    fonte.setBold(true);
    if (fonte.pointSizeF() > 0 && fonte.pointSizeF() < kPontosTitulo) fonte.setPointSizeF(kPontosTitulo);
    return QFontMetrics(fonte).horizontalAdvance(titulo) + kFolgaTitulo;
}

void AlargaAoTitulo(QWidget& janela) {
    const int largura = LarguraDoTitulo(janela.windowTitle());
    QLayout* layout = janela.layout();
    if (!layout) {
        janela.setMinimumWidth(std::max(janela.minimumWidth(), largura));
        return;
    }
    // A layout that fixes the window to its own size would undo a minimum width: a strut as
    // wide as the title widens the layout itself.
    auto* espaco = new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* grade = qobject_cast<QGridLayout*>(layout))
        grade->addItem(espaco, grade->rowCount(), 0, 1, std::max(1, grade->columnCount()));
    else
        layout->addItem(espaco);
}

void ParadaTab(QWidget* controle, bool parada) {
    const Qt::FocusPolicy politica = controle->focusPolicy();
    if (!(politica & Qt::ClickFocus)) return;
    controle->setFocusPolicy(parada ? Qt::FocusPolicy(politica | Qt::TabFocus)
                                    : Qt::FocusPolicy(politica & ~Qt::TabFocus));
}

void ListasVaziasForaDoTab() {
    InstalaNaAplicacao<VigiaListas>();
}

void PressionaTecla(int codigoTecla, bool comShift) {
    if (codigoTecla != 9) return;
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return;
    QWidget* form = FormDe(foco);
    QWidget* w = foco;
    for (;;) {
        w = comShift ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == foco) return;
        if (RecebeTab(w, form)) {
            w->setFocus(comShift ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
}

QMarginsF MargensImpressao() {
    // The printable area of the system's default printer; without one, a quarter inch all round.
    static const QMarginsF margens = [] {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        if (padrao.isNull()) return QMarginsF(6.35, 6.35, 6.35, 6.35);
        QPrinter impressora(padrao);
        return impressora.pageLayout().margins(QPageLayout::Millimeter);
    }();
    return margens;
}

namespace {

// The program's printer, and those it replaced (see RenovaImpressora). Destroyed with the
// application: a printer outliving the print support would crash at exit.
std::unique_ptr<QPrinter>& ImpressoraAtual() {
    static std::unique_ptr<QPrinter> impressora;
    return impressora;
}
std::vector<std::unique_ptr<QPrinter>>& ImpressorasSubstituidas() {
    static std::vector<std::unique_ptr<QPrinter>> antigas;
    return antigas;
}

// Once one write of a PDF job fails, the printer's PDF writer writes nothing more, whatever
// job follows: the program's printer is replaced by a new one set up as it was. The replaced
// one lives on until the application ends, for whoever still holds it.
void RenovaImpressora() {
    std::unique_ptr<QPrinter>& atual = ImpressoraAtual();
    const QPrinter& antiga = *atual;
    auto nova = std::make_unique<QPrinter>();
    if (antiga.outputFormat() == QPrinter::NativeFormat) nova->setPrinterName(antiga.printerName());
    nova->setOutputFormat(antiga.outputFormat());
    nova->setResolution(antiga.resolution());
    nova->setPageLayout(antiga.pageLayout());
    nova->setFullPage(antiga.fullPage());
    nova->setCopyCount(antiga.copyCount());
    nova->setCollateCopies(antiga.collateCopies());
    nova->setColorMode(antiga.colorMode());
    nova->setDuplex(antiga.duplex());
    nova->setPageOrder(antiga.pageOrder());
    nova->setPrintRange(antiga.printRange());
    nova->setFromTo(antiga.fromPage(), antiga.toPage());
    nova->setDocName(antiga.docName());
    nova->setCreator(antiga.creator());
    nova->setOutputFileName(antiga.outputFileName());
    ImpressorasSubstituidas().push_back(std::move(atual));
    atual = std::move(nova);
}

} // namespace

QPrinter& ImpressoraPrograma() {
    std::unique_ptr<QPrinter>& impressora = ImpressoraAtual();
    if (!impressora) {
        impressora = std::make_unique<QPrinter>();
        if (!TemImpressora()) impressora->setOutputFormat(QPrinter::PdfFormat);
        qAddPostRoutine([] {
            ImpressoraAtual().reset();
            ImpressorasSubstituidas().clear();
        });
    }
    // A PDF file stands in for a printer: its drawing starts at the corner of a printer's
    // printable area, not at the paper's edge, whatever set it to PDF since.
    if (impressora->outputFormat() == QPrinter::PdfFormat &&
        impressora->pageLayout().margins(QPageLayout::Millimeter) != MargensImpressao())
        impressora->setPageMargins(MargensImpressao(), QPageLayout::Millimeter);
    return *impressora;
}

void ConfiguraImpressora() {
    QPrinter& impressora = ImpressoraPrograma();
    QPrintDialog dialogo(&impressora, Dono());
    dialogo.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    // The dialog sets the printer up, it prints nothing: its title and its button say so.
    dialogo.setWindowTitle(CarregaResString(kTituloConfiguraImpressora));
    AlargaAoTitulo(dialogo);
    if (auto* botoes = dialogo.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = botoes->button(QDialogButtonBox::Ok)) ok->setText(CarregaResString(kBotaoConfiguraImpressora));
    if (!g_executa(dialogo)) return;
    // Printing over the live database (or a file of it) would destroy it.
    if (DialogoArquivo::RecusaEmUso(impressora.outputFileName(), Dono()))
        impressora.setOutputFileName(QString());
    if (TemImpressora()) return;
    // Without a system printer the file is named when a job starts, never once for all.
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(QString());
    CaixaMensagem(CarregaResString(kTextoImpressaoPdf), CAIXA_INFORMACAO);
}

TrabalhoImpressao::TrabalhoImpressao(const QString& titulo, bool texto) : anterior_(g_trabalho) {
    QPrinter& impressora = ImpressoraPrograma();
    papel_ = impressora.pageLayout();
    copias_ = impressora.copyCount();
    g_trabalho = this;
    if (impressora.outputFormat() == QPrinter::PdfFormat && impressora.outputFileName().isEmpty() &&
        !PerguntaArquivo(titulo, texto)) {
        iniciado_ = false;
        return;
    }
    if (!perguntado_) arquivo_ = impressora.outputFileName();
    if (arquivo_.isEmpty()) return;
    // A file a person names, with its mode; a file of the live database (named now or when the
    // printer was set up, through a link too) is refused here, before any page is drawn.
    novo_ = std::make_unique<ArquivoAtomico>(arquivo_, ArquivoAtomico::kModoDoUsuario);
    if (!novo_->Abre()) {
        iniciado_ = false;
        CaixaMensagem(novo_->Erro(), CAIXA_EXCLAMACAO, {}, DonoDoTrabalho());
        novo_.reset();
        return;
    }
    impressora.setOutputFileName(novo_->Temporario());
}

bool TrabalhoImpressao::PerguntaArquivo(const QString& titulo, bool texto) {
    QString nome = titulo.trimmed();
    nome.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (nome.isEmpty()) nome = QStringLiteral("ZORV");
    const QString pasta = ctx().g_dir_app.isEmpty() ? QDir::homePath() + u'/' : ctx().g_dir_app;
    const QString sugestao = pasta + nome + QStringLiteral(".pdf");
    arquivo_ =
        PerguntaPdf()
            ? PerguntaPdf()(sugestao)
            : DialogoArquivo::Grava(
                  DonoDoTrabalho(), CarregaResString(texto ? kTituloArquivoTexto : kTituloArquivoPdf), sugestao,
                  texto ? QStringLiteral("PDF (*.pdf);;Texto (*.txt)") : QStringLiteral("PDF (*.pdf)"));
    if (arquivo_.isEmpty()) return false;
    const bool emTexto = texto && arquivo_.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
    if (!emTexto && !arquivo_.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        arquivo_ += QStringLiteral(".pdf");
    perguntado_ = true;
    return true;
}

TrabalhoImpressao::~TrabalhoImpressao() {
    g_trabalho = anterior_;
    // A file that did not take the name goes.
    novo_.reset();
    // The printer of now: a failed job may have replaced the one it began on.
    QPrinter& impressora = ImpressoraPrograma();
    if (!arquivo_.isEmpty()) impressora.setOutputFileName(perguntado_ ? QString() : arquivo_);
    impressora.setPageLayout(papel_);
    impressora.setCopyCount(copias_);
}

ArquivoAtomico* TrabalhoImpressao::NovoDe(const QPrinter& impressora) const {
    return novo_ && impressora.outputFileName() == novo_->Temporario() ? novo_.get() : nullptr;
}

QString ConcluiArquivoImpressao(QPrinter& impressora) {
    const QString nome = impressora.outputFileName();
    ArquivoAtomico* novo = g_trabalho ? g_trabalho->NovoDe(impressora) : nullptr;
    if (!novo &&
        (impressora.outputFormat() != QPrinter::PdfFormat || nome.isEmpty() || !QFileInfo(nome).isFile()))
        return {};
    // The printer's PDF writer ends a whole file with its end-of-file line.
    static const QByteArray kFim("%%EOF\n");
    bool inteiro = false;
    QFile arquivo(nome);
    if (arquivo.open(QIODevice::ReadOnly))
        inteiro = arquivo.size() >= kFim.size() && arquivo.seek(arquivo.size() - kFim.size()) &&
                  arquivo.read(kFim.size()) == kFim;
    arquivo.close();
    if (!inteiro && &impressora == ImpressoraAtual().get()) RenovaImpressora();
    if (novo) {
        const QString erro = novo->Conclui(inteiro) ? QString() : novo->Erro();
        g_trabalho->novo_.reset();
        return erro;
    }
    if (inteiro) return {};
    QFile::remove(nome);
    return CarregaResStringParam(kTextoPdfIncompleto, QStringList{nome});
}

void DescartaArquivoImpressao(QPrinter& impressora) {
    const QString nome = impressora.outputFileName();
    if (nome.isEmpty()) return;
    if (g_trabalho && g_trabalho->NovoDe(impressora))
        g_trabalho->novo_.reset();
    else
        QFile::remove(nome);
}

void DefinePerguntaArquivoPdf(PerguntaArquivoPdf pergunta) {
    PerguntaPdf() = std::move(pergunta);
}

bool TemImpressora() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

ExecutaDialogoImpressora DefineDialogoImpressora(ExecutaDialogoImpressora executa) {
    const ExecutaDialogoImpressora anterior = g_executa;
    g_executa = executa ? executa : &ExecutaPadrao;
    return anterior;
}

void Espera(double segundos) {
    if (!(segundos > 0)) return;
    RelogioEspera& relogio = g_relogio ? *g_relogio : RelogioPadrao();
    const qint64 alvo = static_cast<qint64>(std::ceil(std::min(segundos, 1e9) * 1000.0));
    const bool comEventos = !g_em_espera;
    const bool anterior = g_em_espera;
    g_em_espera = true;
    struct Restaura {
        bool valor;
        ~Restaura() { g_em_espera = valor; }
    } restaura{anterior};
    const qint64 inicio = relogio.Milissegundos();
    for (qint64 passado = 0; passado < alvo; passado = relogio.Milissegundos() - inicio)
        relogio.Aguarda(alvo - passado, comEventos);
}

RelogioEspera* DefineRelogioEspera(RelogioEspera* relogio) {
    RelogioEspera* anterior = g_relogio ? g_relogio : &RelogioPadrao();
    g_relogio = relogio;
    return anterior;
}

} // namespace zorv
