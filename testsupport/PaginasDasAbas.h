#pragma once
// The pages of a window as a person goes through them: the page it shows, then every other
// enabled page of each of its visible tab widgets, brought up by a click on its tab.
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace zorv::teste {

// Runs `examina` on each page with the tab's text (empty for the page shown first).
inline void CadaPagina(QWidget* janela, const std::function<void(const QString& aba)>& examina) {
    examina(QString());
    for (QTabWidget* abas : janela->findChildren<QTabWidget*>()) {
        if (!abas->isVisible()) continue;
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabEnabled(i) || i == abas->currentIndex()) continue;
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(i).center());
            QApplication::processEvents();
            examina(abas->tabText(i));
        }
    }
}

} // namespace zorv::teste
