#include "DialetoServidor.h"

#include "ClausulasSQL.h"
#include "GColumn.h"
#include "GErro.h"
#include "LexicoConsulta.h"
#include "NomesCurtos.h"
#include "Numeros.h"
#include "Textos.h"
#include "VbDate.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zorv {

// A statement's pieces. They stand outside the anonymous namespace because the translator
// below, a friend of the dialect and so not file-local, holds them.
enum class TipoTokenServidor { Branco, Texto, Nome, Palavra, Numero, DataJet, Marcador, Simbolo };

struct TokenServidor {
    TipoTokenServidor tipo;
    QString texto;
};

namespace {

// Words that are SQL on the engines although the reserved-word list lacks them.
const QStringList& PalavrasDosMotores() {
    static const QStringList palavras = {
        QStringLiteral("ILIKE"),     QStringLiteral("NULLS"),     QStringLiteral("OFFSET"),
        QStringLiteral("RETURNING"), QStringLiteral("PARTITION"), QStringLiteral("FILTER"),
        QStringLiteral("GLOB"),      QStringLiteral("REGEXP"),    QStringLiteral("ISNULL"),
        QStringLiteral("NOTNULL"),   QStringLiteral("SIMILAR"),   QStringLiteral("TEXT"),
        QStringLiteral("BIGINT"),    QStringLiteral("BYTEA"),     QStringLiteral("CITEXT"),
        QStringLiteral("CONFLICT"),  QStringLiteral("NOTHING"),   QStringLiteral("EXCLUDED"),
    };
    return palavras;
}

bool EhReservada(const QString& maiusculas) {
    static const QString lista = ReservedKeywords();
    return lista.contains(QLatin1Char('|') + maiusculas + QLatin1Char('|')) ||
           PalavrasDosMotores().contains(maiusculas);
}

bool CaractereDeNome(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'~';
}

[[noreturn]] void ErroDeSintaxe(const QString& oque, const QString& sql) {
    throw GErro(3075, QStringLiteral("TrataSQL"),
                QStringLiteral("Erro de sintaxe: ") + oque + QStringLiteral(" na instrução SQL: ") + sql);
}

std::vector<TokenServidor> Divide(const QString& s) {
    static const QRegularExpression numero(QStringLiteral("\\G\\d+(\\.\\d+)?([eE][+-]?\\d+)?"));
    static const QRegularExpression marcador(QStringLiteral("\\G\\{\\d+\\}"));
    std::vector<TokenServidor> r;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        qsizetype f = i + 1;
        TipoTokenServidor tipo = TipoTokenServidor::Simbolo;
        if (c == u' ' || c == u'\r' || c == u'\n' || c == u'\t') {
            while (f < s.size() && QStringLiteral(" \r\n\t").contains(s.at(f)))
                ++f;
            tipo = TipoTokenServidor::Branco;
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'#') {
            const QChar fecha = c == u'[' ? u']' : c;
            const qsizetype p = FechamentoSQL(s, i, fecha, c == u'\'' || c == u'"');
            if (p < 0) ErroDeSintaxe(QStringLiteral("\"") + c + QStringLiteral("\" sem fechamento"), s);
            f = p + 1;
            tipo = c == u'\'' ? TipoTokenServidor::Texto : c == u'#' ? TipoTokenServidor::DataJet : TipoTokenServidor::Nome;
        } else if (c >= u'0' && c <= u'9') {
            f = i + numero.match(s, i).capturedLength();
            tipo = TipoTokenServidor::Numero;
        } else if (c == u'{' && marcador.match(s, i).hasMatch()) {
            f = i + marcador.match(s, i).capturedLength();
            tipo = TipoTokenServidor::Marcador;
        } else if (c.isLetter() || c == u'_') {
            while (f < s.size() && CaractereDeNome(s.at(f)))
                ++f;
            tipo = TipoTokenServidor::Palavra;
        } else if (i + 1 < s.size()) {
            const QString dois = s.mid(i, 2);
            if (dois == QStringLiteral("<>") || dois == QStringLiteral("<=") ||
                dois == QStringLiteral(">=") || dois == QStringLiteral("!=") || dois == QStringLiteral("||"))
                f = i + 2;
        }
        r.push_back(TokenServidor{tipo, s.mid(i, f - i)});
        i = f;
    }
    return r;
}

bool EhComparacao(const TokenServidor& t) {
    static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                    QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                    QStringLiteral("!=")};
    return t.tipo == TipoTokenServidor::Simbolo && ops.contains(t.texto);
}

// A date in the stored form, 'yyyy-mm-dd hh:mm:ss' (a time alone on 1899-12-30).
QString TextoCanonico(const VbDate& d) {
    return QLatin1Char('\'') + d.TextoDataHora() + QLatin1Char('\'');
}

QString SemApostrofos(const QString& literal) {
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

int Ano(int valor) {
    if (valor >= 100) return valor;
    return valor < 30 ? 2000 + valor : 1900 + valor;
}

// A Jet literal #mm/dd/yyyy [hh:mm[:ss]]#, #yyyy-mm-dd ...# or #hh:mm[:ss]#.
std::optional<VbDate> DataJet(const QString& texto) {
    static const QRegularExpression mdy(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression ymd(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression hms(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QString t = texto.mid(1, texto.size() - 2).trimmed();
    QDate data(1899, 12, 30);
    QTime hora(0, 0);
    QRegularExpressionMatch m;
    int h = 4;
    if ((m = mdy.match(t)).hasMatch()) {
        data = QDate(Ano(m.captured(3).toInt()), m.captured(1).toInt(), m.captured(2).toInt());
    } else if ((m = ymd.match(t)).hasMatch()) {
        data = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if ((m = hms.match(t)).hasMatch()) {
        h = 1;
    } else {
        return std::nullopt;
    }
    if (!m.captured(h).isEmpty())
        hora = QTime(m.captured(h).toInt(), m.captured(h + 1).toInt(), m.captured(h + 2).toInt());
    if (!data.isValid() || !hora.isValid()) return std::nullopt;
    return VbDate::DeDataHora(data, hora);
}

// Format and what the engines write for it give a date as text in the pattern's shape: a
// literal compared with them stays as written.
bool FuncaoDeTexto(const QString& nomeMaiusculo) {
    return nomeMaiusculo == QStringLiteral("FORMAT") || nomeMaiusculo == QStringLiteral("STRFTIME") ||
           nomeMaiusculo == QStringLiteral("TO_CHAR");
}

// Functions that give a date: a time compared with them is a time of day.
bool FuncaoDeData(const QString& nomeMaiusculo) {
    static const QStringList nomes = {QStringLiteral("CDATE"),    QStringLiteral("CONVERT"),
                                      QStringLiteral("DATETIME"), QStringLiteral("CAST"),
                                      QStringLiteral("DATE"),     QStringLiteral("NOW"),
                                      QStringLiteral("GETDATE"),  QStringLiteral("DATEVALUE")};
    return nomes.contains(nomeMaiusculo);
}

// The other side of a comparison, an assignment, a BETWEEN, an IN list or an INSERT value.
struct Operando {
    enum Tipo { Nada, Identificador, Funcao, Outro } tipo = Nada;
    QString nome; // the column's name, or the function's in upper case
};

} // namespace

// Rewrites one statement token by token; a new object per statement.
class TradutorServidor {
public:
    TradutorServidor(const DialetoServidor& dialeto, DialetoSQL::Literais& literais, const QString& sql)
        : d_(dialeto), nomes_(dialeto.Nomes()), literais_(literais), sql_(sql), t_(Divide(sql)),
          par_(t_.size(), -1), prefixo_(t_.size()), fecho_(t_.size()), sufixo_(t_.size()), troca_(t_.size()),
          embrulho_(t_.size(), -1), tipoEmbrulho_(t_.size(), -1), logico_(t_.size(), -1),
          escapaLike_(t_.size(), false), apelido_(t_.size(), {-1, -1}) {
        PareiaParenteses();
        MarcaClausulas();
        MarcaApelidos();
        MarcaNulos();
        MarcaLike();
        MarcaLogicos();
        MarcaConcatenacao();
        MarcaOrdem();
        MarcaGravacoes();
    }

    QString Traduz() { return Emite(0, int(t_.size())); }

private:
    const TokenServidor& T(int i) const { return t_[size_t(i)]; }
    bool Simbolo(int i, const char* s) const {
        return i >= 0 && i < int(t_.size()) && T(i).tipo == TipoTokenServidor::Simbolo &&
               T(i).texto == QLatin1String(s);
    }
    bool Palavra(int i, const char* p) const {
        return i >= 0 && i < int(t_.size()) && T(i).tipo == TipoTokenServidor::Palavra &&
               T(i).texto.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    int Anterior(int i) const {
        for (--i; i >= 0; --i)
            if (T(i).tipo != TipoTokenServidor::Branco) return i;
        return -1;
    }
    int Seguinte(int i) const {
        for (++i; i < int(t_.size()); ++i)
            if (T(i).tipo != TipoTokenServidor::Branco) return i;
        return -1;
    }
    // "IS [NOT] TRUE" or "IS [NOT] FALSE" begins at the token: a test of a condition.
    bool TesteDeVerdade(int i) const {
        if (!Palavra(i, "IS")) return false;
        int v = Seguinte(i);
        if (Palavra(v, "NOT")) v = Seguinte(v);
        return Palavra(v, "TRUE") || Palavra(v, "FALSE");
    }
    // Whether the token follows IS or IS NOT.
    bool DepoisDeIs(int i) const {
        int a = Anterior(i);
        if (Palavra(a, "NOT")) a = Anterior(a);
        return Palavra(a, "IS");
    }

    void PareiaParenteses() {
        std::vector<int> pilha;
        for (int i = 0; i < int(t_.size()); ++i) {
            if (Simbolo(i, "(")) {
                pilha.push_back(i);
            } else if (Simbolo(i, ")") && !pilha.empty()) {
                par_[size_t(i)] = pilha.back();
                par_[size_t(pilha.back())] = i;
                pilha.pop_back();
            }
        }
    }

    // Names of the schema may be written in any case and are quoted; reserved words, the
    // engines' own words and the names of called functions are not.
    bool EhIdentificador(int i) const {
        const TokenServidor& t = T(i);
        if (t.tipo == TipoTokenServidor::Nome) return true;
        if (t.tipo != TipoTokenServidor::Palavra) return false;
        if (i > 0 && Simbolo(i - 1, ":")) return false; // a named parameter or a cast
        const int antes = Anterior(i), depois = Seguinte(i);
        if (Simbolo(antes, ".") || Simbolo(depois, ".")) return true;
        const QString m = Maiusculas(t.texto);
        if (Simbolo(depois, "("))
            return Palavra(antes, "INTO") || (nomes_.Conhece(t.texto) && !EhReservada(m));
        return !EhReservada(m);
    }

    QString NomeDe(int i) const {
        const QString& t = T(i).texto;
        if (T(i).tipo != TipoTokenServidor::Nome) return t;
        QString nome = t.mid(1, t.size() - 2);
        if (t.startsWith(u'"')) nome.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return nome;
    }

    QString Identificador(int i) const {
        QString nome = NomeCurto(nomes_.Grafia(NomeDe(i)));
        return QLatin1Char('"') + nome.replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    }

    // The column an expression ends with, its function when it ends with a call.
    Operando DescreveFim(int q) const {
        if (q < 0) return {};
        if (Simbolo(q, ")")) {
            const int abre = par_[size_t(q)];
            const int f = abre >= 0 ? Anterior(abre) : -1;
            if (f >= 0 && T(f).tipo == TipoTokenServidor::Palavra && !EhIdentificador(f))
                return {Operando::Funcao, Maiusculas(T(f).texto)};
            return {Operando::Outro, {}};
        }
        if (EhIdentificador(q)) return {Operando::Identificador, NomeDe(q)};
        return {Operando::Outro, {}};
    }

    Operando DescreveInicio(int p) const {
        if (p < 0) return {};
        if (T(p).tipo == TipoTokenServidor::Palavra && Simbolo(Seguinte(p), "(") && !EhIdentificador(p))
            return {Operando::Funcao, Maiusculas(T(p).texto)};
        if (EhIdentificador(p)) {
            while (Simbolo(Seguinte(p), ".") && Seguinte(Seguinte(p)) >= 0 &&
                   EhIdentificador(Seguinte(Seguinte(p))))
                p = Seguinte(Seguinte(p));
            return {Operando::Identificador, NomeDe(p)};
        }
        return {Operando::Outro, {}};
    }

    // Start of the operand that ends at q: a call with its name, or the token itself.
    int InicioDoOperando(int q) const {
        if (Simbolo(q, ")") && par_[size_t(q)] >= 0) {
            const int abre = par_[size_t(q)], f = Anterior(abre);
            return f >= 0 && T(f).tipo == TipoTokenServidor::Palavra ? f : abre;
        }
        return q;
    }

    int AbreDoGrupo(int i) const {
        for (int j = i, nivel = 0; j >= 0; --j) {
            if (Simbolo(j, ")")) {
                ++nivel;
            } else if (Simbolo(j, "(")) {
                if (nivel == 0) return j;
                --nivel;
            }
        }
        return -1;
    }

    // The column of an INSERT's column list at the position of the value at `de`, counted in
    // the list that starts after `abre` (the "(" of VALUES, or the SELECT of INSERT ... SELECT).
    Operando ColunaDoInsert(int abre, int de) const {
        int k = 0;
        for (int j = abre + 1; j < de; ++j) {
            if (Simbolo(j, "(") && par_[size_t(j)] > j)
                j = par_[size_t(j)];
            else if (Simbolo(j, ","))
                ++k;
        }
        int into = -1;
        for (int j = Anterior(abre); j >= 0; --j)
            if (Palavra(j, "INTO")) {
                into = j;
                break;
            }
        if (into < 0) return {};
        int lista = Seguinte(Seguinte(into));
        while (Simbolo(lista, ".")) // a qualified table name
            lista = Seguinte(Seguinte(lista));
        if (!Simbolo(lista, "(") || par_[size_t(lista)] < 0) return {};
        int n = 0, ultimo = -1;
        for (int j = lista + 1; j < par_[size_t(lista)]; ++j) {
            if (Simbolo(j, ",")) {
                if (n == k) break;
                ++n;
                ultimo = -1;
            } else if (T(j).tipo != TipoTokenServidor::Branco) {
                ultimo = j;
            }
        }
        if (n != k || ultimo < 0) return {};
        return DescreveFim(ultimo);
    }

    Operando Contexto(int de, int ate) const {
        const int p = Anterior(de);
        if (p >= 0) {
            if (EhComparacao(T(p))) return DescreveFim(Anterior(p));
            if (Palavra(p, "BETWEEN") || Palavra(p, "IN") || Palavra(p, "LIKE")) {
                int q = Anterior(p);
                if (Palavra(q, "NOT")) q = Anterior(q);
                return DescreveFim(q);
            }
            if (Palavra(p, "AND")) {
                const int b = Anterior(InicioDoOperando(Anterior(p)));
                if (Palavra(b, "BETWEEN")) {
                    int q = Anterior(b);
                    if (Palavra(q, "NOT")) q = Anterior(q);
                    return DescreveFim(q);
                }
            }
            if (Simbolo(p, "(") || Simbolo(p, ",")) {
                const int abre = AbreDoGrupo(Simbolo(p, "(") ? p : Anterior(p));
                const int f = abre >= 0 ? Anterior(abre) : -1;
                if (Palavra(f, "IN")) {
                    int q = Anterior(f);
                    if (Palavra(q, "NOT")) q = Anterior(q);
                    return DescreveFim(q);
                }
                if (Palavra(f, "VALUES")) return ColunaDoInsert(abre, de);
            }
        }
        const int n = Seguinte(ate);
        if (n >= 0 && EhComparacao(T(n))) return DescreveInicio(Seguinte(n));
        return {};
    }

    // "= NULL" and "= 'NULL'" in the WHERE clause are null tests.
    // The clause each token belongs to: the last clause keyword met outside parentheses.
    void MarcaClausulas() {
        static const QStringList clausulas = {
            QStringLiteral("SELECT"), QStringLiteral("SET"),    QStringLiteral("FROM"),
            QStringLiteral("JOIN"),   QStringLiteral("ON"),     QStringLiteral("WHERE"),
            QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("ORDER"),
            QStringLiteral("LIMIT"),  QStringLiteral("VALUES")};
        clausula_.resize(t_.size());
        nivel_.resize(t_.size());
        QString clausula;
        int nivel = 0;
        for (int i = 0; i < int(t_.size()); ++i) {
            if (Simbolo(i, ")")) --nivel;
            nivel_[size_t(i)] = nivel;
            if (Simbolo(i, "(")) ++nivel;
            if (nivel_[size_t(i)] == 0 && T(i).tipo == TipoTokenServidor::Palavra &&
                clausulas.contains(Maiusculas(T(i).texto)))
                clausula = Maiusculas(T(i).texto);
            clausula_[size_t(i)] = clausula;
        }
    }

    // A select-list alias named in a WHERE stands for its expression where the engine that
    // knows aliases there (SQLite; PostgreSQL knows none) reads it so: in the WHERE of the very
    // SELECT whose list declares it, at that SELECT's own level (parentheses that group its
    // conditions included; a sub-select is a SELECT of its own, each member of a UNION too),
    // and only where no table of that SELECT's FROM has a column of that name. A qualified name
    // is a table's. A filter kept from the rows of another query may name a column so.
    void MarcaApelidos() {
        bool as = false, where = false;
        for (int i = 0; i < int(t_.size()); ++i) {
            as = as || Palavra(i, "AS");
            where = where || Palavra(i, "WHERE");
        }
        if (!as || !where) return;
        selects_ = SelectsSQL(sql_);
        selectDe_.resize(t_.size());
        lugar_.resize(t_.size());
        qsizetype lugar = 0;
        for (int i = 0; i < int(t_.size()); ++i) {
            lugar_[size_t(i)] = lugar;
            selectDe_[size_t(i)] = SelectEm(selects_, lugar);
            lugar += T(i).texto.size();
        }
        for (int s = 0; s < int(selects_.size()); ++s)
            MarcaApelidosDe(s);
    }

    // The tokens other than blanks that stand in a stretch of the statement.
    std::vector<int> TokensEm(const FaixaSQL& faixa) const {
        std::vector<int> r;
        if (faixa.Inicio < 0) return r;
        for (int i = 0; i < int(t_.size()); ++i)
            if (T(i).tipo != TipoTokenServidor::Branco && faixa.Contem(lugar_[size_t(i)])) r.push_back(i);
        return r;
    }

    // The items of a SELECT's list, first and last token, without its DISTINCT and row limit.
    std::vector<std::pair<int, int>> ItensDe(int s) const {
        std::vector<std::pair<int, int>> itens;
        const std::vector<int> tokens = TokensEm(selects_[size_t(s)].Lista);
        if (tokens.empty()) return itens;
        const int base = nivel_[size_t(tokens.front())];
        bool novo = true;
        for (size_t k = 0; k < tokens.size(); ++k) {
            const int i = tokens[k];
            if (itens.empty() && novo) {
                if (Palavra(i, "DISTINCT") || Palavra(i, "DISTINCTROW") || Palavra(i, "ALL")) continue;
                if (Palavra(i, "TOP") && k + 1 < tokens.size()) {
                    ++k;
                    if (k + 1 < tokens.size() && Palavra(tokens[k + 1], "PERCENT")) ++k;
                    continue;
                }
            }
            if (Simbolo(i, ",") && nivel_[size_t(i)] == base) {
                novo = true;
            } else if (novo) {
                itens.push_back({i, i});
                novo = false;
            } else {
                itens.back().second = i;
            }
        }
        return itens;
    }

    // The names of the columns a SELECT gives, as a derived table of another: an item's alias or
    // its column's name, what "*" reads; none when they cannot be known.
    std::optional<QStringList> SaidasDe(int s) const {
        QStringList r;
        for (const auto& [inicio, fim] : ItensDe(s)) {
            if (Simbolo(fim, "*")) {
                const auto colunas = ColunasDe(s);
                if (!colunas) return std::nullopt;
                r << *colunas;
            } else if (EhIdentificador(fim)) {
                r << NomeDe(fim);
            }
        }
        return r;
    }

    // The columns of the tables a SELECT's FROM reads: named tables (a join's too) from the
    // schema, derived tables by the columns they give; none when any of them is not known.
    std::optional<QStringList> ColunasDe(int s) const {
        const SelectSQL& select = selects_[size_t(s)];
        QStringList r;
        bool tabela = true; // the next name is a table's: after FROM, a comma or a JOIN
        for (const int i : TokensEm(select.Origem)) {
            if (selectDe_[size_t(i)] != s) continue; // a derived table's own
            if (Simbolo(i, ",") || Palavra(i, "JOIN")) {
                tabela = true;
            } else if (Simbolo(i, "(")) {
                const int j = Seguinte(i);
                if (j >= 0 && selectDe_[size_t(j)] != s) tabela = false;
            } else if (tabela && T(i).tipo == TipoTokenServidor::Marcador) {
                return std::nullopt;
            } else if (tabela && EhIdentificador(i)) {
                int nome = i;
                while (Simbolo(Seguinte(nome), ".") && Seguinte(Seguinte(nome)) >= 0 &&
                       EhIdentificador(Seguinte(Seguinte(nome))))
                    nome = Seguinte(Seguinte(nome));
                const QStringList colunas = nomes_.Colunas(NomeDe(nome));
                if (colunas.isEmpty()) return std::nullopt;
                r << colunas;
                tabela = false;
            } else if (!Simbolo(i, ")")) {
                tabela = false;
            }
        }
        for (int d = 0; d < int(selects_.size()); ++d) {
            if (selects_[size_t(d)].Dono != s || !select.Origem.Contem(selects_[size_t(d)].Texto.Inicio))
                continue;
            const auto saidas = SaidasDe(d);
            if (!saidas) return std::nullopt;
            r << *saidas;
        }
        return r;
    }

    void MarcaApelidosDe(int s) {
        const SelectSQL& select = selects_[size_t(s)];
        if (select.Onde.Inicio < 0) return;
        QHash<QString, std::pair<int, int>> apelidos;
        for (const auto& [inicio, fim] : ItensDe(s)) {
            const int as = Anterior(fim);
            if (Palavra(as, "AS") && as > inicio && EhIdentificador(fim))
                apelidos.insert(NomeDe(fim).toCaseFolded(), {inicio, Anterior(as)});
        }
        if (apelidos.isEmpty()) return;
        const auto colunas = ColunasDe(s);
        if (!colunas || colunas->isEmpty()) return;
        for (const QString& coluna : *colunas)
            apelidos.remove(coluna.toCaseFolded());
        if (apelidos.isEmpty()) return;
        for (const int i : TokensEm(select.Onde)) {
            if (selectDe_[size_t(i)] != s || !EhIdentificador(i)) continue;
            const int antes = Anterior(i), depois = Seguinte(i);
            if (Simbolo(antes, ".") || Simbolo(antes, "!") || Simbolo(depois, ".") || Simbolo(depois, "!") ||
                Simbolo(depois, "("))
                continue;
            const auto achado = apelidos.constFind(NomeDe(i).toCaseFolded());
            if (achado != apelidos.cend()) apelido_[size_t(i)] = *achado;
        }
    }

    // "= NULL" and "= 'NULL'" in the WHERE clause are null tests.
    void MarcaNulos() {
        for (int i = 0; i < int(t_.size()); ++i) {
            if (clausula_[size_t(i)] != QStringLiteral("WHERE") || !Simbolo(i, "=")) continue;
            const int n = Seguinte(i);
            if (Palavra(n, "NULL") ||
                (n >= 0 && T(n).tipo == TipoTokenServidor::Texto &&
                 T(n).texto.compare(QStringLiteral("'NULL'"), Qt::CaseInsensitive) == 0)) {
                troca_[size_t(i)] = QStringLiteral("IS");
                troca_[size_t(n)] = QStringLiteral("NULL");
            }
        }
    }

    // The type of the INSERT column that an item of the select list at `i` fills; -1 when
    // the list feeds no INSERT or the item lies inside an expression.
    qint32 TipoNoInsert(int i) const {
        if (nivel_[size_t(i)] != 0) return -1;
        int select = i;
        while (select >= 0 && !(nivel_[size_t(select)] == 0 && Palavra(select, "SELECT")))
            --select;
        if (select < 0) return -1;
        const Operando coluna = ColunaDoInsert(select, i);
        return coluna.tipo == Operando::Identificador ? nomes_.Tipo(coluna.nome) : -1;
    }

    // A column that is no text on the left of LIKE is compared through its text form. A
    // pattern that starts with a literal or a parameter and has no ESCAPE of its own gets "\"
    // as its escape on every engine (PostgreSQL takes "\" as one by default, SQLite none),
    // after the whole pattern ("'C' || '%' ESCAPE '\'"), and its first literal is escaped, so
    // that a typed "\", "%" or "_" there is a plain character and only "*" matches any run.
    // A pattern with an ESCAPE of its own is the engine's, as typed.
    void MarcaLike() {
        QStringList tokens;    // those other than blanks, for the reading of the pattern
        std::vector<int> onde; // each one's place in t_
        for (int i = 0; i < int(t_.size()); ++i) {
            if (!Palavra(i, "LIKE")) continue;
            const int padrao = Seguinte(i);
            if (padrao >= 0 && (T(padrao).tipo == TipoTokenServidor::Texto || Simbolo(padrao, "?"))) {
                if (tokens.isEmpty())
                    for (int k = 0; k < int(t_.size()); ++k)
                        if (T(k).tipo != TipoTokenServidor::Branco) {
                            tokens << T(k).texto;
                            onde.push_back(k);
                        }
                const auto p = std::lower_bound(onde.begin(), onde.end(), padrao) - onde.begin();
                const int fim = onde[size_t(FimDoPadraoLike(tokens, p))];
                if (!Palavra(Seguinte(fim), "ESCAPE")) {
                    escapaLike_[size_t(padrao)] = true;
                    sufixo_[size_t(fim)] += QStringLiteral(" ESCAPE '\\'");
                }
            }
            int q = Anterior(i);
            if (Palavra(q, "NOT")) q = Anterior(q);
            if (q < 0 || !EhIdentificador(q)) continue;
            const qint32 tipo = nomes_.Tipo(NomeDe(q));
            if (tipo != TIPO_NUMERICO && tipo != TIPO_DATA && tipo != TIPO_LOGICO) continue;
            const int inicio = InicioDaCadeia(q);
            embrulho_[size_t(inicio)] = q;
            tipoEmbrulho_[size_t(inicio)] = tipo;
        }
    }

    // Start of the name chain ("T"."Coluna") that ends at q.
    int InicioDaCadeia(int q) const {
        int inicio = q;
        while (Simbolo(Anterior(inicio), ".") && Anterior(Anterior(inicio)) >= 0 &&
               EhIdentificador(Anterior(Anterior(inicio))))
            inicio = Anterior(Anterior(inicio));
        return inicio;
    }

    // A logical column standing alone as a condition ("WHERE [Inativo]", "NOT [Inativo]",
    // "[Inativo] IS TRUE") is a test against 0: PostgreSQL takes no smallint as a condition.
    void MarcaLogicos() {
        static const QStringList antes = {
            QStringLiteral("WHERE"),  QStringLiteral("AND"), QStringLiteral("OR"),  QStringLiteral("NOT"),
            QStringLiteral("HAVING"), QStringLiteral("ON"),  QStringLiteral("WHEN")};
        static const QStringList depois = {QStringLiteral("AND"),   QStringLiteral("OR"),
                                           QStringLiteral("THEN"),  QStringLiteral("ORDER"),
                                           QStringLiteral("GROUP"), QStringLiteral("HAVING"),
                                           QStringLiteral("LIMIT"), QStringLiteral("UNION")};
        const auto palavraEm = [&](int i, const QStringList& lista) {
            return i >= 0 && T(i).tipo == TipoTokenServidor::Palavra && lista.contains(Maiusculas(T(i).texto));
        };
        for (int i = 0; i < int(t_.size()); ++i) {
            if (!EhIdentificador(i) || Simbolo(Seguinte(i), ".") || nomes_.Tipo(NomeDe(i)) != TIPO_LOGICO)
                continue;
            const int inicio = InicioDaCadeia(i), p = Anterior(inicio), n = Seguinte(i);
            // Parentheses around the column do not change what stands around it.
            int a = p, d = n;
            bool entreParenteses = false;
            while (Simbolo(a, "(") && Simbolo(d, ")")) {
                a = Anterior(a);
                d = Seguinte(d);
                entreParenteses = true;
            }
            const bool antesOk = palavraEm(a, antes) || (entreParenteses && (a < 0 || Simbolo(a, "(")));
            const bool depoisOk = d < 0 || palavraEm(d, depois) || Simbolo(d, ")") || TesteDeVerdade(d);
            if (antesOk && depoisOk && embrulho_[size_t(inicio)] < 0) logico_[size_t(inicio)] = i;
        }
    }

    bool LimiteDeConcatenacao(int i) const {
        static const QStringList palavras = {
            QStringLiteral("AND"),    QStringLiteral("OR"),      QStringLiteral("NOT"),
            QStringLiteral("WHERE"),  QStringLiteral("SELECT"),  QStringLiteral("THEN"),
            QStringLiteral("ELSE"),   QStringLiteral("WHEN"),    QStringLiteral("END"),
            QStringLiteral("AS"),     QStringLiteral("FROM"),    QStringLiteral("HAVING"),
            QStringLiteral("ON"),     QStringLiteral("LIKE"),    QStringLiteral("IS"),
            QStringLiteral("IN"),     QStringLiteral("BETWEEN"), QStringLiteral("ORDER"),
            QStringLiteral("GROUP"),  QStringLiteral("BY"),      QStringLiteral("SET"),
            QStringLiteral("VALUES"), QStringLiteral("LIMIT"),   QStringLiteral("UNION"),
            QStringLiteral("DESC"),   QStringLiteral("ASC")};
        const TokenServidor& t = T(i);
        if (t.tipo == TipoTokenServidor::Palavra) return palavras.contains(Maiusculas(t.texto));
        return t.tipo == TipoTokenServidor::Simbolo &&
               (EhComparacao(t) || t.texto == QStringLiteral(",") || t.texto == QStringLiteral("&") ||
                t.texto == QStringLiteral(";"));
    }

    // Jet's "&" binds after "+" and "-"; SQLite's "||" binds before them. Each operand of a
    // concatenation goes in parentheses so that both engines read it as Jet did.
    void MarcaConcatenacao() {
        std::vector<std::pair<int, int>> feitos;
        const auto envolve = [&](int de, int ate) {
            while (de <= ate && T(de).tipo == TipoTokenServidor::Branco)
                ++de;
            while (ate >= de && T(ate).tipo == TipoTokenServidor::Branco)
                --ate;
            if (de > ate) return;
            for (const auto& f : feitos)
                if (f.first == de && f.second == ate) return;
            feitos.emplace_back(de, ate);
            prefixo_[size_t(de)] += QLatin1Char('(');
            fecho_[size_t(ate)] += QLatin1Char(')');
        };
        for (int i = 0; i < int(t_.size()); ++i) {
            if (!Simbolo(i, "&")) continue;
            int de = i - 1;
            for (int nivel = 0; de >= 0; --de) {
                if (Simbolo(de, ")")) {
                    ++nivel;
                } else if (Simbolo(de, "(")) {
                    if (nivel == 0) break;
                    --nivel;
                } else if (nivel == 0 && LimiteDeConcatenacao(de)) {
                    break;
                }
            }
            int ate = i + 1;
            for (int nivel = 0; ate < int(t_.size()); ++ate) {
                if (Simbolo(ate, "(")) {
                    ++nivel;
                } else if (Simbolo(ate, ")")) {
                    if (nivel == 0) break;
                    --nivel;
                } else if (nivel == 0 && LimiteDeConcatenacao(ate)) {
                    break;
                }
            }
            envolve(de + 1, i - 1);
            envolve(i + 1, ate - 1);
        }
    }

    void MarcaOrdem() {
        int nivel = 0;
        for (int i = 0; i < int(t_.size()); ++i) {
            if (Simbolo(i, "("))
                ++nivel;
            else if (Simbolo(i, ")"))
                --nivel;
            if (nivel != 0 || !Palavra(i, "ORDER") || !Palavra(Seguinte(i), "BY")) continue;
            int inicio = Seguinte(Seguinte(i));
            for (int j = inicio; j >= 0 && j <= int(t_.size());) {
                // One item: up to a comma at this level, LIMIT, OFFSET or the end.
                int ultimo = -1, k = j;
                bool nulos = false;
                for (int n = 0; k < int(t_.size()); ++k) {
                    if (Simbolo(k, "("))
                        ++n;
                    else if (Simbolo(k, ")"))
                        --n;
                    if (n < 0) break;
                    if (n == 0 && (Simbolo(k, ",") || Palavra(k, "LIMIT") || Palavra(k, "OFFSET"))) break;
                    if (Palavra(k, "NULLS")) nulos = true;
                    if (T(k).tipo != TipoTokenServidor::Branco) ultimo = k;
                }
                if (ultimo >= 0 && !nulos)
                    sufixo_[size_t(ultimo)] += d_.OrdemDosNulos(Palavra(ultimo, "DESC"));
                if (!Simbolo(k, ",")) break;
                j = k + 1;
            }
            return;
        }
    }

    // The last name of the chain ("esquema"."tabela") that starts at i, or -1.
    int FimDaCadeia(int i) const {
        if (i < 0 || !EhIdentificador(i)) return -1;
        while (Simbolo(Seguinte(i), ".") && Seguinte(Seguinte(i)) >= 0 &&
               EhIdentificador(Seguinte(Seguinte(i))))
            i = Seguinte(Seguinte(i));
        return i;
    }

    // The expressions written to the table's columns: each "coluna = expressão" of UPDATE's
    // SET, each value of INSERT's VALUES lists and each item of INSERT ... SELECT, as the
    // first and last token of the expression and the column's name.
    struct Gravacao {
        int de, ate;
        QString coluna;
    };
    std::vector<Gravacao> Gravacoes(QString& tabela) const {
        std::vector<Gravacao> r;
        const int verbo = Seguinte(-1);
        // Items of a list at `nivel` from `de` up to a token that ends it; the k-th goes to colunas[k].
        const auto itens = [&](int de, int nivel, const QStringList& colunas, const auto& fim) {
            int k = 0, inicio = de, ultimo = -1, j = de;
            for (; j >= 0 && j < int(t_.size()) && !fim(j); ++j) {
                if (nivel_[size_t(j)] == nivel && Simbolo(j, ",")) {
                    if (ultimo >= 0 && k < colunas.size()) r.push_back({inicio, ultimo, colunas.at(k)});
                    ++k;
                    inicio = j + 1;
                    ultimo = -1;
                } else if (T(j).tipo != TipoTokenServidor::Branco) {
                    if (ultimo < 0) inicio = j;
                    ultimo = j;
                }
            }
            if (ultimo >= 0 && k < colunas.size()) r.push_back({inicio, ultimo, colunas.at(k)});
            return j;
        };
        if (Palavra(verbo, "UPDATE")) {
            const int t = FimDaCadeia(Seguinte(verbo));
            if (t < 0 || !Palavra(Seguinte(t), "SET")) return r;
            tabela = NomeDe(t);
            static const QStringList fimDoSet = {QStringLiteral("WHERE"), QStringLiteral("FROM"),
                                                 QStringLiteral("RETURNING"), QStringLiteral("ORDER"),
                                                 QStringLiteral("LIMIT")};
            for (int j = Seguinte(Seguinte(t)); j >= 0;) {
                const int coluna = FimDaCadeia(j);
                const int igual = Seguinte(coluna);
                if (coluna < 0 || !Simbolo(igual, "=")) break;
                int ate = Seguinte(igual), ultimo = -1;
                for (; ate >= 0 && ate < int(t_.size()); ++ate) {
                    if (nivel_[size_t(ate)] == 0 &&
                        (Simbolo(ate, ",") ||
                         (T(ate).tipo == TipoTokenServidor::Palavra && fimDoSet.contains(Maiusculas(T(ate).texto)))))
                        break;
                    if (T(ate).tipo != TipoTokenServidor::Branco) ultimo = ate;
                }
                if (ultimo >= 0) r.push_back({Seguinte(igual), ultimo, NomeDe(coluna)});
                if (!Simbolo(ate, ",")) break;
                j = Seguinte(ate);
            }
            return r;
        }
        if (!Palavra(verbo, "INSERT") || !Palavra(Seguinte(verbo), "INTO")) return r;
        const int t = FimDaCadeia(Seguinte(Seguinte(verbo)));
        if (t < 0) return r;
        tabela = NomeDe(t);
        QStringList colunas;
        int depois = Seguinte(t);
        if (Simbolo(depois, "(") && par_[size_t(depois)] > depois) {
            for (int j = depois + 1; j < par_[size_t(depois)]; ++j)
                if (T(j).tipo == TipoTokenServidor::Nome || T(j).tipo == TipoTokenServidor::Palavra) {
                    if (!Simbolo(Seguinte(j), ".")) colunas << NomeDe(j);
                }
            depois = Seguinte(par_[size_t(depois)]);
        } else {
            // No column list: the table's columns in their order.
            colunas = nomes_.Colunas(tabela);
        }
        if (Palavra(depois, "VALUES")) {
            for (int abre = Seguinte(depois); Simbolo(abre, "(") && par_[size_t(abre)] > abre;) {
                const int fecha = par_[size_t(abre)];
                itens(abre + 1, 1, colunas, [&](int j) { return j >= fecha; });
                const int seguinte = Seguinte(fecha);
                if (!Simbolo(seguinte, ",")) break;
                abre = Seguinte(seguinte);
            }
        } else if (Palavra(depois, "SELECT")) {
            int de = Seguinte(depois);
            if (Palavra(de, "DISTINCT") || Palavra(de, "ALL")) de = Seguinte(de);
            if (de < 0) return r;
            itens(de, 0, colunas, [&](int j) {
                return nivel_[size_t(j)] == 0 &&
                       (Palavra(j, "FROM") || Palavra(j, "WHERE") || Palavra(j, "UNION"));
            });
            // An item with an alias writes the expression before AS; "*" cannot be wrapped.
            for (Gravacao& g : r)
                for (int j = g.de; j <= g.ate; ++j)
                    if (nivel_[size_t(j)] == 0 && Palavra(j, "AS")) {
                        g.ate = Anterior(j);
                        break;
                    }
            r.erase(
                std::remove_if(r.begin(), r.end(), [&](const Gravacao& g) { return Simbolo(g.ate, "*"); }),
                r.end());
        }
        return r;
    }

    // Where the engine's column does not round a written number itself, every expression
    // written to a NUMERICO column with decimals goes through the engine's rounding function.
    void MarcaGravacoes() {
        const QString& funcao = d_.palavras_.ArredondaGravacao;
        if (funcao.isEmpty()) return;
        QString tabela;
        for (const Gravacao& g : Gravacoes(tabela)) {
            if (g.ate < g.de || nomes_.Casas(tabela, g.coluna) < 0) continue;
            // Already rounded (a statement rewritten before), or the engine's DEFAULT.
            const int abre = Seguinte(g.de);
            if (Palavra(g.de, funcao.toLatin1().constData()) && Simbolo(abre, "(") &&
                par_[size_t(abre)] == g.ate)
                continue;
            if (g.de == g.ate && (Palavra(g.de, "DEFAULT") || Palavra(g.de, "NULL"))) continue;
            prefixo_[size_t(g.de)].prepend(funcao + QLatin1Char('('));
            fecho_[size_t(g.ate)] += QLatin1Char(')');
        }
    }

    QString Mascara(const QString& literal) { return literais_.Novo(literal); }
    QString Data(const VbDate& d) { return d_.LiteralDeData(Mascara(TextoCanonico(d))); }

    QString Literal(int i) const {
        const int k = literais_.Indice(T(i).texto);
        return k >= 0 ? literais_.Texto(k) : T(i).texto;
    }

    QString EmiteTexto(int i) {
        if (troca_[size_t(i)]) return *troca_[size_t(i)];
        const QString literal = Literal(i);
        const int antes = Anterior(i);
        if (Palavra(antes, "LIKE")) {
            if (!escapaLike_[size_t(i)]) return T(i).texto;
            QString novo;
            novo.reserve(literal.size() + 4);
            for (QChar c : literal) {
                if (c == u'\\' || c == u'%' || c == u'_') novo += u'\\';
                novo += c == u'*' ? QChar(u'%') : c;
            }
            return Mascara(novo);
        }
        static const QRegularExpression iso(
            QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
        static const QRegularExpression hora(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
        const QString conteudo = SemApostrofos(literal);
        const auto mIso = iso.match(conteudo);
        const auto mHora = mIso.hasMatch() ? QRegularExpressionMatch() : hora.match(conteudo);
        if (!mIso.hasMatch() && !mHora.hasMatch()) return T(i).texto;

        // A date text becomes the stored form where it meets a date; a time only where it
        // meets a date column or a date function.
        const Operando outro = Contexto(i, i);
        bool data = mIso.hasMatch();
        if (outro.tipo == Operando::Funcao) {
            if (FuncaoDeTexto(outro.nome)) return T(i).texto;
            if (FuncaoDeData(outro.nome)) data = true;
        } else if (outro.tipo == Operando::Identificador) {
            const qint32 tipo = nomes_.Tipo(outro.nome);
            if (tipo == TIPO_DATA)
                data = true;
            else if (tipo >= 0)
                return T(i).texto;
        } else if (clausula_[size_t(i)] == QStringLiteral("SELECT")) {
            // A constant of a select list is a text, as Jet shows it, unless it fills a date
            // column of an INSERT.
            data = TipoNoInsert(i) == TIPO_DATA;
        }
        if (!data) return T(i).texto;
        const auto valor = DataJet(QLatin1Char('#') + conteudo + QLatin1Char('#'));
        if (!valor) return T(i).texto;
        // Already typed (a statement rewritten before, wrapped by the recordset): keep one type.
        if (Palavra(antes, "TIMESTAMP")) return Mascara(TextoCanonico(*valor));
        return Data(*valor);
    }

    // A number compared with a text column is compared as text, as SQLite does by the column's
    // affinity; PostgreSQL would refuse to compare them.
    QString EmiteNumero(int i) {
        static const QStringList aritmetica = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                               QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("&"),
                                               QStringLiteral("||")};
        const int p = Anterior(i), n = Seguinte(i);
        const auto operador = [&](int k) {
            return k >= 0 && T(k).tipo == TipoTokenServidor::Simbolo && aritmetica.contains(T(k).texto);
        };
        if (operador(p) || operador(n)) return T(i).texto;
        const Operando outro = Contexto(i, i);
        if (outro.tipo != Operando::Identificador) return T(i).texto;
        const qint32 tipo = nomes_.Tipo(outro.nome);
        if (tipo != TIPO_TEXTO && tipo != TIPO_MEMO) return T(i).texto;
        return Mascara(QLatin1Char('\'') + T(i).texto + QLatin1Char('\''));
    }

    // Jet divides with decimals while the engines truncate a division of integers, so "/" is
    // written "* 1.0 /"; a division rewritten before is left as it is.
    bool JaDecimal(int barra) const {
        const int um = Anterior(barra);
        return um >= 0 && T(um).tipo == TipoTokenServidor::Numero && T(um).texto == QStringLiteral("1.0") &&
               Simbolo(Anterior(um), "*");
    }

    // The ranges of a call's arguments, split at the commas of its own level.
    std::vector<std::pair<int, int>> Argumentos(int abre, int fecha) const {
        std::vector<std::pair<int, int>> r;
        int de = abre + 1;
        bool algo = false;
        for (int j = abre + 1; j < fecha; ++j) {
            if (Simbolo(j, "(") && par_[size_t(j)] > j) {
                j = par_[size_t(j)];
                algo = true;
            } else if (Simbolo(j, ",")) {
                r.emplace_back(de, j);
                de = j + 1;
            } else if (T(j).tipo != TipoTokenServidor::Branco) {
                algo = true;
            }
        }
        if (algo || !r.empty()) r.emplace_back(de, fecha);
        return r;
    }

    // The one literal an argument consists of, or -1.
    int LiteralUnico(std::pair<int, int> arg) const {
        int achado = -1;
        for (int j = arg.first; j < arg.second; ++j) {
            if (T(j).tipo == TipoTokenServidor::Branco) continue;
            if (achado >= 0 || T(j).tipo != TipoTokenServidor::Texto) return -1;
            achado = j;
        }
        return achado;
    }

    QString EmiteArgumento(std::pair<int, int> arg) { return Emite(arg.first, arg.second).trimmed(); }

    bool TemCondicao(std::pair<int, int> arg) const {
        static const QStringList palavras = {
            QStringLiteral("LIKE"),   QStringLiteral("IS"),  QStringLiteral("IN"),  QStringLiteral("BETWEEN"),
            QStringLiteral("EXISTS"), QStringLiteral("NOT"), QStringLiteral("AND"), QStringLiteral("OR")};
        for (int j = arg.first; j < arg.second; ++j) {
            if (EhComparacao(T(j))) return true;
            if (T(j).tipo == TipoTokenServidor::Palavra && palavras.contains(Maiusculas(T(j).texto))) return true;
        }
        return false;
    }

    QString ParaData(std::pair<int, int> arg) {
        const int lit = LiteralUnico(arg);
        if (lit < 0) return d_.ParaData(EmiteArgumento(arg));
        const QString literal = Literal(lit);
        const auto valor = zorv::CDate(SemApostrofos(literal));
        if (!valor)
            throw GErro(3464, QStringLiteral("TrataSQL"),
                        QStringLiteral("Tipo de dados incompatível na expressão de critério: ") + literal);
        return Data(*valor);
    }

    QString Formata(int nome, int fecha, const std::vector<std::pair<int, int>>& args) {
        const int lit = LiteralUnico(args[1]);
        if (lit < 0)
            throw GErro(3085, QStringLiteral("TrataSQL"),
                        QStringLiteral("Format sem um padrão literal na instrução SQL: ") + sql_);
        const QString padrao = SemApostrofos(Literal(lit));
        const QList<DialetoServidor::ParteData> partes = DialetoServidor::PadraoDeData(padrao);
        const int valor = LiteralUnico(args[0]);
        if (valor < 0) return d_.FormataData(EmiteArgumento(args[0]), partes);
        // A literal date: the stored form where it meets a date column (a key filter), else the
        // pattern's text, as Format gives it.
        const QString literal = Literal(valor);
        const auto data = zorv::CDate(SemApostrofos(literal));
        if (!data) return T(valor).texto;
        const Operando outro = Contexto(nome, fecha);
        const qint32 tipo = outro.tipo == Operando::Identificador ? nomes_.Tipo(outro.nome) : -2;
        if (tipo == TIPO_DATA || tipo == -1) return Data(*data);
        QString formato;
        for (const auto& p : partes) {
            if (p.campo == DialetoServidor::CampoData::Texto)
                formato += QLatin1Char('\'') + p.texto + QLatin1Char('\'');
            else
                formato += DialetoServidor::NomeDoCampo(p.campo, {"yyyy", "MM", "dd", "hh", "mm", "ss"});
        }
        return Mascara(QLatin1Char('\'') + data->ParaDateTime().toString(formato) + QLatin1Char('\''));
    }

    // A Jet function the engines lack, or nothing to let the call pass as written.
    std::optional<QString> Funcao(int nome, int abre, int fecha) {
        const QString m = Maiusculas(T(nome).texto);
        const auto args = Argumentos(abre, fecha);
        const size_t n = args.size();
        if ((m == QStringLiteral("DATE") || m == QStringLiteral("GETDATE")) && n == 0) return d_.Hoje();
        if (m == QStringLiteral("NOW") && n == 0) return d_.Agora();
        if (m == QStringLiteral("CDATE") && n == 1) return ParaData(args[0]);
        if (m == QStringLiteral("CONVERT") && n == 3) {
            const QString tipo = Maiusculas(Emite(args[0].first, args[0].second).trimmed());
            const qint32 estilo = qint32(Val(Emite(args[2].first, args[2].second)));
            if (tipo.startsWith(QStringLiteral("VARCHAR")) && (estilo == 120 || estilo == 108))
                return ParaData(args[1]);
            return std::nullopt;
        }
        if (m == QStringLiteral("FORMAT") && n == 2) return Formata(nome, fecha, args);
        if (m == QStringLiteral("IIF") && n == 3) {
            QString condicao = EmiteArgumento(args[0]);
            if (!TemCondicao(args[0])) condicao = QLatin1Char('(') + condicao + QStringLiteral(") <> 0");
            return QStringLiteral("CASE WHEN ") + condicao + QStringLiteral(" THEN ") +
                   EmiteArgumento(args[1]) + QStringLiteral(" ELSE ") + EmiteArgumento(args[2]) +
                   QStringLiteral(" END");
        }
        if (n == 1) {
            if (m == QStringLiteral("DAY"))
                return d_.CampoDaData(DialetoServidor::CampoData::Dia, EmiteArgumento(args[0]));
            if (m == QStringLiteral("MONTH"))
                return d_.CampoDaData(DialetoServidor::CampoData::Mes, EmiteArgumento(args[0]));
            if (m == QStringLiteral("YEAR"))
                return d_.CampoDaData(DialetoServidor::CampoData::Ano, EmiteArgumento(args[0]));
            if (m == QStringLiteral("UCASE"))
                return QStringLiteral("upper(") + EmiteArgumento(args[0]) + QLatin1Char(')');
            if (m == QStringLiteral("LCASE"))
                return QStringLiteral("lower(") + EmiteArgumento(args[0]) + QLatin1Char(')');
            if (m == QStringLiteral("LEN"))
                return QStringLiteral("length(") + EmiteArgumento(args[0]) + QLatin1Char(')');
            if (m == QStringLiteral("STDEV") || m == QStringLiteral("STDEVP") || m == QStringLiteral("VAR") ||
                m == QStringLiteral("VARP"))
                return d_.Agregado(m, EmiteArgumento(args[0]));
        }
        if (m == QStringLiteral("MID") && (n == 2 || n == 3))
            return QStringLiteral("substr(") + Emite(abre + 1, fecha).trimmed() + QLatin1Char(')');
        if (n == 2) {
            if (m == QStringLiteral("LEFT"))
                return QStringLiteral("substr(") + EmiteArgumento(args[0]) + QStringLiteral(", 1, ") +
                       EmiteArgumento(args[1]) + QLatin1Char(')');
            if (m == QStringLiteral("RIGHT"))
                return d_.Direita(EmiteArgumento(args[0]), EmiteArgumento(args[1]));
            if (m == QStringLiteral("NZ"))
                return QStringLiteral("COALESCE(") + EmiteArgumento(args[0]) + QStringLiteral(", ") +
                       EmiteArgumento(args[1]) + QLatin1Char(')');
        }
        return std::nullopt;
    }

    // A name: the expression of the alias it stands for, else the name itself.
    QString Apelido(int i) {
        const auto [de, ate] = apelido_[size_t(i)];
        if (de < 0) return Identificador(i);
        return QLatin1Char('(') + Emite(de, ate + 1).trimmed() + QLatin1Char(')');
    }

    QString Emite(int de, int ate, bool embrulha = true) {
        QString r;
        for (int i = de; i < ate; ++i) {
            const TokenServidor& t = T(i);
            int fim = i;
            r += prefixo_[size_t(i)];
            if (embrulha && embrulho_[size_t(i)] >= 0 && embrulho_[size_t(i)] < ate) {
                fim = embrulho_[size_t(i)];
                r += d_.ComoTexto(Emite(i, fim + 1, false), tipoEmbrulho_[size_t(i)]);
            } else if (embrulha && logico_[size_t(i)] >= 0 && logico_[size_t(i)] < ate) {
                fim = logico_[size_t(i)];
                r += QLatin1Char('(') + Emite(i, fim + 1, false) + QStringLiteral(" <> 0)");
            } else if (troca_[size_t(i)]) {
                r += *troca_[size_t(i)];
            } else {
                switch (t.tipo) {
                case TipoTokenServidor::Texto:
                    r += EmiteTexto(i);
                    break;
                case TipoTokenServidor::DataJet: {
                    const auto valor = DataJet(t.texto);
                    if (!valor) ErroDeSintaxe(QStringLiteral("data ") + t.texto, sql_);
                    r += Data(*valor);
                    break;
                }
                case TipoTokenServidor::Nome:
                    r += Apelido(i);
                    break;
                case TipoTokenServidor::Palavra: {
                    const int abre = Seguinte(i);
                    if (Simbolo(abre, "(") && par_[size_t(abre)] > abre && par_[size_t(abre)] < ate &&
                        !EhIdentificador(i)) {
                        if (const auto f = Funcao(i, abre, par_[size_t(abre)])) {
                            r += *f;
                            fim = par_[size_t(abre)];
                            break;
                        }
                    }
                    const QString m = Maiusculas(t.texto);
                    // After IS (or IS NOT) TRUE and FALSE are the truth values; elsewhere they
                    // are the values a logical column holds.
                    const bool valor = !Simbolo(abre, "(") && !DepoisDeIs(i);
                    if (EhIdentificador(i))
                        r += Apelido(i);
                    else if (m == QStringLiteral("TRUE") && valor)
                        r += QStringLiteral("-1");
                    else if (m == QStringLiteral("FALSE") && valor)
                        r += QStringLiteral("0");
                    else
                        r += t.texto;
                    break;
                }
                case TipoTokenServidor::Simbolo:
                    if (t.texto == QStringLiteral("&"))
                        r += QStringLiteral("||");
                    else if (t.texto == QStringLiteral("!"))
                        r += QStringLiteral(".");
                    else if (t.texto == QStringLiteral("/"))
                        r += JaDecimal(i) ? t.texto : QStringLiteral("* 1.0 /");
                    else
                        r += t.texto;
                    break;
                case TipoTokenServidor::Numero:
                    r += EmiteNumero(i);
                    break;
                default:
                    r += t.texto;
                    break;
                }
            }
            r += fecho_[size_t(fim)];
            r += sufixo_[size_t(fim)];
            i = fim;
        }
        return r;
    }

    const DialetoServidor& d_;
    const NomesDialeto& nomes_;
    DialetoSQL::Literais& literais_;
    const QString sql_;
    std::vector<TokenServidor> t_;
    std::vector<int> par_;
    std::vector<QString> clausula_; // clause keyword each token belongs to
    std::vector<int> nivel_;        // parentheses open before each token
    std::vector<QString> prefixo_;  // opening parentheses before a token
    std::vector<QString> fecho_;    // closing parentheses after a token
    std::vector<QString> sufixo_;   // a LIKE's ESCAPE, NULLS FIRST / LAST after an ORDER BY item
    std::vector<std::optional<QString>> troca_;
    std::vector<int> embrulho_;
    std::vector<qint32> tipoEmbrulho_;
    std::vector<int> logico_; // start of a logical column used as a condition -> its last token
    std::vector<bool> escapaLike_; // a LIKE pattern given the escape "\\"
    std::vector<std::pair<int, int>> apelido_; // a select-list alias in the WHERE -> its expression
    std::vector<SelectSQL> selects_;           // the statement's SELECTs, where an alias is read
    std::vector<int> selectDe_;                // the innermost SELECT each token stands in
    std::vector<qsizetype> lugar_;             // where each token starts in the statement
};

DialetoServidor::DialetoServidor(NomesDialeto nomes, Palavras palavras)
    : DialetoSQL(std::move(nomes)), palavras_(std::move(palavras)) {}

QString DialetoServidor::NomeDoCampo(CampoData campo, const std::array<const char*, 6>& nomes) {
    const auto i = size_t(campo);
    return i < nomes.size() ? QString::fromLatin1(nomes[i]) : QString();
}

QList<DialetoServidor::ParteData> DialetoServidor::PadraoDeData(const QString& padrao) {
    QList<ParteData> partes;
    const QString p = padrao.toLower();
    auto erro = [&]() {
        return GErro(3085, QStringLiteral("TrataSQL"),
                     QStringLiteral("Padrão de Format não suportado na instrução SQL: '") + padrao +
                         QLatin1Char('\''));
    };
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i);
        if (QStringLiteral(" /-:.,").contains(c)) {
            partes.append({CampoData::Texto, QString(padrao.at(i))});
            ++i;
            continue;
        }
        if (p.mid(i, 4) == QStringLiteral("yyyy")) {
            partes.append({CampoData::Ano, {}});
            i += 4;
            continue;
        }
        const QString dois = p.mid(i, 2);
        if (dois.size() < 2 || dois.at(0) != dois.at(1) || (i + 2 < p.size() && p.at(i + 2) == c))
            throw erro();
        if (c == u'd')
            partes.append({CampoData::Dia, {}});
        else if (c == u'h')
            partes.append({CampoData::Hora, {}});
        else if (c == u'n')
            partes.append({CampoData::Minuto, {}});
        else if (c == u's')
            partes.append({CampoData::Segundo, {}});
        else if (c == u'm')
            partes.append({CampoData::Mes, {}});
        else
            throw erro();
        i += 2;
    }
    // "mm" right after an hour or right before seconds counts minutes.
    for (qsizetype k = 0; k < partes.size(); ++k) {
        if (partes[k].campo != CampoData::Mes) continue;
        qsizetype a = k - 1, b = k + 1;
        while (a >= 0 && partes[a].campo == CampoData::Texto)
            --a;
        while (b < partes.size() && partes[b].campo == CampoData::Texto)
            ++b;
        if ((a >= 0 && partes[a].campo == CampoData::Hora) ||
            (b < partes.size() && partes[b].campo == CampoData::Segundo))
            partes[k].campo = CampoData::Minuto;
    }
    return partes;
}

QString DialetoServidor::Traduz(const QString& sql, const QString& selectColumns, qint32 topN,
                                const QString& where, const QString& orderBy, Literais& literais) const {
    static const QRegularExpression deleteAsterisco(QStringLiteral("^(\\s*DELETE)\\s+\\*\\s*(FROM\\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression comandos(QStringLiteral("^\\s*(CREATE|ALTER|WITH|PRAGMA)\\s"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    if (EhNomeDeTabela(s) && !comandos.match(s).hasMatch()) {
        QString nome = s;
        nome.replace(u'\r', u' ').replace(u'\n', u' ');
        s = QStringLiteral("SELECT * FROM ") + ColocaColchetes(nome.trimmed());
    } else {
        s.replace(deleteAsterisco, QStringLiteral("\\1 \\2"));
    }
    s = AplicaClausulas(s, selectColumns, topN, where, orderBy);

    // TOP n becomes LIMIT n at the end; TOP 4000000 only lets a sub-select keep its order.
    qint64 limite = -1;
    // TOP n PERCENT: n hundredths of the row count, rounded up as Jet counts them, kept as the
    // fraction p / q hundredths so that both engines count in integers.
    qint64 partes = -1, escala = 1;
    const QString lista = ClausulaSQL(s, SQL_SELECT);
    if (s.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
        lista.startsWith(QStringLiteral("TOP "), Qt::CaseInsensitive)) {
        QString resto = lista.mid(4).trimmed();
        const QString numero = ProximoToken(resto, QStringLiteral(" "), 0);
        resto = resto.trimmed();
        if (resto.startsWith(QStringLiteral("PERCENT"), Qt::CaseInsensitive) &&
            (resto.size() == 7 || !resto.at(7).isLetterOrNumber())) {
            resto = resto.mid(7).trimmed();
            const double n = Val(numero);
            while (escala < 1000000 && std::abs(n * double(escala) - std::round(n * double(escala))) > 1e-9)
                escala *= 10;
            partes = qMax<qint64>(0, qint64(std::llround(n * double(escala))));
        } else {
            limite = qint64(Val(numero));
            if (limite == 4000000) limite = -1;
        }
        s = TrocaClausulaSQL(s, SQL_SELECT, resto);
        if ((limite >= 0 || partes >= 0) && !ClausulaSQL(s, SQL_LIMIT).isEmpty())
            s = TrocaClausulaSQL(s, SQL_LIMIT, QString());
    }

    const QString traduzida = AparaCaracteres(TradutorServidor(*this, literais, s).Traduz(), QStringLiteral(" \r\n"));
    if (partes >= 0) {
        const QString semOrdem = TrocaClausulaSQL(s, SQL_ORDER_BY, QString());
        const QString contagem =
            AparaCaracteres(TradutorServidor(*this, literais, semOrdem).Traduz(), QStringLiteral(" \r\n"));
        const qint64 divisor = 100 * escala;
        return traduzida + QStringLiteral("\r\nLIMIT (SELECT (COUNT(*) * %1 + %2) / %3 FROM (")
                               .arg(partes)
                               .arg(divisor - 1)
                               .arg(divisor) +
               contagem + QStringLiteral(") AS zorv_contagem)");
    }
    if (limite >= 0) return traduzida + QStringLiteral("\r\nLIMIT ") + QString::number(limite);
    return traduzida;
}

} // namespace zorv
