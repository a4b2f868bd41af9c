#include "FormContract.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "Contexto.h"
#include "ServicosShell.h"

namespace zorv {

FormContract* FormDoWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<FormContract*>(const_cast<QWidget*>(w))) return f;
    return nullptr;
}

FormContract* FormAtivo() {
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

} // namespace zorv
