/*
 * Holds the process-wide connection in one file-local pointer; the database lookup gives null
 * while none is set.
 */
#include "ConexaoAplicacao.h"

#include "GConnection.h"

namespace zorv {
namespace {
GConnection* g_conexao = nullptr;
}

GConnection* ConexaoAplicacao() { return g_conexao; }

void DefineConexaoAplicacao(GConnection* conexao) { g_conexao = conexao; }

GDataBase* BancoAplicacao() { return g_conexao ? g_conexao->Item(1) : nullptr; }

} // namespace zorv
