/*
 * Shows a chart inside a bevelled panel in a document-area subwindow. The constructor builds the
 * panel and chart and filters the chart's events, Carrega titles, sizes and places the frame, and
 * resizeEvent keeps both widgets inset by a margin. Callers read and change chart settings by
 * property name, and SalvaDados/RestauraDados copy the values out and back in the same order.
 * Activation, chart focus and closing are reported to ctx().shell when it is set, and a right
 * click on the chart opens the settings dialog.
 */
#include "frmGrafico.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>

#include "Abridores.h"
#include "AtalhosFechamento.h"
#include "Contexto.h"
#include "GPainel.h"
#include "Grafico.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "Twips.h"
#include "frmConfGraf.h"

namespace zorv {

namespace {

// Resource ids for the caption text and icon; the sizes below are twips, turned into pixels by
// PixelsX/PixelsY.
constexpr int kTextoCaption = 2900;
constexpr int kIcone = 265;
constexpr int kLargura = 5430;
constexpr int kAltura = 4400;
constexpr int kMinimo = 2500;
constexpr int kMargem = 100;
constexpr int kAoLado = 300;

} // namespace

frmGrafico::frmGrafico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGrafico"));
    setAttribute(Qt::WA_DeleteOnClose);
    Painel = new GPainel(this);
    Painel->SetBevelInner(2);
    gra1 = new Grafico(Painel);
    // Lets eventFilter see the chart's focus and right clicks.
    gra1->installEventFilter(this);
    new AtalhosFechamento(this);
    resize(PixelsX(kLargura), PixelsY(kAltura));
}

void frmGrafico::Carrega() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vgQueryAtual = ctx().g_query_atual;
    // The caption keeps what follows the first '-' and the character after it, e.g. "Clientes -
    // Vendas" gives traco 9 and "Vendas"; with no '-' the whole text is used.
    const qsizetype traco = vgQueryAtual.indexOf(QLatin1Char('-'));
    setWindowTitle(CarregaResString(kTextoCaption) +
                   (traco >= 0 ? vgQueryAtual.mid(traco + 2) : vgQueryAtual));
    QWidget* moldura = Abridores::Moldura(this);
    setWindowIcon(QIcon(CarregaResPicture(kIcone)));
    moldura->setWindowIcon(windowIcon());
    moldura->setMinimumSize(PixelsX(kMinimo), PixelsY(kMinimo));
    moldura->resize(PixelsX(kLargura), PixelsY(kAltura));
    // Centred first, then the saved state may replace that place, and Posiciona runs last so it
    // offsets even a restored place.
    CentralizaForm(this);
    RestauraEstadoForm(this);
    Posiciona();
    QApplication::restoreOverrideCursor();
}

// 300 twips right of and below the newest graph of the same window that is still open, so a
// new graph never hides the one before it (also when both come from the same saved place).
void frmGrafico::Posiciona() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    // (-1,-1) marks "no sibling graph found".
    QPoint guardado(-1, -1);
    for (QMdiSubWindow* outra : area->subWindowList()) {
        auto* g = qobject_cast<frmGrafico*>(outra->widget());
        if (!g || g == this || g->vgQueryAtual != vgQueryAtual || !g->isVisible()) continue;
        // A sibling replaces the kept place when either coordinate is larger, e.g. siblings at
        // (0,0) then (20,10) leave (20,10).
        if (outra->y() > guardado.y() || outra->x() > guardado.x()) guardado = outra->pos();
    }
    // No other visible graph of the same query: the place from Carrega stays.
    if (guardado.y() < 0 && guardado.x() < 0) return;
    sub->move(guardado + QPoint(PixelsX(kAoLado), PixelsY(kAoLado)));
}

void frmGrafico::MostraOsValores() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMinimized() || sub->isMaximized()) return;
    // The chart's size follows the frame's only once the frame has laid its widget out.
    if (sub->layout()) sub->layout()->activate();
    const QSize grafico = gra1->size();
    const QSize pedido = gra1->TamanhoLegivel(grafico);
    const QSize cabe = area->viewport()->size();
    // Grows by what the chart asks beyond its current size, capped at the viewport, never below
    // the current size. Example: frame 400x300, chart 360x260 asking 500x260 gives 540x300,
    // viewport 500x700 caps it to 500x300.
    const QSize novo = (sub->size() + pedido - grafico).boundedTo(cabe).expandedTo(sub->size());
    if (novo == sub->size()) return;
    sub->resize(novo);
    // The max(0, …) keeps clamp's upper bound from falling below 0 when the frame is as wide as
    // the viewport; the frame then goes to x 0.
    sub->move(std::clamp(sub->x(), 0, std::max(0, cabe.width() - novo.width())),
              std::clamp(sub->y(), 0, std::max(0, cabe.height() - novo.height())));
}

void frmGrafico::SalvaDados() {
    DadosSalvos.clear();
    // Sets and points are 1-based; selecting the set and point picks the value GraphData reads, so
    // values are stored set by set.
    for (int s = 1; s <= gra1->NumSets(); ++s) {
        gra1->SetConjuntoAtual(s);
        for (int p = 1; p <= gra1->NumPoints(); ++p) {
            gra1->SetThisPoint(p);
            DadosSalvos.push_back(float(gra1->GraphData()));
        }
    }
}

void frmGrafico::RestauraDados() {
    // From set 1, point 1, whatever point the chart was left on.
    gra1->SetConjuntoAtual(1);
    gra1->SetThisPoint(1);
    // The loop never selects a point itself and relies on this advance after each SetGraphData. n
    // stops at the chart's current size, so surplus saved values are dropped and, with fewer
    // values, the remaining points keep theirs.
    gra1->SetAvancoAutomatico(1);
    const size_t n = std::min(DadosSalvos.size(), size_t(gra1->NumSets()) * size_t(gra1->NumPoints()));
    for (size_t i = 0; i < n; ++i)
        gra1->SetGraphData(DadosSalvos[i]);
}

bool frmGrafico::GravaArquivo(const QString& arquivo, Formato formato) {
    return gra1->GravaArquivo(arquivo, formato);
}
QString frmGrafico::ErroGravacao() const {
    return gra1->ErroGravacao();
}
void frmGrafico::Desenha(QPainter& pintor, const QRectF& retangulo) {
    gra1->Desenha(pintor, retangulo);
}

QVariant frmGrafico::PropriedadeGrafico(const QString& nome) const {
    const Grafico& g = *gra1;
    // An unknown name answers an empty QVariant.
    if (nome == QLatin1String("GraphType")) return g.GraphType();
    if (nome == QLatin1String("NumSets")) return g.NumSets();
    if (nome == QLatin1String("NumPoints")) return g.NumPoints();
    if (nome == QLatin1String("GraphStyle")) return g.GraphStyle();
    if (nome == QLatin1String("GridStyle")) return g.GridStyle();
    if (nome == QLatin1String("ThickLines")) return g.ThickLines();
    if (nome == QLatin1String("Labels")) return g.Labels();
    if (nome == QLatin1String("ExtraData")) return g.ExtraData();
    if (nome == QLatin1String("GraphTitle")) return g.GraphTitle();
    if (nome == QLatin1String("LeftTitle")) return g.LeftTitle();
    if (nome == QLatin1String("BottomTitle")) return g.BottomTitle();
    return {};
}

void frmGrafico::DefinePropriedadeGrafico(const QString& nome, const QVariant& valor) {
    Grafico& g = *gra1;
    // Every value is read as int, and the titles as text; an unknown name changes nothing.
    const int n = valor.toInt();
    if (nome == QLatin1String("GraphType"))
        g.SetGraphType(n);
    else if (nome == QLatin1String("NumSets"))
        g.SetNumSets(n);
    else if (nome == QLatin1String("NumPoints"))
        g.SetNumPoints(n);
    else if (nome == QLatin1String("GraphStyle"))
        g.SetGraphStyle(n);
    else if (nome == QLatin1String("GridStyle"))
        g.SetGridStyle(n);
    else if (nome == QLatin1String("ThickLines"))
        g.SetThickLines(n);
    else if (nome == QLatin1String("Labels"))
        g.SetLabels(n);
    else if (nome == QLatin1String("ExtraData"))
        g.SetExtraData(n);
    else if (nome == QLatin1String("GraphTitle"))
        g.SetGraphTitle(valor.toString());
    else if (nome == QLatin1String("LeftTitle"))
        g.SetLeftTitle(valor.toString());
    else if (nome == QLatin1String("BottomTitle"))
        g.SetBottomTitle(valor.toString());
}

void frmGrafico::DataReset(int qual) {
    gra1->DataReset(qual);
}
void frmGrafico::DefinePontoAtual(int ponto) {
    gra1->SetThisPoint(ponto);
}

void frmGrafico::Ativou() {
    if (ServicosShell* s = ctx().shell) s->AtualizaForm(this);
}

void frmGrafico::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // The flag connects only once, because each later show would otherwise add another connection.
    if (!sub || ligadoSubjanela_) return;
    ligadoSubjanela_ = true;
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                // Only a change from inactive to active reports the window.
                if (!antes.testFlag(Qt::WindowActive) && agora.testFlag(Qt::WindowActive)) Ativou();
            });
}

void frmGrafico::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The margin layout is skipped while the frame is minimized.
    if (Abridores::Moldura(this)->isMinimized()) return;
    const int mx = PixelsX(kMargem), my = PixelsY(kMargem);
    // The panel is inset by kMargem from the form and the chart again inside the panel; max(0, …)
    // avoids negative sizes on small windows.
    Painel->setGeometry(mx, my, std::max(0, width() - 2 * mx), std::max(0, height() - 2 * my));
    gra1->setGeometry(mx, my, std::max(0, Painel->width() - 2 * mx), std::max(0, Painel->height() - 2 * my));
}

void frmGrafico::closeEvent(QCloseEvent* evento) {
    // The shell is told before the close is accepted; the close goes on regardless.
    if (ServicosShell* s = ctx().shell) s->FinalizaForm(this);
    evento->accept();
}

void frmGrafico::AbreConfiguracao() {
    // Another child in front: this window is brought forward first.
    if (FormAtivo() != this) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        gra1->setFocus();
    }
    // Checked again: if activating did not make this the active form, no dialog opens.
    if (FormAtivo() != this) return;
    // The dialog is owned by the main window when the shell gives one, otherwise by this widget's
    // top-level window.
    QWidget* dono = ctx().shell && ctx().shell->JanelaPrincipal() ? ctx().shell->JanelaPrincipal() : window();
    frmConfGraf dialogo(dono);
    dialogo.exec();
}

bool frmGrafico::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == gra1) {
        if (evento->type() == QEvent::FocusIn) {
            // Chart focus reports situacao_ so the shell can update its buttons.
            if (ServicosShell* s = ctx().shell) s->AtualizaBotoes(this, situacao_);
        } else if (evento->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
            // The modal dialog can close this window, which deletes itself on close. The QPointer
            // tells whether it still exists, and the press is consumed only then.
            QPointer<frmGrafico> vivo(this);
            AbreConfiguracao();
            return vivo != nullptr;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace zorv
