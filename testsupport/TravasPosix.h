#pragma once
// The POSIX record locks a process holds on a file, as the kernel lists them in /proc/locks:
// what another program (the sqlite3 shell, say) sees when it asks whether the file is in use.
#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zorv::teste {

// The locks ("READ 128-128", "WRITE 0-EOF") of process `pid` on the file at `caminho`.
inline QStringList TravasPosix(const QString& caminho, qint64 pid = ::getpid()) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return {};
    const QString arquivo = QStringLiteral("%1:%2:%3")
                                .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                                .arg(st.st_ino);
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList travas;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 1234 08:02:131090 128 128"; a waiter's line has "->" first.
        const QStringList c = QString::fromLatin1(linha).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (c.size() != 8 || c[1] != QLatin1String("POSIX") || c[4].toLongLong() != pid) continue;
        if (c[5].compare(arquivo, Qt::CaseInsensitive) != 0) continue;
        travas << c[3] + QLatin1Char(' ') + c[6] + QLatin1Char('-') + c[7];
    }
    return travas;
}

} // namespace zorv::teste
