#pragma once
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <ostream>

#include "GErro.h"

// Failure messages show texts as texts, not as bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.toString().toStdString();
}
QT_END_NAMESPACE

namespace zorv::teste {

// The number of the GErro that f raises; 0 when it raises none.
inline long NumeroDoErro(const std::function<void()>& f) {
    try {
        f();
    } catch (const GErro& e) {
        return e.Numero();
    }
    return 0;
}

// A file's bytes, or "<ausente>" when it cannot be read.
inline QByteArray LeBytes(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Writes the bytes as the whole file; false when that failed.
inline bool GravaBytes(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file of a folder, hidden ones included, each as its name, a blank and the sha256 of its
// bytes: two pictures of a folder are equal when no file in it was added, removed or changed.
inline QStringList RetratoDaPasta(const QString& pasta) {
    QStringList r;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        r << nome + QLatin1Char(' ') +
                 QString::fromLatin1(
                     QCryptographicHash::hash(LeBytes(QDir(pasta).filePath(nome)), QCryptographicHash::Sha256)
                         .toHex());
    return r;
}

} // namespace zorv::teste
