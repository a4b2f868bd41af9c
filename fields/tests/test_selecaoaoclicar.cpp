// A click that brings the keyboard into a one-line box selects its whole text, whatever holds the
// box: a plain line edit, a spin box, an editable combo box; a box served by a field controller
// follows the controller's own rule. Each box is clicked near its left edge from another one and
// typed into.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "FormataCampos.h"
#include "SelecaoAoClicar.h"

using namespace zorv;

namespace {

TEST(SelecaoAoClicar, CliqueQueTrazOFocoSelecionaTudoEmQualquerCaixa) {
    SelecionaTudoAoClicar();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* outra = new QLineEdit(&janela);
    auto* linha = new QLineEdit(QStringLiteral("12"), &janela);
    auto* giro = new QSpinBox(&janela);
    giro->setValue(12);
    auto* combo = new QComboBox(&janela);
    combo->setEditable(true);
    combo->setEditText(QStringLiteral("12"));
    // A field whose controller does not select on entry keeps the caret where the click fell.
    auto* propria = new QLineEdit(QStringLiteral("12"), &janela);
    auto* campo = new FormataCampos(&janela);
    campo->SetCtPri(propria);
    campo->SetDataType(FormataCampos::Bruto);
    for (QWidget* w :
         {static_cast<QWidget*>(outra), static_cast<QWidget*>(linha), static_cast<QWidget*>(giro),
          static_cast<QWidget*>(combo), static_cast<QWidget*>(propria)})
        layout->addWidget(w);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    struct Caso {
        const char* nome;
        QWidget* controle;
        QLineEdit* caixa;
        const char* mostrado;
    } casos[] = {
        {"line edit", linha, linha, "3"},
        {"spin box", giro, giro->findChild<QLineEdit*>(), "3"},
        {"editable combo box", combo, combo->lineEdit(), "3"},
        {"field controller's own rule", propria, propria, "312"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        outra->setFocus(Qt::TabFocusReason);
        ASSERT_NE(c.caixa, nullptr);
        QTest::mouseClick(c.caixa, Qt::LeftButton, {}, QPoint(2, c.caixa->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(QApplication::focusWidget() == c.controle || QApplication::focusWidget() == c.caixa);
        QTest::keyClick(QApplication::focusWidget(), '3');
        EXPECT_EQ(c.caixa->text(), QString::fromLatin1(c.mostrado));
    }
}

} // namespace
