/*
 * Decides whether a saved filter or order text is made only of the shapes the filter dialog writes
 * over a given set of column texts. The constructor turns the column list into a trimmed list,
 * with case-insensitive duplicates removed and the longest names first. FiltroValido and
 * OrdemValida each run a fresh Leitor over the text with that list. They accept only when the
 * reader's rule succeeds and Fim then finds nothing left over. ColunasDe builds the column texts
 * from a recordset's or schema table's columns.
 */
#include "frmFiltraCondicoes.h"

#include <algorithm>

#include "ClausulasSQL.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GRecordSet.h"
#include "GTable.h"

namespace zorv {

namespace {

// Nesting deeper than the dialog could ever write is refused rather than followed.
constexpr int kProfundidadeMaxima = 64;

// The character class used for word boundaries, so a keyword or name is not taken from the middle
// of a longer word.
bool LetraDePalavra(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A recursive-descent reader over the text; every rule leaves the position where it started
// when it fails, so the caller may try another rule.
class Leitor {
public:
    // Holds references only, so the text and the column list must outlive the reader; reading
    // starts at position 0.
    Leitor(const QString& texto, const QStringList& colunas) : t_(texto), colunas_(colunas) {}

    // Skips trailing blanks and is true only when everything was consumed, so "a = 1 xyz" fails
    // even though its start parses.
    bool Fim() {
        Espacos();
        return i_ >= t_.size();
    }

    // Terms are joined by AND or OR in any mix, since only the shape is checked. A joining word
    // without a valid term after it moves the position back before the word and fails the whole
    // expression, so "a = 1 AND" is refused.
    bool Expressao(int profundidade) {
        if (!Termo(profundidade)) return false;
        for (;;) {
            const qsizetype antes = i_;
            if (!Palavra(u"AND") && !Palavra(u"OR")) return true;
            if (!Termo(profundidade)) {
                i_ = antes;
                return false;
            }
        }
    }

    bool ItemOrdem() {
        if (!Coluna()) return false;
        // DESC is tried before ASC and both are optional, so a bare column is a valid order item.
        if (!Palavra(u"DESC")) Palavra(u"ASC");
        return true;
    }

    // An exact, case-sensitive match after blanks, used for punctuation and operators.
    bool Simbolo(QStringView s) {
        Espacos();
        if (QStringView(t_).mid(i_).startsWith(s)) {
            i_ += s.size();
            return true;
        }
        return false;
    }

private:
    void Espacos() {
        while (i_ < t_.size() && t_.at(i_).isSpace())
            ++i_;
    }

    bool Palavra(QStringView w) {
        Espacos();
        // Case-insensitive, and refused when a word character follows, so "ORDEM" is not read as
        // OR followed by "DEM".
        if (QStringView(t_).mid(i_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype fim = i_ + w.size();
        if (fim < t_.size() && LetraDePalavra(t_.at(fim))) return false;
        i_ = fim;
        return true;
    }

    bool Coluna() {
        Espacos();
        for (const QString& c : colunas_) {
            if (QStringView(t_).mid(i_, c.size()).compare(c, Qt::CaseInsensitive) != 0) continue;
            const qsizetype fim = i_ + c.size();
            // The boundary test applies only when the column text ends in a word character; a
            // bracketed name ending in "]" may be followed straight by an operator, as in
            // "[Valor]>5".
            if (LetraDePalavra(c.back()) && fim < t_.size() && LetraDePalavra(t_.at(fim))) continue;
            i_ = fim;
            return true;
        }
        return false;
    }

    bool Texto() {
        Espacos();
        if (i_ >= t_.size() || t_.at(i_) != u'\'') return false;
        // Doubled apostrophes stand for one inside the text: in 'O''Neil' the pair is skipped and
        // the scan ends at the last apostrophe. An unclosed text fails without moving the
        // position.
        for (qsizetype j = i_ + 1; j < t_.size(); ++j) {
            if (t_.at(j) != u'\'') continue;
            if (j + 1 < t_.size() && t_.at(j + 1) == u'\'') {
                ++j;
                continue;
            }
            i_ = j + 1;
            return true;
        }
        return false;
    }

    bool Numero() {
        Espacos();
        qsizetype j = i_;
        // An optional sign, at least one digit, and after a point at least one more digit, so "5."
        // fails. A word character right after the number refuses it, so "12abc" is no number.
        if (j < t_.size() && (t_.at(j) == u'-' || t_.at(j) == u'+')) ++j;
        const qsizetype inicio = j;
        while (j < t_.size() && t_.at(j).isDigit())
            ++j;
        if (j == inicio) return false;
        if (j < t_.size() && t_.at(j) == u'.') {
            const qsizetype decimais = ++j;
            while (j < t_.size() && t_.at(j).isDigit())
                ++j;
            if (j == decimais) return false;
        }
        if (j < t_.size() && LetraDePalavra(t_.at(j))) return false;
        i_ = j;
        return true;
    }

    bool Literal() {
        if (Texto() || Numero()) return true;
        const qsizetype antes = i_;
        // CDate takes only a quoted text, never a column or a number.
        if (Palavra(u"CDate") && Simbolo(u"(") && Texto() && Simbolo(u")")) return true;
        i_ = antes;
        return false;
    }

    bool Condicao() {
        const qsizetype antes = i_;
        if (!Coluna()) return false;
        bool ok = false;
        if (Palavra(u"Is")) {
            Palavra(u"Not");
            ok = Palavra(u"Null");
        } else {
            // Two-character operators come before their one-character prefixes: with "<" first,
            // "Valor <= 5" would take "<" and then fail on "= 5" as a literal.
            static const QString operadores[] = {QStringLiteral("<>"), QStringLiteral(">="),
                                                 QStringLiteral("<="), QStringLiteral("="),
                                                 QStringLiteral(">"),  QStringLiteral("<")};
            bool temOperador = false;
            for (const QString& op : operadores)
                if (Simbolo(op)) {
                    temOperador = true;
                    break;
                }
            // LIKE is tried only when no symbol matched, and every operator must be followed by a
            // literal.
            if (!temOperador) temOperador = Palavra(u"LIKE");
            ok = temOperador && Literal();
        }
        if (!ok) i_ = antes;
        return ok;
    }

    bool Termo(int profundidade) {
        // Each open parenthesis adds one level; past 64 the term fails, which bounds the recursion
        // on a text of thousands of "(".
        if (profundidade > kProfundidadeMaxima) return false;
        const qsizetype antes = i_;
        // A group that does not parse or does not close is undone and the same text is tried again
        // as a condition.
        if (Simbolo(u"(")) {
            if (Expressao(profundidade + 1) && Simbolo(u")")) return true;
            i_ = antes;
        }
        // A column the window's statement gives as an expression may itself begin with "(".
        return Condicao();
    }

    const QString& t_;
    const QStringList& colunas_;
    qsizetype i_ = 0;
};

} // namespace

// Blank entries are dropped and a text already present, ignoring case, is kept once, so the
// repeated forms ColunasDe gives for one name are harmless. stable_sort keeps the given order
// among names of equal length.
frmFiltraCondicoes::frmFiltraCondicoes(const QStringList& colunas) {
    for (const QString& c : colunas) {
        const QString t = c.trimmed();
        if (!t.isEmpty() && !colunas_.contains(t, Qt::CaseInsensitive)) colunas_ << t;
    }
    std::stable_sort(colunas_.begin(), colunas_.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QStringList frmFiltraCondicoes::ColunasDe(GRecordSet* rs, const QString& vgSQL) {
    return ColunasDe(rs ? rs->Table() : nullptr, vgSQL);
}

QStringList frmFiltraCondicoes::ColunasDe(const GTable* tabela, const QString& vgSQL) {
    QStringList r;
    // A null table gives an empty list, and a validator built from it accepts only blank texts.
    if (!tabela) return r;
    for (const GColumn* c : tabela->Columns()) {
        if (c->ColumnType() == TIPO_IMAGEM) continue;
        const QString colchetes = ColocaColchetes(c->Name());
        r << QLatin1Char('[') + c->Name() + QLatin1Char(']') << colchetes;
        // Each non-image column adds up to three texts: its name in brackets, the ColocaColchetes
        // form, and that form expanded against the statement when vgSQL is not blank.
        if (!vgSQL.trimmed().isEmpty()) r << ExpandeApelido(colchetes, vgSQL);
    }
    return r;
}

bool frmFiltraCondicoes::FiltroValido(const QString& filtro) const {
    if (filtro.trimmed().isEmpty()) return true;
    Leitor l(filtro, colunas_);
    return l.Expressao(0) && l.Fim();
}

bool frmFiltraCondicoes::OrdemValida(const QString& ordem) const {
    if (ordem.trimmed().isEmpty()) return true;
    Leitor l(ordem, colunas_);
    if (!l.ItemOrdem()) return false;
    // Items are separated by commas; a trailing comma fails because ItemOrdem then finds no
    // column.
    while (l.Simbolo(u","))
        if (!l.ItemOrdem()) return false;
    return l.Fim();
}

} // namespace zorv
