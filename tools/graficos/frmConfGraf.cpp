/*
 * Configures the active graph window's chart through a dialog with a preview chart, gra1, of its
 * own. The constructor builds the controls, fills the kind and slice lists with their signals
 * blocked, then CarregaConfiguracao puts the active chart's settings into the controls. Each
 * control's handler changes only the preview and redraws it with SetDrawMode(2). Ok copies the
 * controls, and the flags the preview holds, into the active chart. DeslocTipo, set once in the
 * constructor, maps kind list positions to kind indexes throughout.
 */
#include "frmConfGraf.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "GBotao.h"
#include "GFigura.h"
#include "Grafico.h"
#include "Janelas.h"
#include "Recursos.h"
#include "TamanhoForm.h"
#include "Textos.h"
#include "Twips.h"
#include "frmGrafico.h"

namespace zorv {

namespace {

// The titles' edit boxes take at most this many characters; the graph title is also cut to it when
// it reaches the preview and the chart.
constexpr int kMaxTituloConfGraf = 80;
constexpr int kCaption = 2670;
constexpr int kNaoEGrafico = 2671;
constexpr int kTipos = 2310;
constexpr int kFatias = 2320;
// The sample values of the preview, two digits and a separator each.
const char* const kAmostra = "95-76-87-58-56-40-23-30-10";

// The style texts offered per kind index.
QList<int> EstilosDoTipo(int t) {
    QList<int> r;
    // Adds every tenth text number from `de` to `ate`, both included: faixa(2410, 2460) gives six
    // styles, faixa(2620, 2620) one.
    const auto faixa = [&r](int de, int ate) {
        for (int n = de; n <= ate; n += 10)
            r << n;
    };
    // `t` is the kind index, GraphType - 1; kinds that share a case share their style texts.
    switch (t) {
    case 0:
    case 1:
        faixa(2330, 2400);
        break;
    case 2:
        faixa(2410, 2460);
        break;
    case 3:
        faixa(2410, 2480);
        break;
    case 4:
        faixa(2490, 2500);
        break;
    case 5:
    case 6:
    case 9:
        faixa(2510, 2580);
        break;
    case 7:
        faixa(2590, 2610);
        break;
    case 8:
        faixa(2620, 2620);
        break;
    case 10:
        faixa(2630, 2660);
        break;
    // Any other index gets no styles, so the style list stays empty.
    default:
        break;
    }
    return r;
}

// Point i, counted from 1, takes the two characters at 3i - 3: i = 2 reads "76", giving 76. The
// preview needs at most nine, three sets by three points.
double Amostra(int i) {
    return QString::fromLatin1(kAmostra).mid(3 * i - 3, 2).toDouble();
}

// Splits a resource text at "|" into its parts, taking tokens until nothing is left of the text.
QStringList Partes(int recurso) {
    QStringList r;
    QString texto = CarregaResString(recurso);
    while (!texto.isEmpty())
        r << ProximoToken(texto, QStringLiteral("|"));
    return r;
}

} // namespace

frmConfGraf::frmConfGraf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConfGraf"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Null when the active form is no graph window; the lists then stay empty and exec refuses to
    // open.
    alvo_ = dynamic_cast<frmGrafico*>(FormAtivo());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MontaControles();
    if (alvo_) {
        setWindowTitle(CarregaResString(kCaption) + alvo_->windowTitle());
        Grafico* ativo = alvo_->Chart();
        // A chart of several sets is offered the kinds from index 3 on, so list position p stands
        // for kind p + 3.
        DeslocTipo = ativo->NumSets() > 1 ? 3 : 0;
        const QStringList tipos = Partes(kTipos);
        // Signals stay blocked while the list is filled and cleared, so TipoEscolhido first runs
        // from CarregaConfiguracao.
        cboTipoGraf->blockSignals(true);
        cboTipoGraf->addItems(tipos.mid(DeslocTipo));
        cboTipoGraf->setCurrentIndex(-1);
        cboTipoGraf->blockSignals(false);
        cboDestaca->blockSignals(true);
        cboDestaca->addItems(Partes(kFatias));
        cboDestaca->setCurrentIndex(-1);
        cboDestaca->blockSignals(false);
        CentralizaForm(this);
        CarregaConfiguracao();
    }
    QApplication::restoreOverrideCursor();
}

frmConfGraf::~frmConfGraf() = default;

int frmConfGraf::exec() {
    // Only a graph window has a chart to configure.
    if (!alvo_) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(kNaoEGrafico), CAIXA_EXCLAMACAO, ctx().g_titulo);
        return Rejected;
    }
    return QDialog::exec();
}

void frmConfGraf::MontaControles() {
    // Sizes are in twips. The fixed size is lifted so AcomodaMolduras can grow the window, then
    // fixed again at the result.
    setFixedSize(PixelsX(6300), PixelsY(4230));
    const auto em = [](QWidget* w, int x, int y, int l, int a) {
        w->setGeometry(RetanguloEmPixels(QRect(x, y, l, a)));
    };
    gra1 = new Grafico(this);
    gra1->setObjectName(QStringLiteral("gra1"));
    gra1->SetAvancoAutomatico(1);
    gra1->setToolTip(CarregaResString(2220));
    em(gra1, 90, 90, 3075, 2415);

    const auto rotulo = [&](int texto, int y) {
        auto* l = new QLabel(CarregaResString(texto), this);
        em(l, 3285, y, 2925, 210);
        return l;
    };
    const auto lista = [&](int dica, int y) {
        auto* c = new QComboBox(this);
        c->setEditable(false);
        if (dica) c->setToolTip(CarregaResString(dica));
        em(c, 3285, y, 2925, 315);
        return c;
    };
    labTipoGraf = rotulo(2000, 90);
    cboTipoGraf = lista(2160, 300);
    labEstilo = rotulo(2020, 690);
    cboEstilo = lista(0, 900);
    labDestaca = rotulo(2010, 1290);
    cboDestaca = lista(2230, 1500);
    labTipoGraf->setBuddy(cboTipoGraf);
    labEstilo->setBuddy(cboEstilo);
    labDestaca->setBuddy(cboDestaca);
    labDestaca->setEnabled(false);
    cboDestaca->setEnabled(false);

    fraGrade = new QGroupBox(CarregaResString(2030), this);
    fraGrade->setToolTip(CarregaResString(2210));
    em(fraGrade, 3285, 1830, 2925, 675);
    // Four options in two columns of two rows: option 3 sits at 120 + 1380 across and 240 + 210
    // down.
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(CarregaResString(2040 + 10 * i), fraGrade);
        em(o, 120 + (i % 2) * 1380, 240 + (i / 2) * 210, 1350, 210);
        opcGrade << o;
        // Only the option being turned on calls GradeEscolhida, so one change reaches the preview
        // once.
        connect(o, &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado) GradeEscolhida(i);
        });
    }

    const auto titulo = [&](int texto, int dica, int y, QLabel*& l, QLineEdit*& e) {
        l = new QLabel(CarregaResString(texto), this);
        em(l, 90, y, 3075, 210);
        e = new QLineEdit(this);
        e->setMaxLength(kMaxTituloConfGraf);
        e->setToolTip(CarregaResString(dica));
        em(e, 90, y + 210, 3075, 300);
        l->setBuddy(e);
        // The handler keeps its own copy of the box's pointer, which TituloDeixado compares
        // against the three boxes.
        QLineEdit* caixa = e;
        connect(e, &QLineEdit::editingFinished, this, [this, caixa] { TituloDeixado(caixa); });
    };
    titulo(2080, 2250, 2595, labTitGraf, txtTitGraf);
    titulo(2090, 2240, 3135, labTitFundo, txtTitFundo);
    titulo(2100, 2170, 3675, labTitEsq, txtTitEsq);

    // Box k's index is the case CaixaClicada takes for it.
    for (int k = 0; k < 5; ++k) {
        auto* c = new QCheckBox(CarregaResString(2110 + 10 * k), this);
        c->setToolTip(CarregaResString(2260 + 10 * k));
        em(c, 3285, 2595 + 225 * k, 2925, 225);
        chkConfGraf << c;
        connect(c, &QCheckBox::toggled, this, [this, k](bool marcada) { CaixaClicada(k, marcada); });
    }

    const auto botao = [&](int figura, int dica, int x) {
        auto* b = new GBotao(this);
        b->SetPicture(GFigura::DeRecurso(figura));
        b->setToolTip(CarregaResString(dica));
        em(b, x, 3780, 600, 375);
        return b;
    };
    botOk = botao(270, 2180, 4290);
    botCancela = botao(275, 2190, 4950);
    botRestaura = botao(280, 2200, 5610);
    // The grid lines' options sit below their frame's title in the program's font, the window
    // growing as much as they need.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    AcomodaMolduras(this);
    setFixedSize(size());
    connect(botOk, &GBotao::Click, this, &frmConfGraf::Ok);
    connect(botCancela, &GBotao::Click, this, &QDialog::reject);
    // Restore reads the active chart into the controls again and redraws the preview.
    connect(botRestaura, &GBotao::Click, this, [this] {
        CarregaConfiguracao();
        gra1->SetDrawMode(2);
    });

    connect(cboTipoGraf, &QComboBox::currentIndexChanged, this, &frmConfGraf::TipoEscolhido);
    connect(cboEstilo, &QComboBox::currentIndexChanged, this, &frmConfGraf::EstiloEscolhido);
    connect(cboDestaca, &QComboBox::currentIndexChanged, this, &frmConfGraf::FatiasEscolhidas);
}

void frmConfGraf::CarregaConfiguracao() {
    if (!alvo_) return;
    const Grafico& a = *alvo_->Chart();
    // The preview has three sets or one and three points or one, following whether the chart has
    // several.
    gra1->SetNumSets(a.NumSets() > 1 ? 3 : 1);
    gra1->SetNumPoints(a.NumPoints() > 1 ? 3 : 1);
    // Each control is put on no entry first, so that its handler runs.
    cboTipoGraf->setCurrentIndex(-1);
    // List position is GraphType - 1 - DeslocTipo: a several-set chart of type 6 sits at position
    // 2.
    cboTipoGraf->setCurrentIndex(a.GraphType() - 1 - DeslocTipo);
    cboEstilo->setCurrentIndex(-1);
    cboEstilo->setCurrentIndex(a.GraphStyle());
    // A grid style outside the options leaves the current choice as it is.
    if (a.GridStyle() >= 0 && a.GridStyle() < opcGrade.size()) opcGrade.at(a.GridStyle())->setChecked(true);
    chkConfGraf.at(0)->setChecked(a.BorderStyle() == 1);
    chkConfGraf.at(1)->setChecked(a.Palette() == 1);
    chkConfGraf.at(2)->setChecked(a.LegendStyle() == 1);
    chkConfGraf.at(3)->setChecked(a.DrawStyle() == 0);
    chkConfGraf.at(4)->setChecked(a.Labels() == 1);
    txtTitGraf->setText(a.GraphTitle());
    txtTitFundo->setText(a.BottomTitle());
    txtTitEsq->setText(a.LeftTitle());
    gra1->SetGraphTitle(a.GraphTitle());
    gra1->SetBottomTitle(a.BottomTitle());
    gra1->SetLeftTitle(a.LeftTitle());
    // The preview's legends are letters A, B, C, one per set, or one per point when it has a
    // single set.
    if (a.NumLegendas() > 0) {
        gra1->SetThisPoint(1);
        const int legendas = gra1->NumSets() > 1 ? gra1->NumSets() : gra1->NumPoints();
        for (int i = 0; i < legendas; ++i)
            gra1->SetLegendText(QString(QChar(65 + i)));
    }
    // Which slices are pulled out: none, the first, all (or some), the last.
    int destaca = 0;
    // Entry 0 none, 1 the first, 2 all or some, 3 the last. Points 1 and 5 of 5 pulled out give 1,
    // then 2; only point 5 gives 3; any middle point gives 2 and ends the search.
    for (int p = 1; p <= a.NumPoints(); ++p) {
        if (!a.Destacado(p)) continue;
        if (p == 1) {
            destaca = 1;
        } else if (p == a.NumPoints()) {
            destaca = destaca == 0 ? 3 : 2;
        } else {
            destaca = 2;
            break;
        }
    }
    cboDestaca->setCurrentIndex(-1);
    cboDestaca->setCurrentIndex(destaca);
}

void frmConfGraf::TipoEscolhido(int posicao) {
    if (posicao < 0) return;
    const int t = posicao + DeslocTipo;
    // Kind indexes 0 and 1 are the pies: they get the slice choice and lose the grid lines.
    const bool pizza = t < 2;
    labDestaca->setEnabled(pizza);
    cboDestaca->setEnabled(pizza);
    fraGrade->setEnabled(!pizza);
    for (QRadioButton* o : opcGrade)
        o->setEnabled(!pizza);
    // A non-pie kind makes the same DataReset(3) that a slice choice makes before setting its
    // flags.
    if (!pizza) gra1->DataReset(3);
    // The style list is refilled without signals and selected last, so EstiloEscolhido runs once,
    // after the sample values are in.
    cboEstilo->blockSignals(true);
    cboEstilo->clear();
    for (int n : EstilosDoTipo(t))
        cboEstilo->addItem(CarregaResString(n));
    cboEstilo->setCurrentIndex(-1);
    cboEstilo->blockSignals(false);
    gra1->SetGraphType(t + 1);
    gra1->SetThisPoint(1);
    gra1->SetConjuntoAtual(1);
    // Sets times points sample values, up to 3 by 3, the nine the sample holds.
    for (int i = 1; i <= gra1->NumSets() * gra1->NumPoints(); ++i)
        gra1->SetGraphData(Amostra(i));
    cboEstilo->setCurrentIndex(0);
}

void frmConfGraf::EstiloEscolhido(int posicao) {
    if (posicao < 0) return;
    gra1->SetGraphStyle(posicao);
    // For kind index 5, style 4 gives thin lines and any other style thick ones; Ok copies that
    // flag from the preview.
    if (cboTipoGraf->currentIndex() + DeslocTipo == 5) gra1->SetThickLines(posicao == 4 ? 0 : 1);
    gra1->SetDrawMode(2);
}

void frmConfGraf::GradeEscolhida(int indice) {
    gra1->SetGridStyle(indice);
    gra1->SetDrawMode(2);
}

void frmConfGraf::CaixaClicada(int indice, bool marcada) {
    const int v = marcada ? 1 : 0;
    switch (indice) {
    case 0:
        gra1->SetBorderStyle(v);
        break;
    case 1:
        gra1->SetPalette(v);
        break;
    case 2:
        gra1->SetLegendStyle(v);
        break;
    case 3:
        // Checked, this draws with DrawStyle 0, and the pastel and coloured legend boxes are
        // disabled while it stays checked.
        gra1->SetDrawStyle(1 - v);
        chkConfGraf.at(1)->setEnabled(!marcada);
        chkConfGraf.at(2)->setEnabled(!marcada);
        break;
    default:
        gra1->SetLabels(v);
    }
    gra1->SetDrawMode(2);
}

void frmConfGraf::TituloDeixado(QLineEdit* caixa) {
    if (caixa == txtTitGraf)
        gra1->SetGraphTitle(caixa->text().left(kMaxTituloConfGraf));
    else if (caixa == txtTitFundo)
        gra1->SetBottomTitle(caixa->text());
    else
        gra1->SetLeftTitle(caixa->text());
    gra1->SetDrawMode(2);
}

// Entry 1 flags only the first slice, 3 only the last, 2 every slice, 0 or -1 none: with entry 3
// and n = 3, only i = 3 gets 1.
int frmConfGraf::Destaque(int entrada, int i, int n) {
    return (i == 1 && entrada == 1) || (i == n && entrada == 3) || entrada == 2 ? 1 : 0;
}

void frmConfGraf::FatiasEscolhidas(int posicao) {
    if (posicao < 0) return;
    gra1->DataReset(3);
    for (int i = 1; i <= gra1->NumPoints(); ++i) {
        gra1->SetThisPoint(i);
        gra1->SetExtraData(Destaque(posicao, i, gra1->NumPoints()));
    }
    gra1->SetDrawMode(2);
}

void frmConfGraf::Ok() {
    if (!alvo_) return;
    Grafico& a = *alvo_->Chart();
    // The kind goes back as position + DeslocTipo + 1; an empty style list gives style 0.
    a.SetGraphType(cboTipoGraf->currentIndex() + DeslocTipo + 1);
    a.SetGraphStyle(std::max(0, cboEstilo->currentIndex()));
    a.SetThickLines(gra1->ThickLines());
    alvo_->RestauraDados();
    int grade = 0;
    // The first checked grid option, or 0 when none is checked.
    for (int i = 0; i < opcGrade.size(); ++i)
        if (opcGrade.at(i)->isChecked()) {
            grade = i;
            break;
        }
    a.SetGridStyle(grade);
    a.SetBorderStyle(gra1->BorderStyle());
    a.SetPalette(gra1->Palette());
    a.SetLegendStyle(gra1->LegendStyle());
    a.SetDrawStyle(gra1->DrawStyle());
    a.SetLabels(gra1->Labels());
    a.SetGraphTitle(txtTitGraf->text().left(kMaxTituloConfGraf));
    a.SetBottomTitle(txtTitFundo->text());
    a.SetLeftTitle(txtTitEsq->text());
    a.DataReset(3);
    // With no slice entry chosen (-1) every point gets flag 0.
    const int entrada = cboDestaca->currentIndex();
    for (int j = 1; j <= a.NumPoints(); ++j) {
        a.SetThisPoint(j);
        a.SetExtraData(Destaque(entrada, j, a.NumPoints()));
    }
    a.SetDrawMode(2);
    // Another kind or longer titles may need more room to show whole.
    alvo_->MostraOsValores();
    accept();
}

} // namespace zorv
