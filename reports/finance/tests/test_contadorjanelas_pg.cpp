// The toolbar's record counter follows the window the user works in, a report window among
// record forms, and is empty once the last window has gone, on SQLite and on PostgreSQL.
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "AtualizaBotoes.h"
#include "BarraFerramentas.h"
#include "GAreaMDI.h"
#include "JanelaCadastroTeste.h"
#include "RegistroFinanceiro.h"
#include "RegistroReceber.h"
#include "RelatoriosFinanceirosTeste.h"
#include "ReportForm.h"
#include "frmContasrc.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ContadorJanelas : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraFormsReceber();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
        ctx().g_sep_decimal = QStringLiteral(",");
        PreencheReceber(*banco);
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        RegistraRelatoriosFinanceiros();
        janela->AtualizaEntradasRegistradas();
    }
    void TearDown() override {
        janela.reset();
        sessao().g_parametros.reset();
        JanelaCadastroTeste::TearDown();
    }
    QLabel* Contador() const { return janela->Barra()->Contador(); }
    QString Mostrado() const { return Contador()->isVisible() ? Contador()->text() : QString(); }
    static void Apagados() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
};

TEST_P(ContadorJanelas, SegueAJanelaAtivaESomeSemJanela) {
    const int contas = Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Contas a receber\"")).value(0).toInt();
    ASSERT_GT(contas, 1);
    const QString daFicha = TextoContador(CarregaResString(321), contas);
    QApplication::setActiveWindow(janela.get());
    auto* ficha = AbrePeloMenu<frmContasrc>("Menu_580(0)");
    ASSERT_TRUE(ficha);
    EXPECT_EQ(Mostrado(), daFicha);

    auto* relatorio = AbrePeloMenu<ReportForm>("Menu_590(0)");
    ASSERT_TRUE(relatorio);
    // Back to the form by a click into it: its count again.
    QWidget* alvo = ficha->txtCampoTab(frmContasrc::CpDescricao)->CtPriWidget();
    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->rect().center());
    QApplication::processEvents();
    ASSERT_EQ(janela->FormAtivoWidget(), ficha);
    EXPECT_EQ(Mostrado(), daFicha);

    // The form closed by its close box, then the report window by Esc: no window, no count.
    ficha->parentWidget()->close();
    Apagados();
    ASSERT_EQ(janela->FormAtivoWidget(), relatorio);
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && relatorio->isAncestorOf(foco));
    QTest::keyClick(foco, Qt::Key_Escape);
    Apagados();
    EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc closes the report window";
    EXPECT_EQ(Mostrado(), QString());
    EXPECT_EQ(Contador()->text(), QString());
}

INSTANTIATE_TEST_SUITE_P(Motores, ContadorJanelas, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
