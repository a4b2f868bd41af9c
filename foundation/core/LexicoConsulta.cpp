/*
 * Splits a query text into tokens and refuses forms that the rewrite would read differently from a
 * database engine. LeConsulta scans the text once into TokenLexico records and stops at the first
 * refusal. A refusal records a reason and an excerpt and clears every list. After the scan it
 * checks the first argument of each CONVERT, fills Tokens and Inicios, and lists as Funcoes every
 * plain or quoted name followed by "(" that is not a syntax word or a CONVERT type.
 * FimDoPadraoLike works on the token texts through FimDoOperando, and FechamentoSQL on the raw
 * string.
 */
#include "LexicoConsulta.h"

#include "Textos.h"

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

enum class TipoLexico { Texto, Nome, Palavra, Numero, Data, Simbolo };

// inicio and fim are offsets into the scanned string, so two tokens touch exactly when one's fim
// equals the next one's inicio.
struct TokenLexico {
    TipoLexico tipo;
    QString texto;
    qsizetype inicio;
    qsizetype fim; // one past the last character
};

bool Ascii(QChar c) {
    return c.unicode() < 0x80;
}
bool DigitoAscii(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool LetraAscii(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool BrancoLexico(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
// Letters of any script read alike everywhere; a digit, a mark or a symbol outside ASCII
// does not (PostgreSQL and SQLite take any such byte into a name, the rewrite does not).
bool LetraLexico(QChar c) {
    return LetraAscii(c) || (!Ascii(c) && c.isLetter());
}
// Because "~" continues a name, "a~~E" scans as one word; the prefix check later looks at the part
// after its last "~".
bool ContinuaNome(QChar c) {
    return LetraLexico(c) || DigitoAscii(c) || c == u'_' || c == u'~';
}

// The end of a number as the rewrite reads it: digits, a decimal part, an exponent.
qsizetype FimNumero(const QString& s, qsizetype i) {
    const auto digitos = [&](qsizetype k) {
        while (k < s.size() && DigitoAscii(s.at(k)))
            ++k;
        return k;
    };
    qsizetype f = digitos(i);
    if (f + 1 < s.size() && s.at(f) == u'.' && DigitoAscii(s.at(f + 1))) f = digitos(f + 1);
    if (f < s.size() && (s.at(f) == u'e' || s.at(f) == u'E')) {
        qsizetype k = f + 1;
        if (k < s.size() && (s.at(k) == u'+' || s.at(k) == u'-')) ++k;
        if (k < s.size() && DigitoAscii(s.at(k))) f = digitos(k);
    }
    return f;
}

// For example a tab gives "U+0009".
QString Codigo(QChar c) {
    return QStringLiteral("U+%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

// A date between "#" as the rewrite reads it: digits and the separators of dates and times.
bool DataJetLexico(const QString& miolo) {
    bool digito = false;
    for (QChar c : miolo) {
        if (DigitoAscii(c))
            digito = true;
        else if (!QStringLiteral("/-:. ").contains(c))
            return false;
    }
    return digito;
}

// Words of the language that a "(" may follow without a call.
const QStringList& SintaxeLexico() {
    static const QStringList palavras = {
        QStringLiteral("IN"),     QStringLiteral("EXISTS"),   QStringLiteral("NOT"),
        QStringLiteral("AND"),    QStringLiteral("OR"),       QStringLiteral("SELECT"),
        QStringLiteral("FROM"),   QStringLiteral("WHERE"),    QStringLiteral("ON"),
        QStringLiteral("AS"),     QStringLiteral("JOIN"),     QStringLiteral("BETWEEN"),
        QStringLiteral("LIKE"),   QStringLiteral("IS"),       QStringLiteral("WHEN"),
        QStringLiteral("THEN"),   QStringLiteral("ELSE"),     QStringLiteral("CASE"),
        QStringLiteral("ALL"),    QStringLiteral("ANY"),      QStringLiteral("SOME"),
        QStringLiteral("UNION"),  QStringLiteral("DISTINCT"), QStringLiteral("HAVING"),
        QStringLiteral("BY"),     QStringLiteral("LIMIT"),    QStringLiteral("OFFSET"),
        QStringLiteral("VALUES"), QStringLiteral("ESCAPE"),   QStringLiteral("END"),
        QStringLiteral("DESC"),   QStringLiteral("ASC")};
    return palavras;
}

// The types CONVERT takes as its first argument.
const QStringList& TiposConversao() {
    static const QStringList tipos = {
        QStringLiteral("VARCHAR"), QStringLiteral("NVARCHAR"), QStringLiteral("CHAR"),
        QStringLiteral("NCHAR"),   QStringLiteral("DATETIME"), QStringLiteral("SMALLDATETIME"),
        QStringLiteral("DATE"),    QStringLiteral("TIME"),     QStringLiteral("INT"),
        QStringLiteral("INTEGER"), QStringLiteral("SMALLINT"), QStringLiteral("BIGINT"),
        QStringLiteral("DECIMAL"), QStringLiteral("NUMERIC"),  QStringLiteral("FLOAT"),
        QStringLiteral("REAL"),    QStringLiteral("MONEY")};
    return tipos;
}

// The name inside its quotes or brackets, doubled quotes made single.
QString MioloDoNome(const QString& nome) {
    QString m = nome.mid(1, nome.size() - 2);
    if (nome.startsWith(u'"')) m.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return m;
}

// The closing ")" of the "(" at `abre`, or the last token when it never closes.
qsizetype FechaParentese(const QStringList& t, qsizetype abre) {
    // For the tokens ( a ( b ) ) with abre 0, the depth goes 1, 2, 1, 0 and the result is 4.
    qsizetype nivel = 0, k = abre;
    for (; k < t.size(); ++k) {
        if (t.at(k) == QLatin1String("("))
            ++nivel;
        else if (t.at(k) == QLatin1String(")") && --nivel == 0)
            return k;
    }
    return t.size() - 1;
}

// The last token of the operand that starts at `k`, or -1 when none starts there.
qsizetype FimDoOperando(const QStringList& t, qsizetype k) {
    if (k < 0 || k >= t.size()) return -1;
    const QString& x = t.at(k);
    const QChar c = x.at(0);
    if (x == QLatin1String("-") || x == QLatin1String("+")) return FimDoOperando(t, k + 1);
    if (x == QLatin1String("(")) return FechaParentese(t, k);
    if (x == QLatin1String("?") || c == u'\'' || c == u'#' || c == u'{' || DigitoAscii(c)) return k;
    const bool palavra = LetraLexico(c) || c == u'_';
    if (!palavra && c != u'"' && c != u'[') return -1;
    if (palavra) {
        const QString m = Maiusculas(x);
        if (m == QLatin1String("CASE")) {
            // Nested CASE blocks are counted so that only the END matching the first CASE closes
            // it.
            qsizetype nivel = 0;
            for (; k < t.size(); ++k) {
                const QString w = Maiusculas(t.at(k));
                if (w == QLatin1String("CASE"))
                    ++nivel;
                else if (w == QLatin1String("END") && --nivel == 0)
                    return k;
            }
            return t.size() - 1;
        }
        if (SintaxeLexico().contains(m)) return -1;
    }
    // A name qualified by its table ("t.c", Jet's "t!c"), a call.
    while (k + 2 < t.size() && (t.at(k + 1) == QLatin1String(".") || t.at(k + 1) == QLatin1String("!")) &&
           (LetraLexico(t.at(k + 2).at(0)) || t.at(k + 2).at(0) == u'"' || t.at(k + 2).at(0) == u'['))
        k += 2;
    if (k + 1 < t.size() && t.at(k + 1) == QLatin1String("(")) k = FechaParentese(t, k + 1);
    return k;
}

} // namespace

// Reads the operand after LIKE together with any operators joining further operands and any
// "::type" casts, and returns the operand's last token. When no operand starts at inicio, it
// returns inicio. For example the tokens 'a' || x : : text end at 5.
qsizetype FimDoPadraoLike(const QStringList& t, qsizetype inicio) {
    static const QStringList operadores = {QStringLiteral("||"), QStringLiteral("&"), QStringLiteral("+"),
                                           QStringLiteral("-"),  QStringLiteral("*"), QStringLiteral("/"),
                                           QStringLiteral("%")};
    qsizetype fim = FimDoOperando(t, inicio);
    if (fim < 0) return inicio;
    for (;;) {
        // A cast written "::tipo" or "::tipo(n)".
        while (fim + 3 < t.size() && t.at(fim + 1) == QLatin1String(":") &&
               t.at(fim + 2) == QLatin1String(":") && LetraLexico(t.at(fim + 3).at(0))) {
            fim += 3;
            if (fim + 1 < t.size() && t.at(fim + 1) == QLatin1String("(")) fim = FechaParentese(t, fim + 1);
        }
        // The pattern ends at the first token that is not one of these operators, or at an
        // operator with no operand after it.
        if (fim + 1 >= t.size() || !operadores.contains(t.at(fim + 1))) return fim;
        const qsizetype seguinte = FimDoOperando(t, fim + 2);
        if (seguinte < 0) return fim;
        fim = seguinte;
    }
}

// For example, in 'it''s' scanned from 0 the doubled quote at 3 is skipped and 6 is returned. With
// dobra false, as for "]" and "#", the first match closes.
qsizetype FechamentoSQL(const QString& s, qsizetype inicio, QChar fecha, bool dobra) {
    for (qsizetype f = inicio + 1; f < s.size(); ++f) {
        if (s.at(f) != fecha) continue;
        if (dobra && f + 1 < s.size() && s.at(f + 1) == fecha) {
            ++f;
            continue;
        }
        return f;
    }
    return -1;
}

// Upper-case names, the same form LeConsulta puts into Funcoes.
const QStringList& FuncoesPermitidasConsulta() {
    static const QStringList nomes = {
        QStringLiteral("COUNT"),  QStringLiteral("SUM"),     QStringLiteral("AVG"),
        QStringLiteral("MIN"),    QStringLiteral("MAX"),     QStringLiteral("ABS"),
        QStringLiteral("ROUND"),  QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"),  QStringLiteral("DATE"),    QStringLiteral("NOW"),
        QStringLiteral("CDATE"),  QStringLiteral("CONVERT"), QStringLiteral("FORMAT"),
        QStringLiteral("IIF"),    QStringLiteral("DAY"),     QStringLiteral("MONTH"),
        QStringLiteral("YEAR"),   QStringLiteral("UCASE"),   QStringLiteral("LCASE"),
        QStringLiteral("LEN"),    QStringLiteral("MID"),     QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"),  QStringLiteral("NZ"),      QStringLiteral("STDEV"),
        QStringLiteral("STDEVP"), QStringLiteral("VAR"),     QStringLiteral("VARP")};
    return nomes;
}

LeituraConsulta LeConsulta(const QString& s, bool jet) {
    using Recusa = LeituraConsulta::Recusa;
    LeituraConsulta r;
    // Returns a copy of r with the reason and excerpt set and every list emptied, so a refused
    // reading carries no partial tokens.
    const auto recusa = [&r](Recusa motivo, const QString& trecho) {
        r.Motivo = motivo;
        r.Trecho = trecho;
        r.Tokens.clear();
        r.Inicios.clear();
        r.Funcoes.clear();
        return r;
    };
    // A NUL ends the text an engine is handed, wherever it stands.
    if (s.contains(QChar(0))) return recusa(Recusa::Caractere, QStringLiteral("U+0000"));

    std::vector<TokenLexico> t;
    // Gives the token voltar places back from the end, but only when it ends exactly at inicio
    // with no blank between; voltar 2 looks one token further back.
    const auto juntoAnterior = [&t](qsizetype inicio, qsizetype voltar = 1) -> const TokenLexico* {
        if (t.size() < size_t(voltar)) return nullptr;
        const TokenLexico& a = t[t.size() - size_t(voltar)];
        return a.fim == inicio ? &a : nullptr;
    };
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        const QChar prox = i + 1 < s.size() ? s.at(i + 1) : QChar();
        qsizetype f = i + 1;
        TipoLexico tipo = TipoLexico::Simbolo;
        if (BrancoLexico(c)) {
            ++i;
            continue;
        }
        // In Jet mode "[" opens a bracketed name and "#" a date; in other modes both fall through
        // to the character refusal below.
        if (c == u'\'' || c == u'"' || (jet && (c == u'[' || c == u'#'))) {
            if (c == u'\'' || c == u'"') {
                // A letter or "U&" right before a quote makes another kind of text on the server,
                // also after a "~", which ends a name there ("a~~E'...'" is a, ~~ and E'...').
                const TokenLexico* a = juntoAnterior(i);
                const auto ultima = [](const TokenLexico* k) { return k->texto.section(u'~', -1); };
                // A one-letter E, B, X or N directly before a single quote is refused, for example
                // E'x'. The check also applies after "~", where "a~~E" yields "E".
                if (a && a->tipo == TipoLexico::Palavra && ultima(a).size() == 1 && c == u'\'' &&
                    QStringLiteral("EeBbXxNn").contains(ultima(a)))
                    return recusa(Recusa::Prefixo, a->texto + s.mid(i, 20));
                // "&" is a one-character token, so U& right before either quote shows up as a word
                // followed by "&".
                if (a && a->texto == QLatin1String("&")) {
                    const TokenLexico* u = juntoAnterior(a->inicio, 2);
                    if (u && u->tipo == TipoLexico::Palavra &&
                        ultima(u).compare(QLatin1String("U"), Qt::CaseInsensitive) == 0)
                        return recusa(Recusa::Prefixo, u->texto + a->texto + s.mid(i, 20));
                }
            }
            const QChar fecha = c == u'[' ? u']' : c;
            // Quotes close on their own character and a doubled one stays inside; "]" and "#"
            // close on the first match.
            const qsizetype p = FechamentoSQL(s, i, fecha, c == u'\'' || c == u'"');
            if (p < 0) return recusa(Recusa::SemFechamento, s.mid(i, 40));
            f = p + 1;
            if (c == u'#' && !DataJetLexico(s.mid(i + 1, p - i - 1)))
                return recusa(Recusa::DataJet, s.mid(i, f - i));
            // Double quotes and brackets both give a Nome.
            tipo = c == u'\'' ? TipoLexico::Texto : c == u'#' ? TipoLexico::Data : TipoLexico::Nome;
        } else if (DigitoAscii(c)) {
            f = FimNumero(s, i);
            tipo = TipoLexico::Numero;
        } else if (LetraLexico(c) || c == u'_') {
            while (f < s.size() && ContinuaNome(s.at(f)))
                ++f;
            tipo = TipoLexico::Palavra;
        } else if ((c == u'-' && prox == u'-') || (c == u'/' && prox == u'*')) {
            return recusa(Recusa::Comentario, s.mid(i, 2));
        } else if (c == u'$') {
            return recusa(Recusa::Cifrao, s.mid(i, 20));
        } else if (!Ascii(c) || c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'`' || c == u'\\' ||
                   c == u'{' || c == u'}' || c == u'[' || c == u']' || c == u'#') {
            return recusa(Recusa::Caractere,
                          c.unicode() < 0x21 || c.unicode() >= 0x7f ? Codigo(c) : QString(c));
        } else if (i + 1 < s.size()) {
            const QString dois = s.mid(i, 2);
            if (dois == QLatin1String("<>") || dois == QLatin1String("<=") || dois == QLatin1String(">=") ||
                dois == QLatin1String("!=") || dois == QLatin1String("||"))
                f = i + 2;
        }
        t.push_back(TokenLexico{tipo, s.mid(i, f - i), i, f});
        i = f;
    }

    const auto simbolo = [&t](size_t k, const char* sinal) {
        return k < t.size() && t[k].tipo == TipoLexico::Simbolo && t[k].texto == QLatin1String(sinal);
    };
    // CONVERT's first argument is a type, with its size in parentheses at most, and nothing
    // else: whatever stands there otherwise would go to the engine unread.
    std::vector<bool> tipo(t.size(), false);
    // For example CONVERT(VARCHAR(10), x) passes and marks VARCHAR. CONVERT(INT, x) also passes,
    // because the pre-increment in the "(" test already moves f onto the ",". CONVERT(x, y) is
    // refused.
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k].tipo != TipoLexico::Palavra || Maiusculas(t[k].texto) != QLatin1String("CONVERT") ||
            !simbolo(k + 1, "("))
            continue;
        size_t f = k + 2;
        const bool nomeDeTipo = f < t.size() && t[f].tipo == TipoLexico::Palavra &&
                                TiposConversao().contains(Maiusculas(t[f].texto));
        if (nomeDeTipo && simbolo(++f, "(")) {
            for (++f; f < t.size() && (t[f].tipo == TipoLexico::Numero || simbolo(f, ","));)
                ++f;
            // A missing ")" moves f past the end, so the refusal below fires and its excerpt runs
            // to the end of the text.
            if (!simbolo(f++, ")")) f = t.size();
        }
        if (!nomeDeTipo || !simbolo(f, ",")) {
            const qsizetype fim = f < t.size() ? t[f].fim : s.size();
            // The excerpt starts at CONVERT and is capped at 60 characters.
            return recusa(Recusa::Tipo, s.mid(t[k].inicio, std::min<qsizetype>(fim - t[k].inicio, 60)));
        }
        // Marks the type token so the "(" of its size is not taken as a call.
        tipo[k + 2] = true;
    }

    for (const TokenLexico& k : t) {
        r.Tokens << k.texto;
        r.Inicios << k.inicio;
    }
    // Any word or quoted name directly followed by "(" is read as a call, so a quoted "count"(x)
    // lists COUNT just as count(x) does.
    for (size_t k = 0; k + 1 < t.size(); ++k) {
        if (t[k + 1].tipo != TipoLexico::Simbolo || t[k + 1].texto != QLatin1String("(")) continue;
        QString nome;
        if (t[k].tipo == TipoLexico::Palavra) {
            nome = Maiusculas(t[k].texto);
            // A type's size is no call.
            if (SintaxeLexico().contains(nome) || tipo[k]) continue;
        } else if (t[k].tipo == TipoLexico::Nome) {
            nome = Maiusculas(MioloDoNome(t[k].texto));
        } else {
            continue;
        }
        // A call written after "." is refused with the tokens around it; for s . f ( the excerpt
        // is "s.f".
        if (k >= 1 && t[k - 1].texto == QLatin1String("."))
            return recusa(Recusa::Qualificada,
                          (k >= 2 ? t[k - 2].texto : QString()) + t[k - 1].texto + t[k].texto);
        r.Funcoes << nome;
    }
    return r;
}

} // namespace zorv
