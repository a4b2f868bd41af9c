/*
 * Converts between Windows-1252 bytes and QString. Codes below 0x80 and from 0xA0 to 0xFF equal
 * their Unicode code point, so only 0x80 to 0x9F go through `kAlto`. A reverse hash, built on
 * first use, answers the other direction.
 */
#include "Win1252.h"

#include <QHash>

namespace zorv {
namespace {

const char16_t kAlto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The static is built once, on the first call, and shared afterwards.
const QHash<char16_t, unsigned char>& Reverso() {
    static const QHash<char16_t, unsigned char> tabela = [] {
        QHash<char16_t, unsigned char> t;
        for (int i = 0; i < 32; ++i) t.insert(kAlto[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return tabela;
}

} // namespace

QChar CaractereWin1252(unsigned char code) {
    if (code >= 0x80 && code < 0xA0) return QChar(kAlto[code - 0x80]);
    return QChar(static_cast<char16_t>(code));
}

int CodigoWin1252(QChar c) {
    const char16_t u = c.unicode();
    // Codes in the directly mapped ranges return at once; for example U+00E9 gives 0xE9.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    auto it = Reverso().constFind(u);
    return it == Reverso().constEnd() ? -1 : *it;
}

QString DeWin1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out.append(CaractereWin1252(static_cast<unsigned char>(b)));
    return out;
}

QByteArray ParaWin1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = CodigoWin1252(c);
        // Characters with no code are written as '?', so the output always has one byte per QChar.
        out.append(code < 0 ? '?' : static_cast<char>(code));
    }
    return out;
}

} // namespace zorv
