/*
 * Tells whether a path names something on disk, allowing "*" and "?" in its last part. A plain
 * name is checked with lstat, so a symbolic link counts as present even when its target is
 * missing. A wildcard name first opens its folder, which separates a missing folder (0) from one
 * that cannot be read (2), and then lists that folder case-sensitively with the pattern.
 */
#include "ExisteArquivo.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace zorv {
namespace {

// ENOENT and ENOTDIR mean the path simply does not exist; any other errno means the look-up itself
// failed.
bool FalhaDeBusca(int erro) {
    return erro != ENOENT && erro != ENOTDIR;
}

} // namespace

int ExisteArquivo(const QString& caminho) {
    if (caminho.isEmpty() || caminho.contains(QChar(0))) return 2;
    const qsizetype barra = caminho.lastIndexOf(QLatin1Char('/'));
    QString nome = caminho.mid(barra + 1);
    if (!nome.contains(QLatin1Char('*')) && !nome.contains(QLatin1Char('?'))) {
        struct stat st {};
        if (::lstat(QFile::encodeName(caminho).constData(), &st) == 0) return -1;
        return FalhaDeBusca(errno) ? 2 : 0;
    }
    const QString pasta = barra < 0    ? QStringLiteral(".")
                          : barra == 0 ? QStringLiteral("/")
                                       : caminho.left(barra);
    DIR* d = ::opendir(QFile::encodeName(pasta).constData());
    if (!d) return FalhaDeBusca(errno) ? 2 : 0;
    ::closedir(d);
    if (nome == QLatin1String("*.*")) nome = QStringLiteral("*"); // the DOS spelling of "any name"
    const QStringList achados = QDir(pasta).entryList({nome}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                  QDir::NoDotAndDotDot | QDir::CaseSensitive);
    return achados.isEmpty() ? 0 : -1;
}

} // namespace zorv
