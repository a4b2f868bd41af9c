/*
 * Finds Debian's Python from the file list `dpkg -L python3-minimal` prints and checks that it
 * imports a module. PythonImporta looks up the interpreter first and turns each failure into a
 * message naming the interpreter and Python's error output.
 */
#include "PythonDebian.h"

#include <QFileInfo>
#include <QProcess>

namespace zorv::teste {

QString PythonDoDebian() {
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("python3-minimal")});
    // A dpkg that runs past 30 seconds, crashes or exits non-zero gives the empty string.
    if (!dpkg.waitForFinished(30000) || dpkg.exitStatus() != QProcess::NormalExit || dpkg.exitCode() != 0)
        return {};
    const QStringList arquivos = QString::fromLocal8Bit(dpkg.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& a : arquivos) {
        const QString caminho = a.trimmed();
        // The first listed path ending in /bin/python3 that exists as an executable wins, such as
        // /usr/bin/python3.
        if (caminho.endsWith(QLatin1String("/bin/python3")) && QFileInfo(caminho).isExecutable()) return caminho;
    }
    return {};
}

::testing::AssertionResult PythonImporta(const QString& modulo) {
    const QString python = PythonDoDebian();
    if (python.isEmpty())
        return ::testing::AssertionFailure() << "dpkg lists no bin/python3 of python3-minimal";
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + modulo});
    if (!p.waitForFinished(60000)) return ::testing::AssertionFailure() << python.toStdString() << " did not finish";
    // A crash fails here even if the exit code reads 0.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << python.toStdString() << " cannot import " << modulo.toStdString()
                                         << ": " << p.readAllStandardError().trimmed().toStdString();
}

} // namespace zorv::teste
