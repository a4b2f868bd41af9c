// A stored query's results window on a real X display, whose desktop key scheme is the
// program's own on Linux: Ctrl+F4 and Esc, typed where the keyboard is, close it.
#include <QMdiSubWindow>

#include "GBotao.h"
#include "JanelaConsultasTeste.h"
#include "TeclasFechamentoTeste.h"
#include "frmBrowse.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class JanelaResultados : public JanelaConsultasTeste {};

} // namespace

TEST_P(JanelaResultados, FechaComCtrlF4EEsc) {
    Grava("A", "SELECT Cidade FROM Clientes");
    // The station's window has the keyboard, as the desktop gives it.
    ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    for (const auto& [tecla, modificador] : kTeclasFechamento) {
        SCOPED_TRACE(NomeDaTecla(tecla, modificador));
        frmSeleQueries* lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
        Clica(lista->botOk());
        auto* janelaResultados = janela->findChild<frmBrowse*>();
        ASSERT_NE(janelaResultados, nullptr);
        QWidget* teclado = QApplication::focusWidget();
        ASSERT_NE(teclado, nullptr);
        EXPECT_TRUE(janelaResultados->isAncestorOf(teclado)) << teclado->metaObject()->className();
        QTest::keyClick(teclado, tecla, modificador);
        Processa();
        EXPECT_EQ(janela->findChild<frmBrowse*>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, JanelaResultados, ::testing::Values(Motor::SQLite),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
