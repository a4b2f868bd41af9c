/*
 * Makes long unbreakable runs wrappable in labels and predicts how a word-wrapped label splits its
 * text into lines. QuebravelEmQualquerPonto inserts invisible breaks that SemQuebrasInvisiveis
 * removes again. PoeTextoQuebravel applies them to a label. LinhasDoRotulo measures each wrapped
 * line with QTextLayout.
 */
#include "TextoQuebravel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace zorv {

namespace {

constexpr QChar kQuebraInvisivel(0x200B);

} // namespace

QString QuebravelEmQualquerPonto(const QString& texto, const QFontMetrics& medidas, int largura) {
    QString r;
    r.reserve(texto.size());
    QTextBoundaryFinder linhas(QTextBoundaryFinder::Line, texto);
    qsizetype inicio = 0;
    for (qsizetype fim = linhas.toNextBoundary(); fim != -1; fim = linhas.toNextBoundary()) {
        const QString trecho = texto.mid(inicio, fim - inicio);
        inicio = fim;
        // Each line-break segment keeps its trailing space, and the space is trimmed before
        // measuring, so a word that fits is not split because of the gap after it.
        if (medidas.horizontalAdvance(trecho.trimmed()) <= largura) {
            r += trecho;
            continue;
        }
        // Between the characters as a person sees them: an accent stays on its letter.
        QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, trecho);
        qsizetype de = 0;
        for (qsizetype ate = letras.toNextBoundary(); ate != -1; ate = letras.toNextBoundary()) {
            // No break goes before the first character, so a segment of three letters becomes a,
            // break, b, break, c.
            if (de > 0) r += kQuebraInvisivel;
            r += trecho.mid(de, ate - de);
            de = ate;
        }
    }
    return r;
}

QString SemQuebrasInvisiveis(QString texto) {
    return texto.remove(kQuebraInvisivel);
}

bool PoeTextoQuebravel(QLabel& rotulo, const QString& texto, int largura) {
    const QString quebravel = QuebravelEmQualquerPonto(texto, QFontMetrics(rotulo.font()), largura);
    rotulo.setText(quebravel);
    // Each inserted break adds one character, so any length change means some segment was too
    // wide.
    return quebravel.size() != texto.size();
}

QList<LinhaDoRotulo> LinhasDoRotulo(const QString& texto, const QFont& fonte, int largura) {
    QList<LinhaDoRotulo> linhas;
    // Each newline-separated paragraph gets its own layout, since a label always starts a new line
    // there.
    for (const QString& paragrafo : texto.split(u'\n')) {
        QTextLayout layout(paragrafo, fonte);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            // The width must be set before the line's start and length are read, because
            // setLineWidth decides where the line ends.
            linha.setLineWidth(largura);
            linhas.append({paragrafo.mid(linha.textStart(), linha.textLength()), linha.naturalTextWidth(),
                           linha.height()});
        }
        layout.endLayout();
    }
    return linhas;
}

} // namespace zorv
