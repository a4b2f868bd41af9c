#pragma once
#include <QByteArray>
#include <QString>

namespace zorv {

// The name of the character set of Windows-1252 bytes: "ISO-8859-1" while they stay within
// it, "windows-1252" when they use its own codes 0x80-0x9F ("—", "€", curly quotes), so a
// reader shows those characters and not controls.
QString ConjuntoCaracteres(const QByteArray& bytes);
// A header text as RFC 2047 encoded words when it holds a character above 126, the shorter of
// the Q and B forms (B on a tie). In a phrase (a display name) an ASCII text goes between
// double quotes with backslash escapes, and the Q form encodes every special character.
QString CodificaCabecalho(const QString& texto, bool frase);

} // namespace zorv
