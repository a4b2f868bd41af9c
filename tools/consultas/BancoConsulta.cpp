#include "BancoConsulta.h"

#include "ConexaoAplicacao.h"
#include "frmBrowseDireitos.h"

namespace zorv {

std::unique_ptr<VerificaConsulta> CriaVerificacao() {
    return std::make_unique<VerificaConsulta>(*BancoAplicacao(), [](const QString& tabela) {
        return frmBrowseDireitos::Atuais().Permissao(tabela, 1);
    });
}

} // namespace zorv
