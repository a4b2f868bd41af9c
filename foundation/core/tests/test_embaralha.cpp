/*
 * Checks the character scrambler and the password storage built on it, working with each
 * character's Win1252 code. Embaralha must map any character into one fixed output set. Scrambling
 * twice with the same key must give back exactly the members of that set, and TextoEmbaralhavel
 * must agree with that set. EmbaralhaSenha, CodificaTexto, DecodificaTexto and
 * VerificaTextoCodificavel are checked through round trips, under a key the fixture writes into
 * the shared context before each test.
 */
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Embaralha.h"
#include "GErro.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// Codes 31..127 and 159..255 form the set the scrambler returns, and the tests expect a character
// to round-trip exactly when its code lies here. For example 'A' is 65 and inside, while 128 is
// outside.
bool NoConjuntoDevolvido(int codigo) {
    return (codigo >= 31 && codigo <= 127) || codigo >= 159;
}

// The cast keeps the argument a byte, so callers pass codes 0..255.
QString Caractere(int codigo) {
    return QString(CaractereWin1252(static_cast<unsigned char>(codigo)));
}

// SetUp stores the key in the shared context before each test, so the calls below that take no key
// argument have one set; casa is a member so its temporary home lasts the whole test.
class EmbaralhaSenhaTeste : public ::testing::Test {
protected:
    void SetUp() override { ctx().g_chave_senha = QStringLiteral("QUIMERA"); }
    teste::CasaTemporaria casa;
};

} // namespace

// Tries every one-character key from 32 to 255 against all 256 codes. Each output must be a single
// character inside the returned set.
TEST(Embaralha, EveryValidKeyGivesBackExactlyTheRoundTripSet) {
    for (int k = 32; k <= 255; ++k) {
        // Keys 128..159 are skipped here; the refusal test below uses keys from this range.
        if (k >= 128 && k < 160) continue;
        const QString chave = Caractere(k);
        for (int c = 0; c < 256; ++c) {
            const QString uma = Embaralha(Caractere(c), chave);
            ASSERT_EQ(uma.size(), 1);
            const int saida = CodigoWin1252(uma.at(0));
            ASSERT_TRUE(NoConjuntoDevolvido(saida)) << "key " << k << " char " << c << " -> " << saida;
            // An input outside the set, such as code 128, was already moved into the set by the
            // first pass, so the second pass cannot restore it; the comparison is against
            // membership rather than plain success.
            EXPECT_EQ(Embaralha(uma, chave) == Caractere(c), NoConjuntoDevolvido(c))
                << "key " << k << " char " << c;
        }
    }
}

TEST(Embaralha, WorkedValuesAndKeyRepetition) {
    // 'A' ^ 0xC1 = 0x80, lowered to 0, then 0 ^ 0xC1 = 0xC1, which stands.
    EXPECT_EQ(Embaralha(QStringLiteral("A"), QStringLiteral("A")), QString::fromUtf8("Á"));
    // Á is code 0xC1 = 193, inside the set, so the same key undoes the example above.
    EXPECT_EQ(Embaralha(QString::fromUtf8("Á"), QStringLiteral("A")), QStringLiteral("A"));
    // 'a' is 0x61, and 0x61 ^ 0xC1 = 0xA0 = 160, already inside the set, so it stands unchanged.
    EXPECT_EQ(Embaralha(QStringLiteral("a"), QStringLiteral("A")), QString(QChar(0xA0)));
    // Empty input stays empty, whatever the key.
    EXPECT_EQ(Embaralha(QString(), QStringLiteral("ABC")), QString());

    // A two-character key repeats every two positions, so equal inputs at even positions scramble
    // alike and differ from those at odd positions.
    const QString s = Embaralha(QStringLiteral("aaaaa"), QStringLiteral("XY"));
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s.at(0), s.at(2));
    EXPECT_EQ(s.at(0), s.at(4));
    EXPECT_EQ(s.at(1), s.at(3));
    EXPECT_NE(s.at(0), s.at(1));

    const QString texto = QString::fromUtf8("Ação: R$ 1.234,56 {ok}");
    EXPECT_EQ(Embaralha(Embaralha(texto, QStringLiteral("ZORV")), QStringLiteral("ZORV")), texto);
    const QString comQuebra = QStringLiteral("a\r\nb");
    // Carriage return and line feed are codes 13 and 10, below 31, so this text does not survive a
    // double pass.
    EXPECT_NE(Embaralha(Embaralha(comQuebra, QStringLiteral("ZORV")), QStringLiteral("ZORV")), comQuebra);
}

// Each key must make Embaralha throw GErro number 5: the empty key, one holding code 1, and keys
// with characters whose codes fall in the range skipped above.
TEST(Embaralha, KeysThatCouldLoopForeverAreRefused) {
    for (const QString& chave :
         {QString(), QStringLiteral("AB\x01"), QString::fromUtf8("A€"), QString(QChar(0x9E))}) {
        try {
            Embaralha(QStringLiteral("abc"), chave);
            ADD_FAILURE() << "accepted key " << qPrintable(chave);
        } catch (const GErro& e) {
            EXPECT_EQ(e.Numero(), 5);
        }
    }
}

// Code 31 is accepted, while tab, carriage return and characters that map into 128..158, or have
// no Win1252 code, are refused; empty text counts as scramblable.
TEST(Embaralha, TextoEmbaralhavelMatchesTheRoundTripSet) {
    const struct {
        const char* texto;
        bool esperado;
    } casos[] = {
        {"", true},      {"Senha 123", true}, {"ação Ÿ ÿ", true}, {"\x1f", true}, {"a\rb", false},
        {"a\tb", false}, {"€", false},        {"“x”", false},     {"ž", false},   {"Ω", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoEmbaralhavel(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// The stored form must differ from the text, and scrambling it again reads the text back with
// leading blanks and a trailing '+' removed, cut to 25 characters as the 30-digit case shows.
TEST_F(EmbaralhaSenhaTeste, StoredFormReadsBack) {
    const struct {
        const char* texto;
        const char* volta;
    } casos[] = {
        {"abc", "abc"},
        {"abc+", "abc"},
        {"  abc", "abc"},
        {"José da Silva", "José da Silva"},
        {"123456789012345678901234567890", "1234567890123456789012345"},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString armazenado = EmbaralhaSenha(texto);
        EXPECT_NE(armazenado, texto);
        EXPECT_EQ(EmbaralhaSenha(armazenado), QString::fromUtf8(c.volta)) << c.texto;
    }
    // With an explicit key the stored form still has 25 characters, and a different key gives a
    // different stored form.
    EXPECT_EQ(EmbaralhaSenha(QStringLiteral("abc"), QStringLiteral("OUTRAKY")).size(), 25);
    EXPECT_NE(EmbaralhaSenha(QStringLiteral("abc"), QStringLiteral("OUTRAKY")),
              EmbaralhaSenha(QStringLiteral("abc")));
}

// Base64 of 25 characters gives 4 × ceil(25 / 3) = 36 characters, whatever the length of the text.
TEST_F(EmbaralhaSenhaTeste, CodificaTextoRoundTripsAndKeepsEmptyEmpty) {
    EXPECT_EQ(CodificaTexto(QString()), QString());
    EXPECT_EQ(DecodificaTexto(QString()), QString());
    for (const char* t : {"admin", "Senha-Forte9", "ÁÉÍÓÚ ç"}) {
        const QString texto = QString::fromUtf8(t);
        const QString codificado = CodificaTexto(texto);
        EXPECT_EQ(codificado.size(), 36) << t; // 25 characters in Base64
        EXPECT_EQ(DecodificaTexto(codificado), texto);
        EXPECT_EQ(CodificaTexto(texto), codificado); // deterministic: stored values are compared
    }
}

TEST_F(EmbaralhaSenhaTeste, VerificaTextoCodificavelRefusesWhatWouldNotComeBack) {
    // A first character that scrambles to a blank is trimmed from the stored form.
    QString apagaPrimeiro;
    // Only the key's first character meets the first input character, so the search uses 'Q', the
    // first character of the fixture's key.
    for (int c = 159; c < 256 && apagaPrimeiro.isEmpty(); ++c)
        if (Embaralha(Caractere(c), QStringLiteral("Q")) == QLatin1String(" "))
            apagaPrimeiro = Caractere(c) + "bc";
    // Stops here if no code scrambles to a blank, so the refusal below is never checked against an
    // empty string.
    ASSERT_FALSE(apagaPrimeiro.isEmpty());
    ASSERT_NE(DecodificaTexto(CodificaTexto(apagaPrimeiro)), apagaPrimeiro);

    // Each text loses something on the way back: tab or € fall outside the set, 26 characters
    // exceed 25, blanks at either end and a trailing '+' are trimmed, and the found first
    // character turns into a blank.
    const QString recusados[] = {
        QStringLiteral("a\tb"), QString::fromUtf8("€uro"), QString(26, QLatin1Char('x')),
        QStringLiteral(" abc"), QStringLiteral("abc "),    QStringLiteral("abc+"),
        apagaPrimeiro};
    for (const QString& t : recusados) {
        try {
            VerificaTextoCodificavel(t);
            ADD_FAILURE() << "accepted " << qPrintable(t);
        } catch (const GErro& e) {
            EXPECT_EQ(e.Numero(), 5);
            EXPECT_FALSE(e.Descricao().isEmpty());
        }
    }
    // A leading '+', exactly 25 characters and empty text all pass.
    for (const char* t : {"", "admin", "+abc", "Senha-Forte9", "1234567890123456789012345"})
        EXPECT_NO_THROW(VerificaTextoCodificavel(QString::fromUtf8(t))) << t;
}
