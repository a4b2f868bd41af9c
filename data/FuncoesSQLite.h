#pragma once
#include "ComparacaoSemCaixa.h"

struct sqlite3;

namespace zorv {

// Name of the collation of TEXTO and MEMO columns: text compares without regard to case,
// accented letters included ("joão" equals "JOÃO"); it sorts accented letters next to their
// plain ones ("Álvaro" before "Bruno").
inline constexpr const char* kColacaoTexto = "SEMCAIXA";

// The function every write to a NUMERICO column with decimals goes through on SQLite (the
// rewrite wraps SET, VALUES and INSERT ... SELECT expressions in it): a number rounded as
// ArredondaDinheiro rounds it (15 significant digits, half away from zero, 4 places), not as
// round() rounds the binary double; Null and what is no number pass unchanged.
inline constexpr const char* kFuncaoDinheiro = "arredonda_dinheiro";

// The engine's own words for a LIKE it refuses, which like() gives as well: the program shows its
// own texts for them (MotorSQLite), the sqlite3 shell the engine's.
inline constexpr const char* kRecusaPadraoLongo = "LIKE or GLOB pattern too complex";
inline constexpr const char* kRecusaEscapeLike = "ESCAPE expression must be a single character";
// What opens the statement's error where one of the program's own functions failed with the
// program's error (its GErro::what follows): the engine's own messages, which may quote what was
// typed, never start so.
inline constexpr char kMarcaErroProprio = '\x1f';
// The longest LIKE pattern, in bytes: the engine's own default, which the registration sets.
inline constexpr int kLimitePadraoLike = 50000;

// Registers on a connection what the program's statements rely on: the collation above;
// like(), upper() and lower() that fold case for every letter (so LIKE ignores case for "ã" as
// it does for "a"; like() costs about the text's length, PadraoLike, and otherwise answers and
// refuses as the engine's own: a pattern past the engine's limit on its length, an escape of
// more than one character, a pattern ending in a lone escape that matches nothing); and the
// functions of the program's SQL: CDate(x), Format(x, f), IIf(c, a, b), CStr(x), Val(x), Date(),
// Now() and the money rounding above. Dates travel as "yyyy-mm-dd hh:mm:ss" texts, the stored
// form. Returns the first SQLite error code, SQLITE_OK when all went in. `parada`, when given, is
// the check DefineParadaSQLite describes; registering again replaces what an earlier
// registration gave.
using ParadaSQLite = int (*)(void* dados);
int RegistraFuncoesSQLite(sqlite3* db, ParadaSQLite parada = nullptr, void* dados = nullptr);

// The check of a connection's running statement: nonzero stops it (the query tools' time limit,
// and their wait's Cancelar and Esc). The connection's functions are registered with it: SQLite
// asks it every `passos` steps of a
// statement (its progress handler), and the functions and the collation above ask it every few
// milliseconds of their own work, since one long value keeps them inside a single step. They
// also stop at sqlite3_interrupt, on any connection. A stopped function ends its statement with
// SQLITE_INTERRUPT, as the progress handler does. False when the functions could not be registered.
bool DefineParadaSQLite(sqlite3* db, int passos, ParadaSQLite parada, void* dados);

} // namespace zorv
