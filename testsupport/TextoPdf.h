#pragma once
#include <QPointF>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <limits>

namespace zorv::teste {

// The text of a PDF as pdftotext -layout reads it (pages separated by form feeds); empty
// when the file cannot be read.
inline QString TextoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Its pages.
inline QStringList PaginasDoPdf(const QString& pdf) {
    QStringList paginas = TextoDoPdf(pdf).split(QChar(u'\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

// The top-left corner, in millimetres from the paper's edges, of the text of a PDF's first
// page: the smallest left and the smallest top of its words as pdftotext -bbox places them.
inline QPointF CantoDoTexto(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
             QStringLiteral("1"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    static const QRegularExpression kPalavra(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
    double x = std::numeric_limits<double>::max(), y = x;
    for (auto m = kPalavra.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto palavra = m.next();
        x = std::min(x, palavra.captured(1).toDouble());
        y = std::min(y, palavra.captured(2).toDouble());
    }
    return QPointF(x, y) * 25.4 / 72;
}

} // namespace zorv::teste
