/*
 * Shows report pages in a window. The report is drawn on an off-screen page surface (picAux_);
 * ShowPreview copies it onto a white page offset by the printer margins, scales it by the zoom and
 * gives it to PaginaImagem to paint inside a frame that the scroll bars move. The page, print and
 * close buttons call vgFormRel's ProssegueExecucao; for the grid print that draws picAux_ again
 * and calls ShowPreview. Dimensiona lays out the frame, bars and size grip after every resize or
 * scale change, and the memo boxes in txtFixa_ wrap text into lines for the report's memo columns.
 */
#include "frmPreview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTextLayout>
#include <QWheelEvent>
#include <cmath>

#include "AtalhosFechamento.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "GBotao.h"
#include "Janelas.h"
#include "LinguagemRelatorio.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ReportWindow.h"
#include "ServicosShell.h"
#include "Twips.h"
#include "cTooltips.h"

namespace zorv {

namespace {

constexpr int kAlturaBarraTwips = 480; // the toolbar picTools
// Index 3, "100%", is the scale botTamaPg[0] goes back to.
const QStringList kEscalas = {QStringLiteral("25%"),  QStringLiteral("50%"),  QStringLiteral("75%"),
                              QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"),
                              QStringLiteral("175%"), QStringLiteral("200%")};

// The whole number at the start of a text (0 when there is none), as Val reads it.
int NumeroInicial(const QString& texto) {
    const double v = Val(texto);
    // Values beyond ±2e9 are clamped before the int conversion, and fractions are cut toward zero,
    // e.g. 12.9 gives 12 and -3.7 gives -3.
    return std::abs(v) > 2e9 ? (v < 0 ? -2000000000 : 2000000000) : int(std::trunc(v));
}

// A paragraph broken into lines of at most `colunas` characters after the blanks that end a
// word, each line keeping the blanks it was broken after (as the text box keeps them).
QStringList QuebraEmColunas(const QString& paragrafo, int colunas) {
    QStringList linhas;
    const auto branco = [&](qsizetype k) { return paragrafo[k] == QLatin1Char(' '); };
    for (qsizetype i = 0; i < paragrafo.size();) {
        // The rest fits and becomes the last line.
        if (paragrafo.size() - i <= colunas) {
            linhas.append(paragrafo.mid(i));
            break;
        }
        // The last blank within reach that follows a word; none: the word is broken.
        qsizetype corte = i + colunas;
        while (corte > i && !(branco(corte) && !branco(corte - 1)))
            --corte;
        // E.g. "hello world foo" at 8 columns gives "hello ", "world ", "foo"; "abcdefghij" at 4
        // gives "abcd", "efgh", "ij".
        qsizetype fim = corte > i ? corte : i + colunas;
        while (fim < paragrafo.size() && branco(fim))
            ++fim;
        linhas.append(paragrafo.mid(i, fim - i));
        i = fim;
    }
    return linhas;
}

// The page picture, the page moves and the printing only reach the report window when it
// is still there.
class PaginaImagem : public QWidget {
public:
    PaginaImagem(QWidget* pai, const frmPreview* preview) : QWidget(pai), preview_(preview) {}

protected:
    // Paints white first, so the area is blank until a page is shown; the image already has the
    // widget's size from ShowPreview.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QImage img = preview_->PaginaMostrada();
        if (!img.isNull()) p.drawImage(rect(), img);
    }

private:
    const frmPreview* preview_;
};

// The moving frame round the page, dark blue.
class Moldura : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0x80)); }
};

// Builds a toolbar button from up to three resource pictures; 0 leaves that picture unset, as with
// the print and close buttons, which have no disabled picture.
GBotao* BotaoPreview(QWidget* pai, const char* nome, int normal, int sobre, int desabilitado) {
    auto* b = new GBotao(pai);
    b->setObjectName(QLatin1String(nome));
    if (normal) b->SetPicture(GFigura::DeRecurso(normal));
    if (sobre) b->SetPictureMouseOver(GFigura::DeRecurso(sobre));
    if (desabilitado) b->SetPictureDisabled(GFigura::DeRecurso(desabilitado));
    b->ModoExecucao();
    return b;
}

} // namespace

// Creates the controls, sets a default page size in twips until DefinePagina is called again, and
// places the window.
frmPreview::frmPreview(QWidget* parent) : QWidget(parent, parent ? Qt::Window : Qt::WindowFlags()) {
    setObjectName(QStringLiteral("frmPreview"));
    CriaControles();
    DefinePagina(11169, 16261);
    // Placed at the top-left of the main window's client area, 120 twips smaller than it.
    QWidget* principal = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
    if (principal) {
        const QRect area = principal->geometry();
        setGeometry(area.x(), area.y(), std::max(200, area.width() - PixelsX(120)),
                    std::max(200, area.height() - PixelsY(120)));
    }
    else
        resize(PixelsX(12000), PixelsY(9000));
}

frmPreview::~frmPreview() = default;

// Builds the toolbar, the page frame and the scroll bars, then wires buttons and keys; positions
// are in twips and converted by RetanguloEmPixels.
void frmPreview::CriaControles() {
    picTools = new QWidget(this);
    picTools->setObjectName(QStringLiteral("picTools"));
    picTools->setAutoFillBackground(true);

    botPrimeiro = BotaoPreview(picTools, "botPrimeiro", 601, 600, 602);
    botVolta = BotaoPreview(picTools, "botVolta", 604, 603, 605);
    botPara = BotaoPreview(picTools, "botPara", 607, 606, 608);
    botMais = BotaoPreview(picTools, "botMais", 610, 609, 611);
    botUltimo = BotaoPreview(picTools, "botUltimo", 613, 612, 614);
    botImpFolha = BotaoPreview(picTools, "botImpFolha", 616, 615, 0);
    botImprime = BotaoPreview(picTools, "botImprime", 618, 617, 0);
    botTamaPg[0] = BotaoPreview(picTools, "botTamaPg0", 620, 619, 621);
    botTamaPg[1] = BotaoPreview(picTools, "botTamaPg1", 623, 622, 624);
    botTamaPg[2] = BotaoPreview(picTools, "botTamaPg2", 626, 625, 627);
    botFecha = BotaoPreview(picTools, "botFecha", 629, 628, 0);
    botPag = BotaoPreview(picTools, "botPag", 631, 630, 632);
    cboEscala = new QComboBox(picTools);
    cboEscala->setObjectName(QStringLiteral("cboEscala"));
    cboEscala->setEditable(true);
    cboEscala->setInsertPolicy(QComboBox::NoInsert);
    cboEscala->addItems(kEscalas);
    cboEscala->setCurrentIndex(3);
    labPag = new QLabel(CarregaResString(7500), picTools);
    labPag->setObjectName(QStringLiteral("labPag"));
    txtPag = new QLineEdit(picTools);
    txtPag->setObjectName(QStringLiteral("txtPag"));

    // The toolbar, left to right, in twips: navigation, print, zoom, page box, close.
    int x = 60;
    const int y = 60, lado = 360;
    for (GBotao* b : {botPrimeiro, botVolta, botPara, botMais, botUltimo}) {
        b->setGeometry(RetanguloEmPixels(QRect(x, y, lado, lado)));
        x += lado;
    }
    x += 120;
    for (GBotao* b : {botImpFolha, botImprime}) {
        b->setGeometry(RetanguloEmPixels(QRect(x, y, lado, lado)));
        x += lado;
    }
    x += 120;
    cboEscala->setGeometry(RetanguloEmPixels(QRect(x, y, 1000, lado)));
    x += 1060;
    for (GBotao* b : botTamaPg) {
        b->setGeometry(RetanguloEmPixels(QRect(x, y, lado, lado)));
        x += lado;
    }
    x += 120;
    labPag->setGeometry(RetanguloEmPixels(QRect(x, y + 60, 700, 255)));
    x += 700;
    txtPag->setGeometry(RetanguloEmPixels(QRect(x, y, 700, lado)));
    x += 720;
    botPag->setGeometry(RetanguloEmPixels(QRect(x, y, lado, lado)));
    x += lado + 120;
    botFecha->setGeometry(RetanguloEmPixels(QRect(x, y, lado, lado)));

    picExterna = new QWidget(this);
    picExterna->setObjectName(QStringLiteral("picExterna"));
    picInterna = new Moldura(picExterna);
    picInterna->setObjectName(QStringLiteral("picInterna"));
    picPreview = new PaginaImagem(picInterna, this);
    picPreview->setObjectName(QStringLiteral("picPreview"));
    picPreview->setCursor(Qt::PointingHandCursor);
    picPreview->installEventFilter(this);

    // Both bars run from 0 (top, left) to -100 (bottom, right).
    scrV = new QScrollBar(Qt::Vertical, this);
    scrH = new QScrollBar(Qt::Horizontal, this);
    scrV->setObjectName(QStringLiteral("scrV"));
    scrH->setObjectName(QStringLiteral("scrH"));
    for (QScrollBar* s : {scrV, scrH}) {
        // The inverted range puts 0 at the top or left and -100 at the far end, the values RolaH
        // and RolaV scale by.
        s->setRange(-100, 0);
        s->setInvertedAppearance(true);
        s->setInvertedControls(true);
        s->setPageStep(10);
        s->setSingleStep(1);
        s->setValue(0);
        s->hide();
    }
    connect(scrH, &QScrollBar::valueChanged, this, [this] { RolaH(); });
    connect(scrV, &QScrollBar::valueChanged, this, [this] { RolaV(); });
    grip = new QSizeGrip(this);
    grip->hide();

    tooltips_ = new cTooltips(this);
    tooltips_->Create();
    const std::pair<QWidget*, int> dicas[] = {
        {botTamaPg[0], 7510}, {botTamaPg[1], 7520}, {botTamaPg[2], 7530}, {botPag, 7540},
        {botFecha, 7550},     {botImprime, 7560},   {botImpFolha, 7570},  {botPrimeiro, 7580},
        {botVolta, 7590},     {botPara, 7600},      {botMais, 7610},      {botUltimo, 7620}};
    for (const auto& [controle, texto] : dicas) tooltips_->AddTool(controle, 0, CarregaResString(texto));

    // botTamaPg[0] and botPag start disabled; ShowPreview and TxtPagMudou enable them later.
    botPara->SetEnabled(false);
    botTamaPg[0]->SetEnabled(false);
    botPag->SetEnabled(false);

    connect(botPrimeiro, &GBotao::Click, this, [this] { PaginaPorCodigo(PgPrimeira); });
    connect(botVolta, &GBotao::Click, this, [this] { PaginaPorCodigo(PgAnterior); });
    connect(botMais, &GBotao::Click, this, [this] { PaginaPorCodigo(PgProxima); });
    connect(botUltimo, &GBotao::Click, this, [this] { PaginaPorCodigo(PgUltima); });
    connect(botPara, &GBotao::Click, this, [this] { botPara_Click(); });
    connect(botPag, &GBotao::Click, this, [this] { botPag_Click(); });
    connect(botImprime, &GBotao::Click, this, [this] { botImprime_Click(); });
    connect(botImpFolha, &GBotao::Click, this, [this] { botImpFolha_Click(); });
    connect(botFecha, &GBotao::Click, this, [this] { Fecha(); });
    // The first size button goes back to 100%.
    connect(botTamaPg[0], &GBotao::Click, this, [this] {
        cboEscala->setCurrentIndex(3);
        ShowPreview(0);
    });
    connect(botTamaPg[1], &GBotao::Click, this, [this] { ShowPreview(1); });
    connect(botTamaPg[2], &GBotao::Click, this, [this] { ShowPreview(2); });
    connect(cboEscala, &QComboBox::activated, this, [this] { EscolheEscala(); });
    connect(txtPag, &QLineEdit::textChanged, this, [this] { TxtPagMudou(); });
    connect(txtPag, &QLineEdit::editingFinished, this, [this] {
        // On leaving the page box, a text without a positive number is replaced by the current
        // page.
        if (!txtPag->hasFocus() && NumeroInicial(txtPag->text()) < 1) txtPag->setText(QString::number(vgContaPg));
    });
    txtPag->installEventFilter(this);
    cboEscala->installEventFilter(this);
    if (cboEscala->lineEdit()) cboEscala->lineEdit()->installEventFilter(this);
    // The window sees every key first; Ctrl+F4 and Esc close it as they close every document window.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    new AtalhosFechamento(this, [this] { Fecha(); });
}

// Replaces the off-screen surface with one sized from the page plus 520 and 720 twips, divided by
// 56.7; the shown image is dropped until ShowPreview runs again.
void frmPreview::DefinePagina(double larguraTwips, double alturaTwips) {
    larguraTw_ = larguraTwips;
    alturaTw_ = alturaTwips;
    picAux_.reset();
    picAux_ = ReportSurface::Pagina((larguraTwips + 520) / 56.7, (alturaTwips + 720) / 56.7);
    mostrada_ = QImage();
}

QImage frmPreview::PaginaMostrada() const { return mostrada_; }

// Reads the percentage from the scale box: no leading number gives 5 and anything above 500 gives
// 500, e.g. "900%" gives 500.
int frmPreview::ZoomDaCaixa() const {
    const int z = NumeroInicial(cboEscala->currentText());
    if (z < 1) return 5;
    return std::min(z, 500);
}

// vgOqFazer picks the size: 0 the scale box, 1 fit to width, 2 fit the whole page; other values do
// nothing. For fits the box shows the resulting percentage, e.g. a 600-pixel page fitted to 900
// pixels shows 150%.
void frmPreview::ShowPreview(int vgOqFazer) {
    if (!picAux_ || !picAux_->Imagem()) return;
    if (vgOqFazer < 0 || vgOqFazer > 2) return;
    // vgUltPagVista keeps the highest page shown so far.
    if (vgContaPg > vgUltPagVista) vgUltPagVista = vgContaPg;
    const QImage& aux = *picAux_->Imagem();
    const double larguraAux = aux.width(), alturaAux = aux.height();
    const int folga = PixelsX(60);
    const int larguraInterna = width(), alturaInterna = height() - picTools->height();
    double w = 0, h = 0;
    if (vgOqFazer == 0) {
        const int z = ZoomDaCaixa();
        w = larguraAux * z / 100.0;
        h = alturaAux * z / 100.0;
    } else if (vgOqFazer == 1) {
        // Fit to width leaves room for a visible vertical bar and a small gap.
        w = (scrV->isVisible() ? scrV->x() : width()) - folga;
        h = w * alturaAux / larguraAux;
    } else {
        // Fitting the whole page scrolls back to the top-left corner.
        picInterna->move(0, 0);
        scrH->setValue(0);
        scrV->setValue(0);
        auto ajustaAltura = [&] {
            h = height() - picTools->height() - folga;
            w = h * larguraAux / alturaAux;
        };
        // A landscape image is first fitted to the height; a portrait one, or a width that still
        // overflows, is fitted to the width and then to the height if that is too tall.
        if (larguraAux >= alturaAux) ajustaAltura();
        else {
            w = larguraInterna;
            h = alturaInterna;
        }
        if (alturaAux > larguraAux || w > larguraInterna) {
            w = larguraInterna - folga;
            h = w * alturaAux / larguraAux;
            if (h > alturaInterna) ajustaAltura();
        }
    }
    // The size never drops below one pixel.
    w = std::max(1.0, w);
    h = std::max(1.0, h);
    if (vgOqFazer != 0) cboEscala->setEditText(QString::number(CLng(w * 100) / qint64(larguraAux)) + QLatin1Char('%'));
    picInterna->setGeometry(0, 0, int(std::lround(w)), int(std::lround(h)));
    picPreview->setGeometry(0, 0, int(std::lround(w)), int(std::lround(h)));
    // The page sits where the printer puts it: at the corner of its printable area.
    const QMarginsF margens = MargensImpressao();
    // Margins use the same 56.7 factor as DefinePagina before PixelsX and PixelsY; the picture is
    // drawn at that offset, and what passes the right and bottom edges is cut off.
    QImage pagina(aux.size(), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        QPainter p(&pagina);
        p.drawImage(PixelsX(int(std::lround(margens.left() * 56.7))),
                    PixelsY(int(std::lround(margens.top() * 56.7))), aux);
    }
    mostrada_ = pagina.scaled(picPreview->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picPreview->update();
    txtPag->setText(QString::number(vgContaPg));
    botPag->SetEnabled(false);
    botPara->SetEnabled(false);
    botTamaPg[0]->SetEnabled(NumeroInicial(cboEscala->currentText()) != 100);
    // Showing a page ends any page search and lays the window out again.
    vgProcuraPg = kFalso;
    Dimensiona();
}

// Lays out the toolbar, the visible area and the bars from the size ShowPreview gave the page. A
// bar appears when the page plus a 30-twip gap does not fit; the vertical bar narrows the area,
// which can make the horizontal one needed, so that is checked again. emDimensiona_ stops the
// geometry changes made here from entering again.
void frmPreview::Dimensiona() {
    if (isMinimized() || emDimensiona_) return;
    emDimensiona_ = true;
    const int barra = PixelsY(kAlturaBarraTwips);
    picTools->setGeometry(0, 0, width(), barra);
    const int folga = PixelsX(30);
    const int precisaW = picPreview->width() + folga, precisaH = picPreview->height() + folga;
    int dispW = width(), dispH = height() - barra;
    const int larguraBarraV = scrV->sizeHint().width(), alturaBarraH = scrH->sizeHint().height();
    bool precisaHBar = precisaW > dispW;
    if (precisaHBar) dispH -= alturaBarraH;
    const bool precisaVBar = precisaH > dispH;
    if (precisaVBar) {
        dispW -= larguraBarraV;
        if (!precisaHBar && precisaW > dispW) {
            precisaHBar = true;
            dispH -= alturaBarraH;
        }
    }
    dispW = std::max(1, dispW);
    dispH = std::max(1, dispH);
    picExterna->setGeometry(0, barra, dispW, dispH);
    if (precisaHBar) {
        scrH->setGeometry(0, barra + dispH, dispW, alturaBarraH);
        scrH->show();
    } else {
        scrH->hide();
        // A hidden bar goes back to 0, so the page is not left scrolled.
        scrH->setValue(0);
    }
    if (precisaVBar) {
        scrV->setGeometry(dispW, barra, larguraBarraV, dispH);
        scrV->show();
    } else {
        scrV->hide();
        scrV->setValue(0);
    }
    RolaH();
    RolaV();
    // The size grip fills the corner only when both bars show.
    if (precisaHBar && precisaVBar) {
        grip->setGeometry(dispW, barra + dispH, larguraBarraV, alturaBarraH);
        grip->show();
        grip->raise();
    } else {
        grip->hide();
    }
    emDimensiona_ = false;
}

// Moves the page left by a share of how much it exceeds 80% of the area: value -50 with a
// 1000-pixel page in a 500-pixel area gives (1000 - 400) * -0.5 = -300. A page narrower than that
// gives a positive result, held at 0.
void frmPreview::RolaH() {
    const double esquerda = (picInterna->width() - 0.8 * picExterna->width()) * scrH->value() / 100.0;
    picInterna->move(int(std::lround(std::min(0.0, esquerda))), picInterna->y());
}

// The same rule for the vertical position.
void frmPreview::RolaV() {
    const double topo = (picInterna->height() - 0.8 * picExterna->height()) * scrV->value() / 100.0;
    picInterna->move(picInterna->x(), int(std::lround(std::min(0.0, topo))));
}

void frmPreview::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Dimensiona();
}

// Rewrites the box as "n%" with the clamped value and redraws at that scale.
void frmPreview::EscolheEscala() {
    const int z = ZoomDaCaixa();
    cboEscala->setEditText(QString::number(z) + QLatin1Char('%'));
    mostrada_ = QImage();
    ShowPreview(0);
}

// Left click zooms in and right click zooms out by 25 points within 25% to 200%; a typed value off
// the 25 grid is first rounded down, e.g. 110% becomes 100% and then 125% on a left click.
void frmPreview::CliquePagina(int botao) {
    int z = ZoomDaCaixa();
    if ((botao == 1 && z == 200) || (botao == 2 && z == 25)) return;
    if (!kEscalas.contains(cboEscala->currentText()) && z % 25 != 0) z -= z % 25;
    if (botao == 2) {
        if (z > 25) z -= 25;
    } else if (z < 200) {
        z += 25;
    }
    cboEscala->setEditText(QString::number(z) + QLatin1Char('%'));
    EscolheEscala();
}

void frmPreview::PaginaPorCodigo(int codigo) {
    // Without a report form the page buttons do nothing.
    if (!vgFormRel) return;
    // A page that could not be made is said; the page shown stays.
    const QString resultado = vgFormRel->ProssegueExecucao(SaidaRelatorio::Pagina, codigo);
    if (!resultado.isEmpty() && vgFormRel) vgFormRel->MostraErroExecucao(resultado);
}

void frmPreview::TxtPagMudou() {
    // During a page search the box is not followed; otherwise go-to-page is enabled only for a
    // positive page other than the current one.
    if (vgProcuraPg) return;
    const int n = NumeroInicial(txtPag->text());
    botPag->SetEnabled(n > 0 && n != vgContaPg);
}

void frmPreview::botPag_Click() {
    if (!botPag->Enabled()) return;
    PaginaPorCodigo(NumeroInicial(txtPag->text()));
}

void frmPreview::botPara_Click() {
    // Ends a page search and disables itself.
    if (!botPara->Enabled()) return;
    vgProcuraPg = kFalso;
    botPara->SetEnabled(false);
}

void frmPreview::botImprime_Click() {
    Imprime(PgTodas);
}

void frmPreview::botImpFolha_Click() {
    Imprime(PgAtual);
}

void frmPreview::Imprime(int codigo) {
    if (!vgFormRel) return;
    // A print that was not made is said, so no partial print is taken for the report.
    const QString resultado = vgFormRel->ProssegueExecucao(SaidaRelatorio::Impressora, codigo);
    if (!resultado.isEmpty() && vgFormRel) vgFormRel->MostraErroExecucao(resultado);
}

// Hides the preview and shows the report window again, with its QMdiSubWindow frame when it has
// one.
void frmPreview::Fecha() {
    hide();
    if (!vgFormRel) return;
    vgFormRel->SetVgVisivel(true);
    if (QWidget* janela = vgFormRel->JanelaRelatorio()) {
        if (QWidget* moldura = janela->parentWidget(); moldura && moldura->inherits("QMdiSubWindow")) moldura->show();
        janela->show();
    }
}

void frmPreview::closeEvent(QCloseEvent* evento) {
    // The close box only hides the preview while its report window holds it.
    if (vgFormRel) {
        evento->ignore();
        Fecha();
        return;
    }
    QWidget::closeEvent(evento);
}

void frmPreview::changeEvent(QEvent* evento) {
    // Becoming the active window reports this form to the shell.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && ctx().shell) ctx().shell->AtualizaForm(this);
    QWidget::changeEvent(evento);
}

// Key handling shared by the window and every child it filters: Ctrl+P prints all and Alt+P the
// current page after a question, page and arrow keys scroll, F5 to F8 move like the page buttons
// when these are enabled, and keypad plus and minus step through the scale list. Returns true when
// the key was used.
bool frmPreview::TrataTecla(QKeyEvent* e) {
    const int tecla = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    // Arrow steps use v - v%10 ± 10: -37 gives -20 toward the start and -40 toward the end; a
    // value from -9 to 0 does not move toward the start.
    auto setaMenos = [](QScrollBar* s) {
        const int v = s->value();
        if (v <= -10) s->setValue(v - v % 10 + 10);
    };
    auto setaMais = [](QScrollBar* s) {
        const int v = s->value();
        if (v != -100) s->setValue(v - v % 10 - 10);
    };
    if (tecla == Qt::Key_P && mods == Qt::ControlModifier) {
        if (CaixaMensagem(CarregaResString(7507), CAIXA_SIM_NAO | CAIXA_PERGUNTA) == RESPOSTA_SIM) botImprime_Click();
        return true;
    }
    if (tecla == Qt::Key_P && mods == Qt::AltModifier) {
        if (CaixaMensagem(CarregaResString(7506), CAIXA_SIM_NAO | CAIXA_PERGUNTA) == RESPOSTA_SIM) botImpFolha_Click();
        return true;
    }
    switch (tecla) {
    case Qt::Key_PageUp: scrV->setValue(0); return true;
    case Qt::Key_PageDown: scrV->setValue(-100); return true;
    case Qt::Key_Home: scrH->setValue(0); return true;
    case Qt::Key_End: scrH->setValue(-100); return true;
    case Qt::Key_Left: setaMenos(scrH); return true;
    case Qt::Key_Up: setaMenos(scrV); return true;
    case Qt::Key_Right: setaMais(scrH); return true;
    case Qt::Key_Down: setaMais(scrV); return true;
    case Qt::Key_F5: if (botPrimeiro->Enabled()) PaginaPorCodigo(PgPrimeira); return true;
    case Qt::Key_F6: if (botVolta->Enabled()) PaginaPorCodigo(PgAnterior); return true;
    case Qt::Key_F7: if (botMais->Enabled()) PaginaPorCodigo(PgProxima); return true;
    case Qt::Key_F8: if (botUltimo->Enabled()) PaginaPorCodigo(PgUltima); return true;
    case Qt::Key_Space:
        if (!botPara->Enabled()) return false;
        botPara_Click();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        // Only the keypad's plus and minus step, and only while the box shows a listed scale;
        // other plus and minus keys go on to the control.
        if (!(mods & Qt::KeypadModifier)) return false;
        const int i = cboEscala->currentIndex(), prox = i + (tecla == Qt::Key_Plus ? 1 : -1);
        if (kEscalas.contains(cboEscala->currentText()) && prox >= 0 && prox < cboEscala->count()) {
            cboEscala->setCurrentIndex(prox);
            EscolheEscala();
        }
        return true;
    }
    default: break;
    }
    return false;
}

// Enter in the page box goes to that page, Enter in the scale box applies the scale, and other key
// presses go to TrataTecla; leaving the page box restores a text without a positive number, and
// any click on the page zooms.
bool frmPreview::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && objeto == txtPag) {
            botPag_Click();
            return true;
        }
        if (enter && (objeto == cboEscala || objeto == cboEscala->lineEdit())) {
            EscolheEscala();
            return true;
        }
        return TrataTecla(e);
    }
    if (objeto == txtPag && evento->type() == QEvent::FocusOut) {
        if (NumeroInicial(txtPag->text()) < 1) txtPag->setText(QString::number(vgContaPg));
    }
    if (objeto == picPreview && evento->type() == QEvent::MouseButtonPress) {
        CliquePagina(static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton ? 2 : 1);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmPreview::keyPressEvent(QKeyEvent* evento) {
    if (!TrataTecla(evento)) QWidget::keyPressEvent(evento);
}

void frmPreview::wheelEvent(QWheelEvent* evento) {
    const double d = evento->angleDelta().y();
    // One notch (120) moves the vertical bar 5 points; turning down gives a negative delta, toward
    // -100.
    const int v = CLng(scrV->value() + d / 120.0 * 5);
    scrV->setValue(std::clamp(v, -100, 0));
    evento->accept();
}

// Memo boxes are added on demand up to index i; width and font are read by LinhasMemo.
void frmPreview::DefineMemo(int i, double larguraTwips, const QFont& fonte) {
    while (txtFixa_.size() <= i) txtFixa_.append(Memo());
    txtFixa_[i].larguraTwips = larguraTwips;
    txtFixa_[i].fonte = fonte;
}

void frmPreview::DefineColunasMemo(int i, int colunas) {
    while (txtFixa_.size() <= i)
        txtFixa_.append(Memo());
    // colunas above 0 wraps by character count; a negative value becomes 0, which wraps by width.
    txtFixa_[i].colunas = std::max(0, colunas);
}

void frmPreview::DefineTextoMemo(int i, const QString& texto) {
    while (txtFixa_.size() <= i) txtFixa_.append(Memo());
    // The box keeps no trailing blanks and no trailing line ends.
    QString t = texto;
    while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    // E.g. "ab  \r\n \r\n" becomes "ab".
    while (t.endsWith(QStringLiteral("\r\n"))) {
        t.chop(2);
        while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    }
    txtFixa_[i].texto = t;
}

QString frmPreview::TextoMemo(int i) const { return i >= 0 && i < txtFixa_.size() ? txtFixa_[i].texto : QString(); }

// Splits the text into paragraphs at CRLF, CR or LF; an empty paragraph gives one empty line,
// column mode uses QuebraEmColunas, and otherwise QTextLayout wraps at the box width in pixels,
// breaking inside a word only when it does not fit.
QStringList frmPreview::LinhasMemo(int i) const {
    QStringList linhas;
    if (i < 0 || i >= txtFixa_.size()) return linhas;
    const Memo& m = txtFixa_[i];
    const double largura = m.larguraTwips / TwipsPorPixelX();
    QString texto = m.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        if (paragrafo.isEmpty()) {
            linhas.append(QString());
            continue;
        }
        if (m.colunas > 0) {
            linhas.append(QuebraEmColunas(paragrafo, m.colunas));
            continue;
        }
        QTextLayout layout(paragrafo, m.fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(std::max(1.0, largura));
            // The line's text includes the blank it was wrapped after.
            linhas.append(paragrafo.mid(linha.textStart(), linha.textLength()));
        }
        layout.endLayout();
    }
    return linhas;
}

long frmPreview::ContaLinhasMemo(int i) const {
    const QStringList linhas = LinhasMemo(i);
    // Returns the last line's index, not the count: three lines give 2, and one line or none give
    // 0.
    return std::max<long>(0, long(linhas.size()) - 1);
}

// Lines are worked out again on each call. One leading blank before a non-blank is removed, so "
// word" gives "word" but "  word" stays.
QString frmPreview::ExtraiLinhaMemo(int i, long n) const {
    const QStringList linhas = LinhasMemo(i);
    if (n < 0 || n >= linhas.size()) return {};
    QString linha = linhas[n];
    if (linha.size() > 1 && linha[0] == QLatin1Char(' ') && linha[1] != QLatin1Char(' ')) linha.remove(0, 1);
    return linha;
}

} // namespace zorv
