#pragma once
#include <QSqlDatabase>
#include <QString>

#include "EstruturaArquivo.h"

namespace zorv {

class DecisoesRadevacao;
class GDataBase;
class LogCopia;
struct EstadoRadeva;

// One old table's rows copied into the new table along the mapping of `estado`: one
// transaction for the table, a savepoint per row (a failed row is rolled back alone), each
// value converted by the new field's type, old password columns re-encoded, every failure
// and every cut text logged. False when a cancel was seen (nothing of the table is kept).
// `origemSql` is the statement that reads the old rows; `nomeOrigem` names them in the log.
bool CopiaTabela(const QSqlDatabase& antigo, const QString& origemSql, const QString& nomeOrigem,
                 const TabelaFisica& tabelaAntiga, GDataBase& novo, const TabelaFisica& tabelaNova,
                 EstadoRadeva& estado, LogCopia& log, DecisoesRadevacao& decisoes);

} // namespace zorv
