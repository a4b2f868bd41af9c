#pragma once
#include <QString>

class QFontMetrics;
class QLabel;

namespace zorv {

// A label wraps at spaces and after the signs that allow it ("/", "-"): a run with no such
// place (a long file name, a folder of one long name) wider than `largura` pixels would stand
// past the label's edge, cut. Such a run gets an invisible break (U+200B) between its
// characters, so the wrap breaks it where the line is full and the whole text is seen.
QString QuebravelEmQualquerPonto(const QString& texto, const QFontMetrics& medidas, int largura);
// The text as it was, those breaks taken out (to copy or to send what the label says).
QString SemQuebrasInvisiveis(QString texto);

// The plain text given to a word-wrapped label so that it shows whole however long its runs:
// see QuebravelEmQualquerPonto, with the label's font. True when a run was too wide for
// `largura` (the label then needs room for more lines than its text alone suggests).
bool PoeTextoQuebravel(QLabel& rotulo, const QString& texto, int largura);

} // namespace zorv
