/*
 * Checks conversion between Windows-1252 bytes and text: all 256 byte values survive a round trip,
 * high bytes map to typographic characters, and characters outside the code page become "?".
 */
#include <gtest/gtest.h>

#include "Win1252.h"

using namespace zorv;

TEST(Win1252, EveryByteRoundTrips) {
    QByteArray todos;
    for (int i = 0; i < 256; ++i) todos.append(static_cast<char>(i));
    EXPECT_EQ(ParaWin1252(DeWin1252(todos)), todos);
}

TEST(Win1252, HighRangeMapsToTypographicCharacters) {
    EXPECT_EQ(DeWin1252(QByteArray("\x80\x96\xE3", 3)), QString::fromUtf8("€–ã"));
    EXPECT_EQ(ParaWin1252(QString::fromUtf8("João €")), QByteArray("Jo\xE3o \x80"));
    EXPECT_EQ(ParaWin1252(QString::fromUtf8("Ω")), QByteArray("?"));
}
