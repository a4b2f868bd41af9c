#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace zorv::teste
