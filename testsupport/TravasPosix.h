#pragma once
// The POSIX record locks this process holds on a file, as the kernel lists them (the lines of
// /proc/locks, found through the process's own descriptors of the file in /proc/self/fdinfo,
// so the file is matched as the file system shows it): what another program (the sqlite3
// shell, say) relies on to see the file in use.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <sys/stat.h>

namespace zorv::teste {

// The locks ("READ 128 128", "WRITE 0 EOF") of this process on the file at `caminho`.
inline QStringList TravasPosix(const QString& caminho) {
    struct stat alvo {};
    if (::stat(QFile::encodeName(caminho).constData(), &alvo) != 0) return {};
    QSet<QString> travas;
    const QStringList descritores = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files);
    for (const QString& d : descritores) {
        struct stat st {};
        if (::stat(QFile::encodeName(QStringLiteral("/proc/self/fd/") + d).constData(), &st) != 0 ||
            st.st_dev != alvo.st_dev || st.st_ino != alvo.st_ino)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + d);
        if (!info.open(QIODevice::ReadOnly)) continue;
        // "lock:\t1: POSIX  ADVISORY  READ 1234 08:02:131090 128 128"
        for (const QByteArray& linha : info.readAll().split('\n')) {
            const QStringList c = QString::fromLatin1(linha).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                   Qt::SkipEmptyParts);
            if (c.size() == 9 && c[0] == QLatin1String("lock:") && c[2] == QLatin1String("POSIX"))
                travas << c[4] + QLatin1Char(' ') + c[7] + QLatin1Char(' ') + c[8];
        }
    }
    QStringList r(travas.begin(), travas.end());
    r.sort();
    return r;
}

} // namespace zorv::teste
