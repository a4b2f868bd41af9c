// The payables settlement keeps its shape: picking a payable from the list (its long description
// shown) changes neither the window's size nor any field's width, and maximised the fields keep
// their widths instead of stretching across the screen.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableWidget>

#include "Abridores.h"
#include "FormataCampos.h"
#include "ProgramaTeste.h"
#include "frmBaixapg.h"
#include "frmGMCale.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Larguras maps each line edit named "txtCp(..." to its width, so two snapshots compare field by
// field.
class BaixaContasPagar : public ProgramaTeste {
protected:
    QMap<QString, int> Larguras(const QWidget* form) const {
        QMap<QString, int> l;
        for (const QLineEdit* e : form->findChildren<QLineEdit*>())
            if (e->objectName().startsWith(QStringLiteral("txtCp("))) l.insert(e->objectName(), e->width());
        return l;
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, BaixaContasPagar, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(BaixaContasPagar, ContaEscolhidaEJanelaMaximizadaNaoMudamOsCampos) {
    // One open payable with a long description gives the list a row to pick and Label(0) a long
    // text.
    Sql(QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Número conta pagar\", \"Situação pg\", "
                       "\"Nome fantasia/nome\", \"Descrição da conta\", \"Valor\") VALUES ('00000901', 'NF 1234', 'ABERTO', "
                       "'AUTOPECAS SUL LTDA', 'PASTILHAS, DISCOS E FLUIDO DE FREIO', 850)"));
    // The menu entry opens frmBaixapg as the active form; its sub-window's size and field widths
    // are taken before the pick.
    janela->Menu(QStringLiteral("Menu_580(4)"))->trigger();
    QApplication::processEvents();
    auto* baixa = dynamic_cast<frmBaixapg*>(janela->FormAtivoWidget());
    ASSERT_NE(baixa, nullptr);
    QMdiSubWindow* sub = Abridores::SubJanela(baixa);
    const QSize tamanho = sub->size();
    const QMap<QString, int> larguras = Larguras(baixa);

    auto* botao = baixa->findChild<QWidget*>(QStringLiteral("bottxtCampo0(2)"));
    ASSERT_NE(botao, nullptr);
    // The button beside field 0 opens its frmGMCale list; the first row is clicked and Return
    // picks it, sent to the grid when no widget has the keyboard.
    QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
    QApplication::processEvents();
    frmGMCale* lista = baixa->txtCampoTab(0)->vgfrmGMCale();
    ASSERT_TRUE(lista && lista->isVisible());
    QTableWidget* g = lista->grdListaG;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : g, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(baixa->Conta().has_value()) << "the payable is picked";
    EXPECT_EQ(baixa->Label(0)->text(), QStringLiteral("PASTILHAS, DISCOS E FLUIDO DE FREIO"));
    EXPECT_EQ(sub->size(), tamanho);
    EXPECT_EQ(Larguras(baixa), larguras);

    // The title bar's maximise button, reached by the pointer.
    QStyleOptionTitleBar opcao;
    // The title bar option is built as the style lays it out: inset by the frame width, one title
    // bar high. Thus subControlRect gives the maximise button's centre in the sub-window's
    // coordinates.
    opcao.initFrom(sub);
    opcao.subControls = QStyle::SC_All;
    opcao.titleBarFlags = sub->windowFlags();
    const int borda = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    opcao.rect = QRect(borda, borda, sub->width() - 2 * borda,
                       sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcao, sub));
    const QPoint maximiza =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &opcao, QStyle::SC_TitleBarMaxButton, sub).center();
    QTest::mouseMove(sub, maximiza);
    QTest::mouseClick(sub, Qt::LeftButton, {}, maximiza);
    QApplication::processEvents();
    ASSERT_TRUE(sub->isMaximized());
    // Maximised, every field keeps the width it had before the pick.
    EXPECT_EQ(Larguras(baixa), larguras);
}

} // namespace
