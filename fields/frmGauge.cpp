#include "frmGauge.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>

#include "Contexto.h"
#include "GBotao.h"
#include "GPainel.h"
#include "Janelas.h"
#include "JanelasNaTela.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "Twips.h"
#include "cTooltips.h"

namespace zorv {

namespace {

QRect Twips(int x, int y, int w, int h) {
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    return {x / tx, y / ty, w / tx, h / ty};
}

QWidget* JanelaPrincipal() {
    return ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
}

void AtualizaOrigem(QWidget* origem, int situacao) {
    if (!origem || !ctx().shell) return;
    try {
        ctx().shell->AtualizaBotoes(origem, situacao);
    } catch (...) {
        // The toolbar follows the form as well as it can; the run goes on.
    }
}

} // namespace

frmGauge::frmGauge(QWidget* parent)
    : QWidget(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmGauge"));
    setFixedSize(Twips(0, 0, 4395, 735).size());

    pan1 = new GPainel(this);
    pan1->setObjectName(QStringLiteral("pan1"));
    pan1->SetBevelInner(1);
    pan1->SetBorderWidth(0);
    pan1->setGeometry(Twips(0, 0, 4395, 600));

    pgb1 = new QProgressBar(pan1);
    pgb1->setObjectName(QStringLiteral("pgb1"));
    pgb1->setGeometry(Twips(90, 180, 3525, 285));
    pgb1->setTextVisible(false);
    pgb1->hide();

    botCancela = new GBotao(pan1);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    botCancela->setGeometry(Twips(3810, 90, 450, 450));
    botCancela->SetMousePointer(1); // arrow
    botCancela->SetPicture(GFigura::DeRecurso(661));
    botCancela->ModoExecucao();
    botCancela->hide();
    connect(botCancela, &GBotao::Click, this, [this] { vgQuerCancelar = true; });

    vgTooltips = new cTooltips(this);
    vgTooltips->Create();
    vgTooltips->AddTool(botCancela, 0, CarregaResString(10000));

    if (ctx().shell) setWindowTitle(ctx().shell->TituloFormAtivo());
    // Esc is the window's before the cancel button's, which holds the keyboard while the gauge
    // shows and would take it as a button's key.
    botCancela->installEventFilter(this);
}

frmGauge::~frmGauge() = default;

void frmGauge::MostraGauge(const QString& titulo) {
    vgQuerCancelar = false;
    AtualizaOrigem(vgFrmOrigem, 5);
    mostrando_ = true;

    // Owned by the main window, so that it stays above it.
    QWidget* principal = JanelaPrincipal();
    if (principal && parentWidget() != principal) setParent(principal, windowFlags());

    pgb1->setValue(0);
    pgb1->show();
    botCancela->show();
    QString t = titulo;
    if (t.isEmpty() && ctx().shell) t = ctx().shell->TituloFormAtivo();
    setWindowTitle(t + CarregaResString(10040));
    AjustaAoTitulo(); // the same caption again changes nothing, but the button may have its text now
    CentralizaForm(this);
    show();
}

void frmGauge::Fecha() {
    hide();
    if (!mostrando_) return;
    mostrando_ = false;
    AtualizaOrigem(vgFrmOrigem, 1);
}

void frmGauge::AjustaAoTitulo() {
    // Wide enough for its whole caption as the window manager draws it, within the screen's
    // width, frame and all: only a caption longer than the screen is cut. The bar grows and the
    // cancel button keeps its place at the right. A button that says what it does grows by what
    // its caption takes.
    const int base = Twips(0, 0, 4395, 735).width();
    const QRect botao = Twips(3810, 90, 450, 450);
    const int folga = QFontMetrics(botCancela->font()).averageCharWidth();
    const int doBotao = botCancela->Caption().isEmpty()
                            ? 0
                            : std::max(0, botCancela->sizeHint().width() + 2 * folga - botao.width());
    int mais = std::max(0, LarguraDoTitulo(windowTitle()) - base);
    if (const QScreen* tela = screen()) {
        // A frame not come yet (a window never shown) is allowed for as the widest borders go.
        constexpr int kBordasPresumidas = 16;
        const int bordas = MolduraDaJanela(this).width() - width();
        const int cabem = tela->availableGeometry().width() - (bordas > 0 ? bordas : kBordasPresumidas);
        mais = std::max(0, std::min(mais, cabem - base - doBotao));
    }
    setFixedWidth(base + mais + doBotao);
    pan1->setGeometry(Twips(0, 0, 4395, 600).adjusted(0, 0, mais + doBotao, 0));
    pgb1->setGeometry(Twips(90, 180, 3525, 285).adjusted(0, 0, mais, 0));
    botCancela->setGeometry(botao.translated(mais, 0).adjusted(0, 0, doBotao, 0));
}

void frmGauge::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::WindowTitleChange) AjustaAoTitulo();
    QWidget::changeEvent(evento);
}

void frmGauge::PedeCancelamento() {
    vgQuerCancelar = true;
    hide();
}

bool frmGauge::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        PedeCancelamento();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmGauge::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        PedeCancelamento();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void frmGauge::closeEvent(QCloseEvent* evento) {
    // A close from the window system asks the run to stop, as Esc does; the run closes it.
    evento->ignore();
    PedeCancelamento();
}

} // namespace zorv
