// A graph window on a real X display, whose desktop key scheme is the program's own on Linux:
// Ctrl+F4 and Esc, typed where the keyboard is, close it.
#include <QTest>

#include "GraficoTeste.h"
#include "TeclasFechamentoTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class FechaGrafico : public GraficoTeste {};

TEST_P(FechaGrafico, FechaComCtrlF4EEsc) {
    InsereItens(QStringLiteral("00000001"), {{"PASTILHA", 2, 45.5}, {"ÓLEO", 4, 32.9}, {"FILTRO", 1, 58}});
    ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    for (const auto& [tecla, modificador] : kTeclasFechamento) {
        SCOPED_TRACE(NomeDaTecla(tecla, modificador));
        FormGradeTeste* f = AbreForm(QStringLiteral("00000001"));
        Seleciona(f, {QStringLiteral("Descrição"), QStringLiteral("Subtotal")});
        frmGrafico* g = GrafaSelecao(f);
        ASSERT_NE(g, nullptr);
        // The chart takes the keyboard as a click on it gives it.
        QTest::mouseClick(g->Chart(), Qt::LeftButton, {}, g->Chart()->rect().center());
        ASSERT_TRUE(Ate([g] { return QApplication::focusWidget() == g->Chart(); }, 10000));
        QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Graficos().isEmpty());
        f->parentWidget()->close();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FechaGrafico, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
