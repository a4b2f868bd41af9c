/*
 * Turns a stored SQL statement into a readable text and turns the readable form back into SQL.
 * TraduzCriterio asks ClausulaSQL for each clause and renders each one with TraduzSQLParaTexto.
 * That method walks the clause token by token: literals and delimiters stay as written, while
 * table.column pairs, function names, TOP, PERCENT, AND and OR are replaced by schema titles and
 * resource texts. TraduzTextoParaSQL works the other way, by plain text substitution. The schema
 * and the function table are held by reference, so both must outlive the translator.
 */
#include "TraducaoConsulta.h"

#include "ClausulasSQL.h"
#include "Recursos.h"
#include "Textos.h"
#include "Titulos.h"

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

// Dots and brackets are not delimiters, so "T.Col" and "[T].[Col]" stay one token, which the
// table.column rule depends on.
const QString kDelimitadores = QStringLiteral("\r\"() +-*/\\;=,<>^ '{}\n");

bool Delimitador(QChar c) {
    return kDelimitadores.contains(c);
}

// Whether a token still has an open bracket, parenthesis or literal and must take in more.
bool Aberto(const QString& t) {
    // Counts are compared, not nesting: "[a]" is closed, "f(x" is open, and "'O''B'" with four
    // quotes is closed, so a doubled quote never opens a token.
    return t.count(u'[') != t.count(u']') || t.count(u')') < t.count(u'(') || t.count(u'\'') % 2 != 0;
}

} // namespace

TextosTraducao TextosTraducao::DosRecursos() {
    TextosTraducao t;
    for (int i = 0; i < 12; ++i)
        t.Clausulas[size_t(i)] = CarregaResString(4500 + i);
    for (int i = 0; i < 14; ++i)
        t.Funcoes[size_t(i)] = CarregaResString(4540 + i);
    t.Primeiros = CarregaResString(4070);
    t.E = CarregaResString(4130);
    t.Ou = CarregaResString(4140);
    return t;
}

QString TraducaoConsulta::TituloTabela(const QString& nome) const {
    const TabelaConsulta* t = esquema_.Tabela(nome);
    return t ? t->Title : SemColchetes(nome);
}

// Clauses are taken in clause-table order, whatever order the statement writes them in, and empty
// ones get no line; the final trim drops the last line break.
QString TraducaoConsulta::TraduzCriterio(const QString& sql) const {
    QString r;
    for (int i = 0; i < 12; ++i) {
        const QString c = ClausulaSQL(sql, i, false);
        if (c.isEmpty()) continue;
        r += textos_.Clausulas[size_t(i)] + QLatin1Char(' ') + TraduzSQLParaTexto(c, i) +
             QStringLiteral("\r\n");
    }
    return r.trimmed();
}

QString TraducaoConsulta::TraduzSQLParaTexto(const QString& texto, int indice) const {
    // The FROM list is split at commas only, and each piece goes to TituloTabela without its
    // brackets, so an unknown piece comes back as written.
    if (indice == SQL_FROM) {
        QStringList titulos;
        for (const QString& t : texto.split(u','))
            titulos << TituloTabela(RetiraCaracteres(t, QStringLiteral("[]"), -1).trimmed());
        return titulos.join(QStringLiteral(", "));
    }
    QString r;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    bool primeiro = true, depoisDeTop = false;
    while (i < n) {
        const QChar c = texto.at(i);
        if (c == u'\'') {
            // A literal stays as written, whatever it holds; one never closed runs to the end.
            qsizetype f = i + 1;
            for (; f < n; ++f) {
                if (texto.at(f) != u'\'') continue;
                // A doubled quote is an escaped quote inside the literal, so in 'O''B' the scan
                // steps over the pair and stops at the closing quote.
                if (f + 1 < n && texto.at(f + 1) == u'\'') {
                    ++f;
                    continue;
                }
                break;
            }
            f = std::min(f + 1, n);
            r += texto.mid(i, f - i);
            i = f;
            continue;
        }
        if (Delimitador(c)) {
            r += c;
            ++i;
            continue;
        }
        const qsizetype inicio = i;
        qsizetype f = i;
        while (f < n && !Delimitador(texto.at(f)))
            ++f;
        // For FORMAT the token runs through the opening parenthesis, and the balance loop then
        // takes in the whole call, its format literal included.
        if (texto.mid(inicio, f - inicio).compare(QLatin1String("FORMAT"), Qt::CaseInsensitive) == 0) {
            const qsizetype abre = texto.indexOf(u'(', f);
            f = abre < 0 ? n : abre + 1;
        }
        // An unbalanced token takes in the next delimiter and the token after it; at the end of
        // the text it simply ends there.
        while (f < n && Aberto(texto.mid(inicio, f - inicio))) {
            while (f < n && Delimitador(texto.at(f)))
                ++f;
            while (f < n && !Delimitador(texto.at(f)))
                ++f;
        }
        i = f;
        const QString token = texto.mid(inicio, f - inicio);
        const QString m = Maiusculas(token);
        // TOP becomes the resource text only when it is the first token of a SELECT clause and
        // starts before position 24; PERCENT changes only after such a TOP.
        const bool naPrimeiraParte = indice == SQL_SELECT && inicio < 24;
        QString novo = token;
        if (m.startsWith(QLatin1String("FORMAT"))) {
            QString nome = token.left(6);
            if (token.contains(QLatin1String("'dd/mm/yyyy'"), Qt::CaseInsensitive))
                nome = textos_.Funcoes[3];
            else if (token.contains(QLatin1String("'yyyy/mm'"), Qt::CaseInsensitive))
                nome = textos_.Funcoes[4];
            // The first six characters become a display name only for the two format literals
            // recognized here, and stay "FORMAT" otherwise; the rest of the call is rendered again
            // with the same clause index.
            novo = nome + TraduzSQLParaTexto(token.mid(6), indice);
        } else if (naPrimeiraParte && primeiro && m == QLatin1String("TOP")) {
            novo = Maiusculas(textos_.Primeiros);
            depoisDeTop = true;
        } else if (naPrimeiraParte && depoisDeTop && m == QLatin1String("PERCENT")) {
            novo = QStringLiteral("%");
        } else if (const auto it = std::find(funcoes_.begin(), funcoes_.end(), m); it != funcoes_.end()) {
            novo = textos_.Funcoes[size_t(it - funcoes_.begin())];
        } else if (const qsizetype ponto = token.indexOf(u'.');
                   ponto > 0 && ponto < token.size() - 1 && !token.at(ponto + 1).isDigit()) {
            const QString tabela = RetiraCaracteres(token.left(ponto), QStringLiteral("[]"), -1);
            const QString coluna = RetiraCaracteres(token.mid(ponto + 1), QStringLiteral("[]"), -1);
            novo = TituloTabela(tabela) + QStringLiteral("->") + TituloDoCampo(coluna, 3);
        } else if (m == QLatin1String("OR")) {
            novo = textos_.Ou;
        } else if (m == QLatin1String("AND")) {
            novo = textos_.E;
        }
        primeiro = false;
        r += novo;
    }
    return r.trimmed();
}

QString TraducaoConsulta::TraduzTextoParaSQL(const QString& texto) const {
    struct Troca {
        QString de, para;
    };
    std::vector<Troca> trocas;
    // Hidden or system tables and hidden columns get no pair, so their readable forms stay as
    // typed.
    for (const TabelaConsulta& t : esquema_.Tabelas) {
        if (t.Hidden || t.System) continue;
        for (const ColunaConsulta& c : t.Columns) {
            if (c.Hidden) continue;
            const QString sql = QLatin1Char('[') + t.Name + QStringLiteral("].[") + c.Name + QLatin1Char(']');
            trocas.push_back({t.Title + QStringLiteral("->") + c.Title, sql});
            trocas.push_back({ColocaColchetes(t.Name) + QStringLiteral("->") + c.Title, sql});
        }
    }
    // The longest text first, so that a column whose title begins another's keeps its own.
    std::stable_sort(trocas.begin(), trocas.end(),
                     [](const Troca& a, const Troca& b) { return a.de.size() > b.de.size(); });
    QString r = texto;
    for (const Troca& t : trocas)
        if (r.contains(t.de)) r.replace(t.de, t.para);
    return r;
}

} // namespace zorv
