/*
 * Runs the stock balance recalculation as a single task. It opens a transaction on the application
 * database and lets SaldoEstoque run each of its steps through the RepeticaoPasso retry wrapper,
 * then commits. On a GErro it shows the error box, marks the run cancelled and rolls back.
 * Afterwards it reports completion only when nothing failed, then closes the frame holding the
 * form.
 */
#include "frmFrm00636.h"

#include <QCoreApplication>

#include "Abridores.h"
#include "Ampulheta.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "GDataBase.h"
#include "GErro.h"
#include "Recursos.h"
#include "RepeticaoPasso.h"
#include "SaldoEstoque.h"

namespace zorv {

frmFrm00636::frmFrm00636(QWidget* parent) : ModeloTarefa(kFormID, kTitulo, parent) {
    Carrega();
}

void frmFrm00636::ProssegueExecucao() {
    vgCancelou = false;
    {
        Ampulheta ampulheta;
        GDataBase* banco = BancoAplicacao();
        // Each step is one statement, which the engine already undoes alone on a failure: the
        // retry needs no level of its own.
        RepeticaoPasso repete;
        // Set only after BeginTrans returns and cleared only after CommitTrans returns, so a
        // rollback is tried exactly when a transaction is open, including when the commit itself
        // throws.
        bool aberta = false;
        try {
            if (!banco)
                throw GErro(3704, QStringLiteral("frmFrm00636"), QStringLiteral("Sem conexão com o banco de dados."));
            repete.Executa([&] { banco->BeginTrans(); });
            aberta = true;
            repete.NovaPassagem();
            SaldoEstoque(*banco).Recalcula([&](const std::function<void()>& passo) { repete.Executa(passo); });
            repete.Executa([&] { banco->CommitTrans(); });
            aberta = false;
        } catch (const GErro& e) {
            DBox& caixa = DBox::Instancia();
            caixa.NumErro(e.Numero());
            caixa.FunctionName(QStringLiteral("ProssegueExecucao"));
            caixa.Origem = QString::number(kFormID) + QStringLiteral(" - ") + windowTitle();
            caixa.Show();
            vgCancelou = true;
            if (aberta) {
                // A GErro from the rollback is swallowed so the error already shown stays the one
                // reported.
                try {
                    banco->RollBackTrans();
                } catch (const GErro&) {
                }
            }
        }
    }
    // vgCancelou is still false only if every step and the commit completed.
    if (!vgCancelou) CaixaMensagem(CarregaResString(kConcluido), CAIXA_INFORMACAO, ctx().g_titulo);
    QCoreApplication::processEvents();
    Abridores::Moldura(this)->close();
}

} // namespace zorv
