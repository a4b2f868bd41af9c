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
constexpr long kErroCampoPequeno = 3163;         // a text longer than its column
constexpr long kErroCampoObrigatorio = 3314;     // a required column left empty
constexpr long kErroDisco = 3043;                // the disk is full or failed
constexpr long kErroArquivoAusente = 3024;       // the database file does not exist
constexpr long kErroBancoAusente = 65500;        // the database was neither opened nor created
constexpr long kErroBancoExiste = 3204;          // creation refused: the database already exists
constexpr long kErroCaminhoInvalido = 3044;      // the database folder does not exist
constexpr long kErroArquivoEmUso = 3045;         // the file is held by another connection
constexpr long kErroSemTransacao = 3034;         // commit or rollback without a transaction
constexpr long kErroObjetoFechado = 3704;        // the database has no open connection
constexpr long kErroFalhaGenerica = -2147467259; // any other engine failure (0x80004005)

// An engine error under the program's number, which the engine object gives
// (MotorBanco::NumeroDoErro): the description carries the engine's own message and code.
GErro ErroDoBanco(const QSqlError& erro, long numero, const QString& origem);
// The same through the engine of a database kind (MotorBanco::Erro).
GErro ErroDoBanco(const QSqlError& erro, TipoBanco tipo, const QString& origem);

// 3163 for a text longer than its column, naming the column and its table.
GErro ErroTamanho(const QString& coluna, const QString& tabela, int tamanho);

} // namespace zorv
