#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zorv {

// Base64 (RFC 2045 alphabet) and single-line uuencoding, as the credential encoding and the
// e-mail code use them. Texts are taken and given as Windows-1252, one character a byte.
class Base64 {
public:
    Base64();

    // The decoded bytes as a text. A character outside the alphabet (blanks and line breaks
    // included) gives the empty text; "=" ends its group of four early; a group cut short by
    // the end of the text is completed with zero values.
    QString DecodeBase64String(const QString& texto) const;
    // The same over bytes; used by DecodeBase64String.
    QByteArray DecodeBase64Byte(const QByteArray& dados) const;

    // Base64 of the text's bytes; the empty text for an empty text. With quebraLinhas, CR LF
    // after every 76 characters and at the end.
    QString EncodeBase64String(const QString& texto, bool quebraLinhas) const;
    // The caller's bytes are left as they are (the zero padding goes on a private copy).
    QByteArray EncodeBase64Byte(const QByteArray& dados, bool quebraLinhas) const;

    // One uuencoded line: the length character, the groups, then "==" or "=" after a short
    // last group. The empty text for a text of 64 characters or more.
    QString UUEncodeString(const QString& texto) const;
    // Reads such a line back: the length character says how many bytes to take.
    QString UUDecodeString(const QString& linha) const;

    // True when the text could be Base64: more than 3 characters, a multiple of 4, and only
    // letters, digits, "+", "/" and "=".
    bool IsBase64(const QString& texto) const;

private:
    QByteArray codigos_;   // the 64 encoding characters
    QStringList tabelaUU_; // value v -> character v + 32, value 0 -> "`"
};

} // namespace zorv
