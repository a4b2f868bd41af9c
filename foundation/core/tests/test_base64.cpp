/*
 * Checks the Base64 and uuencode routines against fixed outputs. Text goes through its
 * Windows-1252 bytes. Encoding can end each line of 76 characters with a CRLF. Decoding drops the
 * whole input when any character falls outside the alphabet, and uuencoded text starts with a
 * character that carries its byte count.
 */
#include <gtest/gtest.h>

#include "Base64.h"
#include "Win1252.h"

using namespace zorv;

TEST(Base64, EncodesWithPaddingAndLineBreaks) {
    const Base64 b;
    const struct {
        const char* texto;
        bool quebras;
        const char* esperado;
    } casos[] = {
        {"abc", false, "YWJj"}, {"ab", false, "YWI="},     {"a", false, "YQ=="},
        {"", false, ""},        {"abc", true, "YWJj\r\n"}, {"", true, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(b.EncodeBase64String(QString::fromLatin1(c.texto), c.quebras), QLatin1String(c.esperado))
            << c.texto;
    // In Windows-1252, "ã" is the byte 0xE3 and "€" is 0x80. Their 16 bits split as 111000 111000
    // 0000, padded to the values 56, 56 and 0, which encode as "44A" followed by one "=".
    EXPECT_EQ(b.EncodeBase64String(QString::fromUtf8("ã€"), false),
              QStringLiteral("44A=")); // Windows-1252 bytes
}

TEST(Base64, LineBreakAfterNineteenGroups) {
    const Base64 b;
    // 57 bytes are 19 groups of three and encode to exactly 76 characters, so the only break is
    // the one that closes that line: 76 + 2 = 78.
    const QString l57 = b.EncodeBase64String(QString(57, QLatin1Char('x')), true);
    ASSERT_EQ(l57.size(), 78);
    EXPECT_EQ(l57.indexOf(QLatin1String("\r\n")), 76);

    // One byte more starts a second line, "eA==" for the single 'x', and that line also ends in a
    // break, so the split leaves an empty third piece.
    const QString l58 = b.EncodeBase64String(QString(58, QLatin1Char('x')), true);
    const QStringList linhas = l58.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].size(), 76);
    EXPECT_EQ(linhas[1], QStringLiteral("eA=="));
    EXPECT_EQ(linhas[2], QString());
}

TEST(Base64, EncodeLeavesTheCallersBytesAlone) {
    const Base64 b;
    QByteArray dados("ab");
    const QByteArray copia = dados;
    // Two bytes need one "=" of padding, and the caller's array must still hold its own two bytes
    // after the call.
    EXPECT_EQ(b.EncodeBase64Byte(dados, false), QByteArray("YWI="));
    EXPECT_EQ(dados, copia);
    EXPECT_EQ(dados.size(), 2);
}

TEST(Base64, DecodesGroupsAndRefusesForeignCharacters) {
    const Base64 b;
    // Three characters decode as if a fourth with value 0 followed. Y, W and J are 24, 22 and 9,
    // giving the bits 01100001 01100010 01000000, which are "a", "b" and "@". A blank, a line
    // break or any other foreign character empties the whole result, not just its own group.
    const struct {
        const char* entrada;
        QByteArray esperado;
    } casos[] = {
        {"YWJj", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YWJjYQ==YWI=", "abcaab"},    // "=" ends only its own group
        {"YWJ", QByteArray("ab@", 3)}, // cut short: completed with zero values
        {"YW Jj", ""},
        {"YWJj\r\n", ""},
        {"YW*j", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(b.DecodeBase64Byte(QByteArray(c.entrada)), c.esperado) << c.entrada;
    EXPECT_EQ(b.DecodeBase64String(QStringLiteral("YWJj")), QStringLiteral("abc"));
    // A character the alphabet lacks refuses a QString input the same way, and decoded bytes are
    // read back as Windows-1252.
    EXPECT_EQ(b.DecodeBase64String(QString::fromUtf8("YWJ€")), QString());
    EXPECT_EQ(b.DecodeBase64String(QStringLiteral("44A=")), QString::fromUtf8("ã€"));
}

TEST(Base64, EveryByteRoundTrips) {
    const Base64 b;
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(static_cast<char>(i));
    // Lengths 1 to 3 cover each kind of padding, and 57 and 58 sit at a full line and one byte
    // past it. Qt's own toBase64 is the reference for the unbroken form.
    for (qsizetype n : {1, 2, 3, 57, 58, 256}) {
        const QByteArray parte = todos.left(n);
        EXPECT_EQ(b.DecodeBase64Byte(b.EncodeBase64Byte(parte, false)), parte) << n;
        EXPECT_EQ(b.EncodeBase64Byte(parte, false), parte.toBase64()) << n;
        EXPECT_EQ(b.DecodeBase64String(b.EncodeBase64String(DeWin1252(parte), false)), DeWin1252(parte)) << n;
    }
}

TEST(Base64, IsBase64) {
    const Base64 b;
    const struct {
        const char* texto;
        bool esperado;
    } casos[] = {
        {"YWJj", true}, {"YWI=", true},   {"YWJ", false},       {"YW*j", false},
        {"", false},    {"YWJjY", false}, {"YW Jj+/==", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(b.IsBase64(QString::fromLatin1(c.texto)), c.esperado) << c.texto;
}

TEST(Base64, UUEncodeAndDecode) {
    const Base64 b;
    // The count character is the byte count plus 32: '#' for 3, '!' for 1 and '"' for 2. An empty
    // text is written as '`'.
    EXPECT_EQ(b.UUEncodeString(QStringLiteral("abc")), QStringLiteral("#86)C"));
    EXPECT_EQ(b.UUEncodeString(QStringLiteral("a")), QStringLiteral("!80=="));
    EXPECT_EQ(b.UUEncodeString(QStringLiteral("ab")), QStringLiteral("\"86(="));
    EXPECT_EQ(b.UUEncodeString(QString()), QStringLiteral("`"));
    // 64 characters are refused with an empty result, while 63 give one count character plus 21
    // groups of four.
    EXPECT_EQ(b.UUEncodeString(QString(64, QLatin1Char('x'))), QString());
    EXPECT_EQ(b.UUEncodeString(QString(63, QLatin1Char('x'))).size(), 1 + 21 * 4);

    for (const QString& t : {QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"),
                             QString::fromUtf8("Ação € \r\n"), QString(63, QChar(0xFF)),
                             QString::fromUtf8("ßÆõÖB")}) // holds the value 29, written "="
        EXPECT_EQ(b.UUDecodeString(b.UUEncodeString(t)), t) << qPrintable(t);
    // The count asks for 3 bytes, but two characters hold only 12 bits, so decoding returns the
    // one byte they complete.
    EXPECT_EQ(b.UUDecodeString(QStringLiteral("#86")), QStringLiteral("a")); // short line: what is there
}
