// The uuencoded-line reader over arbitrary text, and encode/decode agreeing on short texts.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "Base64.h"
#include "Win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zorv::Base64 b;
    const QString texto = zorv::DeWin1252(bytes);
    (void)b.UUDecodeString(texto);
    (void)b.UUDecodeString(QString::fromUtf8(bytes));
    const QString curto = texto.left(63);
    if (b.UUDecodeString(b.UUEncodeString(curto)) != curto) std::abort();
    return 0;
}
