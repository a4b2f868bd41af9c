#pragma once
// The counter's forms on a real X display with a window manager (the test links xcb): before each
// test the main window is the one in use, as the desktop gives it.
#include "BalcaoTeste.h"
#include "GerenciadorJanelas.h"
#include "TeclasFechamentoTeste.h"

namespace zorv::teste {

class BalcaoNaTela : public BalcaoTeste {
protected:
    void SetUp() override {
        ASSERT_TRUE(GerenciadorJanelas::Gerenciado());
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    }
};

} // namespace zorv::teste
