/*
 * Tests the program's conversions between numbers, texts and dates: Val's fixed reading rule,
 * ValorNumerico and ValorOuNulo reading with the program's decimal separator, CStr writing doubles
 * and variants, Vazio, MaiorValor, GHex and Formata's numeric and date patterns. The test main
 * pins "," as the decimal separator and day-month-year order, and most expectations are written
 * for that. A Separadores object changes both the context's separators and the regional setting
 * for one scope, then puts back the pinned values so later tests are unaffected. Error cases are
 * checked by the number teste::NumeroDoErro reports for the call.
 */
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "Ambiente.h"
#include "Contexto.h"
#include "GErro.h"
#include "Numeros.h"
#include "VbDate.h"

#include <cmath>

using namespace zorv;

namespace {

// Expected texts hold accented letters, so literals are read as UTF-8 before they are compared
// with QString results.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The program's separators for one test; the test main pins "," and day-month-year.
class Separadores {
public:
    // The current separators are saved before being overwritten. The list separator is set to the
    // other of "." and ",", so the two never coincide: Separadores(".") gives decimal "." and list
    // ",".
    Separadores(const char* decimal, OrdemData ordem = OrdemData::DMY)
        : decimal_(ctx().g_sep_decimal), lista_(ctx().g_sep_list) {
        ctx().g_sep_decimal = decimal;
        ctx().g_sep_list = ctx().g_sep_decimal == "," ? "." : ",";
        // The regional setting also carries the date order, which decides how CStr writes dates
        // and which early dates Vazio counts as empty.
        FixaRegional(decimal, ordem);
    }
    // The separators go back to the saved values, but the regional setting always goes back to ","
    // and day-month-year, the setting the test main pins.
    ~Separadores() {
        ctx().g_sep_decimal = decimal_;
        ctx().g_sep_list = lista_;
        FixaRegional(",", OrdemData::DMY);
    }

private:
    QString decimal_, lista_;
};

// Val ignores the program's separator. Spaces, tabs and line feeds are skipped even between
// digits, while a carriage return, a comma or a second dot ends the number. "D" works as an
// exponent letter, and an exponent without digits is dropped. Hex and octal values of up to 16
// bits wrap to a signed 16-bit value ("&HFFFF" is -1, "&H8000" is -32768). Wider values up to 32
// bits read as 32-bit signed ("&H10000" is 65536, "&HFFFFFFFF" is -1). An unknown letter after "&"
// gives 0.
TEST(Val, NumberReadingRule) {
    struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"", 0},
        {"abc", 0},
        {"1.5", 1.5},
        {" - 1 . 5 ", -1.5},
        {"\t1\n2", 12},
        {"1\r2", 1},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"12abc", 12},
        {".5", 0.5},
        {"-.5", -0.5},
        {"+5", 5},
        {"--5", 0},
        {"1e3", 1000},
        {"1D-2", 0.01},
        {"1E", 1},
        {"1e+", 1},
        {"0.1", 0.1},
        {"1e-400", 0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&O177777", -1},
        {"&X1", 0},
        {"&H", 0},
        {"& H 1 0", 16},
        {"000000000000000000001.5", 1.5},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Val(U(c.texto)), c.esperado) << c.texto;
    // "-0" must read as a positive zero, which EXPECT_DOUBLE_EQ alone could not tell apart from
    // -0.
    EXPECT_FALSE(std::signbit(Val("-0")));
}

// A result beyond double range, or a hex value wider than 32 bits, raises error 6 instead of
// returning infinity or wrapping.
TEST(Val, OutOfRangeIsOverflow) {
    for (const char* t : {"1e400", "-1e309", "&H100000000", "9999999999999999999999999999e300"})
        EXPECT_EQ(teste::NumeroDoErro([&] { Val(t); }), 6) << t;
    // The exponent's digits do not fit any integer type, yet the result is still overflow 6. With
    // a negative exponent of the same size the value quietly becomes 0.
    EXPECT_EQ(teste::NumeroDoErro([] { Val("1e99999999999999999999"); }), 6);
    EXPECT_EQ(Val("1e-99999999999999999999"), 0);
}

// With "," as the decimal separator, "." is taken as digit grouping: "1.234,56" reads as 1234.56.
TEST(ValorNumerico, FollowsTheProgramSeparator) {
    EXPECT_DOUBLE_EQ(ValorNumerico("1.234,56"), 1234.56);
    EXPECT_DOUBLE_EQ(ValorNumerico("-1,5"), -1.5);
    EXPECT_EQ(ValorNumerico(""), 0);
    EXPECT_EQ(ValorNumerico("abc"), 0);
    {
        Separadores s(".");
        EXPECT_DOUBLE_EQ(ValorNumerico("1,234.56"), 1234.56);
        // Under "." the comma is skipped the same way, so "1.234,56" reads as 1.23456.
        EXPECT_DOUBLE_EQ(ValorNumerico("1.234,56"), 1.23456);
        EXPECT_DOUBLE_EQ(ValorComVirgula("1.234,56"), 1234.56); // whatever the settings
    }
}

// Empty text gives a 16-bit integer 0, while any other text gives a double.
TEST(ValorOuNulo, EmptyTextIsInteger0) {
    const QVariant vazio = ValorOuNulo("");
    EXPECT_EQ(vazio.typeId(), QMetaType::Short);
    EXPECT_EQ(vazio.toInt(), 0);
    const QVariant v = ValorOuNulo("2,5");
    EXPECT_EQ(v.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(v.toDouble(), 2.5);
}

// Doubles are written with at most 15 significant digits, so 0.1 + 0.2 comes out as "0,3". Plain
// notation is used from 0.0001 up to 999999999999999, and exponent notation outside it, with a
// signed exponent of at least two digits. Negative zero is written as "0".
TEST(CStr, DoublesAsTheOldRuntimeWroteThem) {
    struct {
        double valor;
        const char* esperado;
    } casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {1.5, "1,5"},
        {-2.25, "-2,25"},
        {100, "100"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"},
        {0.00001, "1E-05"},
        {-0.00001, "-1E-05"},
        {2.5e-7, "2,5E-07"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1.5e16, "1,5E+16"},
        {123456789012345678.0, "1,23456789012346E+17"},
        {1e100, "1E+100"},
        {1234.5678, "1234,5678"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CStr(c.valor), U(c.esperado)) << c.valor;
    // This object lives to the end of the test, so only the last two checks see "." as the
    // separator.
    Separadores s(".");
    EXPECT_EQ(CStr(1.5e16), "1.5E+16");
    EXPECT_EQ(CStr(-0.25), "-0.25");
}

// A null variant gives "", a bool gives Verdadeiro or Falso, and dates follow the regional order.
// A VbDate of 0 shows only its time, and a variant holding nullptr raises error 94.
TEST(CStr, VariantsOfEveryKind) {
    EXPECT_EQ(CStr(QVariant()), "");
    EXPECT_EQ(CStr(QVariant("x")), "x");
    EXPECT_EQ(CStr(QVariant(QString())), ""); // an empty text is a text, not Null
    EXPECT_EQ(CStr(QVariant(42)), "42");
    EXPECT_EQ(CStr(QVariant::fromValue<qint16>(-7)), "-7");
    EXPECT_EQ(CStr(QVariant(1.1f)), "1,1"); // a single keeps 7 digits
    EXPECT_EQ(CStr(QVariant(true)), "Verdadeiro");
    EXPECT_EQ(CStr(QVariant(false)), "Falso");
    EXPECT_EQ(CStr(QVariant(QDate(2005, 12, 31))), "31/12/2005");
    EXPECT_EQ(CStr(QVariant(QDateTime(QDate(2005, 12, 31), QTime(10, 30)))), "31/12/2005 10:30:00");
    EXPECT_EQ(CStr(QVariant(QTime(10, 30))), "10:30:00");
    EXPECT_EQ(CStr(QVariant::fromValue(VbDate(0))), "00:00:00");
    EXPECT_EQ(teste::NumeroDoErro([] { CStr(QVariant::fromValue(nullptr)); }), 94);
    Separadores s(",", OrdemData::MDY);
    EXPECT_EQ(CStr(QVariant(QDate(2005, 12, 31))), "12/31/2005");
}

// Every integer width, signedness and floating kind counts as numeric, including uchar. Bool,
// numeric text, dates and null do not.
TEST(VariantNumerico, OnlyNumberTypesAreNumbers) {
    const std::pair<QVariant, bool> casos[] = {
        {QVariant(qint16(3)), true},
        {QVariant(7), true},
        {QVariant(quint32(7)), true},
        {QVariant(qint64(1) << 40), true},
        {QVariant(2.5), true},
        {QVariant(2.5f), true},
        {QVariant::fromValue(uchar(200)), true},
        {QVariant(true), false},
        {QVariant(U("1")), false},
        {QVariant(QDate(2013, 1, 31)), false},
        {QVariant(), false},
        {QVariant::fromValue(nullptr), false},
    };
    for (const auto& [v, numero] : casos)
        EXPECT_EQ(VariantNumerico(v), numero) << v.typeName();
}

// Each case carries the expected answer under day-month-year and under month-day-year. Numeric
// zero, false, blank text and null are empty, but the text "0" and midnight are not. The dates in
// year 100 show that which early dates count as empty depends on the date order.
TEST(Vazio, EmptinessOfEachKind) {
    struct {
        QVariant valor;
        bool dmy, mdy;
    } casos[] = {
        {QVariant(), true, true},
        {QVariant::fromValue(nullptr), true, true},
        {QVariant(QMetaType::fromType<QString>()), true, true}, // a database NULL
        {QVariant(QDate()), true, true},
        {QVariant("   "), true, true},
        {QVariant(""), true, true},
        {QVariant("0"), false, false},
        {QVariant(0), true, true},
        {QVariant(0.0), true, true},
        {QVariant(1), false, false},
        {QVariant(false), true, true},
        {QVariant(true), false, false},
        {QVariant(QDate(100, 1, 1)), true, true},
        {QVariant(QDate(100, 1, 2)), true, true},
        {QVariant(QDate(100, 1, 3)), false, true}, // "2/1/100" is 1 February month-first
        {QVariant(QDate(100, 2, 2)), false, false},
        {QVariant(QTime(0, 0)), false, false}, // 30/12/1899, far past the empty date
    };
    for (const auto& c : casos)
        EXPECT_EQ(Vazio(c.valor), c.dmy) << c.valor.toString().toStdString();
    Separadores s(",", OrdemData::MDY);
    for (const auto& c : casos)
        EXPECT_EQ(Vazio(c.valor), c.mdy) << c.valor.toString().toStdString();
}

// The running maximum starts at 0, so an all-negative or empty list gives 0. Null entries are
// skipped, and the text "4,5" counts as the number 4.5.
TEST(MaiorValor, StartsFromZero) {
    EXPECT_EQ(MaiorValor({-1, -2.5}), 0.0f);
    EXPECT_EQ(MaiorValor({}), 0.0f);
    EXPECT_EQ(MaiorValor({1, 3.5, QVariant::fromValue(nullptr), 2}), 3.5f);
    EXPECT_EQ(MaiorValor({"4,5", 2}), 4.5f);
}

// The first hex digit of the value is written as a letter counted from A: 255 at width 4 is
// "00FF", which becomes "A0FF", and F becomes P. A value too wide for the width raises 6.
TEST(GHex, LetterLedHexadecimalRoundTrips) {
    EXPECT_EQ(GHex(255, 4), "A0FF");
    EXPECT_EQ(GHex(0, 1), "A");
    EXPECT_EQ(GHex(0xF123, 4), "P123");
    EXPECT_EQ(GHex(-1, 8), "PFFFFFFF");
    EXPECT_EQ(teste::NumeroDoErro([] { GHex(65536, 4); }), 6);
    for (int v : {0, 1, 255, 4096, 32767, -1, -32768})
        EXPECT_EQ(GHexParaInteiro(GHex(v & 0xFFFF, 4)), qint16(v)) << v;
    // Width 6 can write 65536, but the reader's 16-bit result cannot hold it, so reading it raises
    // 6.
    EXPECT_EQ(teste::NumeroDoErro([] { GHexParaInteiro(GHex(65536, 6)); }), 6);
}

struct CasoFormato {
    QVariant valor;
    const char* padrao;
    const char* esperado;
};

// Patterns use "," for grouping and "." for the decimal point, while the output uses the program's
// separators. Rounding goes half away from zero on the shown digits, and a result that rounds to
// zero loses its sign. Literal text such as "R$ " comes after the minus sign. "%" multiplies by
// 100, and ";" separates sections for positive, negative and zero. True formats as -1, and
// non-numeric text is returned unchanged.
TEST(Formata, NumericPatterns) {
    const CasoFormato casos[] = {
        {1234567.891, "#,##0", "1.234.568"},
        {0, "#,###,###,###,###", ""},
        {1234, "#,###,###,###,###", "1.234"},
        {1234567890123.0, "#,###,###,###,###", "1.234.567.890.123"},
        {1234.5, "#,###,##0.00", "1.234,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {2.675, "0.00", "2,68"}, // rounded on the decimal digits the user sees
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {999.995, "0.00", "1000,00"},
        {-0.001, "0.00", "0,00"}, // no "-0,00"
        {5, "000", "005"},
        {2, "00", "02"},
        {42, "#000000", "000042"},
        {12345, "000-000", "012-345"},
        {-1234.5, "R$ #,##0.00", "-R$ 1.234,50"},
        {7, "####0", "7"},
        {0.5, "#.00", ",50"},
        {1, "0.##", "1,"},
        {1.25, "0.##", "1,25"},
        {0.125, "0%", "13%"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {1e20, "#,##0", "100.000.000.000.000.000.000"},
        {QVariant("1234,5"), "#,##0.00", "1.234,50"}, // a numeric text
        {QVariant("abc"), "0.00", "abc"},
        {QVariant(true), "0", "-1"},
        {QVariant(), "0.00", ""},
        {QVariant::fromValue(nullptr), "0.00", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Formata(c.valor, c.padrao), U(c.esperado)) << c.padrao;
    // The same pattern under "." swaps the roles of the output separators.
    Separadores s(".");
    EXPECT_EQ(Formata(1234.5, "#,##0.00"), "1,234.50");
}

// "mm" means minutes when it follows hours or comes before seconds, and months otherwise. "nn"
// also means minutes, and upper-case codes act as lower-case. A VbDate or a plain double is read
// as a serial day count with the fraction as time of day. Text that parses as a date under the
// day-month-year order is reformatted, other text passes unchanged, and year 100 is padded to four
// digits.
TEST(Formata, DatePatternsWithPtBrNames) {
    const QVariant v(QDateTime(QDate(2005, 2, 3), QTime(14, 5, 9))); // a Thursday
    const CasoFormato casos[] = {
        {v, "dd/mm/yyyy", "03/02/2005"},
        {v, "hh:mm:ss", "14:05:09"},
        {v, "hh:mm", "14:05"},
        {v, "mmm/yyyy", "fev/2005"},
        {v, "mmmm", "fevereiro"},
        {v, "dd/mm/yy", "03/02/05"},
        {v, "d/m/yy", "3/2/05"},
        {v, "yyyy-mm-dd", "2005-02-03"},
        {v, "yyyy-mm-dd hh:mm:ss", "2005-02-03 14:05:09"},
        {v, "mm/dd/yyyy", "02/03/2005"},
        {v, "yyyy/mm", "2005/02"},
        {v, " yyyy hh:nn:ss ", " 2005 14:05:09 "},
        {v, "mm:ss", "05:09"},
        {v, "dddd", "quinta-feira"},
        {v, "ddd", "qui"},
        {v, "DD/MM/YYYY", "03/02/2005"},
        {QVariant::fromValue(VbDate(38717.75)), "yyyy-mm-dd hh:mm:ss", "2005-12-31 18:00:00"},
        {QVariant(38717.5), "dd/mm/yyyy hh:mm", "31/12/2005 12:00"},
        {QVariant("31/12/2005"), "yyyy-mm-dd", "2005-12-31"},
        {QVariant("abc"), "yyyy-mm-dd", "abc"},
        {QVariant(QDate(100, 1, 1)), "dd/mm/yyyy", "01/01/0100"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Formata(c.valor, c.padrao), U(c.esperado)) << c.padrao;

    // Month names come from the first day of each month in 2005. Days 2 to 8 of January 2005 run
    // from Sunday to Saturday, which is the order of the expected names.
    QStringList meses, dias;
    for (int m = 1; m <= 12; ++m)
        meses << Formata(QDate(2005, m, 1), "mmm");
    EXPECT_EQ(meses.join(' '), "jan fev mar abr mai jun jul ago set out nov dez");
    for (int d = 2; d <= 8; ++d)
        dias << Formata(QDate(2005, 1, d), "dddd") + "/" + Formata(QDate(2005, 1, d), "ddd");
    EXPECT_EQ(dias.join(' '), U("domingo/dom segunda-feira/seg terça-feira/ter quarta-feira/qua "
                                "quinta-feira/qui sexta-feira/sex sábado/sáb"));
}

} // namespace
