#pragma once
#include <QByteArray>
#include <QString>

namespace zorv {

// The name of the character set of Windows-1252 bytes: "ISO-8859-1" while they stay within
// it, "windows-1252" when they use its own codes 0x80-0x9F ("—", "€", curly quotes), so a
// reader shows those characters and not controls.
QString ConjuntoCaracteres(const QByteArray& bytes);

// The character set of a text file, read in pieces of any size: "UTF-8" when its bytes are
// valid UTF-8 and not all ASCII; otherwise they are taken as Windows-1252 and named as
// ConjuntoCaracteres names them.
class ConjuntoCaracteresTexto {
public:
    void Acrescenta(const QByteArray& pedaco);
    QString Nome() const;

private:
    bool utf8_ = true;
    bool oitoBits_ = false;
    QByteArray c1_;  // the first byte 0x80-0x9F met (which ConjuntoCaracteres names), empty while none
    int faltam_ = 0; // continuation bytes still due in the current sequence
    unsigned char minimo_ = 0x80, maximo_ = 0xBF; // the range of the next continuation byte
};

// A header text as RFC 2047 encoded words when it holds a character above 126, a word too
// long for a header line of its own, or what a reader would not give back as plain text (a
// control character such as a line break, a leading blank, an "=?" that readers decode as the
// start of an encoded word); in Windows-1252 when every character has a code there, else in
// UTF-8. Of the Q and B forms the shorter (B on a tie); each word within 75 characters and
// never splitting a character, the words joined by CR LF TAB. In a phrase (a display name) an
// ASCII text goes between double quotes with backslash escapes, and the Q form encodes every
// special character. A text left as it is may be longer than a line: DobraCabecalho folds the
// header it goes into.
QString CodificaCabecalho(const QString& texto, bool frase);

// A header field folded (RFC 5322): a line longer than 78 characters is broken, as often as
// needed, before the last blank that keeps it within 78 (or the first one after, when none
// does), so unfolding gives the field back as it was. Breaks already in the field stay; the
// value's first word stays on the field name's line, and a word without blanks is never cut
// (an encoded word makes that first line at most the name and 75 characters).
QString DobraCabecalho(const QString& campo);

// A MIME parameter ("name", "filename") as it follows the ";" of its header, each line
// beginning with a TAB and within 78 characters. A plain ASCII value that fits (and that
// CodificaCabecalho would leave as it is) goes between double quotes; any other goes as RFC
// 2231 UTF-8 (in numbered pieces when long), followed by the same value in RFC 2047 words
// between double quotes for readers that know only those.
QString ParametroCabecalho(const QString& nome, const QString& valor);

} // namespace zorv
