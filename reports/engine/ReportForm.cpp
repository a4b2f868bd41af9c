/*
 * Runs a report's options window, where the person picks the destination (window, printer, file or
 * mail recipient), the page range, the copies, the print type and the output file and format, and
 * sees the criterion. CriaControles builds the controls once. Carrega then sets up the preview
 * window and the page size, opens the recordset, applies the resource texts and sets the defaults
 * through Executar("4"). Every click or edit goes through LeControles, which copies the controls
 * into member state, and then through PosicionaRelacoes and HabilitaControles. While priVez_ is
 * set (during loading and during a run) the handlers do nothing. botOk_Click checks the options
 * with Executar("0") and hands the run to ProssegueExecucao for the chosen destination.
 */
#include "ReportForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "Janelas.h"
#include "Numeros.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "TamanhoForm.h"
#include "Twips.h"
#include "cCommonDialog.h"
#include "cTooltips.h"
#include "frmFiltra.h"
#include "frmGauge.h"
#include <QComboBox>

namespace zorv {

namespace {


// Every design place below goes through here: a rectangle in the form's twips layout, turned into
// a widget rectangle by RetanguloEmPixels.
QRect Tw(int x, int y, int w, int h) { return RetanguloEmPixels(QRect(x, y, w, h)); }

// A resource text, or the design caption when the resource file has none.
QString Texto(int numero, const QString& desenho) {
    // An empty resource string counts as missing, so the Portuguese design caption is used
    // instead.
    const QString t = CarregaResString(numero);
    return t.isEmpty() ? desenho : t;
}

} // namespace

QString ReportForm::TextoPaginaNaoEncontrada() {
    return QStringLiteral("A página especificada não foi encontrada no relatório!");
}

ReportForm::ReportForm(int recursoBase, int formId, QWidget* parent)
    : QWidget(parent), recursoBase_(recursoBase), formId_(formId) {
    CriaControles();
    // Esc closes the window wherever the focus is in it: a field that takes the key for itself
    // does not keep the window open.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { FechaJanela(); });
    esc->setContext(Qt::WidgetWithChildrenShortcut);
}

// Only fields 1 to 3 get a FormataCampos, so slot 0 is null and is skipped.
ReportForm::~ReportForm() {
    for (FormataCampos* c : fcCampo_)
        if (c) c->Finalize();
    if (fp_) {
        // The preview's link back to this form is cleared before the preview is deleted.
        fp_->vgFormRel = nullptr;
        delete fp_.data();
    }
    if (rs_) rs_->CloseRecordset();
}

// The four entry fields in index order, then the criterion box, which takes the place of field 4.
QList<QWidget*> ReportForm::txtCp() const {
    return {txtCampo[0], txtCampo[1], txtCampo[2], txtCampo[3], txtCriterio};
}

void ReportForm::CriaControles() {
    // The forms' font (MS Sans Serif 8), so the captions fit the places given in twips.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(8);
    setFont(fonte);
    resize(Tw(0, 0, 5760, 4410).size());
    painel0_ = new QWidget(this);
    painel0_->setObjectName(QStringLiteral("Painel0"));
    painel0_->setGeometry(Tw(15, 15, 5730, 4365));

    const char* nomesFrame[] = {"Frame0", "Frame1", "Frame2", "Frame3"};
    const QRect lugaresFrame[] = {Tw(60, 60, 2145, 1620), Tw(60, 1740, 2150, 960), Tw(2295, 1740, 1575, 960),
                                  Tw(3960, 1740, 1665, 960)};
    // The four group boxes: destination, page range, copies and print type, in that order.
    for (int i = 0; i < 4; ++i) {
        Frame[i] = new QGroupBox(painel0_);
        Frame[i]->setObjectName(QLatin1String(nomesFrame[i]));
        Frame[i]->setGeometry(lugaresFrame[i]);
    }
    // Radio rows are 330 twips apart, so row i sits at 210 + 330·i. For example, the mail row (i =
    // 3) is at 1200.
    for (int i = 0; i < 4; ++i) {
        opcFrame0Cp[i] = new QRadioButton(Frame[0]);
        opcFrame0Cp[i]->setObjectName(QStringLiteral("opcFrame0Cp%1").arg(i));
        // A little wider than the design's 1905, so "Destinatário de Correio" fits in Liberation Sans.
        opcFrame0Cp[i]->setGeometry(Tw(120, 210 + 330 * i, 2010, 255));
        connect(opcFrame0Cp[i], &QRadioButton::clicked, this, [this, i] { OpcaoClicada(0, i); });
    }
    for (int i = 0; i < 2; ++i) {
        opcFrame1Cp[i] = new QRadioButton(Frame[1]);
        opcFrame1Cp[i]->setObjectName(QStringLiteral("opcFrame1Cp%1").arg(i));
        opcFrame1Cp[i]->setGeometry(Tw(120, 210 + 330 * i, 920, 255));
        connect(opcFrame1Cp[i], &QRadioButton::clicked, this, [this, i] { OpcaoClicada(1, i); });
        opcFrame3Cp[i] = new QRadioButton(Frame[3]);
        opcFrame3Cp[i]->setObjectName(QStringLiteral("opcFrame3Cp%1").arg(i));
        opcFrame3Cp[i]->setGeometry(Tw(120, 210 + 330 * i, 1425, 255));
        connect(opcFrame3Cp[i], &QRadioButton::clicked, this, [this, i] { OpcaoClicada(3, i); });
    }
    // The hidden labels keep each option group's value as text.
    labopcFrame0 = new QLabel(QStringLiteral("0"), painel0_);
    labopcFrame1 = new QLabel(QStringLiteral("0"), painel0_);
    labopcFrame3 = new QLabel(QStringLiteral("0"), painel0_);
    for (QLabel* l : {labopcFrame0, labopcFrame1, labopcFrame3}) l->hide();

    // Field 0 (page range) sits in Frame1 and field 1 (copies) in Frame2. Format (2) and file (3)
    // sit on the panel. Each field reports FocusOut to eventFilter and every edit to CampoMudou.
    for (int i = 0; i < 4; ++i) {
        txtCampo[i] = new QLineEdit(i == 0 ? Frame[1] : i == 1 ? Frame[2] : painel0_);
        txtCampo[i]->setObjectName(QStringLiteral("txtCp%1").arg(i));
        txtCampo[i]->installEventFilter(this);
        connect(txtCampo[i], &QLineEdit::textChanged, this, [this, i] { CampoMudou(i); });
    }
    txtCampo[0]->setMaxLength(254);
    txtCampo[0]->setGeometry(Tw(1040, 510, 990, 315));
    txtCampo[1]->setGeometry(Tw(550, 420, 570, 315));
    txtCampo[1]->setAlignment(Qt::AlignRight);
    // The bar steps the copies field. Its range 0–32767 is the same bound that LeControles clamps
    // to, and the inverted controls make the up arrow raise the count.
    scrVtxtCampo1 = new QScrollBar(Qt::Vertical, Frame[2]);
    scrVtxtCampo1->setObjectName(QStringLiteral("scrVtxtCampo1"));
    scrVtxtCampo1->setGeometry(Tw(1120, 420, 255, 315));
    scrVtxtCampo1->setRange(0, 32767);
    scrVtxtCampo1->setPageStep(10);
    scrVtxtCampo1->setSingleStep(1);
    scrVtxtCampo1->setInvertedAppearance(true);
    scrVtxtCampo1->setInvertedControls(true);
    // The text is written only when it differs, so the field's change handler and the bar do not
    // keep feeding each other.
    connect(scrVtxtCampo1, &QScrollBar::valueChanged, this, [this](int v) {
        if (txtCampo[1]->text() != QString::number(v)) txtCampo[1]->setText(QString::number(v));
    });
    txtCampo[2]->setGeometry(Tw(2325, 480, 3030, 255));
    txtCampo[3]->setGeometry(Tw(2325, 1395, 3030, 255));
    // The format is a value-list field: its button and F4 open the list, the arrows step
    // through it, typing finds a format.
    bottxtCampo2 = new GBotao(painel0_);
    bottxtCampo2->setObjectName(QStringLiteral("bottxtCampo2"));
    bottxtCampo2->setGeometry(Tw(5355, 480, 255, 255));
    bottxtCampo2->SetPicture(GFigura::DeRecurso(3));
    bottxtCampo2->ModoExecucao();
    // The copies, the format and the output file take their defaults as the person enters them.
    // The file takes any path the system takes: one it refuses is said when written.
    for (const int i : {1, 2, 3}) {
        auto* c = new FormataCampos(this);
        c->SetCtPri(txtCampo[i]);
        c->SetDataType(FormataCampos::Texto);
        connect(c, &FormataCampos::Entrou, this, [this, i] { CampoFocado(i); });
        fcCampo_[size_t(i)] = c;
    }
    // The format field becomes a list field drawn from kFormatosArquivo. LeControles later turns
    // its text into an index into that same list.
    fcCampo_[2]->SetCtBot(2, bottxtCampo2);
    fcCampo_[2]->SetListFields(kFormatosArquivo);
    bottxtCampo3 = new QToolButton(painel0_);
    bottxtCampo3->setObjectName(QStringLiteral("bottxtCampo3"));
    bottxtCampo3->setGeometry(Tw(5355, 1395, 255, 255));
    bottxtCampo3->setIcon(QIcon(CarregaResPicture(4)));
    bottxtCampo3->setText(QStringLiteral("…"));
    connect(bottxtCampo3, &QToolButton::clicked, this, [this] {
        // During loading or a run the file dialog is not opened.
        if (!priVez_) EscolheArquivoSaida(3);
    });

    const QPoint lugaresLabel[] = {{2295, 150}, {2295, 1065}, {60, 2760}, {60, 3060}, {60, 3445}};
    for (int i = 0; i < 5; ++i) {
        Label[i] = new QLabel(painel0_);
        Label[i]->setObjectName(QStringLiteral("Label%1").arg(i));
        // Each label is placed by its top-left point only and then sized to 3000×255 twips.
        // Label[3] is then given a box of its own for the printer name.
        Label[i]->move(RetanguloEmPixels(QRect(lugaresLabel[i], QSize(1, 1))).topLeft());
        Label[i]->resize(Tw(0, 0, 3000, 255).size());
    }
    Label[3]->setGeometry(Tw(60, 3060, 3875, 295));
    Label[3]->setFrameShape(QFrame::Box);
    Label[3]->setStyleSheet(QStringLiteral("color: #0000ff"));
    // txtCriterio takes the object name txtCp4, which completes the txtCp series after the four
    // fields.
    txtCriterio = new QPlainTextEdit(painel0_);
    txtCriterio->setObjectName(QStringLiteral("txtCp4"));
    txtCriterio->setReadOnly(true);
    // Shown only: Tab passes it by; a click still reaches it, to copy the text.
    txtCriterio->setFocusPolicy(Qt::ClickFocus);
    txtCriterio->setGeometry(Tw(60, 3745, 5580, 615));

    const int esquerdas[] = {4055, 4415, 4895, 5255};
    const int figuras[] = {540, 510, 500, 520};
    const char* nomes[] = {"botConfImp", "botFiltra", "botOk", "botCancela"};
    std::array<GBotao**, 4> botoes = {&botConfImp, &botFiltra, &botOk, &botCancela};
    // The four buttons sit in one row at y 3025, each 360 twips square, with left edges from
    // esquerdas and pictures from figuras.
    for (int i = 0; i < 4; ++i) {
        auto* b = new GBotao(painel0_);
        b->setObjectName(QLatin1String(nomes[i]));
        b->setGeometry(Tw(esquerdas[i], 3025, 360, 360));
        b->SetPicture(GFigura::DeRecurso(figuras[i]));
        b->ModoExecucao();
        *botoes[i] = b;
    }
    connect(botConfImp, &GBotao::Click, this, [this] { botConfImp_Click(); });
    connect(botFiltra, &GBotao::Click, this, [this] { botFiltra_Click(); });
    connect(botOk, &GBotao::Click, this, [this] { botOk_Click(); });
    connect(botCancela, &GBotao::Click, this, [this] { FechaJanela(); });
    // Only widgets already on the panel are collected, so DeslocaOpcoes moves these design
    // controls. Anything added to the panel later stays in place.
    for (QObject* o : painel0_->children())
        if (auto* w = qobject_cast<QWidget*>(o)) controlesModelo_.append(w);
}

void ReportForm::DeslocaOpcoes(int twips) {
    // The shift is converted from twips through a rectangle of that height, so it matches how the
    // controls were placed.
    const int dy = RetanguloEmPixels(QRect(0, 0, 1, twips)).height();
    // Each collected control moves down by dy, and the panel and form grow by the same amount.
    // This opens a band of that height above the design controls.
    for (QWidget* w : controlesModelo_) w->move(w->x(), w->y() + dy);
    painel0_->resize(painel0_->width(), painel0_->height() + dy);
    resize(width(), height() + dy);
}

// Links a caller's own field into the same refresh cycle as the design fields. A null field is
// ignored.
void ReportForm::LigaCampoProprio(FormataCampos* campo, int indice) {
    if (!campo) return;
    connect(campo, &FormataCampos::Entrou, this, [this, indice] {
        if (priVez_) return;
        CampoProprioFocado(indice);
        // On focus the hook runs first, and then the state is re-read and the controls are
        // re-placed and re-enabled.
        LeControles();
        PosicionaRelacoes();
        HabilitaControles();
    });
    // Change tracking is wired only when the field's main control is a QLineEdit.
    if (auto* edicao = qobject_cast<QLineEdit*>(campo->CtPriWidget()))
        connect(edicao, &QLineEdit::textChanged, this, [this, indice] {
            if (priVez_) return;
            // The controls are re-read before CampoProprioMudou, so the hook sees current values.
            LeControles();
            CampoProprioMudou(indice);
        });
}

bool ReportForm::PreencheCampoVazio(FormataCampos* campo, const QVariant& valor) {
    // A field holding any text keeps it, a date that reads as none included.
    if (!campo || !campo->Text().isEmpty()) return false;
    // Returns true only when the field was empty and has now taken the value.
    campo->SetValue(valor);
    return true;
}

// Resource numbers run from recursoBase_ (the title) through r+24 (the criterion label). tooltips_
// must already exist, which Carrega ensures by creating it first.
void ReportForm::AplicaTextos() {
    const int r = recursoBase_;
    // With no title resource, the current window title is kept.
    if (const QString t = CarregaResString(r); !t.isEmpty()) setWindowTitle(t);
    Frame[0]->setTitle(Texto(r + 5, QStringLiteral("Destino do relatório")));
    const QString destinos[] = {QStringLiteral("Janela"), QStringLiteral("Impressora"), QStringLiteral("Arquivo"),
                                QStringLiteral("Destinatário de Correio")};
    for (int i = 0; i < 4; ++i) opcFrame0Cp[i]->setText(Texto(r + 6 + i, destinos[i]));
    Frame[1]->setTitle(Texto(r + 10, QStringLiteral("Intervalo de páginas")));
    opcFrame1Cp[0]->setText(Texto(r + 11, QStringLiteral("Todas")));
    opcFrame1Cp[1]->setText(Texto(r + 12, QStringLiteral("Páginas")));
    Frame[2]->setTitle(Texto(r + 13, QStringLiteral("Número de cópias")));
    Frame[3]->setTitle(Texto(r + 14, QStringLiteral("Tipo de impressão")));
    opcFrame3Cp[0]->setText(Texto(r + 15, QStringLiteral("Gráfico")));
    opcFrame3Cp[1]->setText(Texto(r + 16, QStringLiteral("Texto")));
    Label[0]->setText(Texto(r + 17, QStringLiteral("Formato arquivo de saída")));
    Label[1]->setText(Texto(r + 18, QStringLiteral("Arquivo de saída")));
    Label[2]->setText(Texto(r + 19, QStringLiteral("Impressora padrão")));
    // Tooltip texts are taken straight from the resources, with no design fallback.
    tooltips_->AddTool(botConfImp, 0, CarregaResString(r + 20));
    tooltips_->AddTool(botFiltra, 0, CarregaResString(r + 21));
    tooltips_->AddTool(botOk, 0, CarregaResString(r + 22));
    tooltips_->AddTool(botCancela, 0, CarregaResString(r + 23));
    Label[4]->setText(Texto(r + 24, QStringLiteral("Critério")));
}

void ReportForm::DefineControles() {
    // The copies field and its bar both start at 1.
    txtCampo[1]->setText(QStringLiteral("1"));
    scrVtxtCampo1->setValue(1);
}

void ReportForm::MostraErroCarga(const GErro& erro) {
    DBox& box = DBox::Instancia();
    // The error box names "Form_Load" and gives "formId - title" as the origin.
    box.FunctionName(QStringLiteral("Form_Load"));
    box.NumErro(erro.Numero());
    box.Description = erro.Descricao();
    box.Origem = QString::number(formId_) + QStringLiteral(" - ") + windowTitle();
    box.Show();
}

void ReportForm::Carrega() {
    // priVez_ stays set for the whole load, so the handlers ignore the controls being filled. It
    // is cleared at the end even if loading threw.
    priVez_ = kVerdadeiro;
    situacao_ = SitVendo;
    // The page index starts with a single empty entry.
    indice_ = {EntradaPagina()};
    try {
        // A window of its own above the main window, placed on its client area.
        QWidget* principal = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
        fp_ = new frmPreview(principal);
        fp_->vgFormRel = this;
        SetVgIntervalPag(QString());
        fp_->vgContaPg = 0;
        // The page size goes from millimetres to twips at 56.7 per mm, rounded. For example, 210 ×
        // 297 mm gives 11907 × 16840.
        larguraTw_ = std::round(LarguraPaginaMm() * 56.7);
        alturaTw_ = std::round(AlturaPaginaMm() * 56.7);
        fp_->DefinePagina(larguraTw_, alturaTw_);
        visivel_ = true;
        Label[3]->setText(ImpressoraPrograma().printerName());
        // A statement that fails here fails again, and is shown, when the report runs; the
        // options window is built all the same.
        try {
            if (BancoDados()) {
                // The recordset is opened only when a database is present. Without one, rs_ stays
                // empty and sql_ falls back to SQLCarga().
                rs_ = BancoDados()->OpenRecordSet(SQLCarga());
            }
        } catch (const GErro& erro) {
            MostraErroCarga(erro);
        }
        DefineControles();
        // The tooltips are created before AplicaTextos, which registers the buttons' tips on them.
        tooltips_ = new cTooltips(this);
        tooltips_->Create();
        AplicaTextos();
        // Captions in the program's font take more room than the design gave them.
        AcomodaMolduras(painel0_);
        fp_->setWindowTitle(CarregaResString(7505) + windowTitle());
        sql_ = rs_ ? rs_->Source() : SQLCarga();
        if (ctx().shell) ctx().shell->AjustaForm(this);
        // The defaults are set before the first LeControles, so the state read matches the first
        // options.
        Executar(QStringLiteral("4"));
        LeControles();
        PosicionaRelacoes();
        HabilitaControles();
        txtCriterio->setPlainText(filtro_);
        copias_ = 1;
    } catch (const GErro& erro) {
        MostraErroCarga(erro);
    }
    // This runs whether or not loading succeeded.
    ultimoTabIndex_ = -1;
    priVez_ = kFalso;
}

GDataBase* ReportForm::BancoDados() const { return BancoAplicacao(); }

FonteSaida ReportForm::FonteBase() const { return FonteSaida(); }

void ReportForm::SetVgIntervalPag(const QString& texto) {
    // The page list always starts with a 0 entry, and the pages follow it. intervaloPag_ keeps the
    // text even when the list stops early.
    paginas_ = {0};
    intervaloPag_ = texto;
    QString t = texto;
    // ";" and "," separate items alike, and blank items are skipped.
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    for (const QString& token : t.split(QLatin1Char(','))) {
        if (token.trimmed().isEmpty()) continue;
        // Without a dash the whole item is one page. Otherwise the parts before and after the
        // first dash give the ends of a range.
        const qsizetype traco = token.indexOf(QLatin1Char('-'));
        // A value beyond 16 bits ends the list where it stands.
        const double a = Val(traco < 0 ? token : token.left(traco));
        if (std::abs(a) > 32767) return;
        if (traco < 0) {
            paginas_.append(short(a));
            continue;
        }
        const double b = Val(token.mid(traco + 1));
        if (std::abs(b) > 32767) return;
        // A range runs toward its second end in either direction, ends included. For example,
        // "1;5-3" gives {0, 1, 5, 4, 3}.
        const int passo = b < a ? -1 : 1;
        for (int p = int(a);; p += passo) {
            paginas_.append(short(p));
            if (p == int(b)) break;
        }
    }
}

void ReportForm::LeControles() {
    destino_ = labopcFrame0->text().toInt();
    intervalo_ = labopcFrame1->text().toInt();
    intervaloPag_ = txtCampo[0]->text();
    // Copies are clamped into the 16-bit range before being stored.
    copias_ = int(std::clamp(Val(txtCampo[1]->text()), -32768.0, 32767.0));
    tipoImpressao_ = labopcFrame3->text().toInt();
    // The format is the position of the field's text in the "|" list, or -1 when the text is not
    // one of the formats.
    formato_ = int(kFormatosArquivo.split(QLatin1Char('|')).indexOf(txtCampo[2]->text()));
    arquivo_ = txtCampo[3]->text();
    criterio_ = txtCriterio->toPlainText();
    // The caller's own controls are read before the page list is rebuilt from the range just
    // taken.
    LeControlesProprios();
    SetVgIntervalPag(intervaloPag_);
}

void ReportForm::HabilitaControles() {
    const bool paginas = intervalo_ == IntPaginas;
    const bool impressora = destino_ == DestImpressora;
    const bool arquivo = destino_ == DestArquivo || destino_ == DestCorreio;
    // formato_ is compared directly with the export kinds. The print type applies to the window,
    // the printer, HTML and the formats from kExportaJpg on.
    const bool tipo = destino_ == DestJanela || impressora || formato_ == kExportaHtml || formato_ >= kExportaJpg;
    txtCampo[0]->setEnabled(paginas);
    Frame[2]->setEnabled(impressora);
    txtCampo[1]->setEnabled(impressora);
    Frame[3]->setEnabled(tipo);
    opcFrame3Cp[0]->setEnabled(tipo);
    opcFrame3Cp[1]->setEnabled(tipo);
    Label[0]->setEnabled(arquivo);
    txtCampo[2]->setEnabled(arquivo);
    bottxtCampo2->setEnabled(arquivo);
    // GBotao is enabled both as a widget and through its own SetEnabled.
    bottxtCampo2->SetEnabled(arquivo);
    Label[1]->setEnabled(arquivo);
    txtCampo[3]->setEnabled(arquivo);
    bottxtCampo3->setEnabled(arquivo);
}

void ReportForm::OpcaoClicada(int grupo, int indice) {
    // Loading or a run ignores clicks, and clicking the option already chosen changes nothing.
    if (priVez_) return;
    QLabel* rotulo = grupo == 0 ? labopcFrame0 : grupo == 1 ? labopcFrame1 : labopcFrame3;
    if (rotulo->text().toInt() == indice) return;
    rotulo->setText(QString::number(indice));
    LeControles();
    PosicionaRelacoes();
    HabilitaControles();
}

void ReportForm::CampoMudou(int indice) {
    if (priVez_) return;
    LeControles();
    if (indice == 1) {
        const int v = int(Val(txtCampo[1]->text()));
        // The bar follows the field only for values it can hold (0–32767), and only when they
        // differ.
        if (v >= 0 && v <= 32767 && scrVtxtCampo1->value() != v) scrVtxtCampo1->setValue(v);
    }
    // A new format can change what is enabled and the extension the file name needs.
    if (indice == 2) {
        HabilitaControles();
        AjustaExtensao();
    }
}

void ReportForm::AjustaExtensao() {
    LeControles();
    // With no valid format (index -1), the file name is left as it is.
    if (formato_ < 0 || formato_ >= kExtensoesArquivo.size()) return;
    const QString ext = kExtensoesArquivo[formato_];
    QString nome = txtCampo[3]->text();
    // A name that already ends in the extension, in any case, is left alone. An empty name is left
    // alone too.
    if (!nome.isEmpty() && !nome.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive)) {
        const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
        const qsizetype barra = nome.lastIndexOf(QLatin1Char('/'));
        // A dot that comes before the last slash belongs to a folder. So "rel.old" becomes
        // "rel.ext", while "d.v/rel" becomes "d.v/rel.ext".
        if (ponto < 0 || ponto < barra) nome += QLatin1Char('.') + ext;
        else nome = nome.left(ponto + 1) + ext;
        txtCampo[3]->setText(nome);
    }
    LeControles();
    PosicionaRelacoes();
    HabilitaControles();
}

void ReportForm::CampoFocado(int indice) {
    if (priVez_) return;
    // A copies field reading 0, including an empty one, becomes 1 when entered.
    if (indice == 1 && Val(txtCampo[1]->text()) == 0) {
        txtCampo[1]->setText(QStringLiteral("1"));
    } else if (indice == 2) {
        // An empty format field takes the first format of the list. The return that follows avoids
        // a second refresh, since AjustaExtensao already does one.
        if (txtCampo[2]->text().isEmpty()) txtCampo[2]->setText(kFormatosArquivo.section(QLatin1Char('|'), 0, 0));
        AjustaExtensao();
        return;
    } else if (indice == 3 && txtCampo[3]->text().isEmpty()) {
        LeControles();
        const QString ext = formato_ >= 0 && formato_ < kExtensoesArquivo.size() ? kExtensoesArquivo[formato_] : QString();
        // An empty file name becomes Temp with the format's extension in the application folder.
        // With no format it is just "Temp.".
        txtCampo[3]->setText(ctx().g_dir_app + QStringLiteral("Temp.") + ext);
    }
    LeControles();
    PosicionaRelacoes();
    HabilitaControles();
}

// "0" checks the options, "4" sets the defaults and "5" re-reads and re-enables. Any other code
// does nothing. An empty result means success. Otherwise the result is a message, or
// "origin|number|description" for a GErro.
QString ReportForm::Executar(const QString& vgOq) {
    try {
        if (vgOq == QLatin1String("0")) {
            LeControles();
            // The caller's own checks come first, and their message stops the others.
            if (const QString proprio = ChecaProprios(); !proprio.isEmpty()) return proprio;
            if (intervalo_ == IntPaginas) {
                if (intervaloPag_.trimmed().isEmpty()) {
                    txtCampo[0]->setFocus();
                    return QStringLiteral("Esta informação é necessária");
                }
                // Every token must be a page from 1 to 32767 or a range of two of them.
                QString t = intervaloPag_;
                t.replace(QLatin1Char(';'), QLatin1Char(','));
                // An item is a number, optionally followed by a dash and a second number, with
                // blanks allowed around them. Unlike SetVgIntervalPag, an empty item such as the
                // one after a trailing comma fails here.
                static const QRegularExpression kToken(QStringLiteral("^\\s*(\\d+)\\s*(-\\s*(\\d+)\\s*)?$"));
                for (const QString& token : t.split(QLatin1Char(','))) {
                    const auto m = kToken.match(token);
                    bool valido = m.hasMatch();
                    for (int g : {1, 3}) {
                        if (!valido || m.captured(g).isEmpty()) continue;
                        const qlonglong n = m.captured(g).toLongLong();
                        // Each number must be 1–32767 with at most five digits. "2, 4-6" passes,
                        // but "0" and "4-" fail.
                        valido = n >= 1 && n <= 32767 && m.captured(g).size() <= 5;
                    }
                    if (!valido) {
                        txtCampo[0]->setFocus();
                        return QStringLiteral("Intervalo de páginas inválido: use números de 1 a 32767, separados por "
                                              "vírgula ou ponto e vírgula, ou faixas como 3-5.");
                    }
                }
            }
            // Copies matter only for the printer.
            if (destino_ == DestImpressora && copias_ < 1) {
                txtCampo[1]->setFocus();
                return QStringLiteral("Número de cópias tem que ser maior que ZERO!");
            }
            if ((destino_ == DestArquivo || destino_ == DestCorreio) && Vazio(arquivo_)) {
                txtCampo[3]->setFocus();
                return QStringLiteral("Nome do arquivo não pode ser vazio!");
            }
            // Without a format a run to a file would write nothing and say nothing.
            if (destino_ == DestArquivo && formato_ < 0) {
                txtCampo[2]->setFocus();
                return CarregaResString(kTextoFormatoVazio);
            }
        } else if (vgOq == QLatin1String("4")) {
            LeControles();
            const bool antes = priVez_;
            // With priVez_ set, the handlers stay quiet while the defaults are applied. The
            // earlier value is then restored, and Carrega already holds it as true.
            priVez_ = kVerdadeiro;
            opcFrame0Cp[0]->setChecked(true);
            opcFrame1Cp[0]->setChecked(true);
            opcFrame3Cp[0]->setChecked(true);
            labopcFrame0->setText(QStringLiteral("0"));
            labopcFrame1->setText(QStringLiteral("0"));
            labopcFrame3->setText(QStringLiteral("0"));
            IniciaProprios();
            priVez_ = antes;
            LeControles();
        } else if (vgOq == QLatin1String("5")) {
            LeControles();
            HabilitaControles();
        }
    } catch (const GErro& erro) {
        // The three parts are joined with "|", which is how botOk_Click tells a GErro from a plain
        // message.
        return erro.Origem() + QLatin1Char('|') + QString::number(erro.Numero()) + QLatin1Char('|') + erro.Descricao();
    }
    return {};
}

void ReportForm::MostraErroExecucao(const QString& resultado) {
    MostraResultadoExecucao(resultado, QStringLiteral("ProssegueExecucao"),
                            QString::number(formId_) + QStringLiteral(" - ") + windowTitle());
}

void ReportForm::botOk_Click() {
    // priVez_ blocks a second press and the other handlers for as long as the run lasts.
    if (priVez_) return;
    priVez_ = kVerdadeiro;
    const QString msg = Executar(QStringLiteral("0"));
    if (!msg.isEmpty()) {
        const RespostaExecutar r = DivideResposta(msg);
        // A plain message gets a beep and a stop box, and an error triple gets the error box. In
        // both cases nothing runs.
        if (!r.triplo) {
            QApplication::beep();
            CaixaMensagem(msg, CAIXA_PARE);
        } else {
            DBox& box = DBox::Instancia();
            box.FunctionName(r.origem);
            box.NumErro(r.numero);
            box.Description = r.descricao;
            box.Show();
        }
        priVez_ = kFalso;
        return;
    }
    // The state is set to drawing before the run, so a later RelSemDados or RelEmail can be told
    // apart from it.
    estado_ = RelDesenhando;
    fp_->IniciaExecucao();
    QString resultado;
    switch (destino_) {
    case DestJanela:
        fp_->cboEscala->setCurrentIndex(3);
        resultado = ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas);
        break;
    case DestImpressora: resultado = ProssegueExecucao(SaidaRelatorio::Impressora, PgTodas); break;
    case DestArquivo: resultado = ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, formato_, arquivo_); break;
    case DestCorreio:
        // Mail is handled only when an opener is set. The form is hidden and the dialog takes the
        // run over.
        if (AbreEnvioEmail) {
            hide();
            estado_ = RelEmail;
            AbreEnvioEmail(this);
            // The dialog runs the export itself; the run stays handed over.
            estado_ = RelEmail;
        }
        break;
    default: break;
    }
    // After a mail hand-over, no message and no preview follow here.
    if (estado_ != RelEmail) {
        if (estado_ == RelSemDados) {
            CaixaMensagem(CarregaResString(92), CAIXA_EXCLAMACAO);
        } else if (!resultado.isEmpty()) {
            // A run that failed is said, so a partial file or print is not taken for the report.
            MostraErroExecucao(resultado);
        } else if (destino_ == DestJanela && fp_->vgContaPg >= 1) {
            // The preview is shown only for a window run that produced at least one page.
            fp_->ShowPreview(0);
            visivel_ = false;
            MostraPreview();
        }
    }
    priVez_ = kFalso;
}

void ReportForm::botFiltra_Click() {
    if (priVez_) return;
    // The recordset may be null here. The criterion box then shows filtroTit_.
    frmFiltra::Filtra(this, rs_.get());
    txtCriterio->setPlainText(filtroTit_);
}

void ReportForm::botConfImp_Click() {
    // The printer name is refreshed, since the configuration may have changed the printer.
    ConfiguraImpressora();
    Label[3]->setText(ImpressoraPrograma().printerName());
}

void ReportForm::EscolheArquivoSaida(int indice) {
    if (indice != 3) return;
    cCommonDialog dialogo;
    // With CancelError set, a cancel comes back as a GErro, which the catch below absorbs.
    dialogo.CancelError(true);
    // The dialog opens in the application folder with the current file name, and it asks before
    // overwriting.
    dialogo.InitDir(ctx().g_dir_app);
    dialogo.filename(txtCampo[3]->text());
    dialogo.DialogTitle(CarregaResString(8650));
    dialogo.Filter(QStringLiteral("Todos (*.*)|*.*"));
    dialogo.FilterIndex(0);
    dialogo.Flags(8192 | cCommonDialog::kOverwritePrompt);
    try {
        dialogo.ShowSave();
        txtCampo[3]->setText(dialogo.filename());
    } catch (const GErro&) {
        // A cancelled dialog leaves the field as it was.
    }
}

QString ReportForm::EnviaEMailRel() {
    arqExportados_.clear();
    // Without a format chosen the attachment is HTML, never a run to the preview.
    const int formato = formato_ >= 0 ? formato_ : int(kExportaHtml);
    QString erro;
    const QString destino = DestinoEmail(arquivo_, kExtensoesArquivo.value(formato), pastaEmail_, erro);
    if (!erro.isEmpty()) return erro;
    // The last argument marks this run as the mail export, and its files collect in arqExportados_
    // for TomaArquivosEmail.
    return ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, formato, destino, true);
}

ArquivosEmail ReportForm::TomaArquivosEmail() {
    return EntregaArquivosEmail(arqExportados_, pastaEmail_);
}

bool ReportForm::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaving any of the four fields, outside loading or a run, refreshes what is enabled. The
    // event still goes on as usual.
    for (int i = 0; i < 4; ++i)
        if (objeto == txtCampo[i] && evento->type() == QEvent::FocusOut && !priVez_) HabilitaControles();
    return QWidget::eventFilter(objeto, evento);
}

void ReportForm::MostraPreview() {
    fp_->show();
    fp_->raise();
    fp_->activateWindow();
    // Inside the main window, the frame is hidden together with the form, so only the preview
    // remains in view.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
    hide();
}

void ReportForm::FechaJanela() {
    // Inside the main window the frame goes with the form, so the next menu choice loads the
    // window afresh.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
}

void ReportForm::keyPressEvent(QKeyEvent* evento) {
    // Esc reaching the form itself closes it as the shortcut does.
    if (evento->key() == Qt::Key_Escape) {
        FechaJanela();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void ReportForm::closeEvent(QCloseEvent* evento) {
    // A running report keeps its window, while it waits for a lock too.
    if (vgFG || emExecucao_ > 0) {
        evento->ignore();
        return;
    }
    // The shell is told the form is ending only when the close goes ahead.
    if (ctx().shell) ctx().shell->FinalizaForm(this);
    QWidget::closeEvent(evento);
}

void ReportForm::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The panel fills the form, less a one-pixel margin on each side.
    painel0_->setGeometry(QRect(QPoint(1, 1), size() - QSize(2, 2)));
}

void ReportForm::changeEvent(QEvent* evento) {
    // The shell is told only when the form becomes the active window.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && ctx().shell) ctx().shell->AtualizaForm(this);
    QWidget::changeEvent(evento);
}

} // namespace zorv
