#pragma once
// Debian's sqlite3 shell, run as another program beside the one under test: what a technician
// (or any other process) sees of the database.
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "CasaTemporaria.h"

namespace zorv::teste {

struct SaidaShell {
    int codigo = -1; // the shell's exit status; -1 when it did not run to its end
    QString saida;   // standard output, one line per row
    QString erro;    // standard error
    bool Ok() const { return codigo == 0 && erro.isEmpty(); }
};

// The program's extension as the README loads it, from beside the built programs.
inline QString ExtensaoSqlite() {
    return QDir(DiretorioCompartilhado()).filePath(QStringLiteral("zorvsqlite"));
}

// Runs the statements in the shell on the database file; with the program's extension loaded
// unless `semExtensao`. The shell waits for no lock: a busy database is an error at once.
inline SaidaShell Sqlite3(const QString& banco, const QString& sql, bool semExtensao = false) {
    QStringList argumentos{QStringLiteral("-batch"), QStringLiteral("-cmd"), QStringLiteral(".timeout 0")};
    if (!semExtensao) argumentos << QStringLiteral("-cmd") << QStringLiteral(".load ") + ExtensaoSqlite();
    argumentos << banco << sql;
    QProcess p;
    p.start(QStringLiteral("sqlite3"), argumentos);
    SaidaShell r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return r;
    r.codigo = p.exitCode();
    r.saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

} // namespace zorv::teste
