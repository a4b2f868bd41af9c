// libFuzzer target over the query tools' reading of a statement's text. Any bytes are read
// without a crash or a hang; and whatever the reading accepts as calling only allowed
// functions, a reading by PostgreSQL's rules and one by SQLite's (comments, dollar quotes,
// E'' texts, parameters, their blanks and name characters) find no other call, and no comment
// nor dollar quote at all.
#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ClausulasSQL.h"
#include "LexicoConsulta.h"

using namespace zorv;

namespace {

enum class Motor { PostgreSQL, SQLite };

// Words of the language that a "(" may follow without a call (as the query tools read them).
const QSet<QString>& Sintaxe() {
    static const QSet<QString> s = {
        "IN",       "EXISTS", "NOT", "AND",   "OR",     "SELECT", "FROM",   "WHERE", "ON",   "AS",   "JOIN",
        "BETWEEN",  "LIKE",   "IS",  "WHEN",  "THEN",   "ELSE",   "CASE",   "ALL",   "ANY",  "SOME", "UNION",
        "DISTINCT", "HAVING", "BY",  "LIMIT", "OFFSET", "VALUES", "ESCAPE", "END",   "DESC", "ASC"};
    return s;
}

// The type names CONVERT's first argument may be, a size in parentheses after them being no call.
const QSet<QString>& TiposDaConversao() {
    static const QSet<QString> s = {"VARCHAR", "NVARCHAR", "CHAR",  "NCHAR",   "DATETIME", "SMALLDATETIME",
                                    "DATE",    "TIME",     "INT",   "INTEGER", "SMALLINT", "BIGINT",
                                    "DECIMAL", "NUMERIC",  "FLOAT", "REAL",    "MONEY"};
    return s;
}

struct Leitura {
    QSet<QString> chamadas;
    bool comentario = false;
    bool cifrao = false; // a dollar quote or a parameter
};

bool Branco(QChar c, Motor m) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') return true;
    return m == Motor::PostgreSQL && c == u'\v';
}
// Any character outside ASCII is a name's character to both engines.
bool IniciaNome(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c.unicode() >= 0x80;
}
bool ContinuaNome(QChar c) {
    return IniciaNome(c) || (c >= u'0' && c <= u'9') || c == u'$';
}

// The text as the engine splits it, with the calls it would make.
Leitura LePeloMotor(const QString& s, Motor m) {
    Leitura r;
    const qsizetype n = s.size();
    QString nome; // the last name read, waiting for a "("
    bool temNome = false;
    bool aposConvert = false; // the last "(" opened CONVERT: a type name with its size may follow
    qsizetype i = 0;
    const auto fechaCom = [&](QChar q, bool dobra, bool barra) {
        for (qsizetype f = i + 1; f < n; ++f) {
            if (barra && s.at(f) == u'\\') {
                ++f;
                continue;
            }
            if (s.at(f) != q) continue;
            if (dobra && f + 1 < n && s.at(f + 1) == q) {
                ++f;
                continue;
            }
            return f + 1;
        }
        return n;
    };
    while (i < n) {
        const QChar c = s.at(i);
        const QChar prox = i + 1 < n ? s.at(i + 1) : QChar();
        if (Branco(c, m)) {
            ++i;
            continue;
        }
        if (c == u'-' && prox == u'-') {
            r.comentario = true;
            while (i < n && s.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && prox == u'*') {
            r.comentario = true;
            int nivel = 0;
            while (i < n) {
                if (s.at(i) == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
                    ++nivel;
                    i += 2;
                } else if (s.at(i) == u'*' && i + 1 < n && s.at(i + 1) == u'/') {
                    i += 2;
                    if (--nivel == 0 || m == Motor::SQLite) break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == u'(') {
            const QString chamada = nome.toUpper();
            const bool tipo = aposConvert && TiposDaConversao().contains(chamada);
            if (temNome && !tipo && !Sintaxe().contains(chamada)) r.chamadas.insert(chamada);
            aposConvert = temNome && chamada == QStringLiteral("CONVERT");
            temNome = false;
            ++i;
            continue;
        }
        temNome = false;
        if (!IniciaNome(c)) aposConvert = false;
        if (c == u'\'') {
            i = fechaCom(u'\'', true, false);
            continue;
        }
        if (c == u'"' || (m == Motor::SQLite && c == u'`')) {
            const qsizetype f = fechaCom(c, true, false);
            nome = s.mid(i + 1, f - i - 2);
            temNome = true;
            i = f;
            continue;
        }
        // A bracketed name: SQLite's own, and the rewrite hands it to PostgreSQL in double
        // quotes (a bracket left in the rewritten text is refused).
        if (c == u'[') {
            qsizetype f = s.indexOf(u']', i);
            f = f < 0 ? n : f + 1;
            nome = s.mid(i + 1, f - i - 2);
            temNome = true;
            i = f;
            continue;
        }
        if (c == u'$' || (m == Motor::SQLite && (c == u'?' || c == u':' || c == u'@'))) {
            if (c == u'$' || ContinuaNome(prox)) r.cifrao = r.cifrao || c == u'$';
            if (m == Motor::PostgreSQL) {
                // $tag$ ... $tag$, or $n.
                qsizetype f = i + 1;
                while (f < n && ContinuaNome(s.at(f)) && s.at(f) != u'$')
                    ++f;
                if (f < n && s.at(f) == u'$') {
                    const QString marca = s.mid(i, f - i + 1);
                    const qsizetype fim = s.indexOf(marca, f + 1);
                    i = fim < 0 ? n : fim + marca.size();
                    continue;
                }
            }
            ++i;
            while (i < n && ContinuaNome(s.at(i)))
                ++i;
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            // A number, its decimals and its exponent; what follows starts a token of its own.
            qsizetype f = i;
            while (f < n && ((s.at(f) >= u'0' && s.at(f) <= u'9') || s.at(f) == u'.'))
                ++f;
            if (f + 1 < n && (s.at(f) == u'e' || s.at(f) == u'E')) {
                qsizetype k = f + 1;
                if (k < n && (s.at(k) == u'+' || s.at(k) == u'-')) ++k;
                if (k < n && s.at(k) >= u'0' && s.at(k) <= u'9') {
                    f = k;
                    while (f < n && s.at(f) >= u'0' && s.at(f) <= u'9')
                        ++f;
                }
            }
            i = f;
            continue;
        }
        if (IniciaNome(c)) {
            qsizetype f = i + 1;
            while (f < n && ContinuaNome(s.at(f)))
                ++f;
            const QString palavra = s.mid(i, f - i);
            const QChar depois = f < n ? s.at(f) : QChar();
            // Texts with a prefix.
            if (depois == u'\'' && palavra.size() == 1 && QStringLiteral("eEbBxXnN").contains(palavra)) {
                const bool barra = m == Motor::PostgreSQL && (palavra == u'e' || palavra == u'E');
                i = f;
                i = fechaCom(u'\'', true, barra);
                continue;
            }
            if (m == Motor::PostgreSQL && (palavra == u'u' || palavra == u'U') && depois == u'&' &&
                f + 1 < n && (s.at(f + 1) == u'\'' || s.at(f + 1) == u'"')) {
                i = f + 1;
                const QChar q = s.at(i);
                const qsizetype fim = fechaCom(q, true, false);
                if (q == u'"') {
                    nome = s.mid(i + 1, fim - i - 2);
                    temNome = true;
                }
                i = fim;
                continue;
            }
            nome = palavra;
            temNome = true;
            i = f;
            continue;
        }
        ++i;
    }
    return r;
}

[[noreturn]] void Falha(const char* oque, const QString& texto) {
    std::fprintf(stderr, "%s: %s\n", oque, texto.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString texto =
        QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho)));
    const LeituraConsulta leitura = LeConsulta(texto);
    (void)LeConsulta(texto, false);
    if (!leitura.Lida()) return 0;
    for (qsizetype k = 0; k < leitura.Tokens.size(); ++k)
        if (texto.mid(leitura.Inicios.at(k), leitura.Tokens.at(k).size()) != leitura.Tokens.at(k))
            Falha("token fora do lugar", texto);
    // A typed LIKE in the program's form: only a "%" turned "*", and the text reads the same.
    const QString like = LikeDigitadoSQL(texto);
    if (like.size() != texto.size()) Falha("LIKE mudou o tamanho", texto);
    for (qsizetype i = 0; i < like.size(); ++i)
        if (like.at(i) != texto.at(i) && !(texto.at(i) == u'%' && like.at(i) == u'*'))
            Falha("LIKE mudou outro caractere", texto);
    if (LeConsulta(like).Tokens.size() != leitura.Tokens.size()) Falha("LIKE mudou a leitura", texto);
    for (const QString& f : leitura.Funcoes)
        if (!FuncoesPermitidasConsulta().contains(f)) return 0;
    // Accepted: the engines may call only allowed functions, and see no comment nor dollar.
    for (Motor m : {Motor::PostgreSQL, Motor::SQLite}) {
        const Leitura motor = LePeloMotor(texto, m);
        if (motor.comentario) Falha("comentário aceito", texto);
        if (motor.cifrao) Falha("cifrão aceito", texto);
        for (const QString& chamada : motor.chamadas)
            if (!FuncoesPermitidasConsulta().contains(chamada))
                Falha(qPrintable(QStringLiteral("chamada não vista: ") + chamada), texto);
    }
    return 0;
}
