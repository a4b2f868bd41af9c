#include "ClausulasSQL.h"

#include "Contexto.h"
#include "LexicoConsulta.h"
#include "Numeros.h"
#include "Textos.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zorv {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

bool EhBrancoOuQuebra(QChar c) {
    return c == u' ' || c == u'\r' || c == u'\n';
}

QString AparaBrancosEQuebras(const QString& s) {
    int i = 0, f = s.size();
    while (i < f && EhBrancoOuQuebra(s[i]))
        ++i;
    while (f > i && EhBrancoOuQuebra(s[f - 1]))
        --f;
    return s.mid(i, f - i);
}

QString AparaBrancos(const QString& s) {
    int i = 0, f = s.size();
    while (i < f && s[i] == u' ')
        ++i;
    while (f > i && s[f - 1] == u' ')
        --f;
    return s.mid(i, f - i);
}

QString AparaBrancosEsquerda(const QString& s) {
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString AparaBrancosDireita(const QString& s) {
    int f = s.size();
    while (f > 0 && s[f - 1] == u' ')
        --f;
    return s.left(f);
}

bool Balanceado(const QString& s) {
    return s.count(u'(') == s.count(u')') && s.count(u'[') == s.count(u']');
}

bool ComecaCom(const QString& s, const QString& prefixo) {
    return s.startsWith(prefixo, Qt::CaseInsensitive);
}

QString Palavra(int n) {
    const QString& p = ctx().g_palavras_sql[n];
    return p.isEmpty() ? PalavrasSQLPadrao()[n] : p;
}

// Each character of the text: whether it lies inside a stretch (TrechosSQL).
std::vector<bool> MapaTrechos(const QString& s) {
    std::vector<bool> dentro(size_t(s.size()), false);
    for (const TrechoSQL& t : TrechosSQL(s))
        std::fill(dentro.begin() + t.Inicio, dentro.begin() + t.Fim, true);
    return dentro;
}

// The text with every character of its stretches masked, so that a search for keywords,
// brackets or blanks finds only the statement's own. Same length as the text.
QString SemTrechos(const QString& s) {
    QString r = s;
    for (const TrechoSQL& t : TrechosSQL(s))
        for (qsizetype i = t.Inicio; i < t.Fim; ++i)
            r[i] = QChar(0x1F);
    return r;
}

// One blank around the statement, line breaks next to brackets and blanks before commas
// dropped, and runs of white space collapsed, all outside the stretches.
QString Normaliza(const QString& sql) {
    const QString s = QStringLiteral(" ") + sql + QStringLiteral(" ");
    const std::vector<bool> dentroS = MapaTrechos(s);
    const qsizetype ns = s.size();
    const auto fora = [&](qsizetype k) { return k < ns && !dentroS[size_t(k)]; };
    QString t;
    t.reserve(ns);
    std::vector<bool> dentro;
    dentro.reserve(size_t(ns));
    for (qsizetype i = 0; i < ns; ++i) {
        QChar c = s[i];
        if (fora(i)) {
            if (c == u'(' && fora(i + 2) && QStringView(s).mid(i + 1, 2) == kCRLF) {
                i += 2;
            } else if (c == u'\r' && fora(i + 2) && QStringView(s).mid(i, 3) == QLatin1String("\r\n)")) {
                c = u')';
                i += 2;
            } else if (c == u' ' && fora(i + 1) && s[i + 1] == u',') {
                continue;
            }
        }
        t += c;
        dentro.push_back(!fora(i));
    }

    QString r;
    r.reserve(t.size());
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (dentro[size_t(i)]) {
            r += c;
            // The line break that ends a "--" comment stays, and the text after it is a word.
            if ((c == u'\n' || c == u'\r') && i + 1 < n && !dentro[size_t(i + 1)] && t[i + 1] != u' ')
                r += u' ';
            continue;
        }
        if (EhBrancoOuQuebra(c) && i + 1 < n && t[i + 1] == u' ') continue;
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') {
            // The pair turns into one blank, which goes too when a blank follows it.
            ++i;
            if (i + 1 < n && t[i + 1] == u' ') continue;
            r += u' ';
            continue;
        }
        r += c;
    }
    return r;
}

QString VerboDe(const QString& maiusculas) {
    for (const char16_t* v : {u"DELETE ", u"UPDATE ", u"INSERT "}) {
        const QString verbo = QString::fromUtf16(v);
        if (maiusculas.contains(verbo)) return verbo;
    }
    return Palavra(SQL_SELECT);
}

// A normalised statement with what the keyword search needs: its upper-cased copy with the
// stretches masked, its verb and, per position, the bracket balance of the text before it.
struct Declaracao {
    QString texto;
    QString maius;
    QString verbo;
    std::vector<int> difParenteses; // "(" minus ")" before each position
    std::vector<int> difColchetes;  // "[" minus "]" before each position

    explicit Declaracao(const QString& sql) : texto(Normaliza(sql)), maius(Maiusculas(SemTrechos(texto))) {
        verbo = VerboDe(maius);
        const int n = texto.size();
        difParenteses.resize(n + 1);
        difColchetes.resize(n + 1);
        int par = 0, col = 0;
        for (int i = 0; i < n; ++i) {
            difParenteses[i] = par;
            difColchetes[i] = col;
            const QChar c = maius[i];
            if (c == u'(')
                ++par;
            else if (c == u')')
                --par;
            else if (c == u'[')
                ++col;
            else if (c == u']')
                --col;
        }
        difParenteses[n] = par;
        difColchetes[n] = col;
    }

    QString PalavraDe(int n) const { return n == SQL_SELECT ? verbo : Palavra(n); }

    // Index of the first occurrence of keyword n with balanced brackets before it; -1 if none.
    int Posicao(int n) const {
        const QString palavra = PalavraDe(n);
        int p = maius.indexOf(palavra);
        while (p >= 0) {
            if (difParenteses[p] == 0 && difColchetes[p] == 0) return p;
            p = maius.indexOf(palavra, p + 4);
        }
        return -1;
    }
};

QString TiraLimiteSelecao(QString r) {
    if (!ComecaCom(r, QStringLiteral("TOP "))) return r;
    r = AparaBrancosEsquerda(r.mid(4));
    if (Val(r) > 0) {
        const int b = r.indexOf(u' ');
        r = b < 0 ? QString() : AparaBrancosEsquerda(r.mid(b));
    }
    if (ComecaCom(r, QStringLiteral("PERCENT "))) r = AparaBrancosEsquerda(r.mid(8));
    return r;
}

QString TiraLimiteFiltro(QString r) {
    const QString rownum = QStringLiteral("ROWNUM <= ");
    const QString semTrechos = SemTrechos(r);
    const int p = semTrechos.indexOf(rownum);
    if (p < 0) return r;
    const QString resto = AparaBrancos(r.mid(p + rownum.size()));
    if (resto.size() != CStr(Val(resto)).size()) return r;
    r = AparaBrancosDireita(r.left(p));
    if (r.endsWith(QStringLiteral(" AND"), Qt::CaseInsensitive))
        r = AparaBrancosDireita(r.left(r.size() - 4));
    return r;
}

// A name in double quotes becomes a bracketed one, its doubled quotes single.
QString AspasParaColchetes(const QString& r) {
    QString s;
    qsizetype de = 0;
    for (const TrechoSQL& t : TrechosSQL(r)) {
        if (r[t.Inicio] != u'"') continue;
        s += QStringView(r).mid(de, t.Inicio - de);
        s += u'[' +
             r.mid(t.Inicio + 1, t.Fim - t.Inicio - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")) +
             u']';
        de = t.Fim;
    }
    return s + r.mid(de);
}

// A parenthesised FROM or join clause gets its brackets on lines of their own.
QString QuebraParenteses(const QString& clausula) {
    const QString c = AparaBrancosEsquerda(clausula);
    if (!c.startsWith(u'(')) return clausula;
    QString resto = c.mid(1);
    const int f = resto.lastIndexOf(u')');
    if (f >= 0) resto.insert(f, kCRLF);
    return kCRLF + QStringLiteral("(") + kCRLF + resto;
}

struct ItemSelecao {
    enum Tipo { Nenhum, Apelido, Qualificado } tipo = Nenhum;
    QString texto;     // the item, trimmed
    QString apelido;   // Apelido: the alias
    QString expressao; // Apelido: what the alias stands for
};

ItemSelecao AnalisaItem(const QString& bruto) {
    ItemSelecao it;
    it.texto = AparaBrancos(bruto);
    const QString& t = it.texto;

    const int igual = t.indexOf(u'=');
    if (igual >= 0) {
        const QString esquerda = AparaBrancos(t.left(igual));
        if (!esquerda.contains(u'(') && !esquerda.contains(u')') &&
            esquerda.count(u'[') == esquerda.count(u']')) {
            it.tipo = ItemSelecao::Apelido;
            it.apelido = esquerda;
            it.expressao = AparaBrancos(t.mid(igual + 1));
            return it;
        }
    }

    const QString maius = Maiusculas(t);
    const QString as = QStringLiteral(" AS ");
    if (maius.contains(as)) {
        for (int k = maius.lastIndexOf(as); k >= 0; k = k > 0 ? maius.lastIndexOf(as, k - 1) : -1) {
            const QString depois = t.mid(k + as.size());
            if (depois.count(u'[') == depois.count(u']') && depois.count(u'(') == depois.count(u')')) {
                it.tipo = ItemSelecao::Apelido;
                it.apelido = AparaBrancos(depois);
                it.expressao = AparaBrancos(t.left(k));
                break;
            }
        }
        return it;
    }

    if (t.contains(u'.')) it.tipo = ItemSelecao::Qualificado;
    return it;
}

} // namespace

const std::array<QString, 12>& PalavrasSQLPadrao() {
    static const std::array<QString, 12> palavras = {
        QStringLiteral(" SELECT "),    QStringLiteral(" SET "),        QStringLiteral(" FROM "),
        QStringLiteral(" LEFT JOIN "), QStringLiteral(" RIGHT JOIN "), QStringLiteral(" INNER JOIN "),
        QStringLiteral(" ON "),        QStringLiteral(" WHERE "),      QStringLiteral(" GROUP BY "),
        QStringLiteral(" HAVING "),    QStringLiteral(" ORDER BY "),   QStringLiteral(" LIMIT "),
    };
    return palavras;
}

std::vector<TrechoSQL> TrechosSQL(const QString& s) {
    std::vector<TrechoSQL> r;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        const QChar prox = i + 1 < n ? s[i + 1] : QChar();
        qsizetype ultimo = -1;
        if (c == u'\'' || c == u'"') {
            ultimo = FechamentoSQL(s, i, c, true);
        } else if (c == u'[') {
            ultimo = FechamentoSQL(s, i, u']', false);
        } else if (c == u'/' && prox == u'*') {
            const qsizetype f = s.indexOf(QStringLiteral("*/"), i + 2);
            ultimo = f < 0 ? -1 : f + 1;
        } else if (c == u'-' && prox == u'-') {
            qsizetype f = i + 2;
            while (f < n && s[f] != u'\r' && s[f] != u'\n')
                ++f;
            if (f + 1 < n && s[f] == u'\r' && s[f + 1] == u'\n') ++f;
            ultimo = std::min(f, n - 1);
        }
        if (ultimo < 0) {
            ++i;
            continue;
        }
        r.push_back({i, ultimo + 1});
        i = ultimo + 1;
    }
    return r;
}

namespace {

// The statement parsed, from the last few parsed on this thread: a recordset asks for several
// clauses of one statement in a row. The parse also depends on the SELECT word in use. A copy,
// so that a later parse cannot move it.
Declaracao DeclaracaoDe(const QString& sql) {
    constexpr int kGuardadas = 4;
    thread_local std::array<std::optional<Declaracao>, kGuardadas> ultimas;
    thread_local std::array<QString, kGuardadas> textos, selecoes;
    thread_local int proxima = 0;
    const QString selecao = Palavra(SQL_SELECT);
    for (int i = 0; i < kGuardadas; ++i)
        if (ultimas[i] && textos[i] == sql && selecoes[i] == selecao) return *ultimas[i];
    const int i = proxima;
    proxima = (proxima + 1) % kGuardadas;
    ultimas[i].emplace(sql);
    textos[i] = sql;
    selecoes[i] = selecao;
    return *ultimas[i];
}

// The clause indexes in the order the statement holds them, so that joins of different kinds
// come back in the order they were written; a clause it lacks goes after the last one it holds
// with a lower index.
std::array<int, 12> OrdemDasClausulas(const Declaracao& d) {
    std::array<int, 12> ordem{};
    std::array<int, 12> posicao{};
    int n = 0;
    for (int i = 0; i < 12; ++i) {
        posicao[i] = d.Posicao(i);
        if (posicao[i] < 0) continue;
        int k = n++;
        for (; k > 0 && posicao[ordem[k - 1]] > posicao[i]; --k)
            ordem[k] = ordem[k - 1];
        ordem[k] = i;
    }
    for (int i = 0; i < 12; ++i) {
        if (posicao[i] >= 0) continue;
        int k = n;
        while (k > 0 && ordem[k - 1] > i)
            --k;
        std::move_backward(ordem.begin() + k, ordem.begin() + n, ordem.begin() + n + 1);
        ordem[k] = i;
        ++n;
    }
    return ordem;
}

} // namespace

QString ClausulaSQL(const QString& sql, int n, bool semLimite) {
    if (n < 0 || n > 11) return {};
    const Declaracao d = DeclaracaoDe(sql);

    const int p = d.Posicao(n);
    if (p < 0) {
        if (n != SQL_FROM) return {};
        // A bare table name is its own FROM clause.
        const QString inteiro = AparaBrancosEQuebras(d.texto);
        if (inteiro.isEmpty() || ComecaCom(inteiro, QStringLiteral("SELECT ")) ||
            d.verbo == QStringLiteral("UPDATE ") || d.verbo == QStringLiteral("INSERT "))
            return {};
        return inteiro;
    }

    const int inicio = p + d.PalavraDe(n).size() - 1;
    int fim = d.texto.size();
    // A keyword that starts on the trailing blank of this one ends an empty clause
    // ("DELETE FROM t" has an empty select list).
    for (int k = 0; k < 12; ++k) {
        const int q = d.Posicao(k);
        if (q >= inicio && q < fim) fim = q;
    }
    QString r = d.texto.mid(inicio, fim - inicio);

    if (semLimite) {
        if (n == SQL_SELECT)
            r = TiraLimiteSelecao(AparaBrancosEQuebras(r));
        else if (n == SQL_WHERE)
            r = TiraLimiteFiltro(AparaBrancosEQuebras(r));
    }
    if (n == SQL_WHERE) r = AspasParaColchetes(AparaBrancosEQuebras(r));
    return AparaBrancosEQuebras(r);
}

QString TrocaClausulaSQL(const QString& sql, int n, const QString& novo) {
    if (n < 0 || n > 11) return sql;
    const QString novoAparado = AparaBrancos(novo);
    const Declaracao declaracao = DeclaracaoDe(sql);
    const QString& verbo = declaracao.verbo;

    QString prefixo;
    const QString selecao = ClausulaSQL(sql, SQL_SELECT);
    if (ComecaCom(selecao, QStringLiteral("TOP ")) || ComecaCom(selecao, QStringLiteral("PERCENT "))) {
        QString resto = selecao;
        prefixo = ProximoToken(resto, QStringLiteral(" "), 0);
        prefixo += QStringLiteral(" ") + ProximoToken(resto, QStringLiteral(" "), 0);
        if (ComecaCom(resto, QStringLiteral("PERCENT"))) prefixo += QStringLiteral(" PERCENT");
    }

    QString r;
    for (const int i : OrdemDasClausulas(declaracao)) {
        QString clausula = i == n ? novoAparado : ClausulaSQL(sql, i, true);
        if (clausula.isEmpty() && !(i == SQL_SELECT && verbo == QStringLiteral("DELETE "))) continue;
        if (i >= SQL_FROM && i <= SQL_ON) clausula = QuebraParenteses(clausula);
        QString palavra = i == SQL_SELECT ? verbo : Palavra(i);
        if (palavra.startsWith(u' ')) palavra.remove(0, 1);
        r += palavra + clausula + QStringLiteral(" ") + kCRLF;
    }

    if (n != SQL_SELECT && !prefixo.isEmpty()) {
        const QString nova = ClausulaSQL(r, SQL_SELECT);
        if (!ComecaCom(nova, QStringLiteral("TOP")) && !ComecaCom(nova, QStringLiteral("PERCENT")))
            r = TrocaClausulaSQL(r, SQL_SELECT, prefixo + QStringLiteral(" ") + nova);
    }
    return AparaBrancos(r);
}

QString ColocaColchetes(const QString& nome, bool ponto) {
    if (nome.startsWith(u'[') || nome.endsWith(u']')) return nome;
    const bool especial =
        nome.contains(u' ') || nome.contains(u'/') || nome.contains(u'-') || nome.contains(u'~');
    const int p = nome.indexOf(u'.');
    if (!especial && (p < 0 || !ponto)) return nome;
    if (p < 0 || ponto) return QStringLiteral("[") + nome + QStringLiteral("]");
    return ColocaColchetes(nome.left(p)) + QStringLiteral(".") + ColocaColchetes(nome.mid(p + 1));
}

QString ExpandeApelido(const QString& expressao, const QString& sql) {
    QString lista = ClausulaSQL(sql, SQL_SELECT, true);
    std::vector<ItemSelecao> itens;
    while (!lista.isEmpty()) {
        QString item = ProximoToken(lista, QStringLiteral(","), 0);
        while (!Balanceado(item) && !lista.isEmpty())
            item += QStringLiteral(",") + ProximoToken(lista, QStringLiteral(","), 0);
        itens.push_back(AnalisaItem(item));
    }

    // Each item changes the expression at most once: an item whose expression holds its own
    // alias ("T.Nome AS Nome") would otherwise be found again after every restart.
    QString r = expressao;
    std::vector<bool> gasto(itens.size(), false);
    size_t i = 0;
    while (i < itens.size()) {
        const ItemSelecao& it = itens[i];
        if (!gasto[i] && it.tipo == ItemSelecao::Apelido) {
            const int p = ProcuraPalavra(r, it.apelido, true);
            if (p > 0) {
                r.replace(p - 1, it.apelido.size(), it.expressao);
                gasto[i] = true;
                i = 0; // a replacement may bring in another alias of the list
                continue;
            }
        } else if (!gasto[i] && it.tipo == ItemSelecao::Qualificado) {
            if (it.texto.mid(it.texto.indexOf(u'.') + 1).contains(r)) {
                r = it.texto;
                gasto[i] = true;
            }
        }
        ++i;
    }
    return r;
}

} // namespace zorv
