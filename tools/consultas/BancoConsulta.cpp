/*
 * Builds the statement check over the application database, asking the current rights for
 * permission 1 per table, with an EsperaConsulta and its LimiteMs as the wait.
 */
#include "BancoConsulta.h"

#include "ConexaoAplicacao.h"
#include "EsperaConsulta.h"
#include "frmBrowseDireitos.h"

namespace zorv {

std::unique_ptr<VerificaConsulta> CriaVerificacao() {
    auto v = std::make_unique<VerificaConsulta>(*BancoAplicacao(), [](const QString& tabela) {
        return frmBrowseDireitos::Atuais().Permissao(tabela, 1);
    });
    v->DefineEspera(EsperaConsulta::LimiteMs, std::make_shared<EsperaConsulta>());
    return v;
}

} // namespace zorv
