#pragma once
// The whole program in the real main window, offscreen: every window and routine registered as
// the program registers them, the program's font, and its key counters and rights on the
// session's connection. A test that includes it links zorv_programa.
#include <QApplication>

#include "JanelaCadastroTeste.h"
#include "RegistroPrograma.h"

namespace zorv::teste {

class ProgramaTeste : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraJanelasPrograma();
        AparenciaPrograma(*qApp);
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
        GuardaMensagens(true);
    }
};

} // namespace zorv::teste
