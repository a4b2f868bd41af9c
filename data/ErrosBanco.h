#pragma once
#include <QString>

#include "GErro.h"
#include "TipoBanco.h"

class QSqlError;

namespace zorv {

// The error numbers the program tests after a database call.
constexpr long kErroBloqueio = 3218;             // record or table locked; the caller waits and retries
constexpr long kErroChaveDuplicada = 3022;       // duplicate value in a primary key or unique index
constexpr long kErroReferencia = 3201;           // a related row is required or still refers to this one
constexpr long kErroArquivoAusente = 3024;       // the database file does not exist
constexpr long kErroBancoAusente = 65500;        // the database was neither opened nor created
constexpr long kErroBancoExiste = 3204;          // creation refused: the database already exists
constexpr long kErroCaminhoInvalido = 3044;      // the database folder does not exist
constexpr long kErroArquivoEmUso = 3045;         // the file is held by another connection
constexpr long kErroSemTransacao = 3034;         // commit or rollback without a transaction
constexpr long kErroObjetoFechado = 3704;        // the database has no open connection
constexpr long kErroFalhaGenerica = -2147467259; // any other engine failure (0x80004005)

// Turns an engine error into the program's error: lock, deadlock and serialization
// failures into 3218, duplicate keys into 3022, broken references into 3201; anything else
// keeps its text under -2147467259. The description carries the engine's own message and
// code. This is the one place where engine errors get numbers.
GErro ErroDoBanco(const QSqlError& erro, TipoBanco tipo, const QString& origem);

// The program's number of an engine error code (SQLite extended result code, PostgreSQL
// SQLSTATE), or kErroFalhaGenerica when the code has no number of its own.
long NumeroDoErro(const QString& codigoNativo, TipoBanco tipo);

} // namespace zorv
