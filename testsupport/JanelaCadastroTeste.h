#pragma once
// The record forms' window tests: BancoFormTeste with the real main window shown offscreen.
// The main window installs the program's own key counters and rights unless a test sets
// `contadoresDeTeste` (in its constructor) for the stand-in ones. A test that includes it links
// zorv_shell.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "BancoFormTeste.h"
#include "Comandos.h"
#include "FormataCampos.h"
#include "Sessao.h"
#include "mdiZORV.h"

namespace zorv::teste {

class JanelaCadastroTeste : public BancoFormTeste {
protected:
    JanelaCadastroTeste() { contadoresDeTeste = false; }
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        BancoFormTeste::TearDown();
    }

    // Opens the form a menu entry names ("Menu_309(13)") and answers the active form.
    template <typename T> T* AbrePeloMenu(const char* entrada) {
        QAction* acao = janela->Menu(QString::fromLatin1(entrada));
        EXPECT_NE(acao, nullptr) << entrada;
        if (!acao) return nullptr;
        EXPECT_TRUE(acao->isEnabled()) << entrada << " has no form registered";
        acao->trigger();
        QApplication::processEvents();
        return dynamic_cast<T*>(janela->FormAtivoWidget());
    }
    void Comando(int comando) {
        janela->ExecutaComando(comando);
        QApplication::processEvents();
    }
    static QLineEdit* Texto(FormataCampos* c) { return qobject_cast<QLineEdit*>(c->CtPriWidget()); }

    std::unique_ptr<mdiZORV> janela;
};

} // namespace zorv::teste
