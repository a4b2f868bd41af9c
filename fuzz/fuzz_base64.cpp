// The Base64 decoders over arbitrary text, and encode/decode agreeing on arbitrary bytes.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "Base64.h"
#include "Win1252.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const zorv::Base64 b;

    // Arbitrary bytes must decode without a crash. The result is kept for the round trip checked
    // at the end.
    const QByteArray decodificado = b.DecodeBase64Byte(bytes);
    const QString texto = zorv::DeWin1252(bytes);
    (void)b.IsBase64(texto);
    (void)b.DecodeBase64String(texto);
    (void)b.DecodeBase64String(QString::fromUtf8(bytes));

    if (b.DecodeBase64Byte(b.EncodeBase64Byte(bytes, false)) != bytes) std::abort();
    QByteArray comQuebras = b.EncodeBase64Byte(bytes, true);
    // The line breaks are stripped as CRLF, so this check needs the decoder only to read unbroken
    // Base64.
    comQuebras.replace("\r\n", "");
    if (b.DecodeBase64Byte(comQuebras) != bytes) std::abort();
    // For this to hold, EncodeBase64String must turn texto back into exactly the input bytes
    // before encoding, which makes it match Qt's toBase64.
    if (b.EncodeBase64String(texto, false) != QString::fromLatin1(bytes.toBase64())) std::abort();
    if (!decodificado.isEmpty() &&
        b.DecodeBase64Byte(b.EncodeBase64Byte(decodificado, false)) != decodificado)
        std::abort();
    return 0;
}
