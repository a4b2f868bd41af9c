#include "FuncoesSQLite.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <cstring>
#include <string>

// The same source builds the loadable extension the sqlite3 shell opens the database with;
// there every call reaches SQLite through the table the shell hands over.
#ifdef ZORV_EXTENSAO_SQLITE
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include "Dinheiro.h"
#include "GErro.h"
#include "Numeros.h"
#include "VbDate.h"

namespace zorv {

namespace {

QString Texto(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultadoTexto(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// Folded and stripped of combining marks: the first key of the collation's order.
QString SemAcento(const QString& dobrado) {
    QString s = dobrado.normalized(QString::NormalizationForm_D);
    s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return s;
}

int ComparaTextos(const QString& a, const QString& b) {
    const QString fa = a.toCaseFolded();
    const QString fb = b.toCaseFolded();
    const int r = QString::compare(SemAcento(fa), SemAcento(fb), Qt::CaseSensitive);
    if (r != 0) return r;
    return QString::compare(fa, fb, Qt::CaseSensitive);
}

int Colacao(void*, int na, const void* a, int nb, const void* b) {
    return ComparaSemCaixa(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// SQL LIKE over code points: "%" any run, "_" one character, an optional escape character.
bool CasaPadrao(const std::u32string& p, const std::u32string& s, char32_t esc, bool temEsc) {
    size_t pi = 0, si = 0, estrela = std::u32string::npos, marca = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            const char32_t c = p[pi];
            if (temEsc && c == esc && pi + 1 < p.size()) {
                if (p[pi + 1] == s[si]) {
                    pi += 2;
                    ++si;
                    continue;
                }
            } else if (c == U'%') {
                estrela = ++pi;
                marca = si;
                continue;
            } else if (c == U'_' || c == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (estrela == std::u32string::npos) return false;
        pi = estrela;
        si = ++marca;
    }
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

std::u32string Pontos(const QString& s) {
    const QList<uint> u = s.toCaseFolded().toUcs4();
    return std::u32string(u.begin(), u.end());
}

void FuncaoLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    char32_t esc = 0;
    if (argc == 3) {
        const std::u32string e = Pontos(Texto(argv[2]));
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        esc = e[0];
    }
    sqlite3_result_int(ctx, CasaPadrao(Pontos(Texto(argv[0])), Pontos(Texto(argv[1])), esc, argc == 3));
}

void FuncaoUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).toUpper());
}

void FuncaoLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultadoTexto(ctx, Texto(argv[0]).toLower());
}

// A date argument: a number of days, or a text in the stored form or as a user types it.
std::optional<VbDate> DataDoValor(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return VbDate(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const QString t = Texto(v).trimmed();
        if (auto d = VbDate::DeTexto(t)) return d;
        if (t.size() > 10 && t.at(10) == QLatin1Char('T')) {
            if (auto d = VbDate::DeTexto(QString(t).replace(10, 1, QLatin1Char(' ')).left(19))) return d;
        }
        return CDate(t);
    }
    default:
        return std::nullopt;
    }
}

void FuncaoCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const auto d = DataDoValor(argv[0]);
    if (!d || !d->Valida()) return sqlite3_result_error(ctx, "CDate: tipo incompatível", -1);
    ResultadoTexto(ctx, d->TextoDataHora());
}

void FuncaoFormat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString padrao = sqlite3_value_type(argv[1]) == SQLITE_NULL ? QString() : Texto(argv[1]);
    QVariant valor;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        valor = sqlite3_value_double(argv[0]);
        break;
    default: {
        const QString t = Texto(argv[0]);
        if (auto d = VbDate::DeTexto(t.trimmed()))
            valor = QVariant::fromValue(*d);
        else
            valor = t;
    }
    }
    try {
        ResultadoTexto(ctx, Formata(valor, padrao));
    } catch (const GErro& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

bool Verdadeiro(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(v) != 0;
    default:
        return Val(Texto(v)) != 0;
    }
}

void FuncaoIIf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, Verdadeiro(argv[0]) ? argv[1] : argv[2]);
}

void FuncaoCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return ResultadoTexto(ctx, CStr(sqlite3_value_double(argv[0])));
    default:
        return ResultadoTexto(ctx, Texto(argv[0]));
    }
}

void FuncaoVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    try {
        const double v = Val(Texto(argv[0]));
        if (v == std::trunc(v) && std::fabs(v) < 9.0e15)
            sqlite3_result_int64(ctx, sqlite3_int64(v));
        else
            sqlite3_result_double(ctx, v);
    } catch (const GErro& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void FuncaoDinheiro(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The numeric type applies the column's affinity first: a text that reads as a number is one.
    if (sqlite3_value_numeric_type(argv[0]) == SQLITE_FLOAT)
        return sqlite3_result_double(ctx, ArredondaDinheiro(sqlite3_value_double(argv[0])));
    sqlite3_result_value(ctx, argv[0]);
}

// SQL's Date() and Now() read the machine's clock, as the PostgreSQL server's do; the program
// clock (Relogio.h) does not reach statements.
void FuncaoDate(sqlite3_context* ctx, int, sqlite3_value**) {
    ResultadoTexto(ctx, VbDate::DeData(QDate::currentDate()).TextoDataHora());
}

void FuncaoNow(sqlite3_context* ctx, int, sqlite3_value**) {
    const QDateTime agora = QDateTime::currentDateTime();
    ResultadoTexto(ctx, VbDate::DeDataHora(agora.date(), agora.time()).TextoDataHora());
}

struct Funcao {
    const char* nome;
    int argumentos;
    bool deterministica;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
};

// Every function runs behind this: an exception must never unwind through SQLite's C frames,
// so it becomes the statement's error.
void Chama(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* f = static_cast<const Funcao*>(sqlite3_user_data(ctx));
    try {
        f->f(ctx, argc, argv);
    } catch (const GErro& e) {
        sqlite3_result_error(ctx, e.Descricao().toUtf8().constData(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// The full comparison, for texts with letters past ASCII. Equal bytes are the same text under
// any rule, so they are not folded and decoded only to come out equal: a key with accents is
// compared with itself at every lookup of its row.
int ComparaForaDoAscii(const char* a, int na, const char* b, int nb) {
    if (na == nb && std::memcmp(a, b, size_t(na)) == 0) return 0;
    return ComparaTextos(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
}

} // namespace

int ComparaSemCaixa(const char* a, int na, const char* b, int nb) {
    // Plain ASCII texts, the usual case, compare byte by byte with ASCII folding; this gives
    // the same order as the full comparison below.
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80)
            return ComparaForaDoAscii(a, na, b, nb);
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    for (int i = n; i < na; ++i)
        if (static_cast<unsigned char>(a[i]) >= 0x80)
            return ComparaForaDoAscii(a, na, b, nb);
    for (int i = n; i < nb; ++i)
        if (static_cast<unsigned char>(b[i]) >= 0x80)
            return ComparaForaDoAscii(a, na, b, nb);
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int RegistraFuncoesSQLite(sqlite3* db) {
    // A double-quoted name that matches no column must be an error, not a text value: the
    // rewriting quotes every name, and a misspelt one would otherwise compare as a literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    int rc = sqlite3_create_collation_v2(db, kColacaoTexto, SQLITE_UTF8, nullptr, &Colacao, nullptr);
    if (rc != SQLITE_OK) return rc;
    static const Funcao funcoes[] = {
        {"like", 2, true, &FuncaoLike},   {"like", 3, true, &FuncaoLike},
        {"upper", 1, true, &FuncaoUpper}, {"lower", 1, true, &FuncaoLower},
        {"cdate", 1, true, &FuncaoCDate}, {"format", 2, true, &FuncaoFormat},
        {"iif", 3, true, &FuncaoIIf},     {"cstr", 1, true, &FuncaoCStr},
        {"val", 1, true, &FuncaoVal},     {"date", 0, false, &FuncaoDate},
        {"now", 0, false, &FuncaoNow},    {kFuncaoDinheiro, 1, true, &FuncaoDinheiro},
    };
    for (const Funcao& f : funcoes) {
        const int flags = SQLITE_UTF8 | (f.deterministica ? SQLITE_DETERMINISTIC : 0);
        rc = sqlite3_create_function_v2(db, f.nome, f.argumentos, flags, const_cast<Funcao*>(&f), &Chama,
                                        nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

} // namespace zorv
