// The field controller's masks and values: parsing, formatting, conversions between the shown
// text and the value, and the attached controls, on real Qt controls.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Contexto.h"
#include "FormataCampos.h"
#include "Numeros.h"
#include "Twips.h"
#include "VbDate.h"

using namespace zorv;

namespace {

// Bundles a line edit with a controller attached to it. The type is set before the mask because a
// mask is parsed under the type in force when it is set. `edit` is declared first, so it is
// destroyed after `campo`, and `campo` never outlives its control.
struct Campo {
    explicit Campo(int tipo, const QString& mascara = {}) {
        campo.SetCtPri(&edit);
        campo.SetDataType(tipo);
        campo.SetMask(mascara);
    }
    QLineEdit edit;
    FormataCampos campo;
};

// Wraps a calendar date as a VbDate inside a QVariant, which is the form date values take in these
// tests.
QVariant Data(int a, int m, int d) {
    return QVariant::fromValue(VbDate::DeData(QDate(a, m, d)));
}

// Each row gives a mask and a data type, then the effective mask, the digit counts and the flags
// the parse should give. For the numeric "9.999.999,99" every position becomes a 9: twelve
// characters in, twelve 9s out, with 7 integer digits and 2 decimals. Date masks keep their
// literals. A text mask made only of "@" flags has an empty effective mask.
TEST(FormataCamposMascara, ParseGivesTheMaskUsedPositionByPosition) {
    struct Caso {
        const char* mascara;
        int tipo;
        const char* efetiva;
        int inteiros, decimais;
        bool agrupa, maiusculas, minusculas, letras;
    } casos[] = {
        {"9.999.999,99", 1, "999999999999", 7, 2, true, false, false, false},
        {"999,99", 1, "999999", 3, 2, false, false, false, false},
        {"9.999", 3, "99999", 4, 0, true, false, false, false},
        {"99/99/9999", 2, "99/99/9999", 0, 0, false, false, false, false},
        {"99:99", 2, "99:99", 0, 0, false, false, false, false},
        {"dd-mmm-yyyy", 2, "99-!aa-9999", 0, 0, false, false, false, false},
        {"@!", 0, "", 0, 0, false, true, false, false},
        {"I@! @a 999", 0, "999", 0, 0, false, true, true, false},
        {"@A", 0, "", 0, 0, false, false, false, true},
        {"@x99", 0, "99", 0, 0, false, false, false, false},
        {"(99)#999-9999", 0, "(99)#999-9999", 0, 0, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mascara);
        MascaraCampo m;
        // Parse takes the data type too: "9.999" parsed as type 3 counts 4 integer digits.
        m.Parse(QString::fromUtf8(c.mascara), c.tipo);
        EXPECT_EQ(m.EffectiveMask, QString::fromUtf8(c.efetiva));
        EXPECT_EQ(m.IntDigits, c.inteiros);
        EXPECT_EQ(m.DecDigits, c.decimais);
        EXPECT_EQ(m.GroupThousands, c.agrupa);
        EXPECT_EQ(m.ForceUpper, c.maiusculas);
        EXPECT_EQ(m.ForceLower, c.minusculas);
        EXPECT_EQ(m.LettersOnly, c.letras);
    }
}

// MaxLength comes from the effective mask, except that a flag-only prefix mask leaves it alone and
// a list clears it.
TEST(FormataCamposMascara, MaskSetsTheTypingLimitUnlessItIsAPrefixOrAList) {
    Campo numero(1, QStringLiteral("9.999.999,99"));
    // Twelve mask characters give a limit of 12, separators included.
    EXPECT_EQ(numero.campo.MaxLength(), 12);
    Campo maiusculas(0);
    // The limit is set before the prefix mask so the test can see that the mask does not overwrite
    // it.
    maiusculas.campo.SetMaxLength(30);
    maiusculas.campo.SetMask(QStringLiteral("@!"));
    EXPECT_EQ(maiusculas.campo.MaxLength(), 30) << "a prefix mask leaves MaxLength alone";

    Campo lista(0, QStringLiteral("99999"));
    // Setting list fields drops the mask, so both the mask and the limit read back empty.
    lista.campo.SetListFields(QStringLiteral("FÍSICA|JURÍDICA"));
    EXPECT_EQ(lista.campo.Mask(), QString());
    EXPECT_EQ(lista.campo.MaxLength(), 0);

    // The mask is parsed with the type in force when it is set.
    Campo tarde(0, QStringLiteral("999,99"));
    // Changing the type alone does not parse the mask again: it still counts the 0 decimals it got
    // as text.
    tarde.campo.SetDataType(1);
    EXPECT_EQ(tarde.campo.Mascara().DecDigits, 0);
    // Setting the same mask again, now under the numeric type, gives the 2 decimals.
    tarde.campo.SetMask(QStringLiteral("999,99"));
    EXPECT_EQ(tarde.campo.Mascara().DecDigits, 2);
}

// A value shown under a numeric mask keeps every integer digit, whatever the mask's width;
// "-" is no digit; decimals are cut from the value's exact text, never rounded.
TEST(FormataCamposMascara, SimpleListSelectsTheRowOfItsText) {
    Campo pessoa(0);
    // The text is in place before the list is set, so setting the list looks the text up and
    // selects row 1.
    pessoa.edit.setText(QStringLiteral("JURÍDICA"));
    pessoa.campo.SetListFields(QStringLiteral("FÍSICA|JURÍDICA"));
    EXPECT_EQ(pessoa.campo.ListIndex(), 1);
    EXPECT_EQ(pessoa.campo.ListCount(), 2);
    // A plain "|" list gives AllowAnyText false.
    EXPECT_FALSE(pessoa.campo.AllowAnyText);
    // A numeric value on a list field is taken as a row index: 0 shows "FÍSICA".
    pessoa.campo.SetValue(0);
    EXPECT_EQ(pessoa.edit.text(), QStringLiteral("FÍSICA")) << "a number picks the row";
    // AddItem appends to ListFields with a "|" separator.
    pessoa.campo.AddItem(QStringLiteral("ESTRANGEIRA"));
    EXPECT_EQ(pessoa.campo.ListFields(), QStringLiteral("FÍSICA|JURÍDICA|ESTRANGEIRA"));
    // Row 0 was the chosen row, so removing it also empties the shown text.
    pessoa.campo.RemoveItem(0);
    EXPECT_EQ(pessoa.campo.ListFields(), QStringLiteral("JURÍDICA|ESTRANGEIRA"));
    EXPECT_EQ(pessoa.edit.text(), QString()) << "the chosen row went away";
    // With a RowSource set, Clear leaves both rows in place.
    pessoa.campo.RowSource = QStringLiteral("Tabela");
    pessoa.campo.Clear();
    EXPECT_EQ(pessoa.campo.ListCount(), 2) << "a list with a RowSource is not changed";
}

// Each row is a mask, a value and the text it should show. "999,99" with 1234.5 shows "1234,50",
// one integer digit more than the mask. With 1.239 only "1,23" survives, because the third decimal
// is cut. With -0.001 the result is "0,00" and not "-0,00", since the cut leaves zero. An empty
// mask shows 1234.5 as "1234" with no decimals.
TEST(FormataCamposValor, NumbersShowEveryIntegerDigitAndCutDecimals) {
    struct Caso {
        const char* mascara;
        double valor;
        const char* texto;
    } casos[] = {
        {"9.999.999,99", 1234.5, "1.234,50"},
        {"999,99", 1234.5, "1234,50"},
        {"999,99", -12.5, "-12,50"},
        {"999,99", -123.25, "-123,25"},
        {"9.999.999,99", 12345678.9, "12.345.678,90"},
        {"9.999.999,99", -0.5, "-0,50"},
        {"9.999.999,99", -0.001, "0,00"},
        {"9.999", -0.4, "0"},
        {"9.999.999,99", 1.239, "1,23"},
        {"9.999.999,99", 0.1 + 0.2, "0,30"},
        {"9.999,999", 2.5, "2,500"},
        {"999,99", 0.00001, "0,00"},
        {"9.999,999", 0.000123, "0,000"},
        {"9.999.999,99", 1e16, "10.000.000.000.000.000,00"},
        {"9.999", 1234567, "1.234.567"},
        {"", 1234.5, "1234"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mascara) + " " + std::to_string(c.valor));
        Campo f(1, QString::fromUtf8(c.mascara));
        f.campo.SetValue(c.valor);
        EXPECT_EQ(f.edit.text(), QString::fromUtf8(c.texto));
        // The value read back must equal the shown text parsed as a number. For 1.239 that makes
        // the value 1.23 and not the value that was set.
        EXPECT_EQ(f.campo.Value().toDouble(), ValorNumerico(QString::fromUtf8(c.texto)))
            << "the text reads back";
    }
    // "999,99" cannot hold 1234.5 in its three integer places, but the shown "1234,50" still reads
    // back as 1234.5.
    Campo f(1, QStringLiteral("999,99"));
    f.campo.SetValue(1234.5);
    EXPECT_DOUBLE_EQ(f.campo.Value().toDouble(), 1234.5)
        << "a value wider than the mask saves back unchanged";
    // Empty numeric text gives a qint16 0, not a double and not a null.
    f.campo.SetText(QString());
    EXPECT_EQ(f.campo.Value(), QVariant::fromValue<qint16>(0)) << "an empty number reads as the integer 0";
}

TEST(FormataCamposValor, TextMasksFillAndPlaceTheirLiterals) {
    Campo codigo(0, QStringLiteral("99999999"));
    // A StuffChar of "0" pads the text on the left up to the mask's eight positions: "123" becomes
    // "00000123".
    codigo.campo.StuffChar = QStringLiteral("0");
    codigo.campo.SetText(QStringLiteral("123"));
    EXPECT_EQ(codigo.edit.text(), QStringLiteral("00000123"));
    Campo semStuff(0);
    // FormatField gives the same zero fill here even though this field has no StuffChar set.
    EXPECT_EQ(semStuff.campo.FormatField(123, QStringLiteral("99999999"), 0), QStringLiteral("00000123"));

    // Each row is a mask, an input text and the expected text. The input's own literals are
    // dropped and its digits are laid out under the mask. "123.456.789-01" under
    // "99.999.999/9999-99" keeps its 11 digits and stops at "12.345.678/901" when the digits run
    // out. At "#" a space is kept as it came, and a digit also fits there. That is why "(11)
    // 999-8888" and "(11)9999-8888" both stand.
    struct Caso {
        const char* mascara;
        const char* entrada;
        const char* texto;
    } casos[] = {
        {"99999-999", "12345678", "12345-678"},
        {"99999-999", "12345-678", "12345-678"},
        {"999.999.999-99", "12345678901", "123.456.789-01"},
        {"99.999.999/9999-99", "123.456.789-01", "12.345.678/901"},
        {"(99)#999-9999", "(11) 999-8888", "(11) 999-8888"},
        {"(99)#999-9999", "1199998888", "(11)9999-8888"},
        {"(99)#9999-9999", "(11)3456-7890", "(11)3456-7890"},
        {"(99)#9999-9999", "11987654321", "(11)98765-4321"},
        {"(99)#9999-9999", "(11)98765-4321", "(11)98765-4321"},
        {"(99)#9999-9999", "(11) 999-8888", "(11) 999-8888"},
        // Texts that stop before the mask's first literal, run past the mask's end, or carry a
        // literal where the mask has none.
        {"99999-999", "123", "123"},
        {"99999-999", "12345", "12345"},
        {"99999-999", "123456789012", "12345-6789012"},
        {"(99)#9999-9999", "11", "(11"},
        {"99-99", "12-34-56", "12-34-56"},
        {"99-99", "1234", "12-34"},
        {"XXXXXXXX", "CLIENTE 1", "CLIENTE 1"},
        {"XXXX", "A.B C", "AB C"},
        {"AAAA-99", "ab c12", "ab c-12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        Campo f(0, QString::fromUtf8(c.mascara));
        f.campo.SetText(QString::fromUtf8(c.entrada));
        EXPECT_EQ(f.edit.text(), QString::fromUtf8(c.texto));
        // The value of a text field is its shown text, literals included.
        EXPECT_EQ(f.campo.Value().toString(), QString::fromUtf8(c.texto));
    }
}

TEST(FormataCamposValor, DatesAndTimesGoThroughTheMasksFormat) {
    Campo data(2, QStringLiteral("99/99/9999"));
    // The date shows day first under "99/99/9999": 1 February 2003 becomes "01/02/2003".
    data.campo.SetValue(Data(2003, 2, 1));
    EXPECT_EQ(data.edit.text(), QStringLiteral("01/02/2003"));
    EXPECT_EQ(data.campo.Value().value<VbDate>(), VbDate::DeData(QDate(2003, 2, 1)));
    // A string in year-month-day time form is accepted as a date value too.
    data.campo.SetValue(QStringLiteral("2003-02-01 00:00:00"));
    EXPECT_EQ(data.edit.text(), QStringLiteral("01/02/2003")) << "the stored form of a date";
    for (const char* impossivel : {"31/02/2003", "99/99/9999"}) {
        // Text is written straight into the control here, without going through SetValue, so Value
        // parses whatever the control holds.
        data.edit.setText(QString::fromUtf8(impossivel));
        EXPECT_TRUE(EhNulo(data.campo.Value())) << impossivel;
    }
    // A null value empties the text and reads back as null.
    data.campo.SetValue(QVariant::fromValue(nullptr));
    EXPECT_EQ(data.edit.text(), QString());
    EXPECT_TRUE(EhNulo(data.campo.Value()));

    Campo hora(2, QStringLiteral("99:99"));
    // A time-only VbDate goes through the "99:99" mask both ways.
    hora.campo.SetValue(QVariant::fromValue(VbDate::DeHora(QTime(14, 30))));
    EXPECT_EQ(hora.edit.text(), QStringLiteral("14:30"));
    EXPECT_EQ(hora.campo.Value().value<VbDate>(), VbDate::DeHora(QTime(14, 30)));
}

// FieldValue and FormatField take the type, the mask and an optional list as arguments, so they
// are used here on a field with no control.
TEST(FormataCamposValor, FieldValueAndFormatFieldServeOtherTypesAndLists) {
    FormataCampos f;
    const QString lista = QStringLiteral("A|B|C");
    // With a list, FieldValue gives the row index of the text, or -1 when no row matches.
    EXPECT_EQ(f.FieldValue(QStringLiteral("B"), 1, {}, lista), QVariant(1));
    EXPECT_EQ(f.FieldValue(QStringLiteral("D"), 1, {}, lista), QVariant(-1));
    // A "." in a numeric text is dropped as a thousands separator: "1.234,5" reads as 1234.5.
    EXPECT_EQ(f.FieldValue(QStringLiteral("1.234,5"), 1, {}).toDouble(), 1234.5);
    EXPECT_EQ(f.FieldValue(QStringLiteral("01/02/2003"), 2, QStringLiteral("99/99/9999")).value<VbDate>(),
              VbDate::DeData(QDate(2003, 2, 1)));
    EXPECT_TRUE(EhNulo(f.FieldValue(QString(), 2, QStringLiteral("99/99/9999"))));
    EXPECT_TRUE(EhNulo(f.FieldValue(QStringLiteral("ontem"), 2, QStringLiteral("99/99/9999"))));
    // For type 5, text that is not blank gives true, and blank text gives false.
    EXPECT_EQ(f.FieldValue(QStringLiteral(" x "), 5, {}), QVariant(true));
    EXPECT_EQ(f.FieldValue(QStringLiteral("  "), 5, {}), QVariant(false));

    // With a list, FormatField takes the value as a row index: 2 gives "C". Type 6 picks the row
    // the same way.
    EXPECT_EQ(f.FormatField(2, {}, 1, lista), QStringLiteral("C"));
    EXPECT_EQ(f.FormatField(QVariant(), {}, 1, lista), QString());
    EXPECT_EQ(f.FormatField(1, {}, 6, lista), QStringLiteral("B"));
    EXPECT_EQ(f.FormatField(1234.5, QStringLiteral("9.999.999,99"), 1), QStringLiteral("1.234,50"));
    // Without a mask the number is written with a decimal comma and only the digits it has.
    EXPECT_EQ(f.FormatField(1234.5, {}, 1), QStringLiteral("1234,5")) << "no mask: the value as it is";
    EXPECT_EQ(f.FormatField(Data(2003, 2, 1), QStringLiteral("99/99/9999"), 2), QStringLiteral("01/02/2003"));
    EXPECT_EQ(f.Mascara().EffectiveMask, QString()) << "the field's own mask is left alone";
}

// Locked follows the control's read-only state, and a WhatsThisHelpID of -1 on the control forces
// it.
TEST(FormataCamposControles, LockedFollowsTheControlAndItsHelpId) {
    FormataCampos sem;
    EXPECT_TRUE(sem.Locked()) << "no control";
    QLineEdit edit;
    edit.setReadOnly(true);
    FormataCampos f;
    f.SetCtPri(&edit);
    EXPECT_TRUE(f.Locked()) << "taken over from the control";
    EXPECT_TRUE(f.Visible());
    f.SetLocked(false);
    EXPECT_FALSE(edit.isReadOnly());
    // Although SetLocked(false) was just called, the -1 help id makes Locked report true.
    edit.setProperty("WhatsThisHelpID", -1);
    EXPECT_TRUE(f.Locked());

    QCheckBox check;
    FormataCampos c;
    // SetLocked is called before any control is attached. The checkbox has no read-only state to
    // take over, so the field's own flag remains.
    c.SetDataType(5);
    c.SetLocked(true);
    c.SetCtPri(&check);
    EXPECT_TRUE(c.Locked()) << "a control without Locked leaves the field's flag";
}

TEST(FormataCamposControles, CheckAndOptionValues) {
    QCheckBox check;
    FormataCampos c;
    c.SetDataType(5);
    c.SetCtPri(&check);
    // -1, true and 2.5 all check the box, while 0, a null and an invalid QVariant leave it clear.
    // Value reports 1 or 0.
    for (const auto& [valor, marcado] : std::vector<std::pair<QVariant, int>>{
             {-1, 1}, {0, 0}, {true, 1}, {QVariant::fromValue(nullptr), 0}, {2.5, 1}, {QVariant(), 0}}) {
        c.SetValue(valor);
        EXPECT_EQ(c.Value().toInt(), marcado) << valor.toString().toStdString();
    }

    // An option group shares its value label: the chosen option writes its index there.
    QWidget grupo;
    // Both radio buttons have the same parent, so Qt makes them exclusive with each other.
    QRadioButton a(&grupo), b(&grupo);
    QLabel valor(&grupo);
    FormataCampos fa, fb;
    // Each option field has type 6, its radio button, the shared label as its background control
    // and its index in BookMark.
    for (auto [f, o, i] : {std::tuple{&fa, &a, 0}, std::tuple{&fb, &b, 1}}) {
        f->SetDataType(6);
        f->SetCtPri(o);
        f->SetCtFdo(&valor);
        f->BookMark = i;
    }
    // Choosing fb writes its BookMark, 1, into the shared label.
    fb.SetValue(true);
    EXPECT_TRUE(b.isChecked());
    EXPECT_EQ(valor.text(), QStringLiteral("1"));
    fa.SetText(QStringLiteral("Física"));
    EXPECT_EQ(a.text(), QStringLiteral("Física")) << "an option shows its text as its caption";
    // After this, a is checked through a locked field while b carries the -1 help id, and the
    // label keeps fb's "1" instead of a's 0.
    b.setProperty("WhatsThisHelpID", -1);
    fa.SetLocked(true);
    fa.SetValue(true);
    EXPECT_TRUE(a.isChecked());
    EXPECT_EQ(valor.text(), QStringLiteral("1")) << "a read-only option leaves the label";
}

TEST(FormataCamposControles, OriginalValueIsKeptWithoutAChange) {
    QWidget form;
    // The edit is parented to `form`, which owns and later deletes it. `f` is declared after
    // `form`, so `f` is destroyed first.
    auto* edit = new QLineEdit(&form);
    FormataCampos f;
    f.SetCtPri(edit);
    f.SetDataType(1);
    f.SetMask(QStringLiteral("9.999.999,99"));
    int mudancas = 0;
    // Counts the Alterado signals, which stand for user-visible changes.
    QObject::connect(&f, &FormataCampos::Alterado, [&] { ++mudancas; });
    // With the flag on, the next SetValue is stored as the original value. The flag and PriVez
    // then read false, and no Alterado is sent.
    f.SetSetOriginalValue(true);
    f.SetValue(12.5);
    EXPECT_EQ(f.OriginalValue(), QVariant(12.5));
    EXPECT_FALSE(f.SetOriginalValue());
    EXPECT_FALSE(f.PriVez());
    EXPECT_EQ(mudancas, 0) << "a loaded value is no change";
    // A later SetValue leaves the original at 12.5, sends one Alterado and formats 13 with the
    // mask's two decimals.
    f.SetValue(13);
    EXPECT_EQ(f.OriginalValue(), QVariant(12.5));
    EXPECT_EQ(mudancas, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("13,00"));
}

TEST(FormataCamposControles, NumberWithAStepperFollowsItBothWays) {
    QLineEdit edit;
    QSpinBox spin;
    // The spin box range sets the field's Max: 50.
    spin.setRange(0, 50);
    FormataCampos f;
    f.SetCtPri(&edit);
    // The spin box is attached as the field's stepper control.
    f.SetCtScr(&spin);
    f.SetDataType(3);
    f.SetMask(QStringLiteral("99"));
    f.SetValue(7);
    EXPECT_EQ(spin.value(), 7);
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    spin.setValue(12);
    EXPECT_EQ(edit.text(), QStringLiteral("12")) << "the stepper writes the text";
    edit.setText(QStringLiteral("30"));
    EXPECT_EQ(spin.value(), 30) << "the text moves the stepper";
    // Eighty exceeds the spin box maximum, so the spin box clamps to 50, the text is rewritten as
    // "50" and the value follows.
    edit.setText(QStringLiteral("80"));
    EXPECT_EQ(spin.value(), 50);
    EXPECT_EQ(edit.text(), QStringLiteral("50")) << "beyond Max the text takes the stepper's value";
    EXPECT_EQ(f.Max(), 50);
    EXPECT_EQ(f.Value().toInt(), 50);
}

TEST(FormataCamposControles, AFieldOutlivesItsFocusedControl) {
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    FormataCampos campo;
    campo.SetCtPri(edit);
    campo.SetDataType(1);
    campo.SetMask(QStringLiteral("9.999,99"));
    // The window is shown and made active so the focus really lands on the edit. The ASSERT ends
    // the test if it does not.
    janela.show();
    QApplication::setActiveWindow(&janela);
    edit->setFocus();
    ASSERT_TRUE(campo.HasFocus());
    edit->setText(QStringLiteral("12"));
    // The control is deleted while it has the focus and holds typed text.
    delete edit;
    // After the deletion the field reports no control and an empty Text.
    EXPECT_EQ(campo.CtPriWidget(), nullptr);
    EXPECT_EQ(campo.Text(), QString());
    // There is no expectation on this call: the test only requires that it returns.
    campo.SetValue(5);
}

// The bound column follows the control's property however often it is asked: a new name, a
// name taken away (the background's then), another control, a control gone.
TEST(FormataCamposControles, DataFieldFollowsTheControlsProperty) {
    // The edit has no parent so the test can delete it while the field still refers to it.
    auto* edit = new QLineEdit;
    QLabel fundo;
    // The background label's DataField is the fallback whenever the main control has none.
    fundo.setProperty("DataField", QStringLiteral("Fundo"));
    FormataCampos campo;
    campo.SetCtPri(edit);
    campo.SetCtFdo(&fundo);
    edit->setProperty("DataField", QStringLiteral("Nome"));
    EXPECT_EQ(campo.DataField(), QStringLiteral("Nome"));
    // A second read without any change must give the same name.
    EXPECT_EQ(campo.DataField(), QStringLiteral("Nome"));
    edit->setProperty("DataField", QStringLiteral("Cidade"));
    EXPECT_EQ(campo.DataField(), QStringLiteral("Cidade"));
    // Removing the property falls back to the background's "Fundo".
    edit->setProperty("DataField", QVariant());
    EXPECT_EQ(campo.DataField(), QStringLiteral("Fundo"));
    edit->setProperty("DataField", QStringLiteral("Uf"));
    EXPECT_EQ(campo.DataField(), QStringLiteral("Uf"));
    QLineEdit outro;
    outro.setProperty("DataField", QStringLiteral("Bairro"));
    // Swapping in another control gives that control's name, and swapping back gives "Uf" again.
    campo.SetCtPri(&outro);
    EXPECT_EQ(campo.DataField(), QStringLiteral("Bairro"));
    campo.SetCtPri(edit);
    EXPECT_EQ(campo.DataField(), QStringLiteral("Uf"));
    // Once the control is deleted only the background is left, so the name is "Fundo".
    delete edit;
    EXPECT_EQ(campo.DataField(), QStringLiteral("Fundo"));
}

TEST(FormataCamposControles, LayoutPlacesTheControlAndButtonsInTwips) {
    // Fifteen twips make one pixel, so the twip arguments of Move divide by 15.
    FixaTwipsPorPixel(15);
    QWidget form;
    form.resize(800, 600);
    QLineEdit edit(&form);
    QToolButton b0(&form), b2(&form);
    b0.resize(17, 20);
    b2.resize(17, 20);
    FormataCampos f;
    f.SetCtPri(&edit);
    f.SetCtBot(0, &b0);
    f.SetCtBot(2, &b2);
    // Move(1500, 300, 3000, 300) places the field at pixel (100, 20) with height 20 and a total
    // width of 200 px. The two 17 px buttons take 255 twips each, so the edit gets (3000 - 510) /
    // 15 = 166 px.
    f.Move(1500, 300, 3000, 300);
    EXPECT_EQ(edit.geometry(), QRect(100, 20, (3000 - 2 * 255) / 15, 20));
    EXPECT_EQ(b2.x(), edit.x() + edit.width()) << "button 2 first, then button 0";
    EXPECT_EQ(b0.x(), b2.x() + b2.width());
    EXPECT_EQ(b0.y(), 20);

    QLabel fundo(&form);
    fundo.setFrameShape(QFrame::Box);
    f.SetCtFdo(&fundo);
    // With a boxed background, the frame takes the whole rectangle: 3000 / 15 = 200 wide and 330 /
    // 15 = 22 tall. The edit is inset by d = 2 on each side and gives up 34 px to the buttons: 200
    // - 4 - 34 = 162 wide and 18 tall. Button 0 then ends at 300 - 2 = 298.
    f.Move(1500, 300, 3000, 330);
    const int d = 2;
    EXPECT_EQ(fundo.geometry(), QRect(100, 20, 200, 22));
    EXPECT_EQ(edit.geometry(), QRect(100 + d, 20 + d, 200 - 2 * d - 34, 22 - 2 * d));
    EXPECT_EQ(b0.x() + b0.width(), 300 - d) << "button 0 ends inside the frame's right edge";
    EXPECT_EQ(b2.x() + b2.width(), b0.x());
    // Left and Width report the twips given to Move. Height reports the edit's 18 px, which is 270
    // twips and not the 330 asked for.
    EXPECT_DOUBLE_EQ(f.Left(), 1500);
    EXPECT_DOUBLE_EQ(f.Width(), 3000);
    EXPECT_DOUBLE_EQ(f.Height(), 18 * 15) << "the height is the control's";
    // childAt finds the edit and the button at their centres, so the frame lies below both in the
    // stacking order.
    EXPECT_EQ(form.childAt(edit.geometry().center()), &edit) << "the frame stays under the control";
    EXPECT_EQ(form.childAt(b0.geometry().center()), &b0);
}

} // namespace
