/*
 * Rewrites a statement into Jet syntax through a fixed pipeline. It first expands a bare table
 * name or a DELETE FROM, then applies the caller's clauses, then runs the passes for "!", NULL,
 * LIKE wildcards and CONVERT. Next it brackets identifiers in SELECT, UPDATE and DELETE
 * statements, and finally lays out a SELECT clause by clause. Each file-local helper takes and
 * returns a whole statement. Of these helpers, the CONVERT pass throws on a style outside 16 bits,
 * and the bracketing pass throws on an unclosed quote or bracket.
 */
#include "DialetoJet.h"

#include "ClausulasSQL.h"
#include "GErro.h"
#include "Numeros.h"
#include "Textos.h"

#include <cmath>

namespace zorv {

namespace {

// Token separators for bracketing; "!" and "." are among them so each part of Tabela.Campo is
// bracketed on its own.
const QString kDelimitadores = QStringLiteral("!(),.+-*/<>= ");
// A token that is a piece of this text, such as "&" or "%", is left as it is.
const QString kOperadores = QStringLiteral("(),<>=+-*/&% ");

// "!" outside literals becomes ".": [Contas a pagar]!Valor is [Contas a pagar].Valor.
QString ExclamacaoParaPonto(const QString& sql) {
    QString s = sql;
    int apostrofos = 0, aspas = 0;
    for (QChar& c : s) {
        // Counts the quotes of each kind seen so far, and a "!" changes only while both counts are
        // even, that is, outside any literal; a doubled quote inside a literal adds two and keeps
        // the parity.
        if (c == u'\'')
            ++apostrofos;
        else if (c == u'"')
            ++aspas;
        else if (c == u'!' && apostrofos % 2 == 0 && aspas % 2 == 0)
            c = u'.';
    }
    return s;
}

qint16 Estilo(const QString& texto) {
    // Rounds the numeric value of the style text, e.g. " 120" gives 120; a value that does not fit
    // in 16 bits raises error 6.
    const double v = std::round(Val(texto));
    if (v < -32768 || v > 32767) throw GErro(6, QStringLiteral("TrataSQL"), QStringLiteral("Overflow"));
    return qint16(v);
}

// CONVERT(VARCHAR, expression, 120) and style 108 become CDate(expression).
QString ConverteParaCDate(const QString& sql) {
    QString s = sql;
    const QString convert = QStringLiteral("CONVERT("), varchar = QStringLiteral("VARCHAR");
    // The search runs on an upper-cased copy, so CONVERT( is found in any case.
    for (qsizetype c = Maiusculas(s).indexOf(convert); c >= 0;) {
        const QString maius = Maiusculas(s);
        const qsizetype v = maius.indexOf(varchar, c);
        if (v < 0) break;
        // Skips VARCHAR and the comma after it: for "CONVERT(VARCHAR, Data, 120)", depois is "
        // Data, 120)", with virgula 5 and fecha 10, so the style text is " 120" and the expression
        // is " Data".
        const qsizetype base = v + varchar.size() + 1;
        const QString depois = s.mid(base);
        const qsizetype virgula = depois.indexOf(u','), fecha = depois.indexOf(u')');
        if (virgula >= 0 && fecha > virgula) {
            const qint16 estilo = Estilo(depois.mid(virgula + 1, fecha - virgula - 1));
            if (estilo == 120 || estilo == 108) {
                QString expressao = depois.left(virgula);
                while (expressao.startsWith(u' '))
                    expressao.remove(0, 1);
                const QString novo = QStringLiteral("CDate(") + expressao;
                // The text from the CONVERT's ")" on is kept, so the example becomes
                // "CDate(Data)"; the next search starts after the inserted text.
                s = s.left(c) + novo + s.mid(base + fecha);
                c = Maiusculas(s).indexOf(convert, c + novo.size());
                continue;
            }
        }
        // Any other style, or no comma before the first ")", leaves this CONVERT as it is and
        // moves on to the next one.
        c = maius.indexOf(convert, c + 1);
    }
    return s;
}

bool EhNumero(const QString& token) {
    // A token counts as a number when it equals the text of its own value, or that text filled
    // with "0" to the token's length, e.g. "007" against "7".
    const QString texto = CStr(Val(token));
    return token == texto || token == PreencheEsquerda(texto, int(token.size()), QStringLiteral("0"));
}

} // namespace

QString DialetoJet::DelimitaIdentificadores(const QString& sql, const QString& abre, const QString& fecha) {
    QString s = sql;
    // Spaces around each line break make it a token of its own, which the keep rule leaves
    // unbracketed; the outer spaces put a delimiter on both sides of every token.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" \r\n "));
    s = QStringLiteral(" ") + s + QStringLiteral(" ");
    const QString reservadas = ReservedKeywords();

    qsizetype i = 0;
    while (i < s.size()) {
        if (kDelimitadores.contains(s.at(i))) {
            ++i;
            continue;
        }
        qsizetype fim = i;
        // A token ends at the next delimiter, so "[Contas a pagar]" is first cut at its first
        // space and is then re-read below up to its "]".
        while (fim < s.size() && !kDelimitadores.contains(s.at(fim)))
            ++fim;
        QString token = s.mid(i, fim - i);
        if (token.trimmed().isEmpty()) {
            i = fim;
            continue;
        }

        const QChar primeiro = token.at(0);
        // A "[" token that already ends in "]" is a whole bracketed name and needs no scan; one
        // cut off by a delimiter is scanned to its closing bracket.
        const bool colchete = primeiro == u'[' && !token.endsWith(u']');
        if (colchete || QStringLiteral("\"'#{|").contains(primeiro)) {
            // Quotes, "#" and "|" close with themselves, "{" with "}" and "[" with "]"; only
            // quotes treat a doubled closer as an escape, so 'O''Brien' runs to its last quote.
            const QChar fechamento = primeiro == u'[' ? u']' : primeiro == u'{' ? u'}' : primeiro;
            const bool dobra = primeiro == u'"' || primeiro == u'\'';
            qsizetype f = i + 1;
            for (;; ++f) {
                f = s.indexOf(fechamento, f);
                if (f < 0) break;
                if (dobra && f + 1 < s.size() && s.at(f + 1) == fechamento) {
                    ++f;
                    continue;
                }
                break;
            }
            // Running on would put brackets into a literal or a name and send a different
            // statement to the database.
            if (f < 0)
                throw GErro(3075, QStringLiteral("TrataSQL"),
                            QStringLiteral("Erro de sintaxe: \"") + primeiro +
                                QStringLiteral("\" sem fechamento na instrução SQL: ") + sql);
            // Literals and the other delimited forms are passed over whole and never bracketed; a
            // bracketed name goes on below with its full span.
            if (!colchete) {
                i = f + 1;
                continue;
            }
            fim = f + 1;
            token = s.mid(i, fim - i);
        }

        // Kept as it is: a line break, an operator piece, a LIKE pattern ending in %', a number,
        // or a word found as |WORD| in the reserved list.
        const bool mantem = token == QStringLiteral("\r\n") || kOperadores.contains(token) ||
                            token.endsWith(QStringLiteral("%'")) || EhNumero(token) ||
                            reservadas.contains(QLatin1Char('|') + Maiusculas(token) + QLatin1Char('|'));
        if (mantem) {
            i = fim;
            continue;
        }
        // An already bracketed name is unwrapped first, so it is wrapped once in abre and fecha
        // rather than twice.
        const bool entreColchetes = token.startsWith(u'[') && token.endsWith(u']');
        const QString nome = entreColchetes ? token.mid(1, token.size() - 2) : token;
        const QString novo = abre + GetFieldNameShort(nome) + fecha;
        s.replace(i, fim - i, novo);
        // Moves past the inserted text so that its delimiters are not scanned again.
        i += novo.size();
    }
    return s;
}

QString DialetoJet::Traduz(const QString& sql, const QString& selectColumns, qint32 topN,
                           const QString& where, const QString& orderBy, Literais& literais) const {
    QString s = sql;
    // A statement that is only a table name becomes SELECT * FROM that name, with its line breaks
    // turned into spaces.
    if (EhNomeDeTabela(s)) {
        QString nome = s;
        nome.replace(u'\r', u' ').replace(u'\n', u' ');
        s = QStringLiteral("SELECT * FROM ") + ColocaColchetes(nome.trimmed());
    } else if (Maiusculas(s.left(7)) == QStringLiteral("DELETE ") &&
               Maiusculas(s.mid(7, 5)) == QStringLiteral("FROM ")) {
        // Jet's DELETE takes "*", so "DELETE FROM T" becomes "DELETE * FROM T"; FROM must follow
        // DELETE after exactly one space.
        s = QStringLiteral("DELETE * FROM ") + s.mid(12);
    }

    // The caller's clauses go in first, so the passes below also reach the columns, filter and
    // order they add.
    s = AplicaClausulas(s, selectColumns, topN, where, orderBy);
    s = ExclamacaoParaPonto(s);
    s = TrataNull(s);
    CuringasDoLike(s, literais);
    s = ConverteParaCDate(s);

    // A case-sensitive test on the rewritten text: only statements starting with upper-case
    // SELECT, UPDATE or DELETE are bracketed and laid out.
    const bool select = s.startsWith(QStringLiteral("SELECT"));
    if (select || s.startsWith(QStringLiteral("UPDATE")) || s.startsWith(QStringLiteral("DELETE")))
        s = DelimitaIdentificadores(s, QStringLiteral("["), QStringLiteral("]"));

    if (select) {
        QString r;
        // Rebuilds the SELECT from empty, copying each clause from SQL_SELECT to SQL_LIMIT in
        // turn, so the clauses come out in that fixed order.
        for (int n = SQL_SELECT; n <= SQL_LIMIT; ++n)
            r = TrocaClausulaSQL(r, n, ClausulaSQL(s, n));
        s = r;
    }
    return AparaCaracteres(s, QStringLiteral("\r\n"));
}

} // namespace zorv
