#pragma once
#include <QList>
#include <QString>

class QFont;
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

// How a word-wrapped plain-text label lays the text out at `largura` pixels: each line, with the
// width its text takes (more than `largura` when a run has no place to break) and its height.
struct LinhaDoRotulo {
    QString texto;
    qreal largura = 0;
    qreal altura = 0;
};
QList<LinhaDoRotulo> LinhasDoRotulo(const QString& texto, const QFont& fonte, int largura);

} // namespace zorv
