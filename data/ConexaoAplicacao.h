#pragma once

namespace zorv {

class GConnection;
class GDataBase;

// The program's connection: set when start-up opens the application database, cleared when
// it is closed. Recordsets, field lookups and grids given no database of their own use its
// database 1; tests set their own.
GConnection* ConexaoAplicacao();
void DefineConexaoAplicacao(GConnection* conexao);
// Database 1 of that connection; null when there is none.
GDataBase* BancoAplicacao();

} // namespace zorv
