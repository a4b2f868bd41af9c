/*
 * Keeps one process-wide services pointer; setting it returns the previous one so a caller can
 * restore it.
 */
#include "ServicosCadastro.h"

namespace zorv {

namespace {
ServicosCadastro* g_cadastro = nullptr;
}

ServicosCadastro* Cadastro() {
    return g_cadastro;
}

ServicosCadastro* DefineCadastro(ServicosCadastro* servicos) {
    ServicosCadastro* antes = g_cadastro;
    g_cadastro = servicos;
    return antes;
}

} // namespace zorv
