#include "CopiaBanco.h"

#include <QFile>
#include <sqlite3.h>

namespace zorv {

QString CopiaBancoSQLite(const QString& origem, const QString& destino) {
    sqlite3* de = nullptr;
    sqlite3* para = nullptr;
    QString erro;
    auto Mensagem = [](sqlite3* db, int rc) {
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    };
    int rc = sqlite3_open_v2(QFile::encodeName(origem).constData(), &de, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) erro = Mensagem(de, rc);
    if (erro.isEmpty()) {
        // A writer's short lock (a checkpoint, WAL recovery) is waited for, not taken as failure.
        sqlite3_busy_timeout(de, 10000);
        rc = sqlite3_open_v2(QFile::encodeName(destino).constData(), &para,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) erro = Mensagem(para, rc);
    }
    if (erro.isEmpty()) {
        // The work copy is thrown away after the zip: no journal, no syncs.
        sqlite3_exec(para, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        sqlite3_backup* copia = sqlite3_backup_init(para, "main", de, "main");
        if (!copia) {
            erro = Mensagem(para, sqlite3_errcode(para));
        } else {
            // All pages in one step: one read transaction, so one committed state.
            rc = sqlite3_backup_step(copia, -1);
            const int fim = sqlite3_backup_finish(copia);
            if (rc != SQLITE_DONE)
                erro = QString::fromUtf8(sqlite3_errstr(rc));
            else if (fim != SQLITE_OK)
                erro = Mensagem(para, fim);
        }
    }
    if (para && sqlite3_close(para) != SQLITE_OK && erro.isEmpty()) erro = Mensagem(para, SQLITE_ERROR);
    sqlite3_close(de);
    return erro;
}

} // namespace zorv
