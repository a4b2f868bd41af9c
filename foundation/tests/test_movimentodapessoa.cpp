// Whether the keyboard's move is the person's, as the application's focusChanged asks it: a
// control that hands the keyboard on as it gets it makes one move of two steps, which is the
// person's when its first step is (a click) and not when the keyboard was given back to it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "MovimentoDaPessoa.h"

using namespace zorv;

namespace {

// A control that passes the keyboard on to `proximo` as it gets it, as a grid's selection box
// passes it to the cell being edited.
class Repassa : public QLineEdit {
public:
    QWidget* proximo = nullptr;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (proximo) proximo->setFocus();
    }
};

TEST(MovimentoDaPessoa, UmaMudancaRepassadaEhDaPessoaComoSeuPrimeiroPasso) {
    MovimentoDaPessoa::Instala();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* antes = new QLineEdit;
    auto* caixa = new Repassa;
    auto* editor = new QLineEdit;
    caixa->proximo = editor;
    for (QWidget* w :
         {static_cast<QWidget*>(antes), static_cast<QWidget*>(caixa), static_cast<QWidget*>(editor)})
        layout->addWidget(w);
    janela.show();
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));

    // What focusChanged asks of the whole move from `antes`, once the keyboard is in the editor.
    std::optional<bool> daPessoa;
    QObject::connect(qApp, &QApplication::focusChanged, &janela, [&](QWidget* de, QWidget* para) {
        if (de == antes && para == editor) daPessoa = MovimentoDaPessoa::Moveu(de, para);
    });
    const struct {
        const char* nome;
        std::function<void()> move;
        bool daPessoa;
    } casos[] = {
        {"a click on the control that hands it on",
         [&] { QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center()); }, true},
        {"given back to the control that hands it on", [&] { MovimentoDaPessoa::Devolve(caixa); }, false},
        {"a click on the editor",
         [&] { QTest::mouseClick(editor, Qt::LeftButton, {}, editor->rect().center()); }, true},
        {"given back to the editor", [&] { MovimentoDaPessoa::Devolve(editor); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        antes->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(antes->hasFocus());
        daPessoa.reset();
        c.move();
        ASSERT_TRUE(editor->hasFocus());
        ASSERT_TRUE(daPessoa.has_value());
        EXPECT_EQ(*daPessoa, c.daPessoa);
    }
}

} // namespace
