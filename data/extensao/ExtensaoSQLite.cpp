// The program's collation and SQL functions as a loadable SQLite extension, so the standard
// shell can open, check and repair a database:
//     sqlite3 -cmd '.load build/out/zorvsqlite' DADOS.db
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "FuncoesSQLite.h"

extern "C" __attribute__((visibility("default"))) int
sqlite3_zorvsqlite_init(sqlite3* db, char** erro, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    const int rc = zorv::RegistraFuncoesSQLite(db);
    if (rc != SQLITE_OK && erro) *erro = sqlite3_mprintf("zorvsqlite: %s", sqlite3_errstr(rc));
    return rc;
}
