/*
 * Finds the form that holds a widget, or the form in use, and splits Executar's answers into their
 * parts.
 */
#include "FormContract.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "Contexto.h"
#include "GRecordSet.h"
#include "ServicosShell.h"

namespace zorv {

FormContract* FormDoWidget(const QWidget* widget) {
    // FormContract is reached by dynamic_cast on each parent in turn; the const_cast lets the form
    // be returned as non-const. A null widget gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<FormContract*>(const_cast<QWidget*>(w))) return f;
    return nullptr;
}

FormContract* FormAtivo() {
    // When there is a main window, only its document area's active subwindow counts: no area or no
    // active subwindow gives null.
    if (QWidget* principal = ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr) {
        if (auto* area = principal->findChild<QMdiArea*>())
            if (QMdiSubWindow* sub = area->activeSubWindow()) return FormDoWidget(sub->widget());
        return nullptr;
    }
    QWidget* janela = QApplication::activeWindow();
    if (!janela) return nullptr;
    if (auto* f = dynamic_cast<FormContract*>(janela)) return f;
    return FormDoWidget(janela->focusWidget());
}

// The default destroys the recordset when tb goes out of scope.
void FormContract::SetVgTb(std::unique_ptr<GRecordSet> tb) {
    (void)tb;
}

RespostaExecutar DivideResposta(const QString& resposta) {
    RespostaExecutar r;
    const qsizetype primeiro = resposta.indexOf(QLatin1Char('|'));
    if (primeiro < 0) {
        r.descricao = resposta;
        return r;
    }
    r.triplo = true;
    r.origem = resposta.left(primeiro);
    const qsizetype segundo = resposta.indexOf(QLatin1Char('|'), primeiro + 1);
    if (segundo < 0) {
        r.numero = resposta.mid(primeiro + 1).trimmed().toInt();
        return r;
    }
    // Only the first two bars split: A| 42 |b|c gives origem A, numero 42 and descricao b|c. A
    // number part that is not numeric gives 0.
    r.numero = resposta.mid(primeiro + 1, segundo - primeiro - 1).trimmed().toInt();
    r.descricao = resposta.mid(segundo + 1);
    return r;
}

} // namespace zorv
