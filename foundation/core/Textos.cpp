/*
 * Text helpers with 1-based positions, where 0 means not found. Maiusculas is the single case
 * fold: Substitui and ProcuraPalavra search upper-cased copies and rely on it keeping every
 * character at its position. The two padding routines share one check of their arguments.
 * MascaraParaFormato depends on the regional date order, and DiretorioVazio on the global context.
 */
#include "Textos.h"

#include "Ambiente.h"
#include "Contexto.h"
#include "GErro.h"
#include "Numeros.h"
#include "Win1252.h"

namespace zorv {
namespace {

// Only the ASCII space is a blank here; tabs and other whitespace are kept.
bool EhBrancoTextos(QChar c) {
    return c == QLatin1Char(' ');
}

QString TiraBrancosEsquerda(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && EhBrancoTextos(s.at(i)))
        ++i;
    return s.mid(i);
}

QString TiraBrancos(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && EhBrancoTextos(s.at(i)))
        ++i;
    while (f > i && EhBrancoTextos(s.at(f - 1)))
        --f;
    return s.mid(i, f - i);
}

// A neighbour that glues a word to its surroundings: "/", digits, capitals and "[\]^_`",
// plus the lower-case codes up to "p" that upper-casing leaves in place.
bool EhCaractereDePalavra(QChar c) {
    // A character with a negative code falls in neither range, so it never counts as a word
    // character.
    const int codigo = CodigoWin1252(c);
    return (codigo >= 47 && codigo <= 57) || (codigo >= 65 && codigo <= 112);
}

QString TextoParaPreencher(const QVariant& valor, int n, const QString& preenchimento, const char* origem) {
    if (n < 0 || preenchimento.isEmpty())
        throw GErro(5, QString::fromLatin1(origem), QStringLiteral("Invalid procedure call or argument"));
    return TiraBrancosEsquerda(CStr(valor));
}

} // namespace

QString Maiusculas(const QString& texto) {
    QString r = texto;
    for (QChar& c : r) {
        const QChar m = c.toUpper();
        if (m == c) continue;
        // Only a character inside Windows-1252 whose capital falls outside it is kept; a character
        // already outside the code page is upper-cased normally.
        if (CodigoWin1252(c) >= 0 && CodigoWin1252(m) < 0) continue;
        c = m;
    }
    return r;
}

QString ProximoToken(QString& texto, const QString& separador, int n) {
    QString copia = texto;
    QString token;
    // passo counts tokens. For "a;b;c" with ";" and n = 2, the first pass takes "a", the second
    // takes "b" and stops, and texto is left unchanged.
    for (int passo = 1;; ++passo) {
        // An empty separator is never found: the whole text is one token, so a caller's
        // "while not empty" loop still ends.
        const qsizetype p = separador.isEmpty() ? -1 : copia.indexOf(separador);
        if (p >= 0) {
            token = copia.left(p);
            copia.remove(0, p + separador.size());
            if (n == 0 || passo == n) break;
        } else {
            // The remainder after the last separator is the passo-th token; when that is not the
            // n-th, there are fewer tokens than asked, so the answer is empty ("a;b" with n = 5
            // gives "").
            if (n != 0 && passo != n)
                token.clear();
            else
                token = copia;
            copia.clear();
            break;
        }
    }
    if (n == 0) texto = copia;
    return token;
}

QString Substitui(const QString& texto, const QString& de, const QString& para, int porCaractere) {
    if (porCaractere == -1) {
        QString r = texto;
        // Characters beyond the shorter of de and para are ignored.
        for (qsizetype i = 0; i < de.size() && i < para.size(); ++i)
            r.replace(de.at(i), para.at(i));
        return r;
    }
    if (de.isEmpty()) return texto;
    const QString textoM = Maiusculas(texto), deM = Maiusculas(de);
    QString r;
    qsizetype de0 = 0;
    // Each search resumes after the match in the original text, so text from para is never
    // searched. Positions in textoM match texto because Maiusculas never changes the length.
    for (qsizetype p; (p = textoM.indexOf(deM, de0)) >= 0; de0 = p + de.size()) {
        r += QStringView(texto).mid(de0, p - de0);
        r += para;
    }
    r += QStringView(texto).mid(de0);
    return r;
}

QString RetiraCaracteres(const QString& texto, const QString& conjunto, int porCaractere) {
    QString r = texto;
    if (porCaractere == -1) {
        r.removeIf([&](QChar c) { return conjunto.contains(c); });
        return r;
    }
    if (conjunto.isEmpty()) return r;
    // No occurrence starts left of the one just removed, so a new one (formed by the join)
    // starts at most len-1 characters before it: resuming there equals restarting from 1.
    for (qsizetype p = r.indexOf(conjunto); p >= 0;) {
        r.remove(p, conjunto.size());
        // For "aabb" without "ab": removing at 1 leaves "ab", the search resumes at 0, and the
        // result is "".
        p = r.indexOf(conjunto, std::max<qsizetype>(0, p - conjunto.size() + 1));
    }
    return r;
}

QString AparaCaracteres(const QString& texto, const QString& conjunto) {
    const QString r = TiraBrancos(texto);
    qsizetype i = 0, f = r.size();
    // Each pass drops one end character, the left one first when both match. A blank uncovered by
    // stripping stays: "x ," with "," gives "x ".
    while (f > i && (conjunto.contains(r.at(i)) || conjunto.contains(r.at(f - 1)))) {
        if (conjunto.contains(r.at(i)))
            ++i;
        else
            --f;
    }
    return r.mid(i, f - i);
}

int ContaOcorrencias(const QString& texto, const QString& sub) {
    if (sub.isEmpty()) return 0;
    int n = 0;
    // Restarting one past the previous hit counts overlaps: "aa" occurs twice in "aaa".
    for (qsizetype p = texto.indexOf(sub); p >= 0; p = texto.indexOf(sub, p + 1))
        ++n;
    return n;
}

int PosicaoReversa(const QString& texto, const QString& sub) {
    if (sub.isEmpty()) return 0;
    return int(texto.lastIndexOf(sub)) + 1;
}

int PosicaoCaractere(int inicio, const QString& texto, const QString& procurado, int porConjunto) {
    if (procurado.isEmpty()) return 0;
    // A start below 1 counts as 1; a start past the end finds nothing.
    const qsizetype de = std::max(inicio, 1) - 1;
    if (de >= texto.size()) return 0;
    if (porConjunto == -1) {
        for (qsizetype i = de; i < texto.size(); ++i)
            if (procurado.contains(texto.at(i))) return int(i) + 1;
        return 0;
    }
    return int(texto.indexOf(procurado, de)) + 1;
}

// Only what is missing is filled: a text of n or more characters is cut without a copy of the
// whole fill built first (keys are padded so for every generated row).
QString PreencheDireita(const QVariant& valor, int n, const QString& preenchimento) {
    const QString s = TextoParaPreencher(valor, n, preenchimento, "PreencheDireita");
    // The value "  42" with n = 5 and fill "0x" gives "42000", and n = 0 gives "".
    return s.size() >= n ? s.left(n) : s + QString(n - s.size(), preenchimento.at(0));
}

QString PreencheEsquerda(const QVariant& valor, int n, const QString& preenchimento) {
    const QString s = TextoParaPreencher(valor, n, preenchimento, "PreencheEsquerda");
    // "12345" with n = 3 keeps "345".
    return s.size() >= n ? s.right(n) : QString(n - s.size(), preenchimento.at(0)) + s;
}

int ProcuraPalavra(const QString& texto, const QString& palavra, bool foraColchetes) {
    if (palavra.isEmpty()) return 0;
    // The blanks give a hit at either end a non-word neighbour. In "VALID ID", "ID" first matches
    // inside "VALID", where the "L" before it rejects the hit.
    const QString t = QLatin1Char(' ') + Maiusculas(texto) + QLatin1Char(' ');
    const QString w = Maiusculas(palavra);
    const bool livreAntes = w.startsWith(QLatin1Char(','));
    const bool livreDepois = w.endsWith(QLatin1Char(','));
    for (qsizetype p = t.indexOf(w); p >= 0; p = t.indexOf(w, p + 1)) {
        const qsizetype depois = p + w.size();
        if (!livreDepois && depois < t.size() && EhCaractereDePalavra(t.at(depois))) continue;
        if (!livreAntes && p > 0 && EhCaractereDePalavra(t.at(p - 1))) continue;
        if (foraColchetes) {
            const QStringView antes = QStringView(t).left(p), resto = QStringView(t).mid(depois);
            // Only the counts of "[" and "]" are compared, not their order.
            if (antes.count(QLatin1Char('[')) != antes.count(QLatin1Char(']')) ||
                resto.count(QLatin1Char('[')) != resto.count(QLatin1Char(']')))
                continue;
        }
        // t carries one leading blank, so its 0-based index is the 1-based position in texto.
        return int(p);
    }
    return 0;
}

QString MascaraParaFormato(const QString& mascara) {
    if (!mascara.contains(QLatin1Char('9'))) return mascara.isEmpty() ? QStringLiteral("dd/mm/yy") : mascara;
    QString letras;
    // A colon selects the time letters whatever digits the mask holds.
    if (mascara.contains(QLatin1Char(':')))
        letras = QStringLiteral("hms");
    else
        letras = OrdemDataRegional() == OrdemData::DMY ? QStringLiteral("dmy") : QStringLiteral("mdy");
    QString r;
    r.reserve(mascara.size());
    // For "99/99/9999" with day-first order, each separator drops one letter: "dd/mm/yyyy". When
    // the letters run out, any further 9s stay as they are.
    for (const QChar c : mascara) {
        if (c == QLatin1Char('9')) {
            r += letras.isEmpty() ? c : letras.at(0);
        } else {
            r += c;
            if (!letras.isEmpty()) letras.remove(0, 1);
        }
    }
    return r;
}

bool DiretorioVazio() {
    return ctx().g_dir_app.isEmpty();
}

} // namespace zorv
