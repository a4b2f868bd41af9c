// A grid view with no rows asked to print, as a user asks it from the grid's own pop-up menu:
// the program says there is nothing to print and opens no print dialog.
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "Comandos.h"
#include "FormContract.h"
#include "GListV.h"
#include "ImprimeForm.h"
#include "JanelaCadastroTeste.h"
#include "RegistroReceber.h"
#include "frmImpCons.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class GradeVazia : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraFormsReceber();
        RegistraImprimeForm();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
    }
    // The pop-up of the grid opened by a right click on it, and its entry clicked.
    void EntradaDoMenuDaGrade(GListV* grade, int entrada) {
        QTest::mouseClick(grade, Qt::RightButton, {}, QPoint(grade->width() / 2, grade->height() / 2));
        QApplication::processEvents();
        QMenu* menu = janela->MenuPropGrades();
        ASSERT_TRUE(menu->isVisible());
        QAction* acao = menu->actions().at(entrada);
        ASSERT_TRUE(acao->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(acao).center());
        QApplication::processEvents();
    }
    static QList<frmImpCons*> DialogosAbertos() {
        QList<frmImpCons*> r;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<frmImpCons*>(w); d && d->isVisible()) r << d;
        return r;
    }
};

constexpr int kEntradaImprimir = 3;

} // namespace

TEST_P(GradeVazia, ImprimirDizQueNaoHaDadosSemAbrirODialogo) {
    auto* f = AbrePeloMenu<QWidget>("Menu_309(16)");
    ASSERT_NE(f, nullptr);
    auto* contrato = dynamic_cast<FormContract*>(f);
    ASSERT_NE(contrato, nullptr);
    // An empty table opens a new record: cancelled, the form shows its (empty) grid view.
    respostas = {RESPOSTA_SIM, RESPOSTA_SIM};
    Comando(CmdCancela);
    Comando(CmdBrowse);
    ASSERT_TRUE(contrato->vgEmBrowse());
    GListV* grade = contrato->grdBrowse();
    ASSERT_NE(grade, nullptr);
    caixas.clear();
    EntradaDoMenuDaGrade(grade, kEntradaImprimir);
    EXPECT_TRUE(DialogosAbertos().isEmpty());
    ASSERT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
    EXPECT_TRUE(caixas[0].endsWith(CarregaResString(92))) << caixas[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, GradeVazia, ::testing::Values(Motor::SQLite), NomeMotorTeste);
