// LIKE on SQLite and in the recordset's filter: one matcher, which answers as a plain reference
// matcher does and as the engine's own LIKE does, in about the text's length however the pattern
// repeats itself, and which a statement's stop reaches while it runs.
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <string>
#include <thread>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "EstruturaTeste.h"
#include "FiltroRecordset.h"
#include "FuncoesSQLite.h"
#include "MotorSQLite.h"
#include "PadraoLike.h"

using namespace zorv;

namespace {

// The reference: the pattern read into items, every way of spreading the text over them tried
// (a table of which item matches from which place on). A pattern ending in a lone escape matches
// nothing.
bool CasaReferencia(std::u32string_view p, std::u32string_view s, const PadraoLike::Regras& r) {
    enum Tipo { Letra, Um, Qualquer };
    std::vector<std::pair<Tipo, char32_t>> itens;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (r.temEscape && p[i] == r.escape && i + 1 == p.size())
            return false;
        else if (r.temEscape && p[i] == r.escape)
            itens.emplace_back(Letra, p[++i]);
        else if (p[i] == U'%' || (r.asterisco && p[i] == U'*'))
            itens.emplace_back(Qualquer, 0);
        else if (r.sublinhado && p[i] == U'_')
            itens.emplace_back(Um, 0);
        else
            itens.emplace_back(Letra, p[i]);
    }
    const std::size_t n = itens.size(), m = s.size();
    std::vector<char> casa((n + 1) * (m + 1), 0);
    const auto em = [&](std::size_t i, std::size_t j) -> char& { return casa[i * (m + 1) + j]; };
    em(n, m) = 1;
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m + 1; j-- > 0;) {
            const auto& [tipo, c] = itens[i];
            if (tipo == Qualquer)
                em(i, j) = em(i + 1, j) || (j < m && em(i, j + 1));
            else
                em(i, j) = j < m && (tipo == Um || s[j] == c) && em(i + 1, j + 1);
        }
    return em(0, 0);
}

// Every text of the alphabet's letters up to a length.
std::vector<std::u32string> Textos(std::u32string_view alfabeto, std::size_t ate) {
    std::vector<std::u32string> r{U""};
    for (std::size_t i = 0; i < r.size(); ++i)
        if (r[i].size() < ate)
            for (char32_t c : alfabeto)
                r.push_back(r[i] + c);
    return r;
}

std::u32string Pontos(const QString& s) {
    const QList<uint> u = s.toUcs4();
    return std::u32string(u.begin(), u.end());
}

// Every pattern of a few characters against every short text, under the engine's rules (with and
// without an escape) and the filter's.
TEST(PadraoLike, DaAsRespostasDaReferencia) {
    PadraoLike::Regras engine, comEscape, filtro;
    comEscape.temEscape = true;
    comEscape.escape = U'\\';
    filtro.sublinhado = false;
    filtro.asterisco = true;
    const struct {
        const char* nome;
        PadraoLike::Regras regras;
        std::u32string_view padroes, textos;
        std::size_t tamanhoPadrao, tamanhoTexto;
    } conjuntos[] = {{"engine", engine, U"ab%_", U"ab", 5, 6},
                     {"escape", comEscape, U"a%_\\", U"a%_\\", 5, 4},
                     {"filtro", filtro, U"ab*%_", U"ab_", 4, 5}};
    for (const auto& c : conjuntos) {
        SCOPED_TRACE(c.nome);
        const auto textos = Textos(c.textos, c.tamanhoTexto);
        int falhas = 0;
        for (const std::u32string& p : Textos(c.padroes, c.tamanhoPadrao)) {
            const PadraoLike padrao(p, c.regras);
            for (const std::u32string& s : textos) {
                const bool esperado = CasaReferencia(p, s, c.regras);
                if ((padrao.Casa(s) == PadraoLike::Resultado::Casa) != esperado && ++falhas <= 10)
                    ADD_FAILURE() << QString::fromUcs4(s.data(), qsizetype(s.size())).toStdString()
                                  << " LIKE "
                                  << QString::fromUcs4(p.data(), qsizetype(p.size())).toStdString()
                                  << " should be " << esperado;
            }
        }
    }
}

class LikeSQLite : public ::testing::Test {
protected:
    void SetUp() override {
        teste::UsaEstrutura(casa.Dir());
        banco = teste::BancoSQLite(conexao, casa.Dir());
        banco->OpenConnection(true);
    }
    sqlite3* Handle() const { return MotorSQLite::Handle(banco->Connection()); }
    // The engine's answer to `texto LIKE padrao`, with "\" as the escape when asked.
    QString Like(const QString& texto, const QString& padrao, bool escape = false) {
        const QString sql =
            escape ? QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'") : QStringLiteral("SELECT ? LIKE ?");
        const QStringList r = teste::Coluna(banco->Execute(sql, {texto, padrao}));
        return r.value(0);
    }

    teste::CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
};

// Folded case on every letter, wildcards, the escape and letters past the first plane, through a
// real database and through the recordset's filter; both agree with the reference.
TEST_F(LikeSQLite, CasosComoAReferencia) {
    struct Caso {
        const char* texto;
        const char* padrao;
    } casos[] = {{"JOÃO", "jo%"},     {"joão", "JOÃ_"},      {"ÇÃO", "%ção"},
                 {"Álvaro", "%VARO"}, {"straße", "STRASSE"}, {"a😀b", "a_b"},
                 {"a😀b", "%😀%"},      {"100%", "100\\%"},    {"1000", "100\\%"},
                 {"a_b", "a\\_b"},    {"axb", "a\\_b"},      {"", "%"},
                 {"abc", "a%c%"},     {"abc", "a%d"},        {"aaab", "%aab"},
                 {"abab", "%ab%ab"},  {"aXbXc", "%x%x%"},    {"mississippi", "%issip%i"},
                 {"abc", "abc\\"},    {"a\\", "a\\"}};
    PadraoLike::Regras regras;
    regras.temEscape = true;
    regras.escape = U'\\';
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto), padrao = QString::fromUtf8(c.padrao);
        SCOPED_TRACE(std::string(c.texto) + " LIKE " + c.padrao);
        const bool esperado =
            CasaReferencia(Pontos(padrao.toCaseFolded()), Pontos(texto.toCaseFolded()), regras);
        EXPECT_EQ(Like(texto, padrao, true), esperado ? "1" : "0");
        if (!padrao.contains(u'\\') && !padrao.contains(u'_'))
            EXPECT_EQ(FiltroRecordset::CasaPadrao(QString(padrao).replace(u'%', u'*'), texto), esperado);
    }
    // Bytes as the engine may hold them: read as Qt reads UTF-8 (a leading byte order mark left
    // out, each byte of a broken sequence a replacement character), folded as Qt folds.
    const struct {
        QByteArray texto;
        const char* padrao;
        const char* casa;
    } bytes[] = {{"\xEF\xBB\xBF"
                  "abc",
                  "abc", "1"},
                 {"a\xEF\xBB\xBF"
                  "b",
                  "a_b", "1"},
                 {"a\xC0\x80"
                  "b",
                  "a__b", "1"},
                 {"a\xED\xA0\x80"
                  "b",
                  "a___b", "1"},
                 {"\xE2\x84\xAA"
                  "elvin",
                  "kelvin", "1"},
                 {"\xC5\xBF", "s", "1"}};
    for (const auto& b : bytes) {
        SCOPED_TRACE(b.texto.toHex().toStdString());
        EXPECT_EQ(teste::Coluna(banco->Execute(QStringLiteral("SELECT CAST(? AS TEXT) LIKE ?"),
                                               {b.texto, QString::fromUtf8(b.padrao)})),
                  QStringList{QString::fromLatin1(b.casa)});
    }
}

// A value for a statement of the C interface: nullopt is Null.
using ValorC = std::optional<std::string>;

// `texto LIKE padrao`, with `ESCAPE escape` when `comEscape`, through the C interface on a
// connection: "1", "0", "nulo" or the engine's message.
std::string LikeC(sqlite3* db, const ValorC& texto, const ValorC& padrao, bool comEscape = false,
                  const ValorC& escape = std::nullopt) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, comEscape ? "SELECT ?1 LIKE ?2 ESCAPE ?3" : "SELECT ?1 LIKE ?2", -1, &st,
                           nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    const ValorC* valores[] = {&texto, &padrao, &escape};
    for (int i = 0; i < (comEscape ? 3 : 2); ++i) {
        const ValorC& v = *valores[i];
        if (v)
            sqlite3_bind_text(st, i + 1, v->data(), int(v->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, i + 1);
    }
    std::string r;
    if (sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_type(st, 0) == SQLITE_NULL ? "nulo" : std::to_string(sqlite3_column_int(st, 0));
    else
        r = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return r;
}

// The program's like() beside the engine's own LIKE on ASCII, where the engine folds case as the
// program does: a connection of the program and one without its functions.
class LikeComoOMotor : public LikeSQLite {
protected:
    void SetUp() override {
        LikeSQLite::SetUp();
        ASSERT_EQ(sqlite3_open(":memory:", &motor), SQLITE_OK);
    }
    void TearDown() override {
        sqlite3_close(motor);
        LikeSQLite::TearDown();
    }
    // The program's answer when it is the engine's; the engine's otherwise, for the message.
    std::string Compara(const ValorC& texto, const ValorC& padrao, bool comEscape, const ValorC& escape) {
        const std::string doMotor = LikeC(motor, texto, padrao, comEscape, escape);
        const std::string nosso = LikeC(Handle(), texto, padrao, comEscape, escape);
        EXPECT_EQ(nosso, doMotor) << '\'' << texto.value_or("NULL") << "' LIKE '" << padrao.value_or("NULL")
                                  << '\'' << (comEscape ? " ESCAPE '" + escape.value_or("NULL") + '\'' : "");
        return doMotor;
    }
    // The recordset filter's pattern ("*" and "%" any run, every other character plain) against
    // the engine's LIKE of the same pattern as the program writes it for the engine.
    void ComparaFiltro(const std::string& filtro, const std::string& texto) {
        std::string padrao;
        for (char c : filtro) {
            if (c == '_' || c == '\\') padrao += '\\';
            padrao += c == '*' ? '%' : c;
        }
        const bool casa =
            FiltroRecordset::CasaPadrao(QString::fromStdString(filtro), QString::fromStdString(texto));
        EXPECT_EQ(casa ? "1" : "0", LikeC(motor, texto, padrao, true, std::string("\\")))
            << "filter '" << filtro << "' on '" << texto << '\'';
    }

    sqlite3* motor = nullptr;
};

// The cases where a pattern's escape decides: at the end alone, a letter (compared as typed, the
// letter it makes plain still folded), a wildcard, a value of other than one character, Null.
TEST_F(LikeComoOMotor, TabelaDeCasos) {
    const std::string erro = kRecusaEscapeLike;
    const struct Caso {
        ValorC texto, padrao;
        bool comEscape;
        ValorC escape;
        std::string esperado;
    } casos[] = {
        {"abc\\", "abc\\", true, "\\", "0"},
        {"abc", "abc\\", true, "\\", "0"},
        {"abc", "%\\", true, "\\", "0"},
        {"a\\", "a\\\\", true, "\\", "1"},
        {"a\\", "a\\\\\\", true, "\\", "0"},
        {"a%", "a\\%", true, "\\", "1"},
        {"ab", "a\\%", true, "\\", "0"},
        {"a\\", "a\\", false, std::nullopt, "1"},
        {"A", "aA", true, "a", "1"},
        {"a", "aA", true, "a", "1"},
        {"a", "Aa", true, "a", "0"},
        {"ab", "Ab", true, "a", "1"},
        {"ab", "ab", true, "A", "1"},
        {"ab", "Ab", true, "A", "0"},
        {"B", "Ab", true, "A", "1"},
        {"a%", "a%%", true, "%", "1"},
        {"ab", "a%", true, "%", "0"},
        {"a_", "a__", true, "_", "1"},
        {"ab", "a_", true, "_", "0"},
        {"ABC", "a_c", false, std::nullopt, "1"},
        {"x", "x", true, "", erro},
        {"x", "x", true, "ab", erro},
        {std::nullopt, "x", true, "ab", erro},
        {"x", "x", true, std::nullopt, "nulo"},
        {std::nullopt, "x", true, "\\", "nulo"},
        {"x", std::nullopt, true, "\\", "nulo"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Compara(c.texto, c.padrao, c.comEscape, c.escape), c.esperado)
            << c.texto.value_or("NULL") << " LIKE " << c.padrao.value_or("NULL") << " ESCAPE "
            << c.escape.value_or("NULL");
}

// Patterns, texts and escapes drawn from the letters that matter (both cases of a letter, both
// wildcards, the backslash), from a fixed seed: the program's like() answers as the engine's, and
// the recordset filter as the engine's LIKE of its pattern.
TEST_F(LikeComoOMotor, SorteadosComoOMotor) {
    std::mt19937 sorteio(20240611u);
    const std::string letras = "aAbB%_\\x";
    const auto texto = [&](const std::string& alfabeto) {
        std::string s;
        for (int n = int(sorteio() % 7); n > 0; --n)
            s += alfabeto[sorteio() % alfabeto.size()];
        return s;
    };
    const char* escapes[] = {nullptr, "\\", "a", "A", "%", "_", "x", "", "ab"};
    for (int i = 0; i < 4000; ++i) {
        const char* escape = escapes[sorteio() % std::size(escapes)];
        const std::string t = texto(letras), p = texto(letras);
        Compara(t, p, escape != nullptr, escape ? ValorC(escape) : std::nullopt);
        const std::string filtro = texto("aAbB*%_\\x");
        ComparaFiltro(filtro, texto(letras));
        if (HasFailure()) break;
    }
}

// A run repeated in the text and in the pattern costs the text's length: two million letters
// against forty thousand (the engine's limit on a pattern is fifty thousand bytes), at the end of
// the text or anywhere in it, on the engine and on either wildcard of the filter.
TEST_F(LikeSQLite, PadraoRepetidoCustaOTamanhoDoTexto) {
    const QString texto(2000000, u'a');
    const QString corrida(40000, u'a');
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(Like(texto, u'%' + corrida + u'b'), "0");
    EXPECT_EQ(Like(texto, u'%' + corrida + QStringLiteral("b%")), "0");
    EXPECT_EQ(Like(texto, u'%' + corrida + u'%'), "1");
    EXPECT_EQ(Like(texto + u'b', u'%' + corrida + QStringLiteral("%b")), "1");
    for (const QChar curinga : {u'*', u'%'}) {
        EXPECT_FALSE(FiltroRecordset::CasaPadrao(curinga + corrida + u'b', texto));
        EXPECT_FALSE(FiltroRecordset::CasaPadrao(curinga + corrida + u'b' + curinga, texto));
        EXPECT_TRUE(FiltroRecordset::CasaPadrao(curinga + corrida + curinga, texto));
    }
    // A bound, far above what a linear match takes and far below what backtracking does.
    EXPECT_LT(relogio.elapsed(), 20000);
}

// The engine's limit on a pattern's length stands, in bytes as the engine counts them, with a
// message in the program's language; the statement after it runs.
TEST_F(LikeSQLite, PadraoAlemDoLimiteERecusado) {
    const int limite = sqlite3_limit(Handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    ASSERT_EQ(limite, 50000);
    EXPECT_EQ(Like(QString(limite, u'a'), QString(limite, u'a')), "1");
    for (const QString& padrao : {QString(limite + 1, u'a'), QString(limite / 2 + 1, u'ã')}) {
        SCOPED_TRACE(padrao.size());
        try {
            Like(QStringLiteral("a"), padrao);
            ADD_FAILURE() << "a pattern past the limit ran";
        } catch (const GErro& e) {
            EXPECT_TRUE(e.Descricao().contains(
                QStringLiteral("O padrão do LIKE é longo demais: passa de 50000 bytes")))
                << e.Descricao().toStdString();
        }
    }
    EXPECT_EQ(Like(QStringLiteral("abc"), QStringLiteral("%b%")), "1");
}

// The collation's order as it was defined on whole texts: case folded, decomposed (NFD) without
// its non-spacing marks, compared; on a tie, case folded and compared.
int ComparaReferencia(const QString& a, const QString& b) {
    const auto semAcento = [](const QString& dobrado) {
        QString s = dobrado.normalized(QString::NormalizationForm_D);
        s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        return s;
    };
    const QString fa = a.toCaseFolded(), fb = b.toCaseFolded();
    const int r = QString::compare(semAcento(fa), semAcento(fb), Qt::CaseSensitive);
    return r != 0 ? r : QString::compare(fa, fb, Qt::CaseSensitive);
}

int Sinal(int x) {
    return (x > 0) - (x < 0);
}

// The collation gives the reference's order on texts of letters with and without accents,
// combining marks in any order, Hangul, letters past the first plane and their marks; and two
// long texts that differ at their end cost their length.
TEST_F(LikeSQLite, ColacaoComoAReferencia) {
    const char32_t letras[] = {U'a',   U'A',    U'b',    U'e',    U'É',    U'ã',    U'Ã',    U'ç',
                               0x301,  0x303,   0x327,   0x323,   0x31B,   0x345,   0x34F,   0x5B0,
                               0xAC00, 0xAC01,  0x1100,  0x1161,  0x11A8,  0x1E08,  0x1E09,  U'ß',
                               0x130,  0x3A3,   0x3C2,   0x3C3,   0x2126,  0x212B,  0xFA6C,  0xFF21,
                               0xFFFD, 0x1D15E, 0x1D160, 0x1D165, 0x1D166, 0x1D16D, 0x101FD, 0x1F600};
    quint32 semente = 12345;
    const auto sorteia = [&](int ate) {
        semente = semente * 1103515245u + 12345u;
        return int((semente >> 16) % quint32(ate));
    };
    const auto texto = [&] {
        std::u32string s;
        for (int i = sorteia(6); i > 0; --i)
            s += letras[sorteia(int(std::size(letras)))];
        return QString::fromUcs4(s.data(), qsizetype(s.size()));
    };
    int falhas = 0;
    for (int i = 0; i < 200000; ++i) {
        const QString a = texto(), b = texto();
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        if (Sinal(ComparaSemCaixa(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))) !=
                Sinal(ComparaReferencia(a, b)) &&
            ++falhas <= 10)
            ADD_FAILURE() << a.toStdString() << " / " << b.toStdString();
    }
    const QString longo(2000000, u'ã');
    QElapsedTimer relogio;
    relogio.start();
    const QStringList ordem = teste::Coluna(banco->Execute(
        QStringLiteral("SELECT x FROM (SELECT ? AS x UNION ALL SELECT ?) ORDER BY x COLLATE SEMCAIXA"),
        {longo + u'b', longo + u'A'}));
    ASSERT_EQ(ordem.size(), 2);
    EXPECT_EQ(ordem.first(), longo + u'A');
    EXPECT_LT(relogio.elapsed(), 20000);
}

// A stop reaches our functions and collation inside one long step, where SQLite's progress
// handler never runs: the connection's check (asked here only by them, the handler's steps set
// out of reach) ends the statement, and the next statement runs.
TEST_F(LikeSQLite, ParadaAlcancaFuncoesEColacaoNoMeioDoPasso) {
    const QString longo(200000, u'ã');
    const struct {
        const char* condicao;
        QVariantList valores;
    } casos[] = {
        {"? LIKE ?", {longo, QStringLiteral("%a%")}},
        {"upper(?) <> ''", {longo}},
        {"x = ? COLLATE SEMCAIXA", {longo + u'A'}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicao);
        // Rows after the first: a statement interrupted inside a step stops at its next row.
        QVariantList valores{longo + u'a', longo + u'a', longo + u'a'};
        valores += c.valores;
        const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT ? AS x UNION ALL SELECT ? UNION ALL "
                                           "SELECT ?) WHERE ") +
                            QString::fromUtf8(c.condicao);
        // A new connection: its first look at the clock asks the check at once.
        banco->CloseConnection();
        banco->OpenConnection();
        static int perguntas = 0;
        perguntas = 0;
        ASSERT_TRUE(DefineParadaSQLite(
            Handle(), 1 << 30, [](void*) { return ++perguntas; }, nullptr));
        EXPECT_NE(teste::NumeroDoErro([&] { teste::Coluna(banco->Execute(sql, valores)); }), 0);
        EXPECT_GT(perguntas, 0);
        ASSERT_TRUE(DefineParadaSQLite(Handle(), 0, nullptr, nullptr));
        EXPECT_EQ(Like(QStringLiteral("abc"), QStringLiteral("%b%")), "1");
    }
}

// sqlite3_interrupt from elsewhere in the program ends a LIKE whose runs hold the one-character
// wildcard, the kind still matched by trying place after place.
TEST_F(LikeSQLite, InterrupcaoTerminaUmLikeLongo) {
    const QString texto(400000, u'a');
    QString padrao = QStringLiteral("%");
    for (int i = 0; i < 20000; ++i)
        padrao += QStringLiteral("a_");
    padrao += QStringLiteral("b%");
    std::atomic<bool> fim = false;
    sqlite3* h = Handle();
    // Asked again and again: an interrupt before the statement began would be forgotten.
    std::thread interrompe([&] {
        while (!fim) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sqlite3_interrupt(h);
        }
    });
    QElapsedTimer relogio;
    relogio.start();
    const long erro = teste::NumeroDoErro([&] { Like(texto, padrao); });
    const qint64 decorrido = relogio.elapsed();
    fim = true;
    interrompe.join();
    EXPECT_NE(erro, 0);
    EXPECT_LT(decorrido, 10000);
    EXPECT_EQ(Like(QStringLiteral("abc"), QStringLiteral("%b%")), "1");
}

} // namespace
