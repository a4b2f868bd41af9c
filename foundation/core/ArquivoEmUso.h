#pragma once
#include <QString>

namespace zorv {

// True when this process already holds the file at `caminho` open (its live database, the
// database's -wal and -shm files, a log it keeps open). Opening such a file a second time and
// closing it would drop every POSIX lock the process holds on it, SQLite's among them, so no
// other program would see the database in use: callers refuse such a file instead of reading
// or writing it. Nothing is opened to answer; false for a name where no file stands.
bool ArquivoAbertoPeloProcesso(const QString& caminho);

} // namespace zorv
