/*
 * Checks the conversion of values into SQL literal text: quoted text, numbers typed under the
 * regional decimal separator, numeric LIKE patterns, dates in their stored form, and the choice by
 * column type. Each table of cases pairs an input with the expected literal, and an empty expected
 * literal means the input must be refused with error 13, read through teste::NumeroDoErro. Number
 * parsing reads the separator from the shared settings, so SeparadorDecimal swaps it in for one
 * scope and puts it back, keeping tests independent of each other's settings.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "GColumn.h"
#include "GErro.h"
#include "LiteralSQL.h"

using namespace zorv;

namespace {

// The decimal separator of the settings for one test, put back afterwards.
class SeparadorDecimal {
public:
    // Saves the settings' separator before overwriting it, so the destructor can put back exactly
    // what was there.
    explicit SeparadorDecimal(const char* s) : antes_(ctx().g_sep_decimal) {
        ctx().g_sep_decimal = QString::fromUtf8(s);
    }
    ~SeparadorDecimal() { ctx().g_sep_decimal = antes_; }

private:
    // The separator in force before this object was made.
    QString antes_;
};

} // namespace

// Only the single quote is doubled, and a backslash is left as plain text: "a\'b" becomes 'a\''b',
// so the quote never closes the literal early.
TEST(LiteralSQL, TextoNuncaSaiDoLiteral) {
    const struct {
        const char* texto;
        const char* literal;
    } casos[] = {
        {"D'Ávila", "'D''Ávila'"}, {"x'; DROP TABLE \"Clientes\"; --", "'x''; DROP TABLE \"Clientes\"; --'"},
        {"''", "''''''"},          {"", "''"},
        {"a\\'b", "'a\\''b'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LiteralTexto(QString::fromUtf8(c.texto)), QString::fromUtf8(c.literal));
}

// A typed number drops the thousands separator and writes the decimal one as a point: under ","
// the text "1.234,5" gives 1234.5. Spaces around it and a leading plus are dropped, a trailing
// zero goes ("0,10" gives 0.1), and letters, operators, exponents, an empty text or a lone sign
// are refused.
TEST(LiteralSQL, NumeroDigitado) {
    const struct {
        const char* sep;
        const char* texto;
        const char* literal; // empty: refused with error 13
    } casos[] = {
        {",", "1.234,5", "1234.5"},
        {",", " -12,5 ", "-12.5"},
        {",", "+3", "3"},
        {",", "0,10", "0.1"},
        {".", "1,234.5", "1234.5"},
        {".", "12.5", "12.5"},
        {",", "12a", ""},
        {",", "1 OR 1=1", ""},
        {",", "1); DELETE FROM t", ""},
        {",", "1e5", ""},
        {",", "", ""},
        {",", "-", ""},
        {",", "12*", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.sep) + " " + c.texto);
        // Made inside the loop, so each case runs under its own separator, and the one before is
        // back at the end of each pass.
        SeparadorDecimal sep(c.sep);
        if (*c.literal)
            EXPECT_EQ(LiteralNumero(QString::fromUtf8(c.texto)), QString::fromUtf8(c.literal));
        else
            EXPECT_EQ(teste::NumeroDoErro([&] { LiteralNumero(QString::fromUtf8(c.texto)); }), 13);
    }
}

// Doubles come out in plain decimals with no exponent and no rounding noise: 0.1 + 0.2 prints as
// 0.3, 1e20 as twenty-one digits, and negative zero as 0.
TEST(LiteralSQL, NumeroEmNotacaoDecimalSimples) {
    EXPECT_EQ(LiteralNumero(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(LiteralNumero(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(LiteralNumero(0.00001), QStringLiteral("0.00001"));
    EXPECT_EQ(LiteralNumero(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(LiteralNumero(-0.0), QStringLiteral("0"));
    EXPECT_EQ(LiteralNumero(-7.0), QStringLiteral("-7"));
}

// The '*' wildcard is kept, separators are normalised as for a typed number, and the result is
// quoted; a quote, letters or an empty pattern are refused.
TEST(LiteralSQL, PadraoNumericoDoLike) {
    SeparadorDecimal sep(",");
    EXPECT_EQ(PadraoNumerico(QStringLiteral("12,5*")), QStringLiteral("'12.5*'"));
    EXPECT_EQ(PadraoNumerico(QStringLiteral("1.234*")), QStringLiteral("'1234*'"));
    EXPECT_EQ(PadraoNumerico(QStringLiteral("*5")), QStringLiteral("'*5'"));
    for (const char* recusado : {"12'*", "abc*", "1*; --", ""})
        EXPECT_EQ(teste::NumeroDoErro([&] { PadraoNumerico(QString::fromUtf8(recusado)); }), 13) << recusado;
}

// A date is written as 'yyyy-MM-dd hh:mm:ss', and a time alone sits on 1899-12-30; an impossible
// day such as 31/02 is refused, as is text that is not a date.
TEST(LiteralSQL, DatasNaFormaGravada) {
    EXPECT_EQ(LiteralData(VbDate::DeData(QDate(2013, 1, 31))), QStringLiteral("'2013-01-31 00:00:00'"));
    EXPECT_EQ(LiteralData(VbDate::DeHora(QTime(10, 30))), QStringLiteral("'1899-12-30 10:30:00'"));
    // Typed text is read in the regional order (day first in the tests).
    EXPECT_EQ(LiteralData(QStringLiteral("31/01/2013")), QStringLiteral("'2013-01-31 00:00:00'"));
    EXPECT_EQ(LiteralData(QStringLiteral("31/01/2013 10:30")), QStringLiteral("'2013-01-31 10:30:00'"));
    EXPECT_EQ(LiteralData(QStringLiteral("10:30")), QStringLiteral("'1899-12-30 10:30:00'"));
    for (const char* recusado : {"31/02/2013", "x' OR '1'='1", ""})
        EXPECT_EQ(teste::NumeroDoErro([&] { LiteralData(QString::fromUtf8(recusado)); }), 13) << recusado;
    const VbDate d = VbDate::DeDataHora(QDate(2013, 1, 31), QTime(10, 30));
    // "mm" is read by its place in the mask: after yyyy it gives the month (01), and after hh the
    // minutes (30).
    EXPECT_EQ(LiteralDataFormatada(d, QStringLiteral("yyyy-mm-dd")), QStringLiteral("'2013-01-31'"));
    EXPECT_EQ(LiteralDataFormatada(d, QStringLiteral("hh:mm")), QStringLiteral("'10:30'"));
}

// An empty or null value gives NULL whatever the column type. True is written as -1 and the text
// "Verdadeiro" is read as true, while any other logical text and any image value are refused.
TEST(LiteralSQL, PorTipoDeColuna) {
    SeparadorDecimal sep(",");
    const struct {
        QVariant valor;
        qint32 tipo;
        const char* literal; // empty: refused with error 13
    } casos[] = {
        {QVariant(), TIPO_TEXTO, "NULL"},
        {QVariant::fromValue(nullptr), TIPO_NUMERICO, "NULL"},
        {QStringLiteral("it's"), TIPO_MEMO, "'it''s'"},
        {12.5, TIPO_NUMERICO, "12.5"},
        {QStringLiteral("12,5"), TIPO_NUMERICO, "12.5"},
        {QStringLiteral("12,5'"), TIPO_NUMERICO, ""},
        {QDate(2013, 1, 31), TIPO_DATA, "'2013-01-31 00:00:00'"},
        {QStringLiteral("31/01/2013"), TIPO_DATA, "'2013-01-31 00:00:00'"},
        {true, TIPO_LOGICO, "-1"},
        {0, TIPO_LOGICO, "0"},
        {QStringLiteral("0"), TIPO_LOGICO, "0"},
        {QStringLiteral("Verdadeiro"), TIPO_LOGICO, "-1"},
        {QStringLiteral("1 OR 1=1"), TIPO_LOGICO, ""},
        {QByteArray("\x89PNG"), TIPO_IMAGEM, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        if (*c.literal)
            EXPECT_EQ(LiteralSQL(c.valor, c.tipo), QString::fromUtf8(c.literal));
        else
            EXPECT_EQ(teste::NumeroDoErro([&] { LiteralSQL(c.valor, c.tipo); }), 13);
    }
}
