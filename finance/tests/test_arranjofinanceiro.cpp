// The receivables and payables in the real main window on the counter's screen: each opens whole
// inside the document area, every shown field of every page has its label and no grid column
// is narrower than its title.
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>

#include "ArranjoTeste.h"
#include "FinanceiroTeste.h"
#include "GAreaMDI.h"
#include "ModeloCadastro.h"
#include "RegistroContasPagar.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Adds the payables forms to the receivables fixture so both menu entries can be opened in one
// window.
class ArranjoFinanceiro : public FinanceiroTeste {
protected:
    void SetUp() override {
        // Registered before the base SetUp, which registers the receivables forms.
        RegistraFormsPagar();
        FinanceiroTeste::SetUp();
        if (IsSkipped()) return;
        // Sized to the counter's 1366-wide screen; the entries are refreshed and events processed
        // so the menu and layout are current before any form opens.
        janela->resize(1366, 740);
        janela->AtualizaEntradasRegistradas();
        QApplication::processEvents();
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, ArranjoFinanceiro, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(ArranjoFinanceiro, ContasAbremInteirasComRotulosEColunasInteiras) {
    for (const char* entrada : {"Menu_580(0)", "Menu_580(3)"}) {
        auto* form = AbrePeloMenu<ModeloCadastro>(entrada);
        ASSERT_TRUE(form) << entrada;
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub) << entrada;
        // The whole subwindow must lie inside the document area's viewport.
        EXPECT_TRUE(janela->AreaMDI()->viewport()->rect().contains(sub->geometry())) << entrada;
        auto* abas = form->findChild<QTabWidget*>();
        ASSERT_TRUE(abas) << entrada;
        for (int p = 0; p < abas->count(); ++p) {
            // Each page is shown by a mouse click on its tab, and events are processed so its
            // layout settles before the checks.
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(p).center());
            QApplication::processEvents();
            EXPECT_TRUE(ControlesForaDoForm(form).isEmpty())
                << entrada << " page " << p << ": " << ControlesForaDoForm(form).join(u' ').toStdString();
            EXPECT_TRUE(CamposSemRotulo(form).isEmpty())
                << entrada << " page " << p << ": " << CamposSemRotulo(form).join(u' ').toStdString();
        }
        for (GListV* g : form->Grid())
            EXPECT_TRUE(ColunasCortadas(*g).isEmpty()) << entrada << ": " << ColunasCortadas(*g).join(u'|').toStdString();
        // Closed before the next entry so each form is judged alone.
        sub->close();
        QApplication::processEvents();
    }
}

} // namespace
