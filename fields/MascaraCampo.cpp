/*
 * Implements the mask routines of MascaraCampo. Parse reduces a mask to EffectiveMask plus flags,
 * and EhLiteral, Aceita, StripLiterals and InsertLiterals read those position by position while a
 * field is typed in. A numeric mask becomes a run of "9" whose layout lives in IntDigits,
 * DecDigits and GroupThousands. FormataNumero, AjustaDigitacao and Agrupa rebuild numbers from
 * those counts with the decimal and thousands separators taken from ctx(). Every other member
 * reads what Parse leaves, so Parse runs whenever the mask or data type changes.
 */
#include "MascaraCampo.h"

#include <QRegularExpression>
#include <algorithm>

#include "Contexto.h"
#include "Numeros.h"
#include "Textos.h"
#include "Win1252.h"

namespace zorv {

namespace {

// The full literal set. EhLiteral narrows it by data type, while EhLiteralCompleto always uses all
// of it.
const QString kLiterais = QStringLiteral(".,-+$/\\()[]{}:");

QString SemBrancosEsquerda(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

bool EhDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool EhImprimivel(QChar c) {
    const ushort u = c.unicode();
    return u >= 32 && u != 127;
}

// Letters as the mask knows them: the Windows-1252 codes 65-90, 97-122, 192-220 and 224-252.
bool EhLetra(QChar c) {
    const int k = CodigoWin1252(c);
    return (k >= 65 && k <= 90) || (k >= 97 && k <= 122) || (k >= 192 && k <= 220) || (k >= 224 && k <= 252);
}

QChar Maiuscula(QChar c) {
    return Maiusculas(QString(c)).at(0);
}

// When toLower yields more than one UTF-16 unit the character is kept unchanged, so the result is
// always a single QChar.
QChar Minuscula(QChar c) {
    const QString m = QString(c).toLower();
    return m.size() == 1 ? m.at(0) : c;
}

} // namespace

// Mascara and DataType are left as they are; only the parse results are reset.
void MascaraCampo::Limpa() {
    EffectiveMask.clear();
    ForceUpper = ForceLower = LettersOnly = GroupThousands = false;
    IntDigits = DecDigits = 0;
}

void MascaraCampo::Parse(const QString& mascara, int dataType) {
    Mascara = mascara;
    DataType = dataType;
    Limpa();
    QString m = mascara;
    // Only one "I", and only at the very start, is dropped before the "@" prefixes are read.
    if (m.startsWith(QLatin1Char('I'))) m.remove(0, 1);
    // Each known "@" prefix is removed with the blanks after it, and an unknown "@x" drops just
    // its two characters. For example, "@! @A 99" sets ForceUpper and LettersOnly and leaves "99".
    for (;;) {
        const QString t = SemBrancosEsquerda(m);
        if (!t.startsWith(QLatin1Char('@'))) break;
        m = t;
        if (m.startsWith(QLatin1String("@!"))) {
            ForceUpper = true;
            m = SemBrancosEsquerda(m.mid(2));
        } else if (m.startsWith(QLatin1String("@a"))) {
            ForceLower = true;
            m = SemBrancosEsquerda(m.mid(2));
        } else if (m.startsWith(QLatin1String("@A"))) {
            LettersOnly = true;
            m = SemBrancosEsquerda(m.mid(2));
        } else {
            m = m.mid(2);
        }
    }
    // Dots are counted as thousands marks and the comma as the decimal point, whatever the
    // program's separators. For example, "999.999,99" gives IntDigits 6, DecDigits 2 and
    // GroupThousands true, and EffectiveMask becomes ten "9"s, one per character of the mask.
    if (Numerico()) {
        const qsizetype total = m.size();
        QString semPontos = m;
        semPontos.remove(QLatin1Char('.'));
        const qsizetype virgula = semPontos.indexOf(QLatin1Char(','));
        if (virgula >= 0) {
            IntDigits = int(virgula);
            DecDigits = int(semPontos.size() - virgula - 1);
        } else {
            IntDigits = int(semPontos.size());
        }
        GroupThousands = semPontos.size() != total;
        m = QString(total, QLatin1Char('9'));
    } else if (DataType == 2) {
        // A run of three or more month letters becomes "!" followed by one fewer "a", keeping its
        // length, and then the other date and time letters become "9". A format such as
        // "dd/mmm/yyyy" ends as "99/!aa/9999".
        m = MascaraParaFormato(m);
        static const QRegularExpression mes(QStringLiteral("[mM]{3,}"));
        QRegularExpressionMatch r;
        while ((r = mes.match(m)).hasMatch())
            m.replace(r.capturedStart(), r.capturedLength(),
                      QLatin1Char('!') + QString(r.capturedLength() - 1, QLatin1Char('a')));
        for (QChar& c : m)
            if (QStringLiteral("dmyhsDMYHS").contains(c)) c = QLatin1Char('9');
    }
    EffectiveMask = m;
}

bool MascaraCampo::EhLiteralCompleto(QChar c) {
    return c == QLatin1Char(' ') || kLiterais.contains(c);
}

bool MascaraCampo::EhLiteral(QChar c) const {
    // In "(99)#9999-9999" a blank at the "#" is a value, so any mask with "#" stops treating the
    // blank as a literal.
    if (c == QLatin1Char(' ')) return !EffectiveMask.contains(QLatin1Char('#'));
    // For numbers only "$/\()[]{}:" and the blank remain literals.
    if (Numerico() && QStringLiteral(".,-+").contains(c)) return false;
    return kLiterais.contains(c);
}

bool MascaraCampo::TemLiteral() const {
    for (const QChar c : EffectiveMask)
        if (EhLiteral(c)) return true;
    return false;
}

QChar MascaraCampo::Posicao(int p) const {
    // Returning "X" past the end lets Aceita take any printable character there.
    return p >= 1 && p <= EffectiveMask.size() ? EffectiveMask.at(p - 1) : QLatin1Char('X');
}

int MascaraCampo::PosicoesLivres() const {
    int n = 0;
    for (const QChar c : EffectiveMask)
        if (!EhLiteral(c)) ++n;
    return n;
}

// Text position i is checked against mask position i. Characters before `inicio` (1-based) are
// kept whatever they are, and characters past the mask's end are removed only when they are the
// placeholder. For example, mask "(99)9999" with text "(11)3456" and inicio 1 gives "113456".
QString MascaraCampo::StripLiterals(const QString& texto, int inicio) const {
    const int manter = std::max(0, inicio - 1);
    const auto sai = [&](qsizetype i) {
        const QChar c = texto.at(i);
        if (c == kMarcador) return true;
        if (i < EffectiveMask.size() && EhLiteral(c))
            return !(c == QLatin1Char(' ') && QStringLiteral("Aa!X#").contains(EffectiveMask.at(i)));
        return false;
    };
    // Up to the first character taken out the text stays as it is: one with none comes back
    // shared, without a copy built character by character.
    qsizetype i = manter;
    while (i < texto.size() && !sai(i))
        ++i;
    if (i >= texto.size()) return texto;
    QString r = texto.left(i);
    for (; i < texto.size(); ++i)
        if (!sai(i)) r += texto.at(i);
    return r;
}

QString MascaraCampo::MascaraPara(qsizetype caracteres) const {
    // Only optional digits are dropped: a mask without them stays whole.
    if (!EffectiveMask.contains(QLatin1Char('#'))) return EffectiveMask;
    QString m = EffectiveMask;
    qsizetype i = 0;
    // A text at least as long as the free positions removes nothing. After each removal, index i
    // already points at the next character, so the search goes on from there.
    for (qsizetype faltam = PosicoesLivres() - caracteres; faltam > 0; --faltam) {
        i = m.indexOf(QLatin1Char('#'), i);
        if (i < 0) break;
        m.remove(i, 1);
    }
    return m;
}

// With n above 0 the whole mask is used and the first n characters are taken as already laid out.
// Once a literal is written, mp runs ahead of i by the literals inserted. At most one literal goes
// before each character, and literals after the last character are not written. For example,
// "1134567890" under "(99)9999-9999" becomes "(11)3456-7890".
QString MascaraCampo::InsertLiterals(const QString& texto, int n) const {
    const QString mascara = n == 0 ? MascaraPara(texto.size()) : EffectiveMask;
    const auto literal = [&](qsizetype mp) {
        return mp < mascara.size() && EhLiteralCompleto(mascara.at(mp));
    };
    // Until the first literal goes in, text and mask advance together: the text before it is
    // kept as it is, and a text that meets none comes back shared.
    qsizetype i = n;
    while (i < texto.size() && !literal(i))
        ++i;
    if (i >= texto.size()) return texto;
    QString r = texto.left(i);
    qsizetype mp = i; // 0-based position in the mask
    for (; i < texto.size(); ++i) {
        if (literal(mp)) {
            r += mascara.at(mp);
            ++mp;
        }
        r += texto.at(i);
        ++mp;
    }
    return r;
}

std::optional<QChar> MascaraCampo::Aceita(QChar m, QChar c, bool inFilter) const {
    switch (m.unicode()) {
    // In a numeric mask "9" also takes the minus sign, turns "," or "." into the first character
    // of the program's decimal separator, and takes "*" only in a filter.
    case '9':
        if (EhDigito(c)) return c;
        if (Numerico()) {
            if (c == QLatin1Char('-')) return c;
            if (c == QLatin1Char(',') || c == QLatin1Char('.')) return ctx().g_sep_decimal.at(0);
            if (c == QLatin1Char('*') && inFilter) return c;
        }
        return std::nullopt;
    case '#':
        if (EhDigito(c) || c == QLatin1Char(' ')) return c;
        return std::nullopt;
    case 'A':
    case 'N':
        // "N" takes digits as well as letters. ForceLower is not applied at "A" or "N".
        if (EhLetra(c) || c == QLatin1Char(' ') || (m == QLatin1Char('N') && EhDigito(c)))
            return ForceUpper ? Maiuscula(c) : c;
        return std::nullopt;
    case '!':
        if (EhImprimivel(c)) return Maiuscula(c);
        return std::nullopt;
    case 'a':
        if (EhImprimivel(c)) return ForceUpper ? Maiuscula(c) : Minuscula(c);
        return std::nullopt;
    case 'X':
        if (!EhImprimivel(c)) return std::nullopt;
        if (ForceUpper) return Maiuscula(c);
        if (ForceLower) return Minuscula(c);
        return c;
    default:
        return std::nullopt;
    }
}

QString MascaraCampo::Agrupa(const QString& inteiro) {
    // The greedy "0*" always leaves at least one digit, so "000" becomes "0". "-001234567" with
    // "." as g_sep_list becomes "-1.234.567", because a mark goes before every digit whose count
    // of following digits is a multiple of three.
    static const QRegularExpression digitos(QStringLiteral("^(-?)0*(\\d+)$"));
    const QString mil = ctx().g_sep_list;
    const QRegularExpressionMatch r = digitos.match(inteiro);
    if (r.hasMatch()) {
        const QString d = r.captured(2);
        QString g;
        for (qsizetype i = 0; i < d.size(); ++i) {
            if (i > 0 && (d.size() - i) % 3 == 0) g += mil;
            g += d.at(i);
        }
        return r.captured(1) + g;
    }
    // A text that is not plain digits goes through Formata, and the minus sign is put back if
    // Formata dropped it.
    QString f = Formata(inteiro, QStringLiteral("#,##0"));
    if (inteiro.startsWith(QLatin1Char('-')) && !f.startsWith(QLatin1Char('-'))) f.prepend(QLatin1Char('-'));
    return f;
}

QString SemExpoente(const QString& texto, const QString& sepDecimal) {
    // Called for every number shown; most have no exponent and need no pattern at all.
    if (!texto.contains(QLatin1Char('E'), Qt::CaseInsensitive)) return texto;
    // The pattern is built on each call because the separator is a parameter. A text with an
    // exponent but no mantissa digits comes back unchanged.
    const QRegularExpression expoente(QStringLiteral("^\\s*([+-]?)(\\d*)(?:%1(\\d*))?[eE]([+-]?)(\\d+)\\s*$")
                                          .arg(QRegularExpression::escape(sepDecimal)));
    const QRegularExpressionMatch r = expoente.match(texto);
    if (!r.hasMatch() || (r.captured(2).isEmpty() && r.captured(3).isEmpty())) return texto;
    QString digitos = r.captured(2) + r.captured(3);
    // ponto is where the decimal point lands in digitos. For "1,5E-05": digitos "15", ponto 1 - 5
    // = -4, four zeros go in front, and the result is "0,000015". For "1E+16": ponto 17, sixteen
    // zeros are padded, and the result is "10000000000000000".
    int ponto =
        int(r.captured(2).size()) + (r.captured(4) == QLatin1String("-") ? -1 : 1) * r.captured(5).toInt();
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, QLatin1Char('0')));
        ponto = 0;
    }
    if (ponto > digitos.size()) digitos += QString(ponto - digitos.size(), QLatin1Char('0'));
    QString inteiro = digitos.left(ponto);
    while (inteiro.size() > 1 && inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (inteiro.isEmpty()) inteiro = QStringLiteral("0");
    QString fracao = digitos.mid(ponto);
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    return r.captured(1) + inteiro + (fracao.isEmpty() ? QString() : sepDecimal + fracao);
}

QString MascaraCampo::FormataNumero(const QString& texto) const {
    const QString sep = ctx().g_sep_decimal, mil = ctx().g_sep_list;
    QString t = texto;
    const QString semExpoente = SemExpoente(t, sep);
    if (semExpoente != t) {
        const bool pequeno = t.contains(QLatin1String("E-"), Qt::CaseInsensitive);
        t = semExpoente;
        // For example, "1E-10" with DecDigits 2 is cut to "0,00", has no digit 1 to 9, becomes
        // "0", and the decimals step below turns it into "0,00".
        if (pequeno) {
            // Only the digits within the mask's decimals are kept; none of them left is zero.
            const qsizetype i = t.indexOf(sep);
            if (i >= 0) t = DecDigits > 0 ? t.left(i + sep.size() + DecDigits) : t.left(i);
            bool algum = false;
            for (const QChar c : t)
                if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) algum = true;
            if (!algum) t = QStringLiteral("0");
        }
    }
    const qsizetype i = t.indexOf(sep);
    QString inteiro = i < 0 ? t : t.left(i);
    // A value keeps every integer digit: a mask narrower than the value never changes it.
    if (IntDigits > 0) inteiro.remove(mil);
    if (GroupThousands) inteiro = Agrupa(inteiro);
    QString r = inteiro;
    // "3,149" with DecDigits 2 gives "3,14", and "3" gives "3,00". With DecDigits 0 any decimals
    // are dropped.
    if (DecDigits > 0) {
        QString decimais = i < 0 ? QString() : t.mid(i + sep.size());
        decimais.remove(mil);
        r += sep + decimais.left(DecDigits).leftJustified(DecDigits, QLatin1Char('0'));
    }
    // A negative value whose shown digits are all zero shows no sign, as Formata does.
    if (r.startsWith(QLatin1Char('-')) && std::none_of(r.begin(), r.end(), [](QChar c) {
            return c >= QLatin1Char('1') && c <= QLatin1Char('9');
        }))
        r.remove(0, 1);
    return r;
}

QString MascaraCampo::AjustaDigitacao(const QString& t, const QString& antes, int& p, bool teclaMenos) const {
    const QString sep = ctx().g_sep_decimal, mil = ctx().g_sep_list;
    const qsizetype i = t.indexOf(sep);
    QString inteiro = i < 0 ? t : t.left(i);
    // The caret moves by the change in the number of marks. For example, before "123.456", typing
    // "7" at the end gives "1.234.567" with one more mark, so p goes from 8 to 9. A typed minus
    // key adds one more.
    if (GroupThousands) {
        const int marcasAntes = int(antes.count(mil));
        inteiro.remove(mil);
        // left() counts the sign as one of IntDigits.
        if (IntDigits > 0) inteiro = inteiro.left(IntDigits);
        inteiro = Agrupa(inteiro);
        p += int(inteiro.count(mil)) - marcasAntes + (teclaMenos ? 1 : 0);
    } else if (IntDigits > 0) {
        inteiro = inteiro.left(IntDigits);
    }
    QString resto = i < 0 ? QString() : t.mid(i);
    resto.remove(mil);
    // The separator survives even with DecDigits 0, since left() keeps sep.size() characters plus
    // the decimals.
    return inteiro + resto.left(sep.size() + std::max(0, DecDigits));
}

} // namespace zorv
