#pragma once
#include <QString>

namespace zorv {

// Copies an SQLite database through the online backup API from a read-only connection: the
// copy holds one committed state, that of the WAL file included. Empty on success, else
// SQLite's message.
QString CopiaBancoSQLite(const QString& origem, const QString& destino);

} // namespace zorv
