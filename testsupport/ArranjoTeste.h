#pragma once
// Checks of a laid-out form as a person sees it: every visible field has a visible label on
// its row (or just above it), every visible control lies inside the form, and every shown grid
// column is at least as wide as its title. Each answers what fails, empty when all is well.
// Header-only: a test that includes it links the grid's library.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include "GColumn.h"
#include "GColumns.h"
#include "GListV.h"
#include "GListVLista.h"
#include "Twips.h"

namespace zorv::teste {

inline QRect NaJanela(const QWidget* w, const QWidget* form) {
    return QRect(w->mapTo(form, QPoint(0, 0)), w->size());
}

// Fields (line and memo editors named txtCp(n)) without a label left of them on their row, or
// above them within two rows.
inline QStringList CamposSemRotulo(const QWidget* form) {
    QList<QRect> rotulos;
    for (const QLabel* l : form->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().trimmed().isEmpty()) rotulos << NaJanela(l, form);
    QStringList falta;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->objectName().startsWith(QStringLiteral("txtCp(")) || !w->isVisible()) continue;
        if (!qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QPlainTextEdit*>(w)) continue;
        const QRect c = NaJanela(w, form);
        bool achou = false;
        for (const QRect& r : rotulos) {
            const bool naLinha = r.right() <= c.left() + 2 && r.center().y() >= c.top() && r.center().y() <= c.bottom();
            const bool acima = r.bottom() <= c.top() + 2 && c.top() - r.bottom() < 2 * r.height() + 8 &&
                               r.left() < c.right() && r.right() > c.left() - 40;
            if (naLinha || acima) achou = true;
        }
        if (!achou) falta << w->objectName();
    }
    return falta;
}

// Visible controls that reach outside the form (cut by its window).
inline QStringList ControlesForaDoForm(const QWidget* form) {
    QStringList fora;
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->isWindow()) continue;
        if (!form->rect().contains(NaJanela(w, form))) fora << w->objectName();
    }
    return fora;
}

// Shown columns narrower than their title in the grid's font.
inline QStringList ColunasCortadas(GListV& grade) {
    QStringList cortadas;
    GListVLista* lista = grade.Lista();
    if (!lista) return cortadas;
    for (int i = 1; i <= grade.Columns().Count(); ++i) {
        const GColumn* c = grade.Columns().Item(i);
        if (!c || c->Hidden() || c->Title().isEmpty()) continue;
        if (grade.ColumnWidth(i) < lista->TextWidth(c->Title())) cortadas << c->Title();
    }
    return cortadas;
}

} // namespace zorv::teste
