// Without the report-generator library on the loader's path, each of the four menu entries
// shows its message with error 53, and the program goes on.
#include "GeradorTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

TEST_F(GeradorTeste, SemABibliotecaCadaEntradaAvisaEOProgramaSegue) {
    for (int i = 0; i < 4; ++i) {
        caixas.clear();
        Entrada(i);
        ASSERT_EQ(caixas.size(), 1) << kWrappers[i];
        EXPECT_TRUE(caixas[0].startsWith("0 ZORV Erro 53 (")) << caixas[0].toStdString();
        EXPECT_TRUE(caixas[0].endsWith(QString::fromUtf8(") na função ") + kWrappers[i] +
                                       QString::fromUtf8(" de Módulo Quadrel")))
            << caixas[0].toStdString();
    }
    EXPECT_TRUE(janela->isVisible());
}

} // namespace
