/*
 * Builds and runs the grid print and export dialog. The constructor lays out every control from
 * twips coordinates, binds a field formatter to each of the four text fields, applies the defaults
 * and fills the totals list and the break editor from the origin grid's columns. Option state
 * moves one way: clicks and edits update hidden labels and formatters, LeControles copies them
 * into member fields, and HabilitaControles enables the frames from those fields. vgPriVez_ stays
 * true throughout construction, so handlers ignore the signals that setup itself raises. The
 * window refuses to close while a gauge exists, and destruction finalises the formatters and
 * deletes the preview.
 */
#include "frmImpCons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GradeDoForm.h"
#include "Janelas.h"
#include "Numeros.h"
#include "RecursosFigura.h"
#include "RegistroForms.h"
#include "ServicosShell.h"
#include "TamanhoForm.h"
#include "TipoColuna.h"
#include "Titulos.h"
#include "Twips.h"
#include "cCommonDialog.h"
#include "cTooltips.h"
#include "frmGauge.h"

namespace zorv {

namespace {

// Resource picture number for the format list button, and the button slot it is attached to in
// VinculaCampos.
constexpr int kFiguraLista = 3;
constexpr int kBotaoLista = 2;

// All layout values in this file are in twips; this converts one design rectangle to pixels.
QRect TwImpCons(int x, int y, int w, int h) {
    return RetanguloEmPixels(QRect(x, y, w, h));
}

QString Res(int n) {
    return CarregaResString(n);
}

// A 360 x 360 twips button with its resource picture, or a standard icon where the
// resource file has none.
QPushButton* Botao(QWidget* pai, const char* nome, int figura, QStyle::StandardPixmap padrao) {
    auto* b = new QPushButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    const QPixmap p = CarregaResPicture(figura);
    b->setIcon(p.isNull() ? pai->style()->standardIcon(padrao) : QIcon(p));
    return b;
}

} // namespace

// Steps run in dependency order: controls first, then the preview, field binding, defaults, then
// the break editor, all with vgPriVez_ set.
frmImpCons::frmImpCons(QWidget* origem, QWidget* parent) : QWidget(parent), vgFrmOrigem(origem) {
    setObjectName(QStringLiteral("frmImpCons"));
    // Closing deletes the object, so the destructor below runs on every close that closeEvent lets
    // through.
    setAttribute(Qt::WA_DeleteOnClose);
    // The dialog has no use once its origin is gone.
    if (origem) connect(origem, &QObject::destroyed, this, &QWidget::close);
    // Paired with restoreOverrideCursor at the end of the constructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The dialog's caption names the origin (its grid's caption when the form has none).
    QString tituloOrigem = origem ? origem->windowTitle() : QString();
    // Grade() reads through vgFrmOrigem, which the initialiser list has already set. When the
    // origin has no caption, the grid's caption is used and is also written back to the origin.
    if (tituloOrigem.isEmpty() && Grade() && Grade()->Lista())
        tituloOrigem = Grade()->Lista()->Valor(PropGrade::Caption).toString();
    if (origem && origem->windowTitle().isEmpty()) origem->setWindowTitle(tituloOrigem);
    setWindowTitle(Res(5328) + tituloOrigem);
    // Every handler checks this flag, so the defaults set below are not taken for user edits.
    vgPriVez_ = true;
    vgSituacao_ = SitVendo;
    RegistroForms::Instancia().Executa(QStringLiteral("DesabilitaReparacao"), this);

    // Every later step reads these widgets, so this call must come first.
    CriaControles();
    // Captions in the program's font take more room than the design gave them.
    if (auto* painel = findChild<QWidget*>(QStringLiteral("Painel(0)"))) AcomodaMolduras(painel);
    // The preview must exist before DefinePagina, which calls PreparaPreview.
    vgFP_ = new frmPreview;
    vgFP_->vgFormRel = this;
    vgFP_->vgContaPg = 0;
    DefinePagina();
    vgVisivel_ = true;
    // Must precede LeControles, which reads txtCampo[0] and txtCampo[1].
    VinculaCampos();
    vgTooltips_ = new cTooltips(this);
    vgTooltips_->Create();
    vgTooltips_->AddTool(botConfImp, 0, Res(5314));
    vgTooltips_->AddTool(botOk, 0, Res(5315));
    vgTooltips_->AddTool(botCancela, 0, Res(5316));
    // "4" checks the first option of each group and fills the separator and delimiter; LeControles
    // then copies them into the members.
    Executar(QStringLiteral("4"));
    LeControles();
    HabilitaControles();
    if (ServicosShell* s = ctx().shell) s->AjustaForm(this);

    // Runs after AcomodaMolduras because it sizes the editor from the frames' final geometry.
    PosicionaEditor();
    // The tree starts with one expanded, selected root, marked "ROOT" in its user data.
    auto* raiz = new QTreeWidgetItem(trvQB, QStringList(Res(5330) + QStringLiteral("s")));
    raiz->setData(0, Qt::UserRole, QStringLiteral("ROOT"));
    raiz->setExpanded(true);
    trvQB->setCurrentItem(raiz);
    // true: the break editor also offers columns of zero width, which the report leaves out.
    for (const ColunaImpressao& c : ColunasDaGrade(true))
        lstCps->addItem(c.titulo);
    if (lstCps->count()) lstCps->setCurrentRow(0);
    // "*" alone stands for a report with no break levels.
    expressoes_ = QStringList(QStringLiteral("*"));
    fraQuebra->hide();
    QApplication::restoreOverrideCursor();
    // From here on, clicks and edits reach the handlers.
    vgPriVez_ = false;
}

// Finalize is called on each non-null formatter before the widgets go away.
frmImpCons::~frmImpCons() {
    for (FormataCampos* c : txtCampo)
        if (c) c->Finalize();
    // deleteLater leaves the deletion of the gauge to the event loop.
    if (vgFG) vgFG->deleteLater();
    // The preview lives and dies with its report window.
    if (vgFP_) {
        // The back pointer is cleared first, so the preview no longer points at a window being
        // torn down. vgFP_ is a QPointer, so a preview deleted elsewhere is simply skipped.
        vgFP_->vgFormRel = nullptr;
        delete vgFP_.data();
    }
}

void frmImpCons::CriaControles() {
    // The first call takes position and size; the resize then replaces the size with 6060 x 3705
    // twips.
    setGeometry(TwImpCons(0, 0, 7050, 4620).translated(pos()));
    resize(PixelsX(6060), PixelsY(3705));
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Painel(0)"));
    painel->setGeometry(TwImpCons(30, 30, 5970, 3615));

    const auto grupo = [&](int i, const QRect& r) {
        Frame[i] = new QGroupBox(painel);
        Frame[i]->setObjectName(QStringLiteral("Frame(%1)").arg(i));
        Frame[i]->setGeometry(r);
        return Frame[i];
    };
    grupo(0, TwImpCons(90, 90, 2130, 1545));
    // Option i writes i into labopcFrame0, which matches the Destino numbering (0 window to 3
    // e-mail).
    const int topos0[] = {270, 555, 855, 1140};
    for (int i = 0; i < 4; ++i) {
        opcFrame0Cp[i] = new QRadioButton(Frame[0]);
        opcFrame0Cp[i]->setObjectName(QStringLiteral("opcFrame0Cp(%1)").arg(i));
        opcFrame0Cp[i]->setGeometry(TwImpCons(60, topos0[i], 2025, 255));
        opcFrame0Cp[i]->setText(Res(5302 + i));
        // clicked, unlike toggled, is not emitted by setChecked, so only user clicks reach
        // OpcaoMudou.
        connect(opcFrame0Cp[i], &QRadioButton::clicked, this, [this, i] { OpcaoMudou(labopcFrame0, i); });
    }
    // This hidden label holds the chosen option number as text; LeControles reads it from here.
    labopcFrame0 = new QLabel(QStringLiteral("0"), Frame[0]);
    labopcFrame0->hide();

    grupo(1, TwImpCons(2280, 90, 3645, 1545));
    for (int i = 2; i <= 3; ++i) {
        Label[i] = new QLabel(Res(5316 + i), Frame[1]);
        Label[i]->setObjectName(QStringLiteral("Label(%1)").arg(i));
    }
    Label[2]->move(PixelsX(120), PixelsY(465));
    Label[3]->move(PixelsX(120), PixelsY(1020));
    // The white labels sit 30 twips left of and above the fields and reach x = 915 + 2580 = 3495,
    // past the button ending at 3210 + 255 = 3465, so each frames both its field and its button.
    labFdo0 = new QLabel(Frame[1]);
    labFdo0->setGeometry(TwImpCons(915, 405, 2580, 315));
    labFdo1 = new QLabel(Frame[1]);
    labFdo1->setGeometry(TwImpCons(915, 960, 2580, 315));
    for (QLabel* l : {labFdo0, labFdo1})
        l->setStyleSheet(QStringLiteral("background: white"));

    const auto texto = [&](int i, QWidget* pai, const QRect& r) {
        txtCp[i] = new QLineEdit(pai);
        txtCp[i]->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        txtCp[i]->setGeometry(r);
    };
    texto(0, Frame[1], TwImpCons(945, 435, 2250, 255));
    texto(1, Frame[1], TwImpCons(945, 990, 2250, 255));
    // The format field's list button is attached to its formatter in VinculaCampos through
    // bottxtCampo0, which is only assigned at the end of this method.
    auto* lista = new GBotao(Frame[1]);
    lista->setObjectName(QStringLiteral("bottxtCampo0"));
    lista->SetPicture(GFigura::DeRecurso(kFiguraLista));
    lista->setGeometry(TwImpCons(3210, 435, 255, 255));
    lista->ModoExecucao();
    bottxtCampo1 = new QPushButton(QStringLiteral("..."), Frame[1]);
    bottxtCampo1->setObjectName(QStringLiteral("bottxtCampo1"));
    bottxtCampo1->setGeometry(TwImpCons(3210, 990, 255, 255));
    connect(bottxtCampo1, &QPushButton::clicked, this, [this] {
        if (!vgPriVez_) EscolheArquivoSaida();
    });

    grupo(2, TwImpCons(90, 1650, 3345, 1215));
    const int topos2[] = {270, 585, 900};
    for (int i = 0; i < 3; ++i) {
        opcFrame2Cp[i] = new QRadioButton(Res(5325 + i), Frame[2]);
        opcFrame2Cp[i]->setObjectName(QStringLiteral("opcFrame2Cp(%1)").arg(i));
        opcFrame2Cp[i]->setGeometry(TwImpCons(60, topos2[i], 1695, 195 + 60));
        connect(opcFrame2Cp[i], &QRadioButton::clicked, this, [this, i] { OpcaoMudou(labopcFrame2, i); });
    }
    labopcFrame2 = new QLabel(QStringLiteral("0"), Frame[2]);
    labopcFrame2->hide();
    // Captions come from Res(5320) and Res(5321).
    for (int i = 4; i <= 5; ++i) {
        Label[i] = new QLabel(Res(5316 + i), Frame[2]);
        Label[i]->setObjectName(QStringLiteral("Label(%1)").arg(i));
        Label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label[4]->setGeometry(TwImpCons(1100, 450, 1700, 255));
    Label[5]->setGeometry(TwImpCons(1000, 840, 1800, 255));
    texto(2, Frame[2], TwImpCons(2835, 420, 390, 285));
    texto(3, Frame[2], TwImpCons(2835, 810, 390, 285));
    for (int i = 2; i <= 3; ++i) {
        QFont f = txtCp[i]->font();
        f.setBold(true);
        txtCp[i]->setFont(f);
    }

    fraTotal = new QGroupBox(Res(5322), painel);
    fraTotal->setObjectName(QStringLiteral("fraTotal"));
    fraTotal->setGeometry(TwImpCons(3510, 1650, 2415, 1215));
    lstTotal = new QListWidget(fraTotal);
    lstTotal->setObjectName(QStringLiteral("lstTotal"));
    lstTotal->setGeometry(TwImpCons(120, 270, 2175, 840));
    // Several numeric columns can be chosen for totals at once.
    lstTotal->setSelectionMode(QAbstractItemView::MultiSelection);

    Label[0] = new QLabel(Res(5313), painel);
    Label[0]->setObjectName(QStringLiteral("Label(0)"));
    Label[0]->move(PixelsX(60), PixelsY(2940));
    Label[1] = new QLabel(painel);
    Label[1]->setObjectName(QStringLiteral("Label(1)"));
    Label[1]->setGeometry(TwImpCons(60, 3180, 4275, 300));
    Label[1]->setFrameShape(QFrame::Box);
    Label[1]->setStyleSheet(QStringLiteral("color: blue"));
    Label[1]->setText(ImpressoraPrograma().printerName());

    botConfImp = Botao(painel, "botConfImp", 670, QStyle::SP_ComputerIcon);
    botQuebra = Botao(painel, "botQuebra", 750, QStyle::SP_FileDialogDetailedView);
    botOk = Botao(painel, "botOk", 230, QStyle::SP_DialogOkButton);
    botCancela = Botao(painel, "botCancela", 661, QStyle::SP_DialogCancelButton);
    // The four buttons sit side by side, 360 twips apart, at x = 4440, 4800, 5160 and 5520; the
    // last ends at 5880, inside the 5970-wide panel.
    int x = 4440;
    for (QPushButton* b : {botConfImp, botQuebra, botOk, botCancela}) {
        b->setGeometry(TwImpCons(x, 3120, 360, 360));
        x += 360;
    }
    connect(botConfImp, &QPushButton::clicked, this, &frmImpCons::botConfImp_Click);
    connect(botQuebra, &QPushButton::clicked, this, &frmImpCons::botQuebra_Click);
    connect(botOk, &QPushButton::clicked, this, &frmImpCons::botOk_Click);
    // Cancel just closes; closeEvent still refuses while a run's gauge exists.
    connect(botCancela, &QPushButton::clicked, this, &QWidget::close);

    // Its geometry is set in PosicionaEditor, because it depends on the frames laid out above.
    fraQuebra = new QGroupBox(Res(5329), painel);
    fraQuebra->setObjectName(QStringLiteral("fraQuebra"));
    lstCps = new QListWidget(fraQuebra);
    lstCps->setObjectName(QStringLiteral("lstCps"));
    botInclui = Botao(fraQuebra, "botInclui", 760, QStyle::SP_ArrowRight);
    BotTotQb = Botao(fraQuebra, "BotTotQb", 790, QStyle::SP_FileDialogListView);
    botExclui = Botao(fraQuebra, "botExclui", 770, QStyle::SP_TrashIcon);
    trvQB = new QTreeWidget(fraQuebra);
    trvQB->setObjectName(QStringLiteral("trvQB"));
    trvQB->setHeaderHidden(true);
    botOkQb = Botao(fraQuebra, "botOkQb", 200, QStyle::SP_DialogApplyButton);
    botCancelaQb = Botao(fraQuebra, "botCancelaQb", 263, QStyle::SP_DialogDiscardButton);
    // currentRowChanged also fires for the constructor's setCurrentRow(0), and this connection
    // does not check vgPriVez_.
    connect(lstCps, &QListWidget::currentRowChanged, this, [this] { lstCps_Click(); });
    connect(lstCps, &QListWidget::itemDoubleClicked, this, [this] { botInclui_Click(); });
    connect(botInclui, &QPushButton::clicked, this, &frmImpCons::botInclui_Click);
    connect(BotTotQb, &QPushButton::clicked, this, &frmImpCons::BotTotQb_Click);
    connect(botExclui, &QPushButton::clicked, this, &frmImpCons::botExclui_Click);
    connect(botOkQb, &QPushButton::clicked, this, &frmImpCons::botOkQb_Click);
    connect(botCancelaQb, &QPushButton::clicked, this, &frmImpCons::botCancelaQb_Click);

    Frame[0]->setTitle(Res(5301));
    Frame[1]->setTitle(Res(5323));
    Frame[2]->setTitle(Res(5324));
    bottxtCampo0 = lista;
}

// Cancel and OK sit in the bottom-right corner with a 120-twip gap, OK to the left. The two lists
// share the width left after the 90-twip margin, the 360-twip button column and 240 twips, and run
// from y0 down to 360 twips above OK.
void frmImpCons::PosicionaEditor() {
    // Laid over the option frames, from Frame(0) to the right of Frame(1) and the bottom of
    // Label(1).
    const QRect f0 = Frame[0]->geometry(), f1 = Frame[1]->geometry(), l1 = Label[1]->geometry();
    const int m = PixelsX(30);
    fraQuebra->setGeometry(
        QRect(QPoint(f0.left() - m, f0.top() - PixelsY(30)), QPoint(f1.right() + PixelsX(60), l1.bottom())));
    fraQuebra->raise();
    const int w = fraQuebra->width(), h = fraQuebra->height(), b = PixelsX(360), g = PixelsX(120);
    botCancelaQb->setGeometry(w - g - b, h - g - b, b, b);
    botOkQb->setGeometry(w - g - 2 * b, h - g - b, b, b);
    const int x0 = PixelsX(90), y0 = PixelsY(240);
    const int altura = botOkQb->y() - PixelsY(360) - y0;
    const int largura = (w - x0 - b - PixelsX(240)) / 2;
    lstCps->setGeometry(x0, y0, largura, altura);
    const int xb = x0 + largura + m;
    botInclui->setGeometry(xb, y0, b, b);
    BotTotQb->setGeometry(xb, y0 + b, b, b);
    botExclui->setGeometry(xb, y0 + 2 * b, b, b);
    // The totals button starts disabled whenever the editor is laid out.
    BotTotQb->setEnabled(false);
    trvQB->setGeometry(xb + b + m, y0, largura, altura);
}

// Runs at construction and again after printer setup, so the page size and printer label follow
// the chosen printer.
void frmImpCons::DefinePagina() {
    // The printer's printable area, in mm; the preview's page picture is sized from it.
    const QRectF area = ImpressoraPrograma().pageLayout().paintRect(QPageLayout::Millimeter);
    larguraMm_ = area.width();
    alturaMm_ = area.height();
    if (Label[1]) Label[1]->setText(ImpressoraPrograma().printerName());
    PreparaPreview();
}

// Formatter 0 is the format list, 1 the file name, 2 the separator and 3 the delimiter.
void frmImpCons::VinculaCampos() {
    for (int i = 0; i < 4; ++i) {
        auto* c = new FormataCampos(this);
        c->SetCtPri(txtCp[i]);
        if (i == 0) c->SetCtFdo(labFdo0);
        if (i == 1) c->SetCtFdo(labFdo1);
        c->SetDataType(FormataCampos::Texto);
        // The separator and delimiter take the "@!" mask and hold a single character; the format
        // and name fields take no mask.
        c->SetMask(i >= 2 ? QStringLiteral("@!") : QString());
        // The output file takes any path the system takes: one it refuses is said when written.
        if (i >= 2) c->SetMaxLength(1);
        txtCampo[size_t(i)] = c;
        // A change of format also re-enables the controls and applies the new extension to the
        // file name through PadraoCampo(0).
        connect(c, &FormataCampos::Alterado, this, [this, i] {
            if (vgPriVez_) return;
            LeControles();
            if (i == 0) {
                HabilitaControles();
                PadraoCampo(0);
            }
        });
        // Each field takes its default as the person enters it.
        connect(c, &FormataCampos::Entrou, this, [this, i] {
            if (!vgPriVez_) PadraoCampo(i);
        });
        // Watched so that leaving any of the four fields recomputes which controls are enabled;
        // see eventFilter.
        txtCp[i]->installEventFilter(this);
    }
    // The format field becomes a list over kFormatosArquivo, and its ListIndex is what LeControles
    // stores in formato_.
    txtCampo[0]->SetCtBot(kBotaoLista, bottxtCampo0);
    txtCampo[0]->SetListFields(kFormatosArquivo);
    // The name's white frame comes over what the frame holds; its "..." stays on top, to be seen
    // and clicked.
    bottxtCampo1->raise();
}

// Focus leaving one of the four fields recomputes the enabling; the event always passes on to the
// base class.
bool frmImpCons::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && !vgPriVez_)
        for (int i = 0; i < 4; ++i)
            if (objeto == txtCp[i]) HabilitaControles();
    return QWidget::eventFilter(objeto, evento);
}

void frmImpCons::OpcaoMudou(QLabel* rotulo, int valor) {
    if (vgPriVez_) return;
    // Clicking the option already chosen changes nothing and skips the re-read.
    if (rotulo->text().toInt() == valor) return;
    rotulo->setText(QString::number(valor));
    LeControles();
    HabilitaControles();
}

// The only place the option members are taken from the controls; a negative formato_ is treated
// everywhere as no format chosen.
void frmImpCons::LeControles() {
    destino_ = labopcFrame0->text().toInt();
    formatoTexto_ = labopcFrame2->text().toInt();
    formato_ = txtCampo[0]->ListIndex();
    separador_ = txtCp[2]->text();
    delimitador_ = txtCp[3]->text();
    arquivo_ = txtCampo[1]->Text();
}

// Example: file destination (2), format 1 and delimited text (2) enable everything. The printer
// (1) disables Frame[1], Frame[2] and the separator fields. The text options need format 1.
void frmImpCons::HabilitaControles() {
    const bool arquivo = destino_ == DestArquivo || destino_ == DestEmail;
    const bool texto = arquivo && formato_ == 1;
    const bool delimitado = texto && formatoTexto_ == TxtDelimitado;
    Frame[1]->setEnabled(arquivo);
    for (QWidget* w : {static_cast<QWidget*>(txtCp[0]), static_cast<QWidget*>(txtCp[1]),
                       static_cast<QWidget*>(Label[2]), static_cast<QWidget*>(Label[3])})
        w->setEnabled(arquivo);
    Frame[2]->setEnabled(texto);
    for (QRadioButton* o : opcFrame2Cp)
        o->setEnabled(texto);
    for (int i = 2; i <= 3; ++i) {
        txtCp[i]->setEnabled(delimitado);
        Label[i + 2]->setEnabled(delimitado);
    }
}

void frmImpCons::PadraoCampo(int indice) {
    switch (indice) {
    case 0: {
        // An empty format field is set to entry 0 and re-read at once, so formato_ is current for
        // the check below.
        if (txtCp[0]->text().isEmpty()) {
            txtCampo[0]->SetValue(0);
            LeControles();
        }
        if (formato_ < 0) break;
        const QString ext = kExtensoesArquivo[formato_];
        QString nome = txtCampo[1]->Text();
        // The extension comparison ignores case.
        if (!nome.isEmpty() && !nome.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) {
            const int ponto = nome.lastIndexOf(u'.');
            const int barra = nome.lastIndexOf(u'/');
            nome = ponto > barra ? nome.left(ponto + 1) + ext : nome + QLatin1Char('.') + ext;
            txtCampo[1]->SetText(nome);
        }
        break;
    }
    case 1:
        if (txtCp[1]->text().isEmpty()) {
            // With no format chosen, the extension of entry 0 is used, giving Temp.<ext> in the
            // application folder.
            const QString ext = kExtensoesArquivo[formato_ < 0 ? 0 : formato_];
            txtCampo[1]->SetText(QDir(ctx().g_dir_app).filePath(QStringLiteral("Temp.") + ext));
        }
        break;
    case 2:
        if (txtCp[2]->text().isEmpty()) txtCp[2]->setText(QStringLiteral(","));
        break;
    case 3:
        if (txtCp[3]->text().isEmpty()) txtCp[3]->setText(QStringLiteral("\""));
        break;
    }
    // Every case, including an index with no case, ends by re-reading and re-enabling.
    LeControles();
    HabilitaControles();
}

void frmImpCons::EscolheArquivoSaida() {
    cCommonDialog dlg;
    // With CancelError set, cancelling throws GErro; the catch below leaves the name unchanged.
    // Focus returns to the name field either way.
    dlg.CancelError(true);
    dlg.InitDir(ctx().g_dir_app);
    dlg.filename(txtCampo[1]->Text());
    dlg.DialogTitle(Res(8650));
    dlg.Filter(QStringLiteral("Todos (*.*)|*.*"));
    dlg.FilterIndex(0);
    dlg.Flags(8192);
    try {
        dlg.ShowSave();
        txtCampo[1]->SetText(dlg.filename());
        LeControles();
    } catch (const GErro&) {
        // cancelled: the field stays as it was
    }
    txtCampo[1]->SetFocus();
}

QString frmImpCons::Executar(const QString& vgOq) {
    // "0" returns an error message, with focus on the field at fault, or an empty string when the
    // options are valid. The empty name is checked before the missing format, and only the file
    // destination requires a format.
    if (vgOq == QLatin1String("0")) {
        LeControles();
        if ((destino_ == DestArquivo || destino_ == DestEmail) && Vazio(arquivo_)) {
            txtCp[1]->setFocus();
            return QStringLiteral("Nome do arquivo não pode ser vazio!");
        }
        // Without a format a run to a file would write nothing and say nothing.
        if (destino_ == DestArquivo && formato_ < 0) {
            txtCp[0]->setFocus();
            return Res(kTextoFormatoVazio);
        }
    } else if (vgOq == QLatin1String("4")) {
        lstTotal->clear();
        // Only numeric columns of non-zero width can be totalled; each item is the column's field
        // name, not its title.
        for (const ColunaImpressao& c : ColunasDaGrade()) {
            if (c.tipo == TIPO_NUMERICO) lstTotal->addItem(c.campo);
        }
        opcFrame0Cp[0]->setChecked(true);
        labopcFrame0->setText(QStringLiteral("0"));
        opcFrame2Cp[0]->setChecked(true);
        labopcFrame2->setText(QStringLiteral("0"));
        txtCp[2]->setText(QStringLiteral(","));
        txtCp[3]->setText(QString(QChar(34)));
    } else if (vgOq == QLatin1String("5")) {
        LeControles();
        HabilitaControles();
    }
    return {};
}

// Refreshes the page size and the printer label after the printer may have changed.
void frmImpCons::botConfImp_Click() {
    ConfiguraImpressora();
    DefinePagina();
}

GListV* frmImpCons::Grade() const {
    // vgFrmOrigem is a QPointer, so once the origin is destroyed data() is null.
    return GradeELinhas(vgFrmOrigem.data()).grade;
}

GRecordSet* frmImpCons::RecordsetOrigem() const {
    return GradeELinhas(vgFrmOrigem.data()).linhas;
}

// Display order comes from ColumnOrdered. The width index n is the 1-based position of the column
// with the same name in Columns(); the last match wins, and n stays 0 when none matches.
std::vector<ColunaImpressao> frmImpCons::ColunasDaGrade(bool comLarguraZero) const {
    std::vector<ColunaImpressao> r;
    GListV* g = Grade();
    if (!g) return r;
    GRecordSet* rs = RecordsetOrigem();
    const std::unique_ptr<GColumns> ordem = g->ColumnOrdered();
    for (const GColumn* c : *ordem) {
        if (c->Hidden() || c->ColumnType() == TIPO_IMAGEM) continue;
        int n = 0;
        for (int i = 1; i <= g->Columns().Count(); ++i)
            if (g->Columns().Item(i)->Name() == c->Name()) n = i;
        const long largura = g->ColumnWidth(n);
        if (largura <= 0 && !comLarguraZero) continue;
        ColunaImpressao col;
        col.campo = c->Name();
        col.titulo = c->Title().isEmpty() ? c->Name() : c->Title();
        col.tipo = c->ColumnType();
        col.mascara = c->Mask();
        col.tamanho = c->Size();
        col.mascaraEsquema = c->Mask();
        // When the recordset's table has the column, its mask and size replace the grid's for
        // mascaraEsquema and tamanho; mascara keeps the grid's mask.
        if (rs && rs->Table())
            if (const GColumn* e = rs->Table()->Columns().Item(c->Name())) {
                col.mascaraEsquema = e->Mask();
                col.tamanho = e->Size();
            }
        // The divisor is 1440 / 25.4, the twips in a millimetre: a width of 1134 gives 20.0 for
        // larguraMemo and 22 for largura.
        col.larguraMemo = largura / 56.692913;
        col.largura = col.larguraMemo + 2;
        r.push_back(col);
    }
    return r;
}

void frmImpCons::changeEvent(QEvent* evento) {
    // Each time the dialog becomes the active window, the shell is told to refresh it.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && ctx().shell)
        ctx().shell->AtualizaForm(this);
    QWidget::changeEvent(evento);
}

void frmImpCons::keyPressEvent(QKeyEvent* evento) {
    // Escape goes through close(), so closeEvent still decides.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void frmImpCons::closeEvent(QCloseEvent* evento) {
    // A report under way keeps its window.
    if (vgFG) {
        evento->ignore();
        return;
    }
    if (ServicosShell* s = ctx().shell) s->FinalizaForm(this);
    QWidget::closeEvent(evento);
}

} // namespace zorv
