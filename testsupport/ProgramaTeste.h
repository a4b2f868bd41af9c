#pragma once
// The whole program in the real main window, offscreen: every window and routine registered as
// the program registers them, the program's font, and its key counters and rights on the
// session's connection. A test that includes it links zorv_programa.
#include <QApplication>

#include "GListV.h"
#include "JanelaCadastroTeste.h"
#include "ModeloCadastro.h"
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

    // The customers' form opened by its menu entry: its vehicles grid, null when none opened.
    GListV* GradeDeVeiculos() {
        janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
        QApplication::processEvents();
        auto* clientes = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
        return clientes ? clientes->Grid().value(0) : nullptr;
    }
};

} // namespace zorv::teste
