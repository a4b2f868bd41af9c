/*
 * Converts between numbers, dates and text under the rules of a VB-style runtime. Val reads the
 * leading number of a text. CStr and TextoNumero write numbers with 15 or 7 significant digits.
 * Formata picks a date or a numeric pattern from the pattern's letters and fills it in; a numeric
 * pattern may have three sections (positive, negative, zero) split by ";". The only state they
 * share is ctx(), which gives the decimal and grouping separators, and the regional date order.
 * Overflow raises GErro 6 and a Null given to CStr raises GErro 94.
 */
#include "Numeros.h"

#include "Ambiente.h"
#include "Contexto.h"
#include "GErro.h"
#include "VbDate.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace zorv {
namespace {

// Every overflow here raises this same error number, with the calling function's name as its
// source.
[[noreturn]] void EstouroNumeros(const char* origem) {
    throw GErro(6, QString::fromLatin1(origem), QStringLiteral("Overflow"));
}

// Only space, tab and line feed count as blanks, and Val skips them even between digits, so " 1 2
// 3" reads as 123.
bool EhEspacoDeVal(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// "&H" and "&O" integers: up to 16 bits they read as a signed 16-bit value, up to 32 bits as
// a signed 32-bit one, as the old runtime typed them.
double InteiroComBase(const QString& t, qsizetype i, int base) {
    // Unsigned 64 bits so the value can pass 32 bits before the check after each digit catches it.
    quint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (EhEspacoDeVal(QChar(c))) continue;
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        // The first character that is not a digit of the base ends the number: "&H1G" reads 1 and
        // "&O9" reads 0.
        if (d < 0 || d >= base) break;
        v = v * quint64(base) + quint64(d);
        if (v > 0xFFFFFFFFull) EstouroNumeros("Val");
    }
    // "&HFFFF" is 65535, which fits 16 bits and reads as -1; "&H10000" reads 65536; "&HFFFFFFFF"
    // reads -1 as a 32-bit value.
    if (v <= 0xFFFF) return double(qint16(quint16(v)));
    return double(qint32(quint32(v)));
}

// Significant digits and decimal exponent of |x| rounded to `digitos` significant digits:
// x = 0.d1d2... x 10^(exp+1).
struct Cientifico {
    QString digitos;
    int exp = 0;
};

Cientifico Decompoe(double x, int digitos) {
    char buf[64];
    // With digitos-1 decimals in scientific form, to_chars rounds to exactly digitos significant
    // digits: 1234.5 with 3 gives "1.23e+03", so the digits are "123" and exp is 3.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, digitos - 1);
    const std::string_view s(buf, r.ptr - buf);
    Cientifico c;
    const auto e = s.find('e');
    for (char ch : s.substr(0, e))
        if (ch >= '0' && ch <= '9') c.digitos += QLatin1Char(ch);
    // from_chars does not accept a leading '+', so the exponent's plus sign is skipped by hand.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), c.exp);
    return c;
}

// Number to text with `digitos` significant digits (15 for a double, 7 for a single).
QString TextoNumero(double v, int digitos) {
    // Infinity and NaN have no text and raise overflow under the name CStr.
    if (!std::isfinite(v)) EstouroNumeros("CStr");
    if (v == 0) return QStringLiteral("0");
    // A whole number of no more digits than asked is written as it stands: its digits, with
    // nothing to round (a counter's next value, a quantity of whole parts).
    static constexpr double kLimites[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // kLimites[digitos] is 10 to the power digitos, so 123456 with 15 digits is written directly
    // as "123456".
    if (digitos > 0 && digitos <= 15 && std::abs(v) < kLimites[digitos] && v == std::trunc(v))
        return QString::number(qint64(v));
    Cientifico c = Decompoe(v, digitos);
    // Trailing zeros added by the fixed digit count go: 0.5 gives "500000000000000", which becomes
    // "5".
    while (c.digitos.size() > 1 && c.digitos.endsWith(QLatin1Char('0')))
        c.digitos.chop(1);
    const QString sep = ctx().g_sep_decimal;
    QString r = v < 0 ? QStringLiteral("-") : QString();
    // Exponent form when exp is below -4 or reaches the digit count: 1.5e20 gives "1,5E+20" with a
    // comma separator, and 0.00001 gives "1E-05".
    if (c.exp < -4 || c.exp >= digitos) {
        r += c.digitos.at(0);
        if (c.digitos.size() > 1) r += sep + c.digitos.mid(1);
        r += QLatin1Char('E');
        r += QLatin1Char(c.exp < 0 ? '-' : '+');
        r += QStringLiteral("%1").arg(std::abs(c.exp), 2, 10, QLatin1Char('0'));
    } else if (c.exp < 0) {
        // Small values get leading zeros: 0.0012 has digits "12" and exp -3, which gives "0,0012".
        r += QLatin1Char('0') + sep + QString(-c.exp - 1, QLatin1Char('0')) + c.digitos;
    } else {
        // 1234.5 has digits "12345" and exp 3, so four integer digits and "1234,5";
        // 123.0000000000001 keeps only "123" and is written "123".
        const int inteiros = c.exp + 1;
        if (c.digitos.size() <= inteiros) {
            r += c.digitos + QString(inteiros - c.digitos.size(), QLatin1Char('0'));
        } else {
            r += c.digitos.left(inteiros) + sep + c.digitos.mid(inteiros);
        }
    }
    return r;
}

bool EhInteiro(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// A QByteArray counts as text, so CStr returns its toString and NumeroDoVariant reads it only when
// it is wholly numeric.
bool EhTexto(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar ||
           v.typeId() == QMetaType::QByteArray;
}

// The date part uses the regional order with two-digit day and month and a four-digit year; YMD
// takes VbDate's own text. The time is appended when present, and also when there is no date at
// all.
QString DataComoTexto(VbDate d) {
    const QDate data = d.Data();
    QString r;
    if (d.TemData()) {
        switch (OrdemDataRegional()) {
        case OrdemData::DMY:
            r = QString::asprintf("%02d/%02d/%04d", data.day(), data.month(), data.year());
            break;
        case OrdemData::MDY:
            r = QString::asprintf("%02d/%02d/%04d", data.month(), data.day(), data.year());
            break;
        case OrdemData::YMD:
            r = d.TextoData();
            break;
        }
    }
    if (d.TemHora() || !d.TemData()) {
        if (!r.isEmpty()) r += QLatin1Char(' ');
        r += d.TextoHora();
    }
    return r;
}

// A text that reads wholly as a number written with the program's separators.
std::optional<double> TextoNumerico(const QString& texto) {
    // Grouping separators are removed unless they equal the decimal one, then the decimal
    // separator becomes ".": with "," as decimal and "." for grouping, "1.234,5" becomes "1234.5".
    QString t = texto.trimmed();
    const QString dec = ctx().g_sep_decimal, mil = ctx().g_sep_list;
    if (!mil.isEmpty() && mil != dec) t.remove(mil);
    if (dec != QLatin1String(".")) t.replace(dec, QStringLiteral("."));
    // Accepts "5." and ".5" and a D exponent, but not "." alone or "&H" forms, so hexadecimal text
    // never counts as numeric here.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?$"));
    if (!numero.match(t).hasMatch()) return std::nullopt;
    try {
        return Val(t);
    } catch (const GErro&) { // beyond the double range: not a number the program can hold
        return std::nullopt;
    }
}

// Empty and Null have no number, True is -1, a date gives its day count, and text counts only when
// TextoNumerico reads all of it.
std::optional<double> NumeroDoVariant(const QVariant& v) {
    if (EhVazioVariant(v) || EhNulo(v)) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (auto d = DataDoVariant(v)) return d->Dias();
    if (EhTexto(v)) return TextoNumerico(v.toString());
    bool ok = false;
    const double x = v.toDouble(&ok);
    return ok ? std::optional<double>(x) : std::nullopt;
}

// --- Format: numbers -----------------------------------------------------------------

// |x| rounded half away from zero to `casas` decimals, over its 15 significant digits (so
// 2.675 shows as 2,68, as the user typed it). Integer digits without leading zeros.
struct Decimal {
    QString inteiro;
    QString fracao;
};

// For 2.675 with 2 decimals, the digits are "267500000000000" with exp 0 and manter is 3, so n is
// "267", and the next '5' rounds it to "268": inteiro "2", fracao "68". For 9.996, "999" carries
// to "1000", giving "10" and "00". For 0.004, manter is 0 and '4' is below 5, so n is empty and
// pads to "00".
Decimal Arredonda(double x, int casas) {
    // n: the value in units of 10^-casas, as decimal digits.
    QString n;
    if (x != 0) {
        const Cientifico c = Decompoe(x, 15);
        const int manter = c.exp + 1 + casas;
        if (manter <= 0) {
            if (manter == 0 && c.digitos.at(0) >= QLatin1Char('5')) n = QStringLiteral("1");
        } else if (manter >= c.digitos.size()) {
            n = c.digitos + QString(manter - c.digitos.size(), QLatin1Char('0'));
        } else {
            n = c.digitos.left(manter);
            if (c.digitos.at(manter) >= QLatin1Char('5')) {
                qsizetype i = n.size() - 1;
                for (; i >= 0 && n.at(i) == QLatin1Char('9'); --i)
                    n[i] = QLatin1Char('0');
                if (i < 0)
                    n.prepend(QLatin1Char('1'));
                else
                    n[i] = QChar(n.at(i).unicode() + 1);
            }
        }
    }
    if (n.size() < casas) n.prepend(QString(casas - n.size(), QLatin1Char('0')));
    Decimal d;
    d.inteiro = n.left(n.size() - casas);
    d.fracao = n.right(casas);
    // Below 1 the integer part ends up empty; FormataSecaoNumerica adds the zeros its pattern
    // requires.
    while (d.inteiro.startsWith(QLatin1Char('0')))
        d.inteiro.remove(0, 1);
    return d;
}

struct ItemPadrao {
    enum Tipo { Zero, Cerquilha, Ponto, Literal } tipo;
    QString texto;
};

// Splits one section into placeholders and literals; "," (grouping) and "%" are noted.
std::vector<ItemPadrao> ItensNumericos(const QString& secao, bool& agrupa, bool& porcento) {
    std::vector<ItemPadrao> itens;
    agrupa = porcento = false;
    bool ponto = false;
    for (qsizetype i = 0; i < secao.size(); ++i) {
        const QChar c = secao.at(i);
        if (c == QLatin1Char('0')) {
            itens.push_back({ItemPadrao::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            itens.push_back({ItemPadrao::Cerquilha, {}});
        } else if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            itens.push_back({ItemPadrao::Ponto, {}});
        } else if (c == QLatin1Char(',') && !ponto) {
            agrupa = true;
        } else if (c == QLatin1Char('%')) {
            porcento = true;
            itens.push_back({ItemPadrao::Literal, QStringLiteral("%")});
        } else if (c == QLatin1Char('\\') && i + 1 < secao.size()) {
            itens.push_back({ItemPadrao::Literal, QString(secao.at(++i))});
        } else if (c == QLatin1Char('"')) {
            const qsizetype f = secao.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype fim = f < 0 ? secao.size() : f;
            itens.push_back({ItemPadrao::Literal, secao.mid(i + 1, fim - i - 1)});
            i = fim;
        } else {
            itens.push_back({ItemPadrao::Literal, QString(c)});
        }
    }
    return itens;
}

QString FormataSecaoNumerica(double x, const QString& secao) {
    bool agrupa = false, porcento = false;
    const auto itens = ItensNumericos(secao, agrupa, porcento);
    // "%" scales the value by 100 first: "0%" with 0.125 rounds 12.5 to "13" and writes "13%".
    if (porcento) x *= 100;

    // Integer placeholders, and decimal ones after the point.
    qsizetype posPonto = -1, primeiroDigito = -1, ultimoInteiro = -1;
    int casas = 0, casasMinimas = 0, inteirosMinimos = 0;
    bool viuZero = false;
    // Integer placeholders from the first "0" onward are all required: "#0#" needs two digits and
    // "#,##0" needs one. casasMinimas is the position of the last "0" after the point, so "0.0#"
    // writes 1 as "1,0" and 1.25 as "1,25".
    for (qsizetype i = 0; i < qsizetype(itens.size()); ++i) {
        const auto t = itens[i].tipo;
        if (t == ItemPadrao::Ponto) {
            posPonto = i;
            if (primeiroDigito < 0) primeiroDigito = i;
        } else if (t == ItemPadrao::Zero || t == ItemPadrao::Cerquilha) {
            if (primeiroDigito < 0) primeiroDigito = i;
            if (posPonto < 0) {
                ultimoInteiro = i;
                viuZero = viuZero || t == ItemPadrao::Zero;
                if (viuZero) ++inteirosMinimos;
            } else {
                ++casas;
                if (t == ItemPadrao::Zero) casasMinimas = casas;
            }
        }
    }
    if (primeiroDigito < 0) { // no placeholder: the pattern is all literal
        QString r;
        for (const auto& it : itens)
            r += it.texto;
        return r;
    }

    // The value is rounded to every decimal placeholder, then trailing zeros are dropped down to
    // the last required "0".
    Decimal d = Arredonda(x, casas);
    while (d.fracao.size() > casasMinimas && d.fracao.endsWith(QLatin1Char('0')))
        d.fracao.chop(1);
    QString inteiro = d.inteiro;
    if (inteiro.size() < inteirosMinimos)
        inteiro.prepend(QString(inteirosMinimos - inteiro.size(), QLatin1Char('0')));

    // Integer digits fill the integer placeholders from the right; what is left over goes
    // before the first one. Literals between placeholders stay in place.
    qsizetype resta = inteiro.size();
    // The integer placeholders end at the point, or just after the last one when there is no
    // point.
    const qsizetype fimInteiro = posPonto >= 0 ? posPonto : ultimoInteiro + 1;
    qsizetype primeiroInteiro = -1;
    // When the point comes before any integer placeholder, as in ".00", none is found and the
    // whole integer part is written as it is: 0.5 gives ",50" and 12.5 gives "12,50".
    for (qsizetype i = primeiroDigito; i < fimInteiro; ++i)
        if (itens[i].tipo != ItemPadrao::Literal) {
            primeiroInteiro = i;
            break;
        }
    QString corpoInteiro;
    if (primeiroInteiro >= 0) {
        // Walking from the right, "00-00" with 12345 gives 5, 4, the "-", 3, and then the first
        // placeholder takes "12": "123-45". A "#" left with no digit writes nothing.
        for (qsizetype i = fimInteiro - 1; i >= primeiroInteiro; --i) {
            if (itens[i].tipo == ItemPadrao::Literal) {
                corpoInteiro.prepend(itens[i].texto);
            } else if (i == primeiroInteiro) {
                corpoInteiro.prepend(inteiro.left(resta));
                resta = 0;
            } else if (resta > 0) {
                corpoInteiro.prepend(inteiro.at(--resta));
            }
        }
    } else {
        corpoInteiro = inteiro;
    }
    // Literal characters in the run are copied without being counted, so 1234567 with "#,##0"
    // becomes "1.234.567" when g_sep_list is ".".
    if (agrupa) {
        // Grouping applies to the run of digits; separators go every three from the right.
        QString agrupado;
        const QString mil = ctx().g_sep_list;
        int contador = 0;
        for (qsizetype i = corpoInteiro.size() - 1; i >= 0; --i) {
            const QChar c = corpoInteiro.at(i);
            if (c.isDigit()) {
                if (contador > 0 && contador % 3 == 0) agrupado.prepend(mil);
                ++contador;
            }
            agrupado.prepend(c);
        }
        corpoInteiro = agrupado;
    }

    // Literals before the first placeholder come first. After the integer body, the point writes
    // the decimal separator, and each decimal placeholder takes the next kept fraction digit or
    // nothing.
    QString r;
    for (qsizetype i = 0; i < primeiroDigito; ++i)
        r += itens[i].texto;
    r += corpoInteiro;
    qsizetype usadas = 0;
    for (qsizetype i = std::max(fimInteiro, primeiroDigito); i < qsizetype(itens.size()); ++i) {
        const auto& it = itens[i];
        if (it.tipo == ItemPadrao::Ponto) {
            r += ctx().g_sep_decimal;
        } else if (it.tipo == ItemPadrao::Literal) {
            r += it.texto;
        } else if (posPonto >= 0 && i > posPonto) {
            if (usadas < d.fracao.size()) r += d.fracao.at(usadas++);
        }
    }
    return r;
}

// Splits on ";" outside quotes. A backslash pair stays together, so "\;" does not split. The
// result always has at least one section, which is empty for an empty pattern.
QStringList Secoes(const QString& padrao) {
    QStringList secoes;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == QLatin1Char('"')) aspas = !aspas;
        if (c == QLatin1Char('\\') && i + 1 < padrao.size()) {
            atual += c;
            atual += padrao.at(++i);
            continue;
        }
        if (c == QLatin1Char(';') && !aspas) {
            secoes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    secoes << atual;
    return secoes;
}

// True when every digit is 0, whatever the separators and literals, so -0.001 with "0.00" shows
// "0,00" rather than "-0,00".
bool SoZeros(const QString& s) {
    for (const QChar c : s)
        if (c.isDigit() && c != QLatin1Char('0')) return false;
    return true;
}

// The zero section applies only when x is exactly 0. The negative section receives the magnitude
// and writes its own marks: "0.00;(0.00)" with -1.5 gives "(1,50)". Empty sections fall back to
// the first.
QString FormataNumero(double x, const QString& padrao) {
    const QStringList secoes = Secoes(padrao);
    if (secoes.size() >= 3 && x == 0 && !secoes.at(2).isEmpty()) return FormataSecaoNumerica(0, secoes.at(2));
    if (secoes.size() >= 2 && x < 0 && !secoes.at(1).isEmpty()) return FormataSecaoNumerica(-x, secoes.at(1));
    const QString r = FormataSecaoNumerica(std::fabs(x), secoes.at(0));
    // A negative value that rounds to zero shows no sign.
    if (x < 0 && !SoZeros(r)) return QLatin1Char('-') + r;
    return r;
}

// --- Format: dates -------------------------------------------------------------------

bool EhLetraDeData(QChar c) {
    switch (c.toLower().unicode()) {
    case 'd':
    case 'm':
    case 'y':
    case 'h':
    case 'n':
    case 's':
        return true;
    default:
        return false;
    }
}

// A date pattern has at least one of d, m, y, h, n or s outside quotes and escapes, and no "0" or
// "#": "dd/mm/yyyy" is a date pattern, "0.00 h" is a numeric one.
bool EhPadraoData(const QString& padrao) {
    bool temLetra = false;
    bool aspas = false;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == QLatin1Char('"')) aspas = !aspas;
        if (aspas) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        if (EhLetraDeData(c)) temLetra = true;
    }
    return temLetra;
}

struct Pedaco {
    QChar letra; // 0 for a literal
    int repeticoes = 0;
    QString texto;
};

QString FormataDataPadrao(VbDate d, const QString& padrao) {
    std::vector<Pedaco> pedacos;
    // A run of one letter in any case becomes one piece with its count: "dd/MM/yyyy" gives d×2,
    // "/", m×2, "/", y×4.
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (EhLetraDeData(c)) {
            const QChar l = c.toLower();
            int n = 1;
            while (i + 1 < padrao.size() && padrao.at(i + 1).toLower() == l) {
                ++n;
                ++i;
            }
            pedacos.push_back({l, n, {}});
        } else if (c == QLatin1Char('\\') && i + 1 < padrao.size()) {
            pedacos.push_back({QChar(), 0, QString(padrao.at(++i))});
        } else if (c == QLatin1Char('"')) {
            const qsizetype f = padrao.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype fim = f < 0 ? padrao.size() : f;
            pedacos.push_back({QChar(), 0, padrao.mid(i + 1, fim - i - 1)});
            i = fim;
        } else {
            pedacos.push_back({QChar(), 0, QString(c)});
        }
    }
    const QDate data = d.Data();
    const QTime hora = d.Hora();
    auto doisDigitos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString r;
    QChar anterior;
    for (size_t i = 0; i < pedacos.size(); ++i) {
        const Pedaco& p = pedacos[i];
        if (p.letra.isNull()) {
            r += p.texto;
            continue;
        }
        const int n = p.repeticoes;
        switch (p.letra.unicode()) {
        // One or two d's give the day, three the short weekday name, four the full one, and five
        // or more the whole date as DataComoTexto writes it. dayOfWeek()%7+1 turns Qt's
        // Monday=1..Sunday=7 into Sunday=1..Saturday=7.
        case 'd':
            if (n == 1)
                r += QString::number(data.day());
            else if (n == 2)
                r += doisDigitos(data.day());
            else if (n == 3)
                r += NomeDiaSemana(data.dayOfWeek() % 7 + 1, true);
            else if (n == 4)
                r += NomeDiaSemana(data.dayOfWeek() % 7 + 1, false);
            else
                r += DataComoTexto(VbDate::DeData(data));
            break;
        case 'm': {
            QChar seguinte;
            for (size_t j = i + 1; j < pedacos.size(); ++j)
                if (!pedacos[j].letra.isNull()) {
                    seguinte = pedacos[j].letra;
                    break;
                }
            // An "m" or "mm" means minutes when the previous letter piece is "h" or the next one
            // is "s", with literals skipped: "hh:mm" and "mm:ss" give minutes, "dd/mm" gives the
            // month. Three m's give the short month name, four or more the full one.
            const bool minutos = n <= 2 && (anterior == QLatin1Char('h') || seguinte == QLatin1Char('s'));
            if (minutos)
                r += n == 1 ? QString::number(hora.minute()) : doisDigitos(hora.minute());
            else if (n == 1)
                r += QString::number(data.month());
            else if (n == 2)
                r += doisDigitos(data.month());
            else
                r += NomeMes(data.month(), n == 3);
            break;
        }
        // One y gives the day of the year, two or three the last two digits of the year, and four
        // or more the year padded to four digits.
        case 'y':
            if (n == 1)
                r += QString::number(data.dayOfYear());
            else if (n <= 3)
                r += doisDigitos(data.year() % 100);
            else
                r += QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
            r += n == 1 ? QString::number(hora.hour()) : doisDigitos(hora.hour());
            break;
        case 'n':
            r += n == 1 ? QString::number(hora.minute()) : doisDigitos(hora.minute());
            break;
        case 's':
            r += n == 1 ? QString::number(hora.second()) : doisDigitos(hora.second());
            break;
        }
        anterior = p.letra;
    }
    return r;
}

} // namespace

// Empty is an invalid QVariant, which is a different thing from Null.
bool EhVazioVariant(const QVariant& v) {
    return !v.isValid();
}

bool SemValor(const QVariant& v) {
    return EhVazioVariant(v) || EhNulo(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool VariantNumerico(const QVariant& v) {
    return EhInteiro(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// An invalid variant is Empty, not Null. Null is a nullptr variant, one QVariant reports null, or
// a null date, time or date-time.
bool EhNulo(const QVariant& v) {
    if (!v.isValid()) return false;
    if (v.typeId() == QMetaType::Nullptr || v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isNull();
    case QMetaType::QTime:
        return v.toTime().isNull();
    case QMetaType::QDateTime:
        return v.toDateTime().isNull();
    default:
        return false;
    }
}

// Reads the longest leading number and ignores whatever follows; no digits gives 0. " 1 2.5e2abc"
// reads as 1250.
double Val(const QString& texto) {
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto pula = [&] {
        while (i < n && EhEspacoDeVal(texto.at(i)))
            ++i;
    };
    pula();
    if (i < n && texto.at(i) == QLatin1Char('&')) {
        ++i;
        pula();
        if (i >= n) return 0;
        const QChar b = texto.at(i).toUpper();
        if (b == QLatin1Char('H')) return InteiroComBase(texto, i + 1, 16);
        if (b == QLatin1Char('O')) return InteiroComBase(texto, i + 1, 8);
        return 0;
    }
    bool negativo = false;
    if (i < n && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) {
        negativo = texto.at(i) == QLatin1Char('-');
        ++i;
    }
    std::string digitos;    // significant digits, leading zeros dropped
    long long expoente = 0; // power of ten applied to `digitos`
    bool algum = false, ponto = false;
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (EhEspacoDeVal(c)) continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            algum = true;
            // Leading zeros are dropped and each digit after the point lowers the exponent:
            // "012.34" gives digits "1234" with exponent -2.
            if (!digitos.empty() || c != QLatin1Char('0')) digitos += char(c.unicode());
            if (ponto) --expoente;
        } else if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (!algum) return 0;
    if (i < n) {
        const QChar e = texto.at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            ++i;
            pula();
            bool expNegativo = false;
            if (i < n && (texto.at(i) == QLatin1Char('-') || texto.at(i) == QLatin1Char('+'))) {
                expNegativo = texto.at(i) == QLatin1Char('-');
                ++i;
            }
            long long ex = 0;
            for (; i < n; ++i) {
                const QChar c = texto.at(i);
                if (EhEspacoDeVal(c)) continue;
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
                // Exponent digits are clamped so a long run cannot overflow long long; the
                // magnitude check below decides the result.
                ex = std::min<long long>(ex * 10 + (c.unicode() - '0'), 100000000);
            }
            expoente += expNegativo ? -ex : ex;
        }
    }
    if (digitos.empty()) return 0;
    // Magnitude well outside the double range is decided without parsing.
    const long long magnitude = expoente + static_cast<long long>(digitos.size());
    // Digit count plus exponent bounds the decimal exponent: "1e500" has magnitude 501 and
    // overflows, while "1e-500" reads as 0.
    if (magnitude < -400) return 0;
    if (magnitude > 400) EstouroNumeros("Val");
    const std::string s = digitos + "e" + std::to_string(expoente);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Close to the double limits, from_chars reports out of range: a positive magnitude raises
    // overflow, a negative one gives 0.
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) EstouroNumeros("Val");
        return 0;
    }
    // Returning before the sign is applied makes "-0" read as 0 and never as a negative zero.
    if (v == 0) return 0;
    return negativo ? -v : v;
}

// "." is taken as grouping and dropped, and "," becomes the point: "1.234,5" reads as 1234.5.
double ValorComVirgula(const QString& texto) {
    QString t = texto;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Val(t);
}

double ValorNumerico(const QString& texto) {
    if (ctx().g_sep_decimal == QLatin1String(",")) return ValorComVirgula(texto);
    QString t = texto;
    t.remove(QLatin1Char(','));
    return Val(t);
}

QVariant ValorOuNulo(const QString& texto) {
    // Empty text gives a 16-bit integer 0; any other text gives a double read under the context's
    // separators.
    if (texto.isEmpty()) return QVariant::fromValue<qint16>(0);
    return QVariant(ValorNumerico(texto));
}

// Empty, Null, text of spaces only (including empty text), a date no later than the limit, False,
// and numeric zero all count as empty.
bool Vazio(const QVariant& valor) {
    if (EhVazioVariant(valor) || EhNulo(valor)) return true;
    if (EhTexto(valor)) {
        const QString s = valor.toString();
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c == QLatin1Char(' '); });
    }
    if (auto d = DataDoVariant(valor)) {
        static const auto dataVaziaDMY = VbDate::DeData(QDate(100, 1, 2));
        static const auto dataVaziaMDY = VbDate::DeData(QDate(100, 2, 1));
        // "2/1/100" read in the regional order: day first only in a day-first setting.
        const VbDate limite = OrdemDataRegional() == OrdemData::DMY ? dataVaziaDMY : dataVaziaMDY;
        return d->Dias() <= limite.Dias();
    }
    if (valor.typeId() == QMetaType::Bool) return !valor.toBool();
    bool ok = false;
    const double x = valor.toDouble(&ok);
    return ok && x == 0;
}

// Starts from 0, so a list of only negative or unreadable values gives 0; values with no number
// are skipped.
float MaiorValor(const QVariantList& valores) {
    float maior = 0;
    for (const QVariant& v : valores) {
        const auto x = NumeroDoVariant(v);
        if (x && *x > maior) maior = float(*x);
    }
    return maior;
}

QString CStr(double valor) {
    return TextoNumero(valor, 15);
}

// Empty gives empty text and Null raises error 94. Booleans become Portuguese words. Unsigned long
// values are written unsigned so they keep values above the qint64 range. Float uses 7 significant
// digits.
QString CStr(const QVariant& valor) {
    if (EhVazioVariant(valor)) return {};
    if (EhNulo(valor)) throw GErro(94, QStringLiteral("CStr"), QStringLiteral("Invalid use of Null"));
    if (EhTexto(valor)) return valor.toString();
    if (valor.typeId() == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    if (EhInteiro(valor)) {
        if (valor.typeId() == QMetaType::ULongLong || valor.typeId() == QMetaType::ULong)
            return QString::number(valor.toULongLong());
        return QString::number(valor.toLongLong());
    }
    if (valor.typeId() == QMetaType::Float) return TextoNumero(valor.toFloat(), 7);
    if (valor.typeId() == QMetaType::Double) return TextoNumero(valor.toDouble(), 15);
    if (auto d = DataDoVariant(valor)) return DataComoTexto(*d);
    return valor.toString();
}

// With a date pattern, a date is used as it is, text goes through CDate and other values are read
// as day counts; anything that gives no valid date is written by CStr, and so is a value with no
// finite number under a numeric pattern.
QString Formata(const QVariant& valor, const QString& padrao) {
    if (EhVazioVariant(valor) || EhNulo(valor)) return {};
    if (padrao.isEmpty()) return CStr(valor);
    if (EhPadraoData(padrao)) {
        std::optional<VbDate> d = DataDoVariant(valor);
        if (!d && EhTexto(valor)) d = CDate(valor.toString());
        if (!d && !EhTexto(valor))
            if (auto x = NumeroDoVariant(valor)) d = VbDate(*x);
        if (!d || !d->Valida()) return CStr(valor);
        return FormataDataPadrao(*d, padrao);
    }
    const auto x = NumeroDoVariant(valor);
    if (!x || !std::isfinite(*x)) return CStr(valor);
    return FormataNumero(*x, padrao);
}

// Hexadecimal of the 32-bit pattern, padded with zeros to largura, with the first digit turned
// into a letter from 'A' (0) to 'P' (15): GHex(26, 4) gives "001A", then "A01A".
QString GHex(qint32 valor, int largura) {
    const QString hex = QString::number(quint32(valor), 16).toUpper();
    if (largura < hex.size()) throw GErro(6, QStringLiteral("GHex"), QStringLiteral("Overflow"));
    QString r = QString(largura - hex.size(), QLatin1Char('0')) + hex;
    const int primeiro = QString(r.at(0)).toInt(nullptr, 16);
    r[0] = QChar(primeiro + 65);
    return r;
}

// Reverses GHex: "A01A" becomes "&H001A", which is 26, and "PFFF" becomes "&HFFFF", which Val
// reads as -1. Results outside 16 bits raise overflow.
qint16 GHexParaInteiro(const QString& texto) {
    if (texto.isEmpty())
        throw GErro(5, QStringLiteral("GHexParaInteiro"),
                    QStringLiteral("Invalid procedure call or argument"));
    const int primeiro = texto.at(0).unicode() - 65;
    const QString digito = primeiro < 0 ? QString::number(quint16(qint16(primeiro)), 16).toUpper()
                                        : QString::number(primeiro, 16).toUpper();
    const double v = Val(QStringLiteral("&H") + digito + texto.mid(1));
    if (v < -32768 || v > 32767)
        throw GErro(6, QStringLiteral("GHexParaInteiro"), QStringLiteral("Overflow"));
    return qint16(v);
}

} // namespace zorv
