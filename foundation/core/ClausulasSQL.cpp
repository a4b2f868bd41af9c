#include "ClausulasSQL.h"

#include "Contexto.h"
#include "LexicoConsulta.h"
#include "Numeros.h"
#include "Textos.h"

#include <algorithm>
#include <array>
#include <cstring>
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
// dropped, and runs of white space collapsed, all outside the stretches. `origem` gets, for each
// character of the result and one past its end, the place in `sql` it comes from (the blanks put
// around it: the statement's start and end).
QString Normaliza(const QString& sql, std::vector<int>& origem) {
    const QString s = QStringLiteral(" ") + sql + QStringLiteral(" ");
    const std::vector<bool> dentroS = MapaTrechos(s);
    const qsizetype ns = s.size();
    const auto fora = [&](qsizetype k) { return k < ns && !dentroS[size_t(k)]; };
    const auto deSql = [&](qsizetype k) { return int(std::clamp<qsizetype>(k - 1, 0, sql.size())); };
    QString t;
    t.reserve(ns);
    std::vector<bool> dentro;
    dentro.reserve(size_t(ns));
    std::vector<int> deT;
    deT.reserve(size_t(ns));
    for (qsizetype i = 0; i < ns; ++i) {
        QChar c = s[i];
        if (fora(i)) {
            if (c == u'(' && fora(i + 2) && QStringView(s).mid(i + 1, 2) == kCRLF) {
                deT.push_back(deSql(i));
                i += 2;
                t += c;
                dentro.push_back(false);
                continue;
            }
            if (c == u'\r' && fora(i + 2) && QStringView(s).mid(i, 3) == QLatin1String("\r\n)")) {
                c = u')';
                i += 2;
            } else if (c == u' ' && fora(i + 1) && s[i + 1] == u',') {
                continue;
            }
        }
        t += c;
        dentro.push_back(!fora(i));
        deT.push_back(deSql(i));
    }

    QString r;
    r.reserve(t.size());
    origem.clear();
    origem.reserve(size_t(t.size()) + 1);
    const qsizetype n = t.size();
    const auto poe = [&](QChar c, qsizetype k) {
        r += c;
        origem.push_back(deT[size_t(k)]);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t[i];
        if (dentro[size_t(i)]) {
            poe(c, i);
            // The line break that ends a "--" comment stays, and the text after it is a word.
            if ((c == u'\n' || c == u'\r') && i + 1 < n && !dentro[size_t(i + 1)] && t[i + 1] != u' ')
                poe(u' ', i);
            continue;
        }
        if (EhBrancoOuQuebra(c) && i + 1 < n && t[i + 1] == u' ') continue;
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n') {
            // The pair turns into one blank, which goes too when a blank follows it.
            ++i;
            if (i + 1 < n && t[i + 1] == u' ') continue;
            poe(u' ', i - 1);
            continue;
        }
        poe(c, i);
    }
    origem.push_back(int(sql.size()));
    return r;
}

QString VerboDe(const QString& maiusculas) {
    for (const char16_t* v : {u"DELETE ", u"UPDATE ", u"INSERT "}) {
        const QString verbo = QString::fromUtf16(v);
        if (maiusculas.contains(verbo)) return verbo;
    }
    return Palavra(SQL_SELECT);
}

bool LetraDePalavra(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// A normalised statement with what the keyword search needs: its upper-cased copy with the
// stretches masked, its verb, per position the bracket balance of the text before it, and its
// members. Read flat (plana), the whole text is one member, as the store's older saves read it.
struct Declaracao {
    struct Membro {
        int inicio = 0;
        int fim = 0; // one past its last character
        QString operador;
    };

    std::vector<int> origem; // per character of texto and one past its end: its place in the text read
    QString texto;
    QString maius;
    QString verbo;
    std::vector<int> difParenteses; // "(" minus ")" before each position
    std::vector<int> difColchetes;  // "[" minus "]" before each position
    std::vector<Membro> membros;
    bool consulta = false; // a SELECT: the ORDER BY and LIMIT after its last member are the whole's

    explicit Declaracao(const QString& sql, bool plana = false)
        : texto(Normaliza(sql, origem)), maius(Maiusculas(SemTrechos(texto))) {
        verbo = VerboDe(maius);
        consulta = verbo == Palavra(SQL_SELECT);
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
        membros.push_back({0, n, QString()});
        if (!plana) LeMembros();
    }

    bool Composta() const { return membros.size() > 1; }
    bool NoTopo(int p) const { return difParenteses[p] == 0 && difColchetes[p] == 0; }
    QString PalavraDe(int n) const { return n == SQL_SELECT ? verbo : Palavra(n); }

    // Index of the first occurrence of keyword n from `de` on with balanced brackets before it;
    // -1 if none. The row limit starts at LIMIT or at an OFFSET, whichever comes first.
    int PosicaoDesde(int n, int de) const {
        int r = -1;
        const auto procura = [&](const QString& palavra) {
            for (int p = maius.indexOf(palavra, de); p >= 0; p = maius.indexOf(palavra, p + 4))
                if (NoTopo(p)) return p;
            return -1;
        };
        r = procura(PalavraDe(n));
        if (n == SQL_LIMIT) {
            const int o = procura(QStringLiteral(" OFFSET "));
            if (o >= 0 && (r < 0 || o < r)) r = o;
        }
        return r;
    }

    // The keyword n of the statement; in a compound query only its ORDER BY and LIMIT are the
    // whole's, the other clauses are its members'.
    int Posicao(int n) const {
        if (!Composta() || !consulta) return PosicaoDesde(n, 0);
        if (n != SQL_ORDER_BY && n != SQL_LIMIT) return -1;
        return PosicaoDesde(n, membros.back().inicio);
    }

    QString TextoDoMembro(const Membro& m) const {
        return AparaBrancosEQuebras(texto.mid(m.inicio, m.fim - m.inicio));
    }

private:
    // The set operators at the top level split the statement into members.
    void LeMembros() {
        static const QString operadores[] = {QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
                                             QStringLiteral("EXCEPT")};
        const int n = texto.size();
        const auto fimDaPalavra = [&](int i) {
            while (i < n && LetraDePalavra(maius[i]))
                ++i;
            return i;
        };
        for (int i = 1; i < n; ++i) {
            if (!NoTopo(i) || LetraDePalavra(maius[i - 1]) || !LetraDePalavra(maius[i])) continue;
            const int f = fimDaPalavra(i);
            const QStringView palavra = QStringView(maius).mid(i, f - i);
            const QString* operador = nullptr;
            for (const QString& o : operadores)
                if (palavra == o) operador = &o;
            if (!operador) {
                i = f - 1;
                continue;
            }
            QString escrito = *operador;
            int seguinte = f;
            while (seguinte < n && maius[seguinte] == u' ')
                ++seguinte;
            const int fimQuantificador = fimDaPalavra(seguinte);
            const QStringView quantificador = QStringView(maius).mid(seguinte, fimQuantificador - seguinte);
            if (quantificador == QLatin1String("ALL") || quantificador == QLatin1String("DISTINCT")) {
                escrito += u' ' + quantificador.toString();
                seguinte = fimQuantificador;
            }
            membros.back().fim = i;
            membros.push_back({seguinte, n, escrito});
            i = seguinte - 1;
        }
        if (!Composta() || !consulta) return;
        const int ordem = PosicaoDesde(SQL_ORDER_BY, membros.back().inicio);
        const int limite = PosicaoDesde(SQL_LIMIT, membros.back().inicio);
        for (const int p : {ordem, limite})
            if (p >= 0 && p < membros.back().fim) membros.back().fim = p;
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

// A select list without a leading DISTINCT, DISTINCTROW or ALL.
QString SemQuantificador(const QString& lista) {
    for (const char* quantificador : {"DISTINCTROW ", "DISTINCT ", "ALL "})
        if (ComecaCom(lista, QLatin1String(quantificador)))
            return AparaBrancosEsquerda(lista.mid(int(strlen(quantificador))));
    return lista;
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
Declaracao DeclaracaoDe(const QString& sql, bool plana = false) {
    constexpr int kGuardadas = 4;
    thread_local std::array<std::optional<Declaracao>, kGuardadas> ultimas;
    thread_local std::array<QString, kGuardadas> textos, selecoes;
    thread_local std::array<bool, kGuardadas> planas{};
    thread_local int proxima = 0;
    const QString selecao = Palavra(SQL_SELECT);
    for (int i = 0; i < kGuardadas; ++i)
        if (ultimas[i] && textos[i] == sql && selecoes[i] == selecao && planas[i] == plana)
            return *ultimas[i];
    const int i = proxima;
    proxima = (proxima + 1) % kGuardadas;
    ultimas[i].emplace(sql, plana);
    textos[i] = sql;
    selecoes[i] = selecao;
    planas[i] = plana;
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

// A row limit that begins with OFFSET, as a LIMIT clause: "OFFSET 2" is "ALL OFFSET 2" and
// "OFFSET 2 LIMIT 5" is "5 OFFSET 2".
QString LimiteDoOffset(const QString& clausula) {
    const QString resto = AparaBrancosEQuebras(
        clausula.mid(clausula.indexOf(QLatin1String("OFFSET"), 0, Qt::CaseInsensitive) + 6));
    const QString maius = Maiusculas(SemTrechos(resto));
    const int limite = maius.indexOf(QLatin1String(" LIMIT "));
    if (limite < 0) return QStringLiteral("ALL OFFSET ") + resto;
    return AparaBrancos(resto.mid(limite + 7)) + QStringLiteral(" OFFSET ") +
           AparaBrancos(resto.left(limite));
}

QString ClausulaDe(const Declaracao& d, int n, bool semLimite) {
    const int p = d.Posicao(n);
    if (p < 0) {
        if (n != SQL_FROM || (d.Composta() && d.consulta)) return {};
        // A bare table name is its own FROM clause.
        const QString inteiro = AparaBrancosEQuebras(d.texto);
        if (inteiro.isEmpty() || ComecaCom(inteiro, QStringLiteral("SELECT ")) ||
            d.verbo == QStringLiteral("UPDATE ") || d.verbo == QStringLiteral("INSERT "))
            return {};
        return inteiro;
    }

    const bool offset = n == SQL_LIMIT && QStringView(d.maius).mid(p, 8) == QLatin1String(" OFFSET ");
    const int inicio = p + (offset ? 0 : d.PalavraDe(n).size() - 1);
    int fim = d.texto.size();
    // A keyword that starts on the trailing blank of this one ends an empty clause
    // ("DELETE FROM t" has an empty select list).
    for (int k = 0; k < 12; ++k) {
        const int q = d.Posicao(k);
        if (q > p && q >= inicio && q < fim) fim = q;
    }
    QString r = d.texto.mid(inicio, fim - inicio);
    if (offset) return LimiteDoOffset(r);

    if (semLimite) {
        if (n == SQL_SELECT)
            r = TiraLimiteSelecao(AparaBrancosEQuebras(r));
        else if (n == SQL_WHERE)
            r = TiraLimiteFiltro(AparaBrancosEQuebras(r));
    }
    if (n == SQL_WHERE) r = AspasParaColchetes(AparaBrancosEQuebras(r));
    return AparaBrancosEQuebras(r);
}

// The members of a compound query joined by their operators, one line each, and the whole's
// ORDER BY and LIMIT after them.
QString ComposicaoCom(const Declaracao& d, const QString& ordem, const QString& limite) {
    QString r;
    for (const Declaracao::Membro& m : d.membros) {
        if (!m.operador.isEmpty()) r += m.operador + QStringLiteral(" ") + kCRLF;
        r += d.TextoDoMembro(m) + QStringLiteral(" ") + kCRLF;
    }
    if (!ordem.isEmpty()) r += Palavra(SQL_ORDER_BY).mid(1) + ordem + QStringLiteral(" ") + kCRLF;
    if (!limite.isEmpty()) r += Palavra(SQL_LIMIT).mid(1) + limite + QStringLiteral(" ") + kCRLF;
    return AparaBrancos(r);
}

QString TrocaClausula(const Declaracao& declaracao, int n, const QString& novo) {
    const QString novoAparado = AparaBrancos(novo);
    const QString& verbo = declaracao.verbo;

    if (declaracao.Composta() && declaracao.consulta) {
        const QString ordem = n == SQL_ORDER_BY ? novoAparado : ClausulaDe(declaracao, SQL_ORDER_BY, false);
        const QString limite = n == SQL_LIMIT ? novoAparado : ClausulaDe(declaracao, SQL_LIMIT, false);
        const QString composicao = ComposicaoCom(declaracao, ordem, limite);
        // The members' own clauses are theirs: one of the whole's goes on a SELECT of its rows.
        if (n == SQL_ORDER_BY || n == SQL_LIMIT || novoAparado.isEmpty()) return composicao;
        return TrocaClausulaSQL(*EnvolveSQL(composicao, {}, -1, {}, {}), n, novoAparado);
    }

    QString prefixo;
    const QString selecao = ClausulaDe(declaracao, SQL_SELECT, false);
    if (ComecaCom(selecao, QStringLiteral("TOP ")) || ComecaCom(selecao, QStringLiteral("PERCENT "))) {
        QString resto = selecao;
        prefixo = ProximoToken(resto, QStringLiteral(" "), 0);
        prefixo += QStringLiteral(" ") + ProximoToken(resto, QStringLiteral(" "), 0);
        if (ComecaCom(resto, QStringLiteral("PERCENT"))) prefixo += QStringLiteral(" PERCENT");
    }

    QString r;
    for (const int i : OrdemDasClausulas(declaracao)) {
        QString clausula = i == n ? novoAparado : ClausulaDe(declaracao, i, true);
        if (clausula.isEmpty() && !(i == SQL_SELECT && verbo == QStringLiteral("DELETE "))) continue;
        if (i >= SQL_FROM && i <= SQL_ON) clausula = QuebraParenteses(clausula);
        QString palavra = i == SQL_SELECT ? verbo : Palavra(i);
        if (palavra.startsWith(u' ')) palavra.remove(0, 1);
        r += palavra + clausula + QStringLiteral(" ") + kCRLF;
    }

    if (n != SQL_SELECT && !prefixo.isEmpty()) {
        // Read as the statement was: a text the older saves split flat stays flat.
        const Declaracao nova(r, true);
        const QString lista = ClausulaDe(nova, SQL_SELECT, false);
        if (!ComecaCom(lista, QStringLiteral("TOP")) && !ComecaCom(lista, QStringLiteral("PERCENT")))
            r = TrocaClausula(nova, SQL_SELECT, prefixo + QStringLiteral(" ") + lista);
    }
    return AparaBrancos(r);
}

} // namespace

QString ClausulaSQL(const QString& sql, int n, bool semLimite) {
    if (n < 0 || n > 11) return {};
    return ClausulaDe(DeclaracaoDe(sql), n, semLimite);
}

QString TrocaClausulaSQL(const QString& sql, int n, const QString& novo) {
    if (n < 0 || n > 11) return sql;
    return TrocaClausula(DeclaracaoDe(sql), n, novo);
}

QString JuntaClausulasSQL(const QString& sql, const QString& where, const QString& ordem) {
    QString r = sql;
    if (!AparaBrancos(where).isEmpty()) r = TrocaClausula(DeclaracaoDe(r, true), SQL_WHERE, where);
    if (!AparaBrancos(ordem).isEmpty()) r = TrocaClausulaSQL(r, SQL_ORDER_BY, ordem);
    return r;
}

QString LikeDigitadoSQL(const QString& sql) {
    if (!sql.contains(u'%')) return sql;
    // A text the reading refuses is refused before it runs.
    const LeituraConsulta leitura = LeConsulta(sql);
    if (!leitura.Lida()) return sql;
    const QStringList& t = leitura.Tokens;
    QString r = sql;
    for (qsizetype k = 0; k + 1 < t.size(); ++k) {
        if (t.at(k).compare(QLatin1String("LIKE"), Qt::CaseInsensitive) != 0 ||
            !t.at(k + 1).startsWith(u'\''))
            continue;
        const qsizetype fim = FimDoPadraoLike(t, k + 1);
        if (fim + 1 < t.size() && t.at(fim + 1).compare(QLatin1String("ESCAPE"), Qt::CaseInsensitive) == 0)
            continue;
        const qsizetype inicio = leitura.Inicios.at(k + 1);
        for (qsizetype i = inicio + 1; i + 1 < inicio + t.at(k + 1).size(); ++i)
            if (r[i] == u'%') r[i] = u'*';
    }
    return r;
}

std::vector<MembroSQL> MembrosSQL(const QString& sql) {
    const Declaracao d = DeclaracaoDe(sql);
    std::vector<MembroSQL> r;
    for (const Declaracao::Membro& m : d.membros)
        r.push_back({d.TextoDoMembro(m), m.operador});
    return r;
}

bool ConsultaComposta(const QString& sql) {
    const Declaracao d = DeclaracaoDe(sql);
    return d.Composta() && d.consulta;
}

bool LimiteSQL(const QString& sql) {
    const Declaracao d = DeclaracaoDe(sql);
    if (d.Posicao(SQL_LIMIT) >= 0) return true;
    if (!d.consulta) return false;
    return ComecaCom(SemQuantificador(ClausulaDe(d, SQL_SELECT, false)), QStringLiteral("TOP "));
}

namespace {

// The aggregates of Jet and of both engines, as the rewrite leaves them.
bool Agregado(const QString& funcao) {
    static const QString nomes = QStringLiteral(
        "|COUNT|SUM|AVG|MIN|MAX|STDEV|STDEVP|VAR|VARP|FIRST|LAST|TOTAL|GROUP_CONCAT|STRING_AGG|ARRAY_AGG|"
        "STDDEV|STDDEV_SAMP|STDDEV_POP|VARIANCE|VAR_SAMP|VAR_POP|BOOL_AND|BOOL_OR|EVERY|");
    return nomes.contains(QLatin1Char('|') + funcao + QLatin1Char('|'));
}

} // namespace

bool LinhasDaTabela(const QString& sql) {
    if (ConsultaComposta(sql)) return false;
    if (!ClausulaSQL(sql, SQL_GROUP_BY).isEmpty() || !ClausulaSQL(sql, SQL_HAVING).isEmpty()) return false;
    const std::vector<PalavraSQL> lista = PalavrasSQL(ClausulaSQL(sql, SQL_SELECT, true));
    if (!lista.empty() && (lista.front().Palavra == QLatin1String("DISTINCT") ||
                           lista.front().Palavra == QLatin1String("DISTINCTROW")))
        return false;
    // An aggregate over a window ("COUNT(*) OVER (...)") keeps every row, and so do MIN and MAX
    // of two values or more, which compare their arguments within the row (SQLite's).
    return std::none_of(lista.cbegin(), lista.cend(), [](const PalavraSQL& p) {
        const bool escalar =
            (p.Palavra == QLatin1String("MIN") || p.Palavra == QLatin1String("MAX")) && p.Argumentos >= 2;
        return p.Chamada && Agregado(p.Palavra) && !escalar && p.Depois != QLatin1String("OVER");
    });
}

bool ClausulasPorFora(const QString& sql) {
    const Declaracao d = DeclaracaoDe(sql);
    if (!d.consulta) return false;
    return !LinhasDaTabela(sql) || LimiteSQL(sql);
}

QString FiltroSobreSQL(const QString& sql, const QString& filtro) {
    QStringList partes;
    const QString propria = ClausulasPorFora(sql) ? QString() : ClausulaSQL(sql, SQL_WHERE);
    for (const QString& parte : {propria, filtro})
        if (!AparaBrancosEQuebras(parte).isEmpty()) partes << AparaBrancosEQuebras(parte);
    return partes.size() > 1 ? u'(' + partes.join(QStringLiteral(") And (")) + u')' : partes.value(0);
}

QStringList ItensSQL(const QString& lista) {
    QStringList r;
    const QString s = SemTrechos(lista);
    int nivel = 0;
    qsizetype de = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size()) {
            if (s[i] == u'(')
                ++nivel;
            else if (s[i] == u')')
                --nivel;
            if (s[i] != u',' || nivel != 0) continue;
        }
        r << AparaBrancosEQuebras(lista.mid(de, i - de));
        de = i + 1;
    }
    if (r.size() == 1 && r.front().isEmpty()) r.clear();
    return r;
}

QStringList ItensDaSelecaoSQL(const QString& lista) {
    return ItensSQL(TiraLimiteSelecao(SemQuantificador(TiraLimiteSelecao(AparaBrancosEQuebras(lista)))));
}

namespace {

// Reads the SELECTs of texto[de, ate) into r: the one it is, or the members it is made of, and
// those in parentheses within, each read as a text of its own. `dono` owns what it reads.
void LeSelects(const QString& texto, qsizetype de, qsizetype ate, int dono, std::vector<SelectSQL>& r) {
    const Declaracao d(texto.mid(de, ate - de));
    const int n = d.texto.size();
    const auto lugar = [&](int k) { return de + d.origem[size_t(k)]; };
    const auto palavraEm = [&](int k, QLatin1String palavra) {
        return QStringView(d.maius).mid(k, palavra.size()) == palavra &&
               (k + palavra.size() >= n || !LetraDePalavra(d.maius[k + palavra.size()]));
    };
    const auto fecho = [&](int abre) {
        for (int j = abre + 1; j < n; ++j)
            if (d.maius[j] == u')' && d.difParenteses[j] == d.difParenteses[abre] + 1) return j;
        return n;
    };
    // The SELECTs in parentheses from k on, each a text of its own.
    const auto leDentro = [&](int k, int dele) {
        for (; k < n; ++k) {
            if (d.maius[k] != u'(') continue;
            int m = k + 1;
            while (m < n && d.maius[m] == u' ')
                ++m;
            if (!palavraEm(m, QLatin1String("SELECT"))) continue;
            const int j = fecho(k);
            LeSelects(texto, lugar(m), lugar(j), dele, r);
            k = j;
        }
    };

    if (d.Composta() && d.consulta) {
        for (const Declaracao::Membro& membro : d.membros)
            LeSelects(texto, lugar(membro.inicio), lugar(membro.fim), dono, r);
        leDentro(d.membros.back().fim, dono);
        return;
    }
    int b = 0, e = n - 1;
    while (b < n && d.maius[b] == u' ')
        ++b;
    while (e > b && d.maius[e] == u' ')
        --e;
    if (b < n && d.maius[b] == u'(' && fecho(b) == e) {
        LeSelects(texto, lugar(b + 1), lugar(e), dono, r);
        return;
    }
    if (b >= n || !palavraEm(b, QLatin1String("SELECT"))) {
        leDentro(b, dono);
        return;
    }

    // A clause runs from its keyword up to the first of the keywords that may follow it.
    const auto faixa = [&](int inicio, std::initializer_list<int> seguintes) {
        int fim = n;
        for (const int k : seguintes) {
            const int q = d.PosicaoDesde(k, inicio);
            if (q >= 0 && q < fim) fim = q;
        }
        return FaixaSQL{lugar(inicio), lugar(fim)};
    };
    SelectSQL s;
    s.Dono = dono;
    s.Texto = {lugar(b), std::min(lugar(e) + 1, ate)};
    s.Lista = faixa(b + 6, {SQL_FROM, SQL_WHERE, SQL_GROUP_BY, SQL_HAVING, SQL_ORDER_BY, SQL_LIMIT});
    if (const int p = d.PosicaoDesde(SQL_FROM, b); p >= 0)
        s.Origem = faixa(p + 5, {SQL_WHERE, SQL_GROUP_BY, SQL_HAVING, SQL_ORDER_BY, SQL_LIMIT});
    if (const int p = d.PosicaoDesde(SQL_WHERE, b); p >= 0)
        s.Onde = faixa(p + 6, {SQL_GROUP_BY, SQL_HAVING, SQL_ORDER_BY, SQL_LIMIT});
    const int eu = int(r.size());
    r.push_back(s);
    leDentro(b, eu);
}

} // namespace

std::vector<SelectSQL> SelectsSQL(const QString& texto) {
    std::vector<SelectSQL> r;
    LeSelects(texto, 0, texto.size(), -1, r);
    return r;
}

int SelectEm(const std::vector<SelectSQL>& selects, qsizetype p) {
    int r = -1;
    for (int i = 0; i < int(selects.size()); ++i)
        if (selects[size_t(i)].Texto.Contem(p) &&
            (r < 0 || selects[size_t(i)].Texto.Inicio >= selects[size_t(r)].Texto.Inicio))
            r = i;
    return r;
}

std::vector<PalavraSQL> PalavrasSQL(const QString& texto) {
    const QString t = Maiusculas(SemTrechos(texto));
    const qsizetype n = t.size();
    const auto pulaBrancos = [&](qsizetype i) {
        while (i < n && (t[i].isSpace() || t[i] == QChar(0x1F)))
            ++i;
        return i;
    };
    std::vector<PalavraSQL> r;
    int nivel = 0;
    for (qsizetype i = 0; i < n;) {
        if (t[i] == u'(' || t[i] == u')') {
            nivel += t[i] == u'(' ? 1 : -1;
            ++i;
            continue;
        }
        if (!LetraDePalavra(t[i])) {
            ++i;
            continue;
        }
        qsizetype f = i;
        while (f < n && LetraDePalavra(t[f]))
            ++f;
        if (nivel == 0) {
            PalavraSQL p;
            p.Palavra = t.mid(i, f - i);
            const qsizetype abre = pulaBrancos(f);
            if (abre < n && t[abre] == u'(') {
                p.Chamada = true;
                qsizetype fecha = abre + 1;
                bool vazia = true;
                int virgulas = 0;
                for (int k = 1; fecha < n; ++fecha) {
                    const QChar c = t[fecha];
                    if (c == u'(') ++k;
                    if (c == u')' && --k == 0) break;
                    if (k == 1 && c == u',') ++virgulas;
                    if (!c.isSpace()) vazia = false;
                }
                p.Argumentos = vazia ? 0 : virgulas + 1;
                const qsizetype a = pulaBrancos(fecha + 1);
                qsizetype b = a;
                while (b < n && LetraDePalavra(t[b]))
                    ++b;
                p.Depois = t.mid(a, b - a);
            }
            r.push_back(p);
        }
        i = f;
    }
    return r;
}

TabelaComApelido TabelaDoFromSQL(const QString& from) {
    // Its words: a name, bare or between delimiters, then "AS" and an alias, or the alias alone.
    const QString t = AparaBrancosEQuebras(from);
    const std::vector<TrechoSQL> trechos = TrechosSQL(t);
    QStringList palavras;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i].isSpace()) {
            ++i;
            continue;
        }
        const auto trecho =
            std::find_if(trechos.cbegin(), trechos.cend(), [i](const TrechoSQL& x) { return x.Inicio == i; });
        if (trecho != trechos.cend()) {
            if (t[i] != u'[' && t[i] != u'"') return {};
            palavras << t.mid(i, trecho->Fim - i);
            i = trecho->Fim;
            continue;
        }
        qsizetype f = i;
        while (f < t.size() && (LetraDePalavra(t[f]) || t[f] == u'~'))
            ++f;
        if (f == i) return {};
        palavras << t.mid(i, f - i);
        i = f;
    }
    if (palavras.size() == 3 && palavras.at(1).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        palavras.removeAt(1);
    if (palavras.isEmpty() || palavras.size() > 2 ||
        palavras.back().compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        return {};
    const auto semDelimitadores = [](const QString& nome) {
        if (nome.startsWith(u'[')) return nome.mid(1, nome.size() - 2);
        if (nome.startsWith(u'"'))
            return nome.mid(1, nome.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return nome;
    };
    return {semDelimitadores(palavras.front()), semDelimitadores(palavras.back())};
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

namespace {

// Where an alias stands in an expression as a name of its own level (as ProcuraPalavra finds a
// word outside brackets, 1-based): not inside a text, not part of a qualified name ("q.n"), not
// in a sub-select the expression holds, which is a scope of its own; 0 for nowhere.
int ApelidoNoNivel(const QString& expressao, const QString& apelido) {
    const std::vector<SelectSQL> selects = SelectsSQL(expressao);
    const std::vector<TrechoSQL> trechos = TrechosSQL(expressao);
    const auto qualifica = [&](qsizetype k) {
        return k >= 0 && k < expressao.size() && (expressao[k] == u'.' || expressao[k] == u'!');
    };
    QString busca = expressao;
    for (int p = ProcuraPalavra(busca, apelido, true); p > 0; p = ProcuraPalavra(busca, apelido, true)) {
        const qsizetype i = p - 1, f = i + apelido.size();
        const bool emTexto = std::any_of(trechos.cbegin(), trechos.cend(), [&](const TrechoSQL& t) {
            return expressao[t.Inicio] == u'\'' && i >= t.Inicio && i < t.Fim;
        });
        if (!emTexto && !qualifica(i - 1) && !qualifica(f) && SelectEm(selects, i) < 0) return p;
        for (qsizetype k = i; k < f; ++k)
            busca[k] = QChar(0x1F);
    }
    return 0;
}

} // namespace

QString ExpandeApelido(const QString& expressao, const QString& sql) {
    if (ClausulasPorFora(sql)) return expressao;
    std::vector<ItemSelecao> itens;
    for (const QString& item : ItensDaSelecaoSQL(ClausulaSQL(sql, SQL_SELECT)))
        itens.push_back(AnalisaItem(item));

    // Each item changes the expression at most once: an item whose expression holds its own
    // alias ("T.Nome AS Nome") would otherwise be found again after every restart.
    QString r = expressao;
    std::vector<bool> gasto(itens.size(), false);
    size_t i = 0;
    while (i < itens.size()) {
        const ItemSelecao& it = itens[i];
        if (!gasto[i] && it.tipo == ItemSelecao::Apelido) {
            const int p = ApelidoNoNivel(r, it.apelido);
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
