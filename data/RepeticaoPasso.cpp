/*
 * Runs one step, repeating it on a lock or on error 3197. The esperas_ and imediatas_ counts carry
 * over between Executa calls until NovaPassagem clears them.
 */
#include "RepeticaoPasso.h"

#include "DBox.h"
#include "GDataBase.h"
#include "GErro.h"
#include "Janelas.h"

namespace zorv {

// Each attempt commits on success or rolls back on any exception; a GErro raised by the rollback
// is dropped, so the step's own error is the one rethrown.
void RepeticaoPasso::UmaVez(const std::function<void()>& passo) {
    if (!banco_) {
        passo();
        return;
    }
    banco_->BeginTrans();
    try {
        passo();
        banco_->CommitTrans();
    } catch (...) {
        try {
            banco_->RollBackTrans();
        } catch (const GErro&) {
        }
        throw;
    }
}

void RepeticaoPasso::Executa(const std::function<void()>& passo) {
    for (;;) {
        try {
            UmaVez(passo);
            return;
        } catch (const GErro& e) {
            if (DBox::ErroDeBloqueio(e.Numero())) {
                // The check comes before the increment, so there are at most kMaxRepeticoes waits
                // per pass.
                if (esperas_ >= kMaxRepeticoes) throw;
                ++esperas_;
                Espera(kEsperaBloqueio);
            } else if (e.Numero() == kErroDadosAlteradosJuntos) {
                if (imediatas_ >= kMaxRepeticoes) throw;
                ++imediatas_;
            } else {
                throw;
            }
        }
    }
}

} // namespace zorv
