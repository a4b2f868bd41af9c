#include "TamanhoForm.h"

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

namespace zorv {

QRect CaixaDosControles(const QWidget* form) {
    QRect caixa;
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
    return {caixa.right() + 1 + margem, caixa.bottom() + 1 + margem};
}

void DimensionaJanela(QMdiSubWindow* janela, QSize proprio) {
    QWidget* form = janela ? janela->widget() : nullptr;
    if (!form) return;
    janela->ensurePolished();
    const int borda = janela->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, janela);
    const int titulo = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
    const QSize moldura(2 * borda, titulo + borda);
    // An area not laid out yet (its main window hidden) bounds nothing.
    QSize area(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (QMdiArea* mdi = janela->mdiArea(); mdi && mdi->isVisible()) area = mdi->viewport()->size() - moldura;
    const QSize conteudo = TamanhoConteudo(form).boundedTo(area);
    if (!form->layout()) form->setMinimumSize(form->minimumSize().expandedTo(conteudo));
    const QSize tamanho = proprio.isValid() ? conteudo.expandedTo(proprio) : conteudo;
    if (tamanho.isEmpty()) return;
    janela->resize(tamanho.boundedTo(area) + moldura);
}

void MantemNaArea(QWidget* janela) {
    auto* sub = qobject_cast<QMdiSubWindow*>(janela);
    QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
    if (!mdi || sub->isMaximized() || sub->isMinimized()) return;
    const QRect area = mdi->viewport()->rect();
    QRect g = sub->geometry();
    g.moveRight(qMin(g.right(), area.right()));
    g.moveBottom(qMin(g.bottom(), area.bottom()));
    g.moveLeft(qMax(g.left(), area.left()));
    g.moveTop(qMax(g.top(), area.top()));
    if (g.topLeft() != sub->pos()) sub->move(g.topLeft());
}

} // namespace zorv
