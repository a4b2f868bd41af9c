#pragma once
// The whole program in the real main window, offscreen: every window and routine registered as
// the program registers them, the program's font, and its key counters and rights on the
// session's connection. A test that includes it links zorv_programa.
#include <QApplication>
#include <QTimer>
#include <functional>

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

    // Runs `abre`; a modal dialog it runs (other than the main window) goes to `examina` while it
    // waits and is closed after. Answers whether one came.
    bool DialogoModalDe(const std::function<void()>& abre, const std::function<void(QWidget*)>& examina) {
        bool veio = false;
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == janela.get()) return;
            vigia.stop();
            veio = true;
            examina(modal);
            modal->close();
        });
        vigia.start();
        abre();
        QApplication::processEvents();
        vigia.stop();
        return veio;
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
