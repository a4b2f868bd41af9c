#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

// A "variant" of the system is a QVariant: an invalid QVariant is Empty; one holding
// std::nullptr_t, a typed null (QSqlField's NULL) or a null QDate/QTime/QDateTime is Null.
bool EhVazioVariant(const QVariant& v); // Empty
bool EhNulo(const QVariant& v);         // Null
// True for Empty, Null and an empty text. A date or a number always holds a value, though
// QVariant::toString gives "" for a date (VbDate) and so cannot tell.
bool SemValor(const QVariant& v);
// True when the variant holds a number type: an integer of any width (a byte included), a
// double or a float (a boolean, a text or a date is not one, whatever it reads as).
bool VariantNumerico(const QVariant& v);

// The number-reading rule: blanks, tabs and line feeds are skipped anywhere; sign, digits,
// "." and digits, exponent ("E" or "D"); "&H"/"&O" read hexadecimal/octal integers (16 or
// 32 bits, two's complement, as the old runtime). Stops at the first character that does
// not fit; 0 when nothing was read. A value beyond the double range raises GErro 6.
double Val(const QString& texto);

// A number typed with the program's decimal separator (ctx().g_sep_decimal).
double ValorNumerico(const QString& texto);
// A number typed with "," as decimal mark and "." for thousands, whatever the settings.
double ValorComVirgula(const QString& texto);
// qint16 0 for an empty text, else ValorNumerico of it as a double.
QVariant ValorOuNulo(const QString& texto);

// True for Empty and Null, a text of blanks only, a date not after the program's empty date
// (2 Jan or 1 Feb of year 100, by the regional date order), and any other value equal to 0.
bool Vazio(const QVariant& valor);

// The largest element as a single, starting from 0 (so 0 when none is positive).
float MaiorValor(const QVariantList& valores);

// Number to text as the old runtime wrote it: up to 15 significant digits, the program's
// decimal separator, no trailing zeros, exponent form outside 1E-05 .. 1E+15 ("1E-05",
// "1,5E+16"); never "-0". A value that is not finite raises GErro 6.
QString CStr(double valor);
// Any variant to text: texts unchanged, integers and doubles as above, booleans
// "Verdadeiro"/"Falso", dates in the regional short form with the time when it is not
// midnight (a time alone when the date is 30/12/1899); Empty gives "". Null raises GErro 94.
QString CStr(const QVariant& valor);

// The formatting subset the program uses. Numeric patterns: "0", "00", "#,##0",
// "#,###,##0.00", "0.00", "#,###,###,###,###" ("#" digits show nothing for 0), "%", up to
// three ";" sections, literals; "," groups thousands and "." marks the decimals in the
// pattern, written with the program's separators; rounding is half away from zero on the
// 15 significant digits, and a negative value that rounds to zero shows no sign. Date patterns: d dd ddd dddd
// m mm mmm mmmm yy yyyy h hh n nn s ss ("m" after h or before s is minutes), with pt-BR names ("fev",
// "segunda-feira"). Null and Empty give ""; a text that is not a number (or date, for a
// date pattern) comes back unchanged.
QString Formata(const QVariant& valor, const QString& padrao);

// The value in hexadecimal zero-filled to `largura`, its first digit turned into a letter
// ("0" -> "A" ... "F" -> "P"). A width too small raises GErro(6, "GHex", "Overflow").
QString GHex(qint32 valor, int largura);
// Reads back a GHex text as a 16-bit integer.
qint16 GHexParaInteiro(const QString& texto);

} // namespace zorv
