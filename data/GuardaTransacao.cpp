#include "GuardaTransacao.h"

#include "GConnection.h"
#include "GDataBase.h"

namespace zorv {

GuardaTransacao::GuardaTransacao(GConnection& conexao) : conexao_(&conexao) {
    conexao_->BeginTrans();
    ativa_ = true;
}

GuardaTransacao::GuardaTransacao(GDataBase& banco) : banco_(&banco) {
    banco_->BeginTrans();
    ativa_ = true;
}

GuardaTransacao::~GuardaTransacao() {
    if (!ativa_) return;
    try {
        if (conexao_)
            conexao_->RollBackTrans();
        else
            banco_->RollBackTrans();
    } catch (...) {
        // A destructor must not throw; the engine drops the transaction with the connection.
    }
}

void GuardaTransacao::Confirma() {
    if (conexao_)
        conexao_->CommitTrans();
    else
        banco_->CommitTrans();
    ativa_ = false;
}

} // namespace zorv
