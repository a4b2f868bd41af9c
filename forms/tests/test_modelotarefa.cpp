// The frame of the dialog and job forms: the load's values and its error box, Esc, the unload.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "DBox.h"
#include "GErro.h"
#include "ModeloTarefa.h"
#include "Recursos.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Form 636 titled with resource text 15780; Inicia records vgPriVez as it runs and throws GErro
// 3024 when built to fail, Finaliza counts its calls.
class TarefaTeste : public ModeloTarefa {
public:
    explicit TarefaTeste(bool falha) : ModeloTarefa(636, 15780), falha_(falha) {}
    // The first test expects kVerdadeiro here, and kFalso from vgPriVez once Carrega returns.
    short priVezNoInicio = 0;
    // Stays null unless a test points it at its own counter.
    int* finalizacoes = nullptr;

protected:
    void Inicia() override {
        priVezNoInicio = vgPriVez();
        if (falha_) throw GErro(3024, QStringLiteral("TarefaTeste"), QStringLiteral("sem banco"));
    }
    void Finaliza() override {
        if (finalizacoes) ++*finalizacoes;
    }

private:
    bool falha_;
};

class Tarefa : public ::testing::Test {
protected:
    // Each error window is closed as soon as it opens, so no modal loop blocks the test, and
    // funcoes receives "function number", e.g. "Form_Load 3024".
    void SetUp() override {
        AbreArquivoRecursos();
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            funcoes << DBox::Instancia().FunctionName() + u' ' + QString::number(DBox::Instancia().NumErro());
            janela.close();
        };
    }
    void TearDown() override {
        // The hook captures this fixture, so it is cleared before the fixture is destroyed.
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
    }
    CasaTemporaria casa;
    QStringList funcoes;
};

TEST_F(Tarefa, CarregaComOsValoresDeUmaTarefaEOsTextos) {
    TarefaTeste t(false);
    t.Carrega();
    EXPECT_EQ(t.windowTitle(), CarregaResString(15780));
    EXPECT_EQ(t.priVezNoInicio, kVerdadeiro) << "busy while the form's own steps run";
    EXPECT_EQ(t.vgPriVez(), kFalso);
    EXPECT_EQ(t.vgTipo(), 0);
    EXPECT_EQ(t.vgCaracteristica(), 0);
    EXPECT_EQ(t.vgFormID(), 636);
    EXPECT_EQ(t.vgSituacao(), SitVendo);
    EXPECT_TRUE(t.vgIdentTab().isEmpty());
    EXPECT_FALSE(t.vgTemFiltro());
    EXPECT_NE(t.vgTooltips(), nullptr);
    EXPECT_TRUE(funcoes.isEmpty());
}

// A throw from Inicia is reported as coming from Form_Load with its number, and the load still
// ends with vgPriVez false.
TEST_F(Tarefa, ErroNaCargaVaiParaACaixaComoFormLoad) {
    TarefaTeste t(true);
    t.Carrega();
    EXPECT_EQ(funcoes, QStringList{"Form_Load 3024"});
    EXPECT_EQ(t.vgPriVez(), kFalso);
}

TEST_F(Tarefa, EscFechaSemCondicaoEADescargaFinaliza) {
    // Built with new because closing it deletes it; the QPointer turns null once that happens.
    auto* t = new TarefaTeste(false);
    QPointer<TarefaTeste> vivo = t;
    int finalizacoes = 0;
    t->finalizacoes = &finalizacoes;
    t->Carrega();
    t->show();
    QApplication::setActiveWindow(t);
    t->setFocus();
    QTest::keyClick(t, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(t->isVisible());
    // The close posts a deferred deletion; delivering it here destroys the form, after which
    // Finaliza should have run once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vivo.isNull()) << "closed and destroyed";
    EXPECT_EQ(finalizacoes, 1);
}

} // namespace
