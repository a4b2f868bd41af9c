// Typing into the fields of a record form key by key, as a user does, over a real SQLite
// database made from the structure file: what the fields show, the values they give and what
// the database keeps.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "Contexto.h"
#include "FormTeste.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "VbDate.h"

using namespace zorv;
using teste::FormTeste;

namespace {

// The parts table, shared by the fixture and by the second form built inside a test.
const QString kPecas = QStringLiteral("Peças ou serviços");

// One key of a character, with its key code and its text, as a keyboard gives it.
void Tecla(QWidget* w, QChar c) {
    // Qt's key codes for letters are the upper-case character codes, so the character is
    // upper-cased to choose the code. A character outside ASCII is sent as Key_unknown, carrying
    // only its text.
    const char16_t u = c.toUpper().unicode();
    QTest::sendKeyEvent(QTest::Click, w, u < 0x80 ? Qt::Key(u) : Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Types a text into a field, one key at a time.
void Digita(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        Tecla(w, c);
}

// The ways a user pastes into a line edit.
enum class Colagem { CtrlV, ShiftInsert, Menu, Arrasto };

// Names each paste method for SCOPED_TRACE, so a failure says which method was used.
const char* NomeDa(Colagem c) {
    switch (c) {
    case Colagem::CtrlV: return "Ctrl+V";
    case Colagem::ShiftInsert: return "Shift+Insert";
    case Colagem::Menu: return "menu Colar";
    case Colagem::Arrasto: return "arrastar e soltar";
    }
    return "";
}

// Empties the field, gives it the focus and pastes `texto` into it one way.
void Cola(QLineEdit* edit, Colagem como, const QString& texto) {
    // The field is emptied first so that each paste starts from nothing.
    edit->clear();
    edit->setFocus(Qt::TabFocusReason);
    QApplication::clipboard()->setText(texto);
    switch (como) {
    case Colagem::CtrlV:
        // Both keyboard shortcuts read the clipboard that was just set.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Colagem::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Colagem::Menu: {
        // Sending the context menu event makes the line edit open its standard menu, which then
        // becomes the active popup.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &e);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An ASSERT inside this helper returns only from the helper, and the calling test goes on
        // with its other checks.
        ASSERT_NE(menu, nullptr);
        QAction* colar = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) colar = a;
        ASSERT_NE(colar, nullptr);
        // Triggering the action pastes. The menu is then closed and pending events are handled so
        // it is gone before the next step.
        colar->trigger();
        menu->close();
        QApplication::processEvents();
        break;
    }
    case Colagem::Arrasto: {
        // The clipboard is cleared so that the dropped text can only come from the drag data.
        QApplication::clipboard()->clear();
        QMimeData dados;
        dados.setText(texto);
        // A drag-enter event is sent before the drop, with copy and move both allowed, at the same
        // point (2, 5).
        QDragEnterEvent entra(QPoint(2, 5), Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &entra);
        QDropEvent solta(QPointF(2, 5), Qt::CopyAction | Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &solta);
        break;
    }
    }
}

// The four paste methods, in the order the paste tests go through them.
constexpr Colagem kColagens[] = {Colagem::CtrlV, Colagem::ShiftInsert, Colagem::Menu, Colagem::Arrasto};

class Digitacao : public ::testing::Test {
protected:
    // Focus is given as by the Tab key. The ASSERT returns from the helper only, and the failure
    // is still recorded.
    static void Foca(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }

    // Google Test builds a new fixture for each test, so each test gets its own database.
    teste::BancoTeste banco_;
};

class Pecas : public Digitacao {
protected:
    void SetUp() override {
        // The form on the parts table holds these columns in this order, and that order is the one
        // Enter, Tab and the arrows move through.
        form_ = std::make_unique<FormTeste>(
            banco_.banco, kPecas,
            QStringList{QStringLiteral("Código da peça"), QStringLiteral("Tipo"), QStringLiteral("Descrição"),
                        QStringLiteral("Preço de custo"), QStringLiteral("Margem de lucro"),
                        QStringLiteral("Estoque atual"), QStringLiteral("Grupo"), QStringLiteral("Inativo")});
        form_->Ativa();
    }
    // Looks up a column's line edit or field by its name in the column list.
    QLineEdit* Edit(const char* coluna) const { return form_->Edit(QString::fromUtf8(coluna)); }
    FormataCampos* Campo(const char* coluna) const { return form_->Campo(QString::fromUtf8(coluna)); }

    std::unique_ptr<FormTeste> form_;
};

TEST_F(Pecas, GroupedNumberTakesDigitsThenTwoDecimals) {
    QLineEdit* preco = Edit("Preço de custo");
    Foca(preco);
    // The grouping dot appears while digits are typed: four digits show as "1.234", and the caret
    // ends at 5.
    Digita(preco, QStringLiteral("1234"));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234"));
    EXPECT_EQ(preco->cursorPosition(), 5) << "the caret stays at the end";
    Tecla(preco, QLatin1Char(','));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,"));
    Digita(preco, QStringLiteral("567"));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,56")) << "a third decimal is not kept";
    Tecla(preco, QLatin1Char('.'));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,56")) << "a second decimal separator is refused";
    Tecla(preco, QLatin1Char('-'));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234,56")) << "a minus sign only at the first position";
    EXPECT_DOUBLE_EQ(Campo("Preço de custo")->Value().toDouble(), 1234.56);
    // alteracoes counts the form's change notifications. Typing raises it, and loading a record
    // does not.
    EXPECT_GT(form_->alteracoes, 0) << "each key changes the record";

    preco->clear();
    // The mask allows 7 integer digits, so the eighth "8" is refused and the text reads
    // "1.234.567".
    Digita(preco, QStringLiteral("12345678"));
    EXPECT_EQ(preco->text(), QStringLiteral("1.234.567")) << "typing stops at the mask's integer digits";
    preco->clear();
    // The "." arrives while there is no decimal part yet, so it becomes the decimal comma:
    // "-12,5".
    Digita(preco, QStringLiteral("-12.5"));
    EXPECT_EQ(preco->text(), QStringLiteral("-12,5")) << "\".\" is taken as the decimal separator";
}

TEST_F(Pecas, TypingLimitCountsTheSignButAStoredValueKeepsItsDigits) {
    QLineEdit* margem = Edit("Margem de lucro");
    Foca(margem);
    // Under a 3-plus-2 mask, "4" and "5" are refused after three integer digits, the comma is
    // taken, then "6" and "7", and the final "8" is refused. The result is "123,67".
    Digita(margem, QStringLiteral("12345,678"));
    EXPECT_EQ(margem->text(), QStringLiteral("123,67"));
    margem->clear();
    // The minus sign takes one of the three integer places, so only "12" follows it.
    Digita(margem, QStringLiteral("-1234"));
    EXPECT_EQ(margem->text(), QStringLiteral("-12"));

    // A value wider than the mask comes from the database: shown, left and saved whole.
    FormataCampos* campo = Campo("Margem de lucro");
    // The value set in code has four integer digits. Moving the focus in and out must neither cut
    // it nor reformat it away.
    campo->SetValue(1234.5);
    Foca(Edit("Descrição"));
    Foca(margem);
    Foca(Edit("Descrição"));
    EXPECT_EQ(margem->text(), QStringLiteral("1234,50"));
    // The record is given a code before it is saved.
    Edit("Código da peça")->setText(QStringLiteral("00000001"));
    form_->Salva();
    EXPECT_EQ(banco_.Coluna(QStringLiteral("SELECT [Margem de lucro] FROM [Peças ou serviços]"))
                  .value(0)
                  .toDouble(),
              1234.5);
}

TEST_F(Pecas, InFilterAcceptsTheWildcard) {
    QLineEdit* estoque = Edit("Estoque atual");
    Foca(estoque);
    // A "*" is refused while the field is not in filter mode.
    Tecla(estoque, QLatin1Char('*'));
    EXPECT_EQ(estoque->text(), QString());
    // With InFilter on, the numeric field accepts "*" after a digit.
    Campo("Estoque atual")->InFilter = true;
    Digita(estoque, QStringLiteral("1*"));
    EXPECT_EQ(estoque->text(), QStringLiteral("1*"));
}

TEST_F(Pecas, TextMasksUpperCaseAndZeroFill) {
    QLineEdit* descricao = Edit("Descrição");
    Foca(descricao);
    // Every typed letter is upper-cased, and digits and punctuation are kept.
    Digita(descricao, QStringLiteral("pneu aro 13, sao joao"));
    EXPECT_EQ(descricao->text(), QStringLiteral("PNEU ARO 13, SAO JOAO"));
    // Accented letters are upper-cased too: "ção" becomes "ÇÃO".
    Digita(descricao, QStringLiteral("ção"));
    EXPECT_EQ(descricao->text(), QStringLiteral("PNEU ARO 13, SAO JOAOÇÃO"));

    QLineEdit* codigo = Edit("Código da peça");
    Campo("Código da peça")->StuffChar = QStringLiteral("0");
    Foca(codigo);
    // The "a" is refused at a digit position. While typing there is no fill yet, only "123".
    Digita(codigo, QStringLiteral("12a3"));
    EXPECT_EQ(codigo->text(), QStringLiteral("123")) << "a letter is refused at a digit position";
    Foca(descricao);
    // Leaving the field pads it with StuffChar up to the eight mask positions.
    EXPECT_EQ(codigo->text(), QStringLiteral("00000123")) << "leaving the field fills it";
}

TEST_F(Pecas, SimpleListSearchesAsYouTypeAndDeleteEmpties) {
    FormataCampos* tipo = Campo("Tipo");
    tipo->SetListFields(QStringLiteral("PEÇA|SERVIÇO"));
    QLineEdit* edit = Edit("Tipo");
    Foca(edit);
    // Typing "s" finds the first row starting with S and shows it whole, with the typed "S"
    // selected.
    Tecla(edit, QLatin1Char('s'));
    EXPECT_EQ(edit->text(), QStringLiteral("SERVIÇO"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("S")) << "the typed part is selected";
    EXPECT_EQ(tipo->ListIndex(), 1);
    // Up moves to the row before, here row 0.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), QStringLiteral("PEÇA")) << "Up takes the previous row";
    // Delete empties a list field completely and leaves no row selected.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(tipo->ListIndex(), -1);
    // A letter that starts no row is refused, and the field stays empty.
    Tecla(edit, QLatin1Char('x'));
    EXPECT_EQ(edit->text(), QString()) << "a list field takes no free text";
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(Edit("Descrição")->hasFocus()) << "Tab leaves a list field";
}

TEST_F(Pecas, ListAdmittingFreeTextKeepsWhatMatchesNoRow) {
    FormataCampos* tipo = Campo("Tipo");
    // A "{*}" item turns on AllowAnyText and is not counted as a row.
    tipo->SetListFields(QStringLiteral("PEÇA|SERVIÇO|{*}"));
    EXPECT_TRUE(tipo->AllowAnyText);
    EXPECT_EQ(tipo->ListCount(), 2) << "{*} is not listed";
    QLineEdit* edit = Edit("Tipo");
    Foca(edit);
    // "KIT" matches no row, so the index stays at -1 and the typed text is the value.
    Digita(edit, QStringLiteral("KIT"));
    EXPECT_EQ(edit->text(), QStringLiteral("KIT"));
    EXPECT_EQ(tipo->ListIndex(), -1);
    EXPECT_EQ(tipo->Value().toString(), QStringLiteral("KIT"));
}

TEST_F(Pecas, CodeFieldLooksUpItsTableWithLiteralConditions) {
    // "D'ÁGUA" holds an apostrophe so the test can check how literals are quoted.
    for (const char* g : {"FREIOS", "FILTROS", "D'ÁGUA", "SUSPENSÃO"})
        banco_.banco->Execute(QStringLiteral("INSERT INTO [Grupo] ([Descrição do grupo]) VALUES (?)"),
                              {QString::fromUtf8(g)});
    FormataCampos* grupo = Campo("Grupo");
    // The field looks up the Grupo table. The description is both the bound and the listed column,
    // and the rows are sorted by it.
    grupo->SetSource(QStringLiteral("Grupo"));
    grupo->SetBoundColumn(QStringLiteral("Descrição do grupo"));
    grupo->SetListFields(QStringLiteral("Descrição do grupo"));
    grupo->SetOrderFields(QStringLiteral("Descrição do grupo"));
    // The conditions' values go through the literal function: an apostrophe stays a value.
    grupo->SetFilter(FormataCampos::Condicao(QStringLiteral("Descrição do grupo"), QStringLiteral("<>"),
                                             QStringLiteral("D'ÁGUA"), TIPO_TEXTO));
    // This relation value holds quotes and an OR. It must stay a single literal, which excludes
    // none of the four groups. The list then keeps exactly the three rows the filter leaves, as
    // the ListCount check below confirms.
    grupo->SetRelationValue(FormataCampos::Condicao(QStringLiteral("Descrição do grupo"),
                                                    QStringLiteral("<>"), QStringLiteral("X') OR ('1'='1"),
                                                    TIPO_TEXTO));
    // The apostrophe in the value is doubled inside single quotes.
    EXPECT_EQ(grupo->Filter(), QStringLiteral("[Descrição do grupo] <> 'D''ÁGUA'"));
    // ComLstExt has to be true for the typed lookup that follows, and the test stops if it is not.
    ASSERT_TRUE(grupo->ComLstExt());

    QLineEdit* edit = Edit("Grupo");
    Foca(edit);
    // After "f", both FILTROS and FREIOS still match. "r" narrows the choice to FREIOS.
    Tecla(edit, QLatin1Char('f'));
    Tecla(edit, QLatin1Char('r'));
    EXPECT_EQ(edit->text(), QStringLiteral("FREIOS"));
    EXPECT_EQ(grupo->Value().toString(), QStringLiteral("FREIOS"));
    // "fz" matches no row, so the key is dropped and SearchBuffer keeps "fr" in the case it was
    // typed.
    Tecla(edit, QLatin1Char('z'));
    EXPECT_EQ(edit->text(), QStringLiteral("FREIOS")) << "a letter that matches no row is ignored";
    EXPECT_EQ(grupo->SearchBuffer(), QStringLiteral("fr"));
    EXPECT_EQ(grupo->ListCount(), 3) << "the filtered-out row is not listed";
    // Delete makes the value an empty string, not a null.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QString());
    EXPECT_EQ(grupo->Value(), QVariant(QString())) << "Delete empties the value too";

    grupo->SetValue(QStringLiteral("SUSPENSÃO"));
    EXPECT_EQ(edit->text(), QStringLiteral("SUSPENSÃO"));

    // A record that loads with its lookup column takes the text from the form's recordset.
    GRecordSet tb;
    // The query names its column after the bound column, an underscore and the relation
    // ("Descrição do grupo_Grupo"), and gives it the text 'do registro'.
    QString sql = QStringLiteral("SELECT 'do registro' AS [Descrição do grupo_Grupo] FROM [Grupo] "
                                 "WHERE [Descrição do grupo] = 'FILTROS'");
    tb.OpenRecordSet(sql, banco_.banco);
    form_->tb = &tb;
    // With the relation set and the form's recordset attached, loading "FILTROS" as the original
    // value shows the recordset's text, while the value stays the bound column's "FILTROS".
    grupo->SetRelation(QStringLiteral("Grupo"));
    grupo->SetSetOriginalValue(true);
    grupo->SetValue(QStringLiteral("FILTROS"));
    EXPECT_EQ(edit->text(), QStringLiteral("do registro"));
    EXPECT_EQ(grupo->Value().toString(), QStringLiteral("FILTROS"));
    // The form lives until the fixture is torn down, after this local recordset is gone, so its
    // pointer is cleared here.
    form_->tb = nullptr;

    // OpenRecordSet runs plain SQL on the field's database. The field's filter does not apply to
    // it, so all four groups are counted.
    const std::unique_ptr<GRecordSet> rs = grupo->OpenRecordSet(QStringLiteral("SELECT * FROM [Grupo]"));
    EXPECT_EQ(rs->RecordCount(), 4) << "a recordset on the field's database";
}

TEST_F(Pecas, RecordSavesAndLoadsBackThroughTheFields) {
    Foca(Edit("Código da peça"));
    // Enter moves on from the code field, and also from the empty list field after it.
    Digita(Edit("Código da peça"), QStringLiteral("00000042"));
    QTest::keyClick(Edit("Código da peça"), Qt::Key_Return);
    ASSERT_TRUE(Edit("Tipo")->hasFocus()) << "Enter moves to the next field";
    QTest::keyClick(Edit("Tipo"), Qt::Key_Return);
    ASSERT_TRUE(Edit("Descrição")->hasFocus());
    Digita(Edit("Descrição"), QStringLiteral("oleo 5w30"));
    // Down on a text field moves to the next field, as Enter does.
    QTest::keyClick(Edit("Descrição"), Qt::Key_Down);
    ASSERT_TRUE(Edit("Preço de custo")->hasFocus()) << "Down moves to the next field";
    Digita(Edit("Preço de custo"), QStringLiteral("35,9"));
    // Up moves back. Leaving the price field formats "35,9" with the mask's two decimals.
    QTest::keyClick(Edit("Preço de custo"), Qt::Key_Up);
    ASSERT_TRUE(Edit("Descrição")->hasFocus()) << "Up moves to the previous field";
    EXPECT_EQ(Edit("Preço de custo")->text(), QStringLiteral("35,90")) << "leaving a field formats it";
    // The "Inativo" field is set to -1 in code, and the database stores that same -1.
    Campo("Inativo")->SetValue(-1);
    Foca(Edit("Estoque atual"));
    Digita(Edit("Estoque atual"), QStringLiteral("2,5"));
    form_->Salva();

    QSqlQuery q =
        banco_.banco->Execute(QStringLiteral("SELECT [Código da peça], [Descrição], [Preço de custo], "
                                             "[Estoque atual], [Inativo], [Margem de lucro] "
                                             "FROM [Peças ou serviços]"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("00000042"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("OLEO 5W30"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 35.9);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 2.5);
    EXPECT_EQ(q.value(4).toInt(), -1);
    // The margin was never typed and saves as 0.
    EXPECT_EQ(q.value(5).toDouble(), 0.0) << "an empty number saves as 0";

    // A second form on the same table, with only four columns, loads the saved row by its code.
    FormTeste outro(banco_.banco, kPecas,
                    {QStringLiteral("Código da peça"), QStringLiteral("Preço de custo"),
                     QStringLiteral("Estoque atual"), QStringLiteral("Inativo")});
    outro.Carrega(QStringLiteral("Código da peça"), QStringLiteral("00000042"));
    EXPECT_EQ(outro.Edit(QStringLiteral("Preço de custo"))->text(), QStringLiteral("35,90"));
    // The stock column shows three decimals, so "2,5" comes back as "2,500".
    EXPECT_EQ(outro.Edit(QStringLiteral("Estoque atual"))->text(), QStringLiteral("2,500"));
    // The stored -1 reads back from the check field as 1.
    EXPECT_EQ(outro.Campo(QStringLiteral("Inativo"))->Value().toInt(), 1);
    EXPECT_EQ(outro.Campo(QStringLiteral("Preço de custo"))->OriginalValue().toDouble(), 35.9);
    EXPECT_EQ(outro.alteracoes, 0) << "loading a record is no change";
}

class Clientes : public Digitacao {
protected:
    void SetUp() override {
        // The customer form. The document mask is set before Ativa, for an individual's 11 digits.
        form_ = std::make_unique<FormTeste>(
            banco_.banco, QStringLiteral("Clientes"),
            QStringList{QStringLiteral("Código do cliente"), QStringLiteral("Nome do cliente"),
                        QStringLiteral("Data de nascimento"), QStringLiteral("Cpf ou cnpj"),
                        QStringLiteral("Cep"), QStringLiteral("Fone"), QStringLiteral("Obs")});
        // The person type chooses the document's mask, as the customer form does.
        form_->Campo(QStringLiteral("Cpf ou cnpj"))->SetMask(QStringLiteral("999.999.999-99"));
        form_->Ativa();
    }
    QLineEdit* Edit(const char* coluna) const { return form_->Edit(QString::fromUtf8(coluna)); }
    FormataCampos* Campo(const char* coluna) const { return form_->Campo(QString::fromUtf8(coluna)); }

    std::unique_ptr<FormTeste> form_;
};

TEST_F(Clientes, MasksWriteTheirLiteralsAsDigitsAreTyped) {
    struct Caso {
        const char* coluna;
        const char* teclas;
        const char* texto;
    } casos[] = {
        {"Data de nascimento", "01022003", "01/02/2003"},
        {"Cpf ou cnpj", "12345678901", "123.456.789-01"},
        {"Cep", "12345678", "12345-678"},
        {"Fone", "11 9998888", "(11) 999-8888"},
        {"Fone", "1199998888", "(11)9999-8888"},
        {"Fone", "11987654321", "(11)98765-4321"},
        {"Fone", "119876543210", "(11)98765-4321"},
        {"Fone", "11 34567890", "(11) 3456-7890"},
        {"Cep", "1234a5678-90", "12345-678"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        QLineEdit* edit = Edit(c.coluna);
        edit->clear();
        Foca(edit);
        Digita(edit, QString::fromUtf8(c.teclas));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.texto));
        // After each row the caret must stand at the end of the text.
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    }
    EXPECT_EQ(Campo("Data de nascimento")->Value().value<VbDate>(), VbDate::DeData(QDate(2003, 2, 1)));

    // The person type changes: the document is formatted again under the other mask.
    FormataCampos* documento = Campo("Cpf ou cnpj");
    // The new mask has 14 digits. Laying out the old text's 11 digits under it stops at
    // "12.345.678/901".
    documento->SetMask(QStringLiteral("99.999.999/9999-99"));
    documento->SetText(documento->Text());
    EXPECT_EQ(Edit("Cpf ou cnpj")->text(), QStringLiteral("12.345.678/901"));
}

TEST_F(Clientes, SelectionIsReplacedOrRemovedWhole) {
    QLineEdit* cep = Edit("Cep");
    Foca(cep);
    // Eight digits give "12345-678".
    Digita(cep, QStringLiteral("12345678"));
    // Selecting "23" and typing "9" leaves the digits 1945678, which are laid out again as
    // "19456-78". The caret ends after the 9, at 2.
    cep->setSelection(1, 2);
    Tecla(cep, QLatin1Char('9'));
    EXPECT_EQ(cep->text(), QStringLiteral("19456-78")) << "two selected digits give way to one";
    EXPECT_EQ(cep->cursorPosition(), 2);
    // Deleting "19" leaves five digits and no dash, because the dash comes only after a fifth
    // digit.
    cep->setSelection(0, 2);
    QTest::keyClick(cep, Qt::Key_Delete);
    EXPECT_EQ(cep->text(), QStringLiteral("45678"));
    cep->setSelection(0, 1);
    QTest::keyClick(cep, Qt::Key_Backspace);
    EXPECT_EQ(cep->text(), QStringLiteral("5678"));
    // Backspace at the end removes the last digit, and Delete at the start removes the first.
    cep->end(false);
    QTest::keyClick(cep, Qt::Key_Backspace);
    EXPECT_EQ(cep->text(), QStringLiteral("567"));
    cep->setCursorPosition(0);
    QTest::keyClick(cep, Qt::Key_Delete);
    EXPECT_EQ(cep->text(), QStringLiteral("67"));
}

TEST_F(Clientes, DateTypedAndSavedAsADate) {
    Foca(Edit("Código do cliente"));
    Digita(Edit("Código do cliente"), QStringLiteral("00000007"));
    Foca(Edit("Nome do cliente"));
    // The name holds an apostrophe. It is upper-cased and saved as typed, apostrophe included.
    Digita(Edit("Nome do cliente"), QStringLiteral("jose d'avila"));
    Foca(Edit("Data de nascimento"));
    // 29 February 1981 is no date, so the value is null while the text stays as typed.
    Digita(Edit("Data de nascimento"), QStringLiteral("29021981"));
    EXPECT_TRUE(EhNulo(Campo("Data de nascimento")->Value())) << "no 29 February in 1981";
    Edit("Data de nascimento")->clear();
    Digita(Edit("Data de nascimento"), QStringLiteral("28021981"));
    form_->Salva();
    // The date is saved as year-month-day text with a zero time.
    EXPECT_EQ(
        banco_.Coluna(QStringLiteral("SELECT [Data de nascimento] FROM [Clientes]")).value(0).toString(),
        QStringLiteral("1981-02-28 00:00:00"));
    EXPECT_EQ(banco_.Coluna(QStringLiteral("SELECT [Nome do cliente] FROM [Clientes]")).value(0).toString(),
              QStringLiteral("JOSE D'AVILA"));
}

TEST_F(Clientes, PhoneTakesElevenDigitsAndTenStillShowRight) {
    QLineEdit* fone = Edit("Fone");
    Foca(fone);
    // Ten digits lay out as a landline, the eleventh as a mobile number.
    const char* passos[] = {"(1", "(11", "(11)9", "(11)98", "(11)987", "(11)9876", "(11)9876-5", "(11)9876-54",
                            "(11)9876-543", "(11)9876-5432", "(11)98765-4321"};
    for (int i = 0; i < 11; ++i) {
        Tecla(fone, QLatin1Char("11987654321"[i]));
        EXPECT_EQ(fone->text(), QString::fromUtf8(passos[i])) << i;
    }
    // Removing the eleventh digit brings the ten-digit layout back.
    QTest::keyClick(fone, Qt::Key_Backspace);
    EXPECT_EQ(fone->text(), QStringLiteral("(11)9876-5432"));
    // Position 4 is right after ")". A 9 inserted there makes eleven digits.
    fone->setCursorPosition(4);
    Tecla(fone, QLatin1Char('9'));
    EXPECT_EQ(fone->text(), QStringLiteral("(11)99876-5432"));
    EXPECT_EQ(fone->cursorPosition(), 5) << "the caret stays after the digit typed";

    Foca(Edit("Código do cliente"));
    Digita(Edit("Código do cliente"), QStringLiteral("00000001"));
    form_->Salva();
    // These rows are inserted straight into the database, in the two ten-digit layouts, without
    // passing through a field.
    for (const char* linha : {"'00000002', '(11)3456-7890'", "'00000003', '(11) 999-8888'"})
        banco_.banco->Execute(
            QStringLiteral("INSERT INTO [Clientes] ([Código do cliente], [Fone]) VALUES (%1)").arg(QString::fromUtf8(linha)));
    FormTeste outro(banco_.banco, QStringLiteral("Clientes"),
                    {QStringLiteral("Código do cliente"), QStringLiteral("Fone")});
    const struct {
        const char* codigo;
        const char* fone;
    } guardados[] = {{"00000001", "(11)99876-5432"}, {"00000002", "(11)3456-7890"}, {"00000003", "(11) 999-8888"}};
    // Each stored phone is shown exactly as it was stored, the spaced form included.
    for (const auto& g : guardados) {
        outro.Carrega(QStringLiteral("Código do cliente"), QString::fromUtf8(g.codigo));
        EXPECT_EQ(outro.Edit(QStringLiteral("Fone"))->text(), QString::fromUtf8(g.fone)) << g.codigo;
    }
}

TEST_F(Clientes, MemoTakesEnterAndOtherFieldsMoveOn) {
    // The Obs column has a plain text edit and not a line edit. The ASSERT stops the test if it
    // has neither.
    auto* obs = qobject_cast<QPlainTextEdit*>(form_->Controle(QStringLiteral("Obs")));
    ASSERT_NE(obs, nullptr);
    Foca(obs);
    Digita(obs, QStringLiteral("linha 1"));
    // In the memo, Return inserts a line break and keeps the focus.
    QTest::keyClick(obs, Qt::Key_Return);
    Digita(obs, QStringLiteral("linha 2"));
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_TRUE(obs->hasFocus());
    // A memo has no typing limit: MaxLength is 0.
    EXPECT_EQ(Campo("Obs")->MaxLength(), 0);
}

TEST_F(Clientes, ReadOnlyFieldMovesTheCaretAndTakesNothingElse) {
    QLineEdit* cep = Edit("Cep");
    cep->setText(QStringLiteral("12345-678"));
    // The -1 help id makes the field read-only.
    cep->setProperty("WhatsThisHelpID", -1);
    Foca(cep);
    cep->setCursorPosition(0);
    // The movement keys still move the caret: End takes it to 9 and Home back to 0.
    QTest::keyClick(cep, Qt::Key_Right);
    QTest::keyClick(cep, Qt::Key_End);
    EXPECT_EQ(cep->cursorPosition(), 9);
    QTest::keyClick(cep, Qt::Key_Home);
    EXPECT_EQ(cep->cursorPosition(), 0);
    // Delete, Backspace and a digit all leave the text as it was.
    for (auto tecla : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_1})
        QTest::keyClick(cep, tecla);
    EXPECT_EQ(cep->text(), QStringLiteral("12345-678"));
}

TEST_F(Clientes, PasteGoesThroughTheMaskAndCopyTakesTheSelection) {
    QLineEdit* cep = Edit("Cep");
    Foca(cep);
    QApplication::clipboard()->setText(QStringLiteral("98765432"));
    // The pasted eight digits go through the mask and get their dash.
    QTest::keyClick(cep, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cep->text(), QStringLiteral("98765-432"));
    cep->setSelection(0, 5);
    QTest::keyClick(cep, Qt::Key_C, Qt::ControlModifier);
    // Copy takes exactly the selected shown text.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("98765"));
    // Cutting "98765" leaves "-432". Its three digits are laid out again, and the dash only comes
    // after a fifth digit, so "432" remains.
    QTest::keyClick(cep, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cep->text(), QStringLiteral("432"));

    QLineEdit* nome = Edit("Nome do cliente");
    Foca(nome);
    QApplication::clipboard()->setText(QStringLiteral("maria"));
    QTest::keyClick(nome, Qt::Key_V, Qt::ControlModifier);
    // The name field upper-cases pasted text, just as it upper-cases typed text.
    EXPECT_EQ(nome->text(), QStringLiteral("MARIA")) << "a prefix mask upper-cases the pasted text";
}

TEST_F(Clientes, EveryWayOfPastingGoesThroughTheMask) {
    for (Colagem como : kColagens) {
        SCOPED_TRACE(NomeDa(como));
        Cola(Edit("Cep"), como, QStringLiteral("rua x, 123"));
        // Under the postal code mask only the digits of the pasted address are kept.
        EXPECT_EQ(Edit("Cep")->text(), QStringLiteral("123"));
        Cola(Edit("Nome do cliente"), como, QStringLiteral("joão da silva"));
        EXPECT_EQ(Edit("Nome do cliente")->text(), QStringLiteral("JOÃO DA SILVA"));
    }
}

TEST_F(Pecas, EveryWayOfPastingGoesThroughTheMaskAndTheSize) {
    struct Caso {
        const char* coluna;
        // Each row is a column, the pasted text and the expected result. The description field is
        // cut at 50 characters, whether 80 or 100000 are pasted.
        QString colado, texto;
    } casos[] = {
        {"Preço de custo", QStringLiteral("abc1.234,56x"), QStringLiteral("1.234,56")},
        {"Código da peça", QStringLiteral("AB12-34CD"), QStringLiteral("1234")},
        {"Descrição", QStringLiteral("peça nova"), QStringLiteral("PEÇA NOVA")},
        {"Descrição", QString(80, QLatin1Char('x')), QString(50, QLatin1Char('X'))},
        {"Descrição", QString(100000, QLatin1Char('y')), QString(50, QLatin1Char('Y'))},
    };
    for (Colagem como : kColagens) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(NomeDa(como)) + " " + c.coluna + " " + c.colado.left(20).toStdString());
            Cola(Edit(c.coluna), como, c.colado);
            EXPECT_EQ(Edit(c.coluna)->text(), c.texto);
        }
    }
    // After the four rounds, the pasted price reads back as its number.
    EXPECT_DOUBLE_EQ(Campo("Preço de custo")->Value().toDouble(), 1234.56);

    // A paste into a field that already holds text keeps to the size as well.
    QLineEdit* descricao = Edit("Descrição");
    // This paste fills the description with 45 characters, upper-cased.
    Cola(descricao, Colagem::CtrlV, QString(45, QLatin1Char('a')));
    descricao->setCursorPosition(10);
    QApplication::clipboard()->setText(QStringLiteral("1234567890"));
    // With the caret at 10, only 5 of the 10 pasted characters fit before the limit of 50. They
    // are inserted at the caret, and the other 35 characters follow them.
    QTest::keyClick(descricao, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(descricao->text(), QString(10, QLatin1Char('A')) + QStringLiteral("12345") + QString(35, QLatin1Char('A')));
}

} // namespace
