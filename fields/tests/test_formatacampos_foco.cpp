// The field controller's focus rules and field buttons on a record form over a real SQLite
// database: locking against the form's state, formatting on leaving, the calendar, the
// calculator and the value list, and what Finalize leaves behind.
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "FormTeste.h"
#include "VbDate.h"
#include "frmGMCalc.h"
#include "frmGMCale.h"

using namespace zorv;
using teste::FormTeste;

namespace {

// Each test gets its own fixture object, so every test starts with a new banco_ and a new record
// form built over it.
class Foco : public ::testing::Test {
protected:
    void SetUp() override {
        // The form shows the table "Peças ou serviços" with the five fields that the tests reach
        // by name, and it is activated before any test touches a field.
        form_ = std::make_unique<FormTeste>(
            banco_.banco, QStringLiteral("Peças ou serviços"),
            QStringList{QStringLiteral("Código da peça"), QStringLiteral("Tipo"),
                        QStringLiteral("Preço de custo"), QStringLiteral("Margem de lucro"),
                        QStringLiteral("Grupo")});
        form_->Ativa();
    }
    void TearDown() override {
        form_.reset();
        // Flushing deferred deletions makes objects the form scheduled with deleteLater go now,
        // before the next test builds its own form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Names are UTF-8 literals with accents, so they are converted with fromUtf8 before the form
    // looks them up.
    QLineEdit* Edit(const char* c) const { return form_->Edit(QString::fromUtf8(c)); }
    FormataCampos* Campo(const char* c) const { return form_->Campo(QString::fromUtf8(c)); }
    // setFocus with a tab reason drives the same focus-in and focus-out handling that the field
    // controller reacts to.
    static void Foca(QWidget* w) { w->setFocus(Qt::TabFocusReason); }

    // banco_ is declared before form_, so during member destruction the database outlives the form
    // that reads it.
    teste::BancoTeste banco_;
    std::unique_ptr<FormTeste> form_;
};

TEST_F(Foco, ViewingWithoutTheRightLocksEveryFieldButTheBrowseOnes) {
    // The tag "BRW" is set only on Tipo. The first case expects it to stay writable while Código
    // da peça is locked.
    Edit("Tipo")->setProperty("Tag", QStringLiteral("BRW"));
    struct Caso {
        int caracteristica, situacao;
        bool direito;
        bool codigoTravado, tipoTravado;
    } casos[] = {
        {1, 1, false, true, false},  // viewing, no right: locked, "BRW" left as it was
        {1, 1, true, false, false},  // with the right: the field's own state
        {1, 3, false, false, false}, // editing
        {0, 1, false, false, false}, // a report window: the controls are left alone
    };
    // Each case sets both edits writable again and clears Código's own lock, so the result comes
    // only from the form's state set below.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.caracteristica) + "/" + std::to_string(c.situacao) + "/" +
                     std::to_string(c.direito));
        for (const char* n : {"Código da peça", "Tipo"})
            Edit(n)->setReadOnly(false);
        Campo("Código da peça")->SetLocked(false);
        form_->caracteristica = c.caracteristica;
        form_->situacao = c.situacao;
        form_->temAlteracao = c.direito;
        // Focus is parked on Grupo first, so each of the next two calls is a real focus change
        // that runs the field's entry rule.
        Foca(Edit("Grupo"));
        Foca(Edit("Código da peça"));
        Foca(Edit("Tipo"));
        // In the first case, with characteristic 1, situation 1 and no right, only Código da peça
        // is expected to be read-only. In the last case, with characteristic 0, neither edit is
        // touched.
        EXPECT_EQ(Edit("Código da peça")->isReadOnly(), c.codigoTravado);
        EXPECT_EQ(Edit("Tipo")->isReadOnly(), c.tipoTravado);
    }
    // With the right, a field locked by the form stays locked.
    form_->caracteristica = 1;
    form_->situacao = 1;
    form_->temAlteracao = true;
    // The field's own lock is set, but the edit is made writable. The expectation is that entering
    // the field restores read-only from the lock even when the right is granted.
    Campo("Código da peça")->SetLocked(true);
    Edit("Código da peça")->setReadOnly(false);
    Foca(Edit("Grupo"));
    Foca(Edit("Código da peça"));
    EXPECT_TRUE(Edit("Código da peça")->isReadOnly());
}

TEST_F(Foco, LeavingReformatsUnlessARecordIsOnlyViewed) {
    struct Caso {
        int tipo, situacao;
        const char* texto;
    } casos[] = {{1, 1, "1234,5"}, {1, 3, "1.234,50"}, {1, 2, "1.234,50"}, {14, 1, "1.234,50"}};
    for (const Caso& c : casos) {
        form_->tipo = c.tipo;
        form_->situacao = c.situacao;
        // The price field takes focus first, so moving to Tipo counts as leaving it and triggers
        // the formatting on exit.
        Foca(Edit("Preço de custo"));
        Edit("Preço de custo")->setText(QStringLiteral("1234,5"));
        Foca(Edit("Tipo"));
        EXPECT_EQ(Edit("Preço de custo")->text(), QString::fromUtf8(c.texto)) << c.tipo << "/" << c.situacao;
    }
}

TEST_F(Foco, FocusShapeSwitchesColours) {
    QWidget forma(form_.get());
    FormataCampos* campo = Campo("Tipo");
    // The shape widget takes the field's focus colours. The test expects the integer 255 to show
    // as pure red without focus and pure green with focus.
    campo->SetCtShp(&forma);
    campo->SetColorNoFocus(255);
    EXPECT_EQ(forma.palette().color(QPalette::Window), QColor(255, 0, 0));
    Foca(Edit("Tipo"));
    EXPECT_EQ(forma.palette().color(QPalette::Window), QColor(0, 255, 0));
    // HasFocus follows the edit's focus changes, true after entering and false after leaving.
    EXPECT_TRUE(campo->HasFocus());
    Foca(Edit("Grupo"));
    EXPECT_EQ(forma.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(campo->HasFocus());
}

TEST_F(Foco, CalendarButtonOpensTheMonthAndAClickWritesTheDate) {
    // A date field on the same form: the order date of a service order.
    QLineEdit data(form_.get());
    // This field is built by hand rather than taken from the form, with the edit as its main
    // control and the tool button as its button 0.
    QToolButton botao(form_.get());
    FormataCampos campo;
    campo.SetCtPri(&data);
    campo.SetCtBot(0, &botao);
    // Data type 2 together with the date mask is what makes button 0 open the calendar rather than
    // the calculator.
    campo.SetDataType(2);
    campo.SetMask(QStringLiteral("99/99/9999"));
    // The edit is placed and shown so that mapToGlobal gives a real screen position to compare the
    // calendar's top against.
    data.move(10, 10);
    data.show();
    // The value sets the month that the calendar opens on: 1 June 2024 gives month 6 and year
    // 2024.
    campo.SetValue(QVariant::fromValue(VbDate::DeData(QDate(2024, 6, 1))));
    botao.click();
    frmGMCale* cale = campo.vgfrmGMCale();
    ASSERT_NE(cale, nullptr);
    EXPECT_TRUE(cale->isVisible());
    EXPECT_EQ(cale->OqMostrar, frmGMCale::kCalendario);
    EXPECT_EQ(cale->Mes(), 6);
    EXPECT_EQ(cale->Ano(), 2024);
    const QPoint canto = data.mapToGlobal(QPoint(0, data.height()));
    EXPECT_GE(cale->y(), canto.y()) << "below the field";
    // June 2024 starts on a Saturday: the 15th sits in row 4, column 6.
    ASSERT_EQ(cale->DiaNaCelula(4, 6), 15);
    // The click lands in the centre of the cell at row 4, column 6: x = 6·w + w/2 and y = 4·h +
    // h/2. With cells 40 wide and 20 high, that is (260, 90) inside the calendar.
    QTest::mouseClick(cale, Qt::LeftButton, {},
                      QPoint(6 * cale->LarguraColuna() + cale->LarguraColuna() / 2,
                             4 * cale->AlturaLinha() + cale->AlturaLinha() / 2));
    EXPECT_EQ(data.text(), QStringLiteral("15/06/2024"));
    EXPECT_FALSE(cale->isVisible());
    // The picked day reaches both the edit's text and the field's value, which is a VbDate.
    EXPECT_EQ(campo.Value().value<VbDate>(), VbDate::DeData(QDate(2024, 6, 15)));
}

TEST_F(Foco, CalculatorWritesBackAndOnlyItsFieldClosesIt) {
    QLineEdit* preco = Edit("Preço de custo");
    // The value 12 reaches the calculator through its Tag as the formatted text "12,00", a bar,
    // and the field's number format.
    Campo("Preço de custo")->SetValue(12);
    form_->Botao(QStringLiteral("Preço de custo"), 0)->click();
    frmGMCalc* calc = frmGMCalc::Existente();
    ASSERT_NE(calc, nullptr);
    EXPECT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->Tag, QStringLiteral("12,00|######0.00"));
    // The buttons pressed are +, 3, = and OK, so 12 + 3 = 15 is written back to the field as
    // "15,00".
    for (int b :
         {int(frmGMCalc::kSoma), frmGMCalc::kDigito0 + 3, int(frmGMCalc::kIgual), int(frmGMCalc::kOK)})
        calc->Pressiona(b);
    EXPECT_EQ(preco->text(), QStringLiteral("15,00"));
    EXPECT_DOUBLE_EQ(Campo("Preço de custo")->Value().toDouble(), 15.0);

    // The calculator is opened again for the same field, so that the two Finalize calls below can
    // be told apart.
    form_->Botao(QStringLiteral("Preço de custo"), 0)->click();
    ASSERT_TRUE(calc->isVisible());
    Campo("Margem de lucro")->Finalize();
    EXPECT_TRUE(calc->isVisible()) << "another field's end leaves the calculator serving this one";
    Campo("Preço de custo")->Finalize();
    EXPECT_FALSE(calc->isVisible());
    // Finalizing its own field hides the calculator and clears its transfer target, so it no
    // longer writes into that field.
    EXPECT_EQ(calc->CtTransfer(), nullptr);
}

TEST_F(Foco, ValueListOpensWithF4UnderTheFieldOrAboveNearTheBottom) {
    FormataCampos* tipo = Campo("Tipo");
    // The list is a literal bar-separated list, so it has three entries and uses no table.
    tipo->SetListFields(QStringLiteral("PEÇA|SERVIÇO|KIT"));
    QLineEdit* edit = Edit("Tipo");
    edit->setText(QStringLiteral("SERVIÇO"));
    Foca(edit);
    // F4 on the focused edit opens the same list that button 2 opens below.
    QTest::keyClick(edit, Qt::Key_F4);
    frmGMCale* lista = tipo->vgfrmGMCale();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisible());
    EXPECT_EQ(lista->OqMostrar, frmGMCale::kListaSimples);
    EXPECT_EQ(lista->ListCount(), 3);
    EXPECT_GT(lista->y(), edit->mapToGlobal(QPoint(0, 0)).y()) << "below the field";
    // Row 2 is the third entry, KIT. Return confirms it, writes it into the edit and hides the
    // list.
    lista->grdListaG->setCurrentCell(2, 0);
    lista->grdListaG->selectRow(2);
    QTest::keyClick(lista->grdListaG, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("KIT"));
    EXPECT_FALSE(lista->isVisible());

    // The field just above the screen's bottom: the list opens above it.
    const QRect tela = form_->screen()->geometry();
    // The form is moved so that the edit's bottom lands 5 pixels above the screen's bottom edge.
    // The window frame can shift this, so the next line checks a 20-pixel margin before relying on
    // it.
    form_->move(form_->x(), tela.bottom() - edit->mapTo(form_.get(), QPoint(0, edit->height())).y() - 5);
    ASSERT_GT(edit->mapToGlobal(QPoint(0, edit->height())).y(), tela.bottom() - 20);
    form_->Botao(QStringLiteral("Tipo"), 2)->click();
    ASSERT_TRUE(lista->isVisible());
    EXPECT_LT(lista->geometry().bottom(), edit->mapToGlobal(QPoint(0, 0)).y()) << "above the field";
}

TEST_F(Foco, ValueListShowsAtMostEightRowsWhole) {
    FormataCampos* tipo = Campo("Tipo");
    // Twelve entries, which is more than the list can show.
    tipo->SetListFields(QStringLiteral("A|B|C|D|E|F|G|H|I|J|K|L"));
    form_->Botao(QStringLiteral("Tipo"), 2)->click();
    frmGMCale* lista = tipo->vgfrmGMCale();
    ASSERT_TRUE(lista && lista->isVisible());
    const QTableWidget* g = lista->grdListaG;
    int inteiras = 0;
    // A row counts only when its whole cell rectangle lies inside the viewport. Eight whole rows
    // are expected, and the rest are left to scrolling.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->viewport()->rect().contains(g->visualItemRect(g->item(r, 0)))) ++inteiras;
    EXPECT_EQ(inteiras, 8);
}

TEST_F(Foco, CodeFieldWithoutRowsOpensNothing) {
    FormataCampos* grupo = Campo("Grupo");
    // A source table, a bound column and list fields make this a code look-up over the Grupo
    // table. No row is inserted into that table here.
    grupo->SetSource(QStringLiteral("Grupo"));
    grupo->SetBoundColumn(QStringLiteral("Descrição do grupo"));
    grupo->SetListFields(QStringLiteral("Descrição do grupo"));
    form_->Botao(QStringLiteral("Grupo"), 2)->click();
    ASSERT_NE(grupo->vgfrmGMCale(), nullptr);
    EXPECT_FALSE(grupo->vgfrmGMCale()->isVisible());
}

// A code look-up reads its table again each time it drops down and when a search starts, so
// rows written meanwhile elsewhere appear; without AutoRebind only F5 reads it again.
TEST_F(Foco, CodeListReadsItsTableAgainWhenItDropsAndWhenASearchStarts) {
    FormataCampos* grupo = Campo("Grupo");
    grupo->SetSource(QStringLiteral("Grupo"));
    grupo->SetBoundColumn(QStringLiteral("Descrição do grupo"));
    grupo->SetListFields(QStringLiteral("Descrição do grupo"));
    // Rows are inserted straight through the database, bypassing the field, to stand for rows
    // written elsewhere.
    const auto novo = [this](const char* descricao) {
        banco_.banco->Execute(QStringLiteral("INSERT INTO \"Grupo\" (\"Descrição do grupo\") VALUES (?)"),
                              {QString::fromUtf8(descricao)});
    };
    QLineEdit* edit = Edit("Grupo");
    novo("FREIOS");
    form_->Botao(QStringLiteral("Grupo"), 2)->click();
    frmGMCale* lista = grupo->vgfrmGMCale();
    ASSERT_TRUE(lista && lista->isVisible());
    EXPECT_TRUE(lista->AutoRebind) << "a code look-up has it";
    EXPECT_EQ(lista->ListCount(), 1);
    lista->hide();

    novo("MOTOR");
    form_->Botao(QStringLiteral("Grupo"), 2)->click();
    EXPECT_EQ(lista->ListCount(), 2) << "the button reads the table again";
    lista->hide();

    novo("AR CONDICIONADO");
    edit->clear();
    Foca(edit);
    // With FREIOS, MOTOR and AR CONDICIONADO in the table, typing "a" into the empty field
    // completes to the only description that starts with it.
    QTest::keyClicks(edit, QStringLiteral("a"));
    EXPECT_EQ(edit->text(), QStringLiteral("AR CONDICIONADO")) << "the first character reads it again";
    EXPECT_EQ(lista->ListCount(), 3);

    // With AutoRebind off, BANCOS stays out of the list until F5 is pressed.
    lista->AutoRebind = false;
    novo("BANCOS");
    form_->Botao(QStringLiteral("Grupo"), 2)->click();
    EXPECT_EQ(lista->ListCount(), 3) << "kept without AutoRebind";
    lista->hide();
    Foca(edit);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(lista->ListCount(), 4) << "F5 reads it again";
}

// A code list as wide as its field and button, whose columns need less: its last column takes
// the rest, with no empty strip beside the columns.
TEST_F(Foco, CodeListColumnsFillItsWidth) {
    FormataCampos* grupo = Campo("Grupo");
    grupo->SetSource(QStringLiteral("Grupo"));
    grupo->SetBoundColumn(QStringLiteral("Descrição do grupo"));
    grupo->SetListFields(QStringLiteral("Descrição do grupo"));
    for (const char* descricao : {"AR", "FREIOS", "MOTOR"})
        banco_.banco->Execute(QStringLiteral("INSERT INTO \"Grupo\" (\"Descrição do grupo\") VALUES (?)"),
                              {QString::fromUtf8(descricao)});
    QLineEdit* edit = Edit("Grupo");
    // The edit is widened to 400 pixels, far more than the three short descriptions need, so the
    // last column must stretch.
    edit->resize(400, edit->height());
    form_->Botao(QStringLiteral("Grupo"), 2)->click();
    frmGMCale* lista = grupo->vgfrmGMCale();
    ASSERT_TRUE(lista && lista->isVisible());
    // Pending layout and resize events are processed before the header and the viewport are
    // measured.
    QApplication::processEvents();
    const QTableWidget* g = lista->grdListaG;
    EXPECT_GE(lista->width(), 400) << "at least as wide as its field";
    EXPECT_EQ(g->horizontalHeader()->length(), g->viewport()->width());
}

TEST_F(Foco, ButtonOfAFieldThatCannotTakeTheFocusDoesNothingTheFirstTime) {
    // The parent "outra" is never shown, so its edit cannot take the focus when the button is
    // clicked.
    QWidget outra;
    QLineEdit data(&outra);
    QToolButton botao(&outra);
    FormataCampos campo;
    campo.SetCtPri(&data);
    campo.SetCtBot(0, &botao);
    campo.SetDataType(2);
    campo.SetMask(QStringLiteral("99/99/9999"));
    botao.click();
    // No calendar is created on this first click, yet the field still reports that it has the
    // focus.
    EXPECT_EQ(campo.vgfrmGMCale(), nullptr);
    EXPECT_TRUE(campo.HasFocus());
}

TEST_F(Foco, FinalizeReleasesTheDropDownAndTheControls) {
    FormataCampos* tipo = Campo("Tipo");
    tipo->SetListFields(QStringLiteral("PEÇA|SERVIÇO"));
    // The drop-down already exists once the list is set, before it is ever opened. QPointer is
    // used to see it deleted.
    QPointer<frmGMCale> lista = tipo->vgfrmGMCale();
    ASSERT_TRUE(lista);
    tipo->Finalize();
    // The drop-down is removed through deferred deletion, so it only goes once that event is
    // flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(lista);
    EXPECT_EQ(tipo->CtPri(), nullptr);
    Edit("Tipo")->setText(QStringLiteral("X"));
    QTest::sendKeyEvent(QTest::Click, Edit("Tipo"), Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    // The edit now behaves as a plain line edit: "X" followed by "a" gives "Xa", with no
    // completion or formatting from the field.
    EXPECT_EQ(Edit("Tipo")->text(), QStringLiteral("Xa")) << "the control is no longer watched";
}

} // namespace
