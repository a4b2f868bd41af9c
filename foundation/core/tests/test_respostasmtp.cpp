/*
 * Tests the SMTP reply reader and the monotonic clock hooks. Le feeds the reader one piece at a
 * time and drains every complete reply after each piece. The reader cases check three things: a
 * reply ends only at a CR LF line with no dash after its code; splitting the bytes at any point
 * gives the same replies; and going past the size caps latches an exceeded state that only Limpa
 * clears. The clock test installs a fake time source and sleeper, then puts the previous ones back
 * so later tests see real time.
 */
#include <gtest/gtest.h>

#include "Monotonico.h"
#include "RespostaSMTP.h"

using namespace zorv;

namespace {

// Every reply the reader gives after the bytes were fed in the given pieces.
QList<RespostaSMTP> Le(const QList<QByteArray>& pedacos) {
    LeitorRespostaSMTP leitor;
    QList<RespostaSMTP> r;
    for (const QByteArray& p : pedacos) {
        // Replies are drained after every piece, not only at the end, so a reply handed out too
        // early from a partial line would show up as an extra or short reply.
        leitor.Acrescenta(p);
        while (auto resposta = leitor.Proxima()) r.append(*resposta);
    }
    return r;
}

} // namespace

TEST(LeitorRespostaSMTP, EndsRepliesAtTheLineWithoutADash) {
    // A code that is not a number reads as 0, as with "+OK pop" or "25", yet such a line still
    // ends or continues a reply the same way. A lone CR LF is a one-line reply with code 0. In
    // "451-um / 250 dois" the reply takes 250, the code of its final line.
    const struct {
        const char* bytes;
        QList<int> codigos;
        QList<qsizetype> linhas;
    } casos[] = {
        {"220 pronto\r\n", {220}, {1}},
        {"250\r\n", {250}, {1}},                                  // no text after the code
        {"250-um\r\n250-dois\r\n250 tres\r\n", {250}, {3}},       // multi-line
        {"250-um\r\n250\r\n", {250}, {2}},                        // bare final line
        {"250 a\r\n354 b\r\n221 c\r\n", {250, 354, 221}, {1, 1, 1}}, // several in one read
        {"250-um\r\n250-dois", {}, {}},                           // last line incomplete
        {"250 sem fim", {}, {}},
        {"250 a\n250 b\r", {}, {}},                               // only CR LF ends a line
        {"+OK pop\r\n-ERR nao\r\n", {0, 0}, {1, 1}},
        {"25\r\nxyz-a\r\nxyz b\r\n", {0, 0}, {1, 2}},             // codes that are not numbers
        {"\r\n", {0}, {1}},
        {"451-um\r\n250 dois\r\n", {250}, {2}},                   // the final line decides
    };
    for (const auto& c : casos) {
        // Each case goes in as a single piece, so only line and reply boundaries are tested here
        // and splitting is left to the next test.
        const QList<RespostaSMTP> r = Le({QByteArray(c.bytes)});
        // ASSERT rather than EXPECT, so a reply count that differs stops the case before the loop
        // indexes past the expected lists.
        ASSERT_EQ(r.size(), c.codigos.size()) << c.bytes;
        for (qsizetype i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].codigo, c.codigos[i]) << c.bytes;
            EXPECT_EQ(r[i].linhas.size(), c.linhas[i]) << c.bytes;
        }
    }
}

TEST(LeitorRespostaSMTP, SameRepliesHoweverTheBytesAreSplit) {
    const QByteArray tudo("220 ola\r\n250-srv\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n334 VXNlcm5hbWU6\r\n");
    const QList<RespostaSMTP> inteiro = Le({tudo});
    ASSERT_EQ(inteiro.size(), 3);
    // Textos gives each line's text without its code and separator, while Texto rejoins the raw
    // lines with CR LF and drops the last line end.
    EXPECT_EQ(inteiro[1].Textos(), (QList<QByteArray>{"srv", "AUTH LOGIN", "8BITMIME"}));
    EXPECT_EQ(inteiro[1].Texto(), QByteArray("250-srv\r\n250-AUTH LOGIN\r\n250 8BITMIME"));
    EXPECT_EQ(inteiro[2].Inicio(), QByteArray("334"));

    // Every cut from 1 to size-1 is tried, so each CR LF pair, each code and each dash is split
    // across two pieces at least once.
    for (qsizetype corte = 1; corte < tudo.size(); ++corte) {
        const QList<RespostaSMTP> partido = Le({tudo.left(corte), tudo.mid(corte)});
        ASSERT_EQ(partido.size(), inteiro.size()) << corte;
        for (qsizetype i = 0; i < partido.size(); ++i) {
            EXPECT_EQ(partido[i].codigo, inteiro[i].codigo) << corte;
            EXPECT_EQ(partido[i].linhas, inteiro[i].linhas) << corte;
        }
    }
    QList<QByteArray> bytes;
    // One byte per piece is the most extreme split; the count alone shows nothing is lost or
    // duplicated.
    for (char ch : tudo) bytes.append(QByteArray(1, ch));
    EXPECT_EQ(Le(bytes).size(), 3);
}

TEST(LeitorRespostaSMTP, RefusesToHoldAnEndlessLineOrReply) {
    LeitorRespostaSMTP leitor;
    // Exactly MaxLinha bytes with no line end still fits, and the two extra bytes push the pending
    // line past the cap.
    leitor.Acrescenta(QByteArray(LeitorRespostaSMTP::MaxLinha, 'x'));
    EXPECT_FALSE(leitor.Excedido());
    leitor.Acrescenta("yy");
    EXPECT_TRUE(leitor.Excedido());
    leitor.Acrescenta("\r\n250 ok\r\n");
    // Once the cap is passed, even complete lines that arrive later give no reply until Limpa.
    EXPECT_FALSE(leitor.Proxima());

    leitor.Limpa();
    // Feeds MaxLinhasResposta + 1 continuation lines, so the final line brings the reply two lines
    // past the cap.
    for (qsizetype i = 0; i <= LeitorRespostaSMTP::MaxLinhasResposta; ++i) leitor.Acrescenta("250-x\r\n");
    leitor.Acrescenta("250 fim\r\n");
    EXPECT_TRUE(leitor.Excedido());
    EXPECT_FALSE(leitor.Proxima());

    // Limpa drops both the buffered bytes and the exceeded state, so the reader works again.
    leitor.Limpa();
    leitor.Acrescenta("221 tchau\r\n");
    ASSERT_TRUE(leitor.Proxima());
}

TEST(Monotonico, InjectedSourceAndSleeperAreUsedAndRestored) {
    qint64 agora = 1000;
    QList<qint64> dormidos;
    // Both setters return the hook they replace, and the test keeps that hook so it can restore
    // it.
    const FonteMonotonica antes = DefineFonteMonotonica([&] { return agora; });
    const Dormidor dormidorAntes = DefineDormidor([&](qint64 ms) {
        dormidos.append(ms);
        // The fake sleeper moves the fake clock forward, so MonotonicoMs shows exactly the time
        // slept: 1000 + 250 = 1250.
        agora += ms;
    });
    EXPECT_EQ(MonotonicoMs(), 1000);
    Dorme(250);
    EXPECT_EQ(MonotonicoMs(), 1250);
    EXPECT_EQ(dormidos, QList<qint64>{250});
    // The hooks are restored in the reverse order they were installed.
    DefineDormidor(dormidorAntes);
    DefineFonteMonotonica(antes);

    // With the real hooks back, a 20 ms sleep has to advance the real clock by at least 20.
    const qint64 a = MonotonicoMs();
    Dorme(20);
    EXPECT_GE(MonotonicoMs() - a, 20);
}
