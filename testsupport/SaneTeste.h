#pragma once
#include <QFile>
#include <QTemporaryDir>

namespace zorv::teste {

// SANE loads only its test backend, from a private configuration folder made once per
// process, so the tests neither depend on nor touch the machine's scanners.
inline void UsaBackendTeste() {
    static QTemporaryDir pasta;
    static bool pronto = false;
    if (pronto) return;
    QFile dll(pasta.filePath(QStringLiteral("dll.conf")));
    if (dll.open(QIODevice::WriteOnly)) dll.write("test\n");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(pasta.path()));
    pronto = true;
}

} // namespace zorv::teste
