#include "ArranjoJanelas.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace zorv {

namespace {

// Minimised windows in a row along the bottom; the height that row takes.
int OrganizaIcones(QMdiArea* area, const QList<QMdiSubWindow*>& janelas) {
    const QRect r = area->viewport()->rect();
    int x = 0, altura = 0;
    for (QMdiSubWindow* j : janelas) {
        if (!j->isMinimized()) continue;
        const QSize s = j->size();
        j->move(x, r.height() - s.height());
        x += s.width();
        altura = qMax(altura, s.height());
    }
    return altura;
}

// Each window one title bar lower and to the right of the one before, at its own size (at most
// the area's); a window that would pass the area's bottom or right edge starts a new run from
// the top, so every window stays whole inside the area.
void Cascata(QMdiArea* area, const QList<QMdiSubWindow*>& janelas) {
    const QRect r = area->viewport()->rect();
    int x0 = 0, x = 0, y = 0;
    QMdiSubWindow* ultima = nullptr;
    for (QMdiSubWindow* j : janelas) {
        if (j->isMinimized()) continue;
        if (j->isMaximized()) j->showNormal();
        const int passo = j->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, j) +
                          j->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, j);
        j->resize(j->size().boundedTo(r.size()));
        // A window a little too big for its step (one the tiling made as tall as the area) gives
        // up to a quarter of its size to keep the step; a bigger one starts the run again.
        const QSize cabe(std::min(j->width(), r.width() - x), std::min(j->height(), r.height() - y));
        const QSize minimo = j->minimumSizeHint().expandedTo(j->minimumSize()).expandedTo(j->size() * 3 / 4);
        if (cabe != j->size() && cabe.width() >= minimo.width() && cabe.height() >= minimo.height())
            j->resize(cabe);
        if (y + j->height() > r.height() || x + j->width() > r.width()) {
            x0 += passo;
            if (x0 + j->width() > r.width()) x0 = 0;
            x = x0;
            y = 0;
        }
        j->move(x, y);
        j->raise();
        ultima = j;
        x += passo;
        y += passo;
    }
    if (ultima) area->setActiveSubWindow(ultima);
}

} // namespace

void ArrumaJanelas(QMdiArea* area, int codigo) {
    const QList<QMdiSubWindow*> todas = area->subWindowList(QMdiArea::CreationOrder);
    QList<QMdiSubWindow*> janelas;
    for (QMdiSubWindow* j : todas)
        if (j->isVisible()) janelas << j;
    if (codigo == ArranjoCascata) {
        Cascata(area, janelas);
        return;
    }
    const int alturaIcones = OrganizaIcones(area, janelas);
    if (codigo == ArranjoIcones) return;
    QList<QMdiSubWindow*> abertas;
    for (QMdiSubWindow* j : janelas)
        if (!j->isMinimized()) abertas << j;
    if (abertas.isEmpty()) return;
    QRect r = area->viewport()->rect();
    r.setHeight(r.height() - alturaIcones);
    const int n = int(abertas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* j = abertas[i];
        if (j->isMaximized()) j->showNormal();
        QRect g;
        if (codigo == ArranjoHorizontal) {
            const int y0 = r.height() * i / n, y1 = r.height() * (i + 1) / n;
            g = QRect(0, y0, r.width(), y1 - y0);
        } else {
            const int x0 = r.width() * i / n, x1 = r.width() * (i + 1) / n;
            g = QRect(x0, 0, x1 - x0, r.height());
        }
        j->setGeometry(g);
    }
}

} // namespace zorv
