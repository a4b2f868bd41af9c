#include "FuncoesSQLite.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
#include "PadraoLike.h"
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

struct Funcao;
struct EstadoFuncoes;

// What each registered function gets as its user data: the function and its connection's state.
struct LigacaoFuncao {
    const Funcao* funcao;
    EstadoFuncoes* estado;
};

// How much work (bytes of arguments, characters compared) passes between two looks at the clock,
// and how long between two looks at the statement's stop.
constexpr std::size_t kTrabalhoEntreRelogios = std::size_t(1) << 16;
constexpr auto kIntervaloParada = std::chrono::milliseconds(2);

// Whether sqlite3_interrupt stands on the connection.
bool Interrompida(sqlite3* db) {
#if SQLITE_VERSION_NUMBER >= 3041000
    return sqlite3_is_interrupted(db) != 0;
#else
    // Older engines show it only thus: a statement prepared while it stands is refused.
    sqlite3_stmt* teste = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT 1", -1, &teste, nullptr);
    sqlite3_finalize(teste);
    return rc == SQLITE_INTERRUPT;
#endif
}

// The functions' and the collation's state on one connection; the collation owns it.
struct EstadoFuncoes {
    explicit EstadoFuncoes(sqlite3* d) : db(d) {}
    sqlite3* db;
    ParadaSQLite parada = nullptr;
    void* dados = nullptr;
    std::size_t trabalho = 0;
    std::chrono::steady_clock::time_point olhada{};
    std::vector<LigacaoFuncao> ligacoes;

    // Counts work done; true now and then, when it is time to look at the statement's stop.
    bool HoraDeOlhar(std::size_t unidades) {
        trabalho += unidades;
        if (trabalho < kTrabalhoEntreRelogios) return false;
        trabalho = 0;
        const auto agora = std::chrono::steady_clock::now();
        if (agora - olhada < kIntervaloParada) return false;
        olhada = agora;
        return true;
    }
    // Whether the running statement stops: its check says so, or sqlite3_interrupt stands.
    bool Trabalhou(std::size_t unidades) {
        return HoraDeOlhar(unidades) && ((parada && parada(dados) != 0) || Interrompida(db));
    }
};

void SoltaEstado(void* dado) {
    delete static_cast<EstadoFuncoes*>(dado);
}

EstadoFuncoes* EstadoDe(sqlite3_context* ctx) {
    return static_cast<const LigacaoFuncao*>(sqlite3_user_data(ctx))->estado;
}

// A text or blob argument's size: what a function of ours goes over. Numbers are not turned into
// text only to be measured.
std::size_t TamanhoArgumento(sqlite3_value* v) {
    const int tipo = sqlite3_value_type(v);
    return tipo == SQLITE_TEXT || tipo == SQLITE_BLOB ? std::size_t(sqlite3_value_bytes(v)) : 0;
}

// A comparison cannot fail, and must not answer wrong: a stop interrupts the statement, which
// ends at its next row. Only the connection's check is asked: a standing interrupt already ends
// the statement, and a comparison may run on the engine's sorter threads, where nothing of the
// connection's may be used.
void VigiaColacao(EstadoFuncoes* estado, std::size_t unidades) {
    if (estado->parada && estado->HoraDeOlhar(unidades) && estado->parada(estado->dados) != 0)
        sqlite3_interrupt(estado->db);
}

int Colacao(void* dado, int na, const void* a, int nb, const void* b) {
    auto* estado = static_cast<EstadoFuncoes*>(dado);
    VigiaColacao(estado, std::size_t(na) + std::size_t(nb));
    return ComparaSemCaixa(
        static_cast<const char*>(a), na, static_cast<const char*>(b), nb,
        [](void* e) { VigiaColacao(static_cast<EstadoFuncoes*>(e), kTrabalhoEntreRelogios); }, estado);
}

// The code point of a well-formed UTF-8 sequence of several bytes at p[i] (i moves past it);
// false for a sequence that is not one (overlong, a surrogate, past U+10FFFF, cut short).
bool LeUtf8(const unsigned char* p, int n, int& i, char32_t& c) {
    const unsigned char b = p[i];
    int resto = 0;
    char32_t minimo = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        c = b & 0x1F, resto = 1, minimo = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        c = b & 0x0F, resto = 2, minimo = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        c = b & 0x07, resto = 3, minimo = 0x10000;
    } else {
        return false;
    }
    if (i + resto >= n) return false;
    for (int k = 1; k <= resto; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) return false;
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += resto + 1;
    return true;
}

// A value's text code point by code point into `pontos` (whose memory a caller keeps from row to
// row), case folded when `dobra`, as QString::fromUtf8 and QString::toCaseFolded make it: a
// leading byte order mark left out, and a text that is no well-formed UTF-8 read by Qt itself.
template <bool dobra> void LePontos(sqlite3_value* v, std::u32string& pontos) {
    const auto* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    pontos.resize(std::size_t(n));
    std::size_t j = 0;
    int i = n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            pontos[j++] = dobra && b >= 'A' && b <= 'Z' ? char32_t(b - 'A' + 'a') : char32_t(b);
            ++i;
            continue;
        }
        char32_t c;
        if (!LeUtf8(p, n, i, c)) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(p), n);
            pontos = dobra ? PontosDobrados(t) : PontosDoTexto(t);
            return;
        }
        pontos[j++] = dobra ? QChar::toCaseFolded(c) : c;
    }
    pontos.resize(j);
}

// A LIKE pattern read once per statement (SQLite keeps it with a constant pattern), with the
// memory of the folded text.
struct LikePreparado {
    bool temEscape;
    char32_t escape;
    PadraoLike padrao;
    std::u32string texto;
};

void SoltaLike(void* dado) {
    delete static_cast<LikePreparado*>(dado);
}

// SQL LIKE over code points, both sides case folded: "%" any run, "_" one character, an optional
// escape character, compared as typed. It refuses what the engine's own LIKE refuses, in the
// engine's words and order: a pattern longer than the engine's limit, an escape that is not one
// character.
void FuncaoLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int limite = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (sqlite3_value_bytes(argv[0]) > limite) return sqlite3_result_error(ctx, kRecusaPadraoLongo, -1);
    char32_t esc = 0;
    if (argc == 3) {
        if (sqlite3_value_type(argv[2]) == SQLITE_NULL) return sqlite3_result_null(ctx);
        // The program gives every pattern the escape "\": read without building strings.
        const unsigned char* e = sqlite3_value_text(argv[2]);
        if (sqlite3_value_bytes(argv[2]) == 1 && e[0] < 0x80) {
            esc = e[0];
        } else {
            std::u32string pontos;
            LePontos<false>(argv[2], pontos);
            if (pontos.size() != 1) return sqlite3_result_error(ctx, kRecusaEscapeLike, -1);
            esc = pontos[0];
        }
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    auto* preparado = static_cast<LikePreparado*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<LikePreparado> novo;
    if (!preparado || preparado->temEscape != (argc == 3) || preparado->escape != esc) {
        // A pattern kept from an earlier row is read once (a pattern that is not constant is read
        // again on every row).
        std::u32string padrao;
        LePontos<false>(argv[0], padrao);
        PadraoLike::Regras regras;
        regras.temEscape = argc == 3;
        regras.escape = esc;
        novo.reset(new LikePreparado{argc == 3, esc, PadraoLike(padrao, regras), {}});
        preparado = novo.get();
    }
    LePontos<true>(argv[1], preparado->texto);
    EstadoFuncoes* estado = EstadoDe(ctx);
    const auto r = preparado->padrao.Casa(
        preparado->texto, [estado] { return estado->Trabalhou(PadraoLike::kPassosEntrePerguntas); });
    // Kept for the next rows; SQLite may free it at once.
    if (novo) sqlite3_set_auxdata(ctx, 0, novo.release(), &SoltaLike);
    if (r == PadraoLike::Resultado::Parado) return sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    sqlite3_result_int(ctx, r == PadraoLike::Resultado::Casa);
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
    ResultadoTexto(ctx, Formata(valor, padrao));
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
    const double v = Val(Texto(argv[0]));
    if (v == std::trunc(v) && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx, sqlite3_int64(v));
    else
        sqlite3_result_double(ctx, v);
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
// so it becomes the statement's error; the program's own error in the form GErro::what gives it
// (its source, number and description) behind kMarcaErroProprio, which the program reads back
// (MotorSQLite). What
// the function goes over counts towards the next look at the statement's stop.
void Chama(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* ligacao = static_cast<const LigacaoFuncao*>(sqlite3_user_data(ctx));
    std::size_t tamanho = 64;
    for (int i = 0; i < argc; ++i)
        tamanho += TamanhoArgumento(argv[i]);
    if (ligacao->estado->Trabalhou(tamanho)) return sqlite3_result_error_code(ctx, SQLITE_INTERRUPT);
    try {
        ligacao->funcao->f(ctx, argc, argv);
    } catch (const GErro& e) {
        sqlite3_result_error(ctx, (kMarcaErroProprio + std::string(e.what())).c_str(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace

int RegistraFuncoesSQLite(sqlite3* db, ParadaSQLite parada, void* dados) {
    // A double-quoted name that matches no column must be an error, not a text value: the
    // rewriting quotes every name, and a misspelt one would otherwise compare as a literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, kLimitePadraoLike);
    auto* estado = new EstadoFuncoes(db);
    estado->parada = parada;
    estado->dados = dados;
    // The collation owns the state: SQLite frees it when the connection closes or this runs again.
    int rc = sqlite3_create_collation_v2(db, kColacaoTexto, SQLITE_UTF8, estado, &Colacao, &SoltaEstado);
    if (rc != SQLITE_OK) {
        delete estado;
        return rc;
    }
    static const Funcao funcoes[] = {
        {"like", 2, true, &FuncaoLike},   {"like", 3, true, &FuncaoLike},
        {"upper", 1, true, &FuncaoUpper}, {"lower", 1, true, &FuncaoLower},
        {"cdate", 1, true, &FuncaoCDate}, {"format", 2, true, &FuncaoFormat},
        {"iif", 3, true, &FuncaoIIf},     {"cstr", 1, true, &FuncaoCStr},
        {"val", 1, true, &FuncaoVal},     {"date", 0, false, &FuncaoDate},
        {"now", 0, false, &FuncaoNow},    {kFuncaoDinheiro, 1, true, &FuncaoDinheiro},
    };
    estado->ligacoes.reserve(std::size(funcoes));
    for (const Funcao& f : funcoes) {
        LigacaoFuncao& ligacao = estado->ligacoes.emplace_back(LigacaoFuncao{&f, estado});
        const int flags = SQLITE_UTF8 | (f.deterministica ? SQLITE_DETERMINISTIC : 0);
        rc = sqlite3_create_function_v2(db, f.nome, f.argumentos, flags, &ligacao, &Chama, nullptr, nullptr,
                                        nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

bool DefineParadaSQLite(sqlite3* db, int passos, ParadaSQLite parada, void* dados) {
    sqlite3_progress_handler(db, passos, parada, dados);
    return RegistraFuncoesSQLite(db, parada, dados) == SQLITE_OK;
}

} // namespace zorv
