/*
 * Tests the text helpers with table-driven cases: popping and picking tokens, substitution and
 * removal, trimming, position searches, padding, whole-word search, upper-casing, mask-to-format
 * conversion and the program-folder check. Positions are 1-based, and 0 means not found. Tests
 * that change shared state, such as the regional date order and ctx().g_dir_app, restore it at the
 * end because later tests read the same state.
 */
#include <gtest/gtest.h>

#include "Ambiente.h"
#include "Contexto.h"
#include "GErro.h"
#include "Textos.h"

using namespace zorv;

namespace {

// Builds the QString from UTF-8 so the accented literals in the tables compare as the intended
// characters.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

struct CasoToken {
    const char* texto;
    const char* separador;
    int n;
    const char* token;
    const char* resto;
};

TEST(ProximoToken, PopsOrPicksTokens) {
    // With n 0 the first token is popped and removed, together with its separator, from texto;
    // "a|b" gives "a" and leaves "b". A positive n picks the n-th token and leaves texto alone,
    // and a position past the end gives empty.
    const CasoToken casos[] = {
        {"a|b|c", "|", 2, "b", "a|b|c"},
        {"a|b|c", "|", 3, "c", "a|b|c"},
        {"a|b|c", "|", 4, "", "a|b|c"},
        {"a|b|c", "|", 1, "a", "a|b|c"},
        {"a|b", "|", 0, "a", "b"},
        {"abc", "|", 0, "abc", ""},
        {"", "|", 0, "", ""},
        {"|x", "|", 0, "", "x"},
        {"a|", "|", 0, "a", ""},
        {"a; b; c", "; ", 0, "a", "b; c"},
        {"a; b; c", "; ", 3, "c", "a; b; c"},
        {"abc", "", 0, "abc", ""}, // an empty separator must not stall a caller's loop
    };
    for (const auto& c : casos) {
        QString texto = U(c.texto);
        EXPECT_EQ(ProximoToken(texto, U(c.separador), c.n), U(c.token)) << c.texto << " n=" << c.n;
        EXPECT_EQ(texto, U(c.resto)) << c.texto << " n=" << c.n;
    }
}

TEST(ProximoToken, CallerLoopSeesEveryTokenIncludingEmptyOnes) {
    QString lista = QStringLiteral("x|y||z");
    QStringList vistos;
    // The loop stops on an empty list. "x|y||z" yields the empty token between the bars, but a
    // trailing bar would leave nothing behind it and give no last empty token.
    while (!lista.isEmpty())
        vistos << ProximoToken(lista, QStringLiteral("|"));
    EXPECT_EQ(vistos, (QStringList{"x", "y", "", "z"}));
}

TEST(Substitui, PerCharacterAndSubstringModes) {
    struct {
        const char *texto, *de, *para;
        int flag;
        const char* esperado;
    } casos[] = {
        {"XxX", "x", "-", 0, "---"},
        {"ab", "ab", "ba", -1, "aa"},   // a later pair sees the earlier one's result
        {"abc", "abc", "x", -1, "xbc"}, // no counterpart: left alone
        {"aXa", "a", "aa", 0, "aaXaa"}, // an inserted text is not searched again
        {"[path]/[PATH]", "[Path]", "[PATH]x", 0, "[PATH]x/[PATH]x"},
        {"ação AÇÃO", "ção", "cao", 0, "acao Acao"}, // accented letters ignore case too
        {"abc", "", "z", 0, "abc"},
        {"a.b.c", ".", "", 0, "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Substitui(U(c.texto), U(c.de), U(c.para), c.flag), U(c.esperado)) << c.texto;
}

TEST(RetiraCaracteres, SetOrRepeatedSubstring) {
    struct {
        const char *texto, *conjunto;
        int flag;
        const char* esperado;
    } casos[] = {
        {"aabb", "ab", 0, ""}, // the removal forms a new occurrence
        {"xaaabbbx", "ab", 0, "xx"},    {"abab", "ab", 0, ""}, {"Ab", "ab", 0, "Ab"}, // exact comparison
        {"a.b-c/d", "./-", -1, "abcd"}, {"abc", "", 0, "abc"}, {"abc", "", -1, "abc"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetiraCaracteres(U(c.texto), U(c.conjunto), c.flag), U(c.esperado)) << c.texto;
}

TEST(AparaCaracteres, TrimsBlanksThenStripsSet) {
    struct {
        // Blanks are trimmed first and the set is stripped after that: " ,a ," becomes ",a ," and
        // then "a ". A blank is only stripped at the end if the set contains it.
        const char *texto, *conjunto, *esperado;
    } casos[] = {
        {" ,a ,", ",", "a "}, // the blank left inside is not trimmed again
        {"  x  ", "", "x"},   {",,a,,", ",", "a"},   {", ,a", ", ", "a"},
        {",,,", ",", ""},     {"|a|b|", "|", "a|b"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AparaCaracteres(U(c.texto), U(c.conjunto)), U(c.esperado)) << c.texto;
}

TEST(Posicoes, CountReverseAndForwardSearch) {
    // Overlapping matches count and case matters: "aaaa" holds "aa" at positions 1, 2 and 3.
    EXPECT_EQ(ContaOcorrencias("aaaa", "aa"), 3);
    EXPECT_EQ(ContaOcorrencias("aAa", "a"), 2);
    EXPECT_EQ(ContaOcorrencias("abc", "d"), 0);

    // Returns the 1-based start of the last match.
    EXPECT_EQ(PosicaoReversa("a|b|c", "|"), 4);
    EXPECT_EQ(PosicaoReversa("ABCabc", "abc"), 4);
    EXPECT_EQ(PosicaoReversa("abc", "x"), 0);

    struct {
        int inicio;
        const char *texto, *procurado;
        int flag, esperado;
    } casos[] = {
        {1, "a,b;c", ",;", -1, 2}, {3, "a,b;c", ",;", -1, 4}, {5, "a,b;c", ",;", -1, 0},
        {1, "a,b;c", ",;", 0, 0},  {1, "xx;yy;", ";y", 0, 3}, {4, "ab;ab", "ab", 0, 4},
        {9, "abc", "a", -1, 0},    {0, "abc", "c", -1, 3},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PosicaoCaractere(c.inicio, U(c.texto), U(c.procurado), c.flag), c.esperado)
            << c.texto << " from " << c.inicio;
}

TEST(Preenche, AlignsValuesAsText) {
    // The value becomes text first. A text longer than the width keeps its rightmost characters
    // ("4567"), and a number uses the regional decimal comma ("001,5").
    EXPECT_EQ(PreencheEsquerda(123, 6, "0"), "000123");
    EXPECT_EQ(PreencheEsquerda("1234567", 4, "0"), "4567");
    EXPECT_EQ(PreencheEsquerda(1.5, 5, "0"), "001,5");
    EXPECT_EQ(PreencheDireita("abc", 2, " "), "ab");
    // PreencheDireita drops leading blanks, keeps the leftmost characters and pads with only the
    // first fill character.
    EXPECT_EQ(PreencheDireita("  ab", 4, "*x"), "ab**"); // leading blanks dropped, first fill character
    EXPECT_EQ(PreencheDireita("senha", 25, "+"), "senha" + QString(20, '+'));
    EXPECT_EQ(PreencheDireita(QVariant(), 3, "*"), "***");
    EXPECT_EQ(PreencheDireita("abc", 0, "*"), "");
}

TEST(Preenche, NullValueOrEmptyFillIsAnError) {
    // Gives the number of the GErro thrown, or 0 when nothing is thrown. 0L matches the type of
    // Numero() so the lambda's return type can be deduced.
    const auto numero = [](auto&& f) {
        try {
            f();
        } catch (const GErro& e) {
            return e.Numero();
        }
        return 0L;
    };
    EXPECT_EQ(numero([] { PreencheDireita(QVariant::fromValue(nullptr), 3, "*"); }), 94);
    EXPECT_EQ(numero([] { PreencheEsquerda("a", 3, ""); }), 5);
}

TEST(ProcuraPalavra, WholeWordsAndBrackets) {
    struct {
        const char *texto, *palavra;
        bool fora;
        int esperado;
    } casos[] = {
        {"Cod~lan = 1", "LAN", false, 5}, // "~" is a boundary
        {"[A B C] B", "B", true, 9},
        {"[A B C] B", "B", false, 4},
        {"[B]", "B", false, 0}, // "[" and "]" are word characters
        {"SELECT a FROM t", "from", false, 10},
        {"xFROMx FROM", "FROM", false, 8},
        {"a/b", "b", false, 0}, // "/" glues
        {"a.b", "b", false, 3},
        {"AÇÃO ÇÃO", "ção", false, 6}, // "A" before the first hit glues; "Ç" itself is a boundary
        {"fão(x)", "x", false, 5},
        {"a,b", ",b", false, 2}, // a word beginning with "," needs no boundary before it
        {"AB", "", false, 0},
        {"abc", "abcd", false, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ProcuraPalavra(U(c.texto), U(c.palavra), c.fora), c.esperado)
            << c.texto << " / " << c.palavra;
}

TEST(Maiusculas, KeepsLengthAndStaysInCodePage) {
    // Letters with an upper form in the single-byte page are raised, ß and µ stay as they are, and
    // the length never changes.
    EXPECT_EQ(Maiusculas(U("ação ß µ ÿ é")), U("AÇÃO ß µ Ÿ É"));
}

TEST(MascaraParaFormato, FollowsRegionalOrderForDates) {
    struct {
        const char *mascara, *dmy, *mdy;
    } casos[] = {
        {"99/99/99", "dd/mm/yy", "mm/dd/yy"},
        {"99/99/9999", "dd/mm/yyyy", "mm/dd/yyyy"},
        {"", "dd/mm/yy", "dd/mm/yy"},
        {"99:99", "hh:mm", "hh:mm"},
        {"99:99:99", "hh:mm:ss", "hh:mm:ss"},
        {"@!", "@!", "@!"},
        {"99/99/9999 99", "dd/mm/yyyy 99", "mm/dd/yyyy 99"}, // letters used up: "9" stays
    };
    for (const auto& c : casos)
        EXPECT_EQ(MascaraParaFormato(U(c.mascara)), U(c.dmy)) << c.mascara;
    FixaRegional(",", OrdemData::MDY);
    for (const auto& c : casos)
        EXPECT_EQ(MascaraParaFormato(U(c.mascara)), U(c.mdy)) << c.mascara;
    // The YMD order still gives "mm/dd/yyyy" for this mask.
    FixaRegional(",", OrdemData::YMD);
    EXPECT_EQ(MascaraParaFormato("99/99/9999"), "mm/dd/yyyy");
    // Puts DMY back, the order the first loop expects, so later tests are not affected.
    FixaRegional(",", OrdemData::DMY);
}

TEST(DiretorioVazio, TellsWhetherTheProgramFolderIsSet) {
    // The folder is saved and restored because ctx() is shared by every test in the process.
    const QString antes = ctx().g_dir_app;
    ctx().g_dir_app.clear();
    EXPECT_TRUE(DiretorioVazio());
    ctx().g_dir_app = "/tmp/zorv/";
    EXPECT_FALSE(DiretorioVazio());
    ctx().g_dir_app = antes;
}

} // namespace
