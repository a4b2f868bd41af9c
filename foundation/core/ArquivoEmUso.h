#pragma once
#include <QString>

namespace zorv {

// True when `caminho` is a file this process holds a POSIX lock on (its live SQLite database,
// that database's -shm file, its ZORV.lock), or the -wal, -shm or -journal file of such a
// database. Opening one of those by other means and closing it would drop every POSIX lock the
// process holds on it, SQLite's among them, so no other program would see the database in use;
// writing one would destroy the database. Callers refuse such a file. Nothing is opened to
// answer (the kernel lists each descriptor's locks in /proc/self/fdinfo); false for a name where
// no file stands.
bool ArquivoTravadoPeloProcesso(const QString& caminho);

} // namespace zorv
