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
#include "GListV.h"
#include "Sessao.h"
#include "mdiZORV.h"

namespace zorv::teste {

class JanelaCadastroTeste : public BancoFormTeste {
protected:
    JanelaCadastroTeste() { contadoresDeTeste = false; }
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        AbreJanela();
    }
    void AbreJanela() {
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
        auto* f = dynamic_cast<T*>(janela->FormAtivoWidget());
        if (!f) ADD_FAILURE() << entrada << " opened no form: " << textosErro.join(u'\n').toStdString();
        return f;
    }
    void Comando(int comando) {
        janela->ExecutaComando(comando);
        QApplication::processEvents();
    }
    static QLineEdit* Texto(FormataCampos* c) { return qobject_cast<QLineEdit*>(c->CtPriWidget()); }
    // Types into a cell of the grid's row as a user does.
    static void DigitaCelula(GListV* g, int linha, int coluna, const QString& texto) {
        g->SelecionaItem(linha);
        g->SetCol(coluna);
        g->SetPreEditing(true);
        QWidget* editor = g->EditorCelula();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        if (!texto.isEmpty()) QTest::keyClicks(editor, texto);
    }

    std::unique_ptr<mdiZORV> janela;
};

} // namespace zorv::teste
