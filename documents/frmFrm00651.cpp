/*
 * A task form that recalculates the service order totals through RecalculoTotaisOS on the
 * application database. It shows one message for each of the three results, or the error box on a
 * GErro, then closes its frame if the form still exists. RegistraTotaisOS registers a factory for
 * the form under the name "frmFrm00651" with RegistroForms.
 */
#include "frmFrm00651.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVBoxLayout>

#include "Abridores.h"
#include "Ampulheta.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "GErro.h"
#include "RegistroForms.h"
#include "Recursos.h"
#include "TotaisOrdemServico.h"
#include "Twips.h"

namespace zorv {

namespace {

constexpr int kFormId = 651;
constexpr int kTextoTituloFrm00651 = 25330;
constexpr int kTextoConcluido = 25332;

} // namespace

frmFrm00651::frmFrm00651(QWidget* parent) : ModeloTarefa(kFormId, kTextoTituloFrm00651, parent) {
    setObjectName(QStringLiteral("frmFrm00651"));
    resize(PixelsX(5880), PixelsY(3480));
    auto* layout = new QVBoxLayout(this);
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Painel0"));
    layout->addWidget(painel);
    Carrega();
}

void frmFrm00651::ProssegueExecucao() {
    // eu tracks the form, because message boxes and processEvents may let it be closed and deleted
    // before the final close.
    QPointer<frmFrm00651> eu(this);
    vgCancelou = false;
    // The title is read once before the work starts, so all three messages share it.
    const QString titulo = ctx().g_titulo;
    {
        Ampulheta ampulheta;
        try {
            GDataBase* banco = BancoAplicacao();
            // A missing database becomes GErro 91 and is handled by the same catch as any error
            // from the recalculation.
            if (!banco) throw GErro(91, QStringLiteral("frmFrm00651"), QStringLiteral("Sem conexão com o banco de dados."));
            // Concluido gives an information box. OrdemAusente and PecaAusente set vgCancelou and
            // give a stop box naming what was not found.
            switch (RecalculoTotaisOS(*banco).Executa()) {
            case RecalculoTotaisOS::Resultado::Concluido:
                CaixaMensagem(CarregaResString(kTextoConcluido), CAIXA_INFORMACAO, titulo);
                break;
            case RecalculoTotaisOS::Resultado::OrdemAusente:
                vgCancelou = true;
                CaixaMensagem(QStringLiteral("Ordem de serviço não cadastrado"), CAIXA_PARE, titulo);
                break;
            case RecalculoTotaisOS::Resultado::PecaAusente:
                vgCancelou = true;
                CaixaMensagem(QStringLiteral("Peças ou serviços não cadastrado"), CAIXA_PARE, titulo);
                break;
            }
        } catch (const GErro& e) {
            vgCancelou = true;
            DBox& caixa = DBox::Instancia();
            caixa.NumErro(e.Numero());
            caixa.FunctionName(QStringLiteral("ProssegueExecucao"));
            caixa.Origem = QString::number(kFormId) + QStringLiteral(" - ") + windowTitle();
            caixa.Show();
        }
    }
    QCoreApplication::processEvents();
    // The frame is closed only if the form survived the events processed above.
    if (eu) Abridores::Moldura(this)->close();
}

void RegistraTotaisOS() {
    // The factory builds a new frmFrm00651 parented to the widget it receives.
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmFrm00651"),
                                            [](QWidget* parent) { return new frmFrm00651(parent); });
}

} // namespace zorv
