/*
 * Sizes document windows from their forms' content, and makes hand-placed frames, check boxes and
 * option buttons big enough for what they hold. The content size comes from the box around a
 * form's visible direct children, or from its layout's hint; DimensionaJanela adds the subwindow
 * frame and clips to a visible MDI viewport. AcomodaMolduras touches only widgets whose parent has
 * no layout: buttons widen first, then each frame's children drop below its title, the frame grows
 * and pushes its neighbours, and the container chain grows by how far the whole box spread.
 */
#include "TamanhoForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "GAreaMDI.h"

namespace zorv {

QRect CaixaDosControles(const QWidget* form) {
    QRect caixa;
    // Only direct children count, and isVisibleTo lets a form not yet shown report its box; with
    // no such child the result is an empty QRect.
    for (const QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(form)) caixa |= w->geometry();
    return caixa;
}

QSize TamanhoConteudo(const QWidget* form) {
    if (const QLayout* l = form->layout()) return l->totalSizeHint().expandedTo(l->totalMinimumSize());
    const QRect caixa = CaixaDosControles(form);
    if (caixa.isEmpty()) return {};
    // The same margin right and below as the controls keep from the top-left corner, within reason.
    const int margem = qBound(0, qMin(caixa.left(), caixa.top()), 8);
    // QRect::right() is left+width-1, hence the +1: a box with left 12, top 10, right 199 and
    // bottom 99 gives a margin of min(12,10) capped at 8, so 208 by 108.
    return {caixa.right() + 1 + margem, caixa.bottom() + 1 + margem};
}

void DimensionaJanela(QMdiSubWindow* janela, QSize proprio) {
    QWidget* form = janela ? janela->widget() : nullptr;
    if (!form) return;
    janela->ensurePolished();
    const int borda = janela->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, janela);
    const int titulo = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
    // The frame takes a border on each side horizontally, but vertically only the title bar plus
    // one border.
    const QSize moldura(2 * borda, titulo + borda);
    // An area not laid out yet (its main window hidden) bounds nothing.
    QSize area(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QMdiArea* mdi = janela->mdiArea(); mdi && mdi->isVisible()) area = mdi->viewport()->size() - moldura;
    const QSize conteudo = TamanhoConteudo(form);
    if (!form->layout()) form->setMinimumSize(form->minimumSize().expandedTo(conteudo));
    const QSize tamanho = proprio.isValid() ? conteudo.expandedTo(proprio) : conteudo;
    if (tamanho.isEmpty()) return;
    // The content is clipped to the area before the frame is added, and the result never goes
    // below the subwindow's minimum size hint.
    janela->resize((tamanho.boundedTo(area) + moldura).expandedTo(janela->minimumSizeHint()));
}

void MantemNaArea(QWidget* janela) { GAreaMDI::MantemNaArea(qobject_cast<QMdiSubWindow*>(janela)); }

namespace {

// Where a frame's controls belong: below its title, inside its border.
QRect DentroDaMoldura(const QGroupBox* g) {
    QStyleOptionGroupBox opcao;
    opcao.initFrom(g);
    opcao.text = g->title();
    opcao.lineWidth = 1;
    opcao.subControls = QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    opcao.textAlignment = g->alignment();
    if (g->isFlat()) opcao.features |= QStyleOptionFrame::Flat;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxContents, g);
}

bool PostoAMao(const QWidget* w) { return w->parentWidget() && !w->parentWidget()->layout() && !w->isWindow(); }

// Moves what lies below (dy) or right of (dx) the old place of a frame that grew.
void AfastaVizinhos(QWidget* moldura, const QRect& antes, int dx, int dy) {
    for (QWidget* w : moldura->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == moldura || w->isWindow()) continue;
        const QRect r = w->geometry();
        // Only widgets wholly past the frame's old edge and overlapping its span move; for a
        // downward move the span is widened by dx, since the frame also grew right.
        const bool abaixo = dy > 0 && r.top() > antes.bottom() && r.left() <= antes.right() + dx && r.right() >= antes.left();
        const bool aDireita = dx > 0 && r.left() > antes.right() && r.top() <= antes.bottom() && r.bottom() >= antes.top();
        if (abaixo || aDireita) w->move(r.left() + (aDireita ? dx : 0), r.top() + (abaixo ? dy : 0));
    }
}

} // namespace

void AcomodaMolduras(QWidget* container) {
    for (QAbstractButton* b : container->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && PostoAMao(b) &&
            b->sizeHint().width() > b->width())
            b->resize(b->sizeHint().width(), b->height());
    const QRect antes = CaixaDosControles(container);
    for (QGroupBox* g : container->findChildren<QGroupBox*>()) {
        if (!PostoAMao(g) || g->layout()) continue;
        const QList<QWidget*> filhos = g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QRect caixa;
        for (const QWidget* w : filhos)
            if (!w->isWindow() && !w->isHidden()) caixa |= w->geometry();
        if (caixa.isEmpty()) continue;
        QRect dentro = DentroDaMoldura(g);
        // Every child moves down by the same amount, so the children keep their places relative to
        // one another.
        if (const int dy = dentro.top() - caixa.top(); dy > 0) {
            for (QWidget* w : filhos) w->move(w->x(), w->y() + dy);
            caixa.translate(0, dy);
        }
        const int dx = std::max(0, caixa.right() - dentro.right());
        const int dy = std::max(0, caixa.bottom() - dentro.bottom());
        if (dx == 0 && dy == 0) continue;
        const QRect lugar = g->geometry();
        g->resize(g->width() + dx, g->height() + dy);
        AfastaVizinhos(g, lugar, dx, dy);
    }
    const QRect depois = CaixaDosControles(container);
    // Growth is measured on the right and bottom edges only, so a box that spread left or up adds
    // nothing.
    const QSize mais(std::max(0, depois.right() - antes.right()), std::max(0, depois.bottom() - antes.bottom()));
    if (mais.isNull()) return;
    for (QWidget* w = container; w; w = w->parentWidget()) {
        w->resize(w->size() + mais);
        // Climbs while each widget is itself hand-placed, stopping after a window or after a
        // widget whose parent has a layout.
        if (w->isWindow() || !PostoAMao(w)) break;
    }
}

} // namespace zorv
