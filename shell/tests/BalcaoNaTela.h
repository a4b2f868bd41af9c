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
    // The person goes to another program's window and back, through the desktop.
    bool OutroProgramaEVolta() {
        QWidget outra;
        outra.setWindowTitle(QStringLiteral("outro programa"));
        outra.resize(300, 200);
        outra.show();
        const bool foi = AtivaNoDesktop(&outra);
        outra.hide();
        return AtivaNoDesktop(janela.get()) && foi;
    }
};

} // namespace zorv::teste
