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
        if (conexaoDoPrograma_) sessao().Conexao.Clear();
    }

    // The workstation and the session's user group the program's own counters and rights see;
    // set before SetUp opens the main window.
    static void SessaoDoBalcao() {
        ctx().g_estacao = QStringLiteral("ESTACAO A - ");
        sessao().g_id_sessao = 7;
        sessao().g_grupo = QStringLiteral("BALCAO");
    }
    // The program's counters and rights work on the session's connection: the forms' too, so
    // a save and its counters share one transaction. Cleared again after the tear-down.
    GDataBase* UsaConexaoDoPrograma() {
        GDataBase* programa = GetParam() == Motor::SQLite
                                  ? BancoSQLite(sessao().Conexao, casa.Dir(), nomeBanco)
                                  : BancoPostgreSQL(sessao().Conexao, nomeBanco);
        programa->OpenConnection(false);
        DefineConexaoAplicacao(&sessao().Conexao);
        ctx().g_chave_senha = CarregaResString(1026);
        janela->AtualizaEntradasRegistradas();
        conexaoDoPrograma_ = true;
        return programa;
    }
    // Each error box closes at once, its text kept in `mensagens` as "routine description",
    // followed by " message" where comMensagem.
    void GuardaMensagens(bool comMensagem) {
        DBox::Instancia().ExibeJanela = [this, comMensagem](frmMsgErros& caixa) {
            erros << DBox::Instancia().NumErro();
            QString texto = DBox::Instancia().FunctionName() + u' ' + DBox::Instancia().Description;
            if (comMensagem) texto += u' ' + DBox::Instancia().Mensagem;
            mensagens << texto;
            caixa.close();
        };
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
    // The form of a menu entry, opened without an error box (kept by GuardaMensagens).
    template <typename T> T* AbreSemErro(const char* entrada) {
        T* f = AbrePeloMenu<T>(entrada);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        return f;
    }
    void Comando(int comando) {
        janela->ExecutaComando(comando);
        QApplication::processEvents();
    }
    static QLineEdit* Texto(FormataCampos* c) { return qobject_cast<QLineEdit*>(c->CtPriWidget()); }
    // A key to whatever holds the keyboard, as the keyboard sends it.
    static void TeclaNoFoco(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << "no widget has the focus";
        QTest::keyClick(foco, tecla, mod);
        QApplication::processEvents();
    }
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
    QStringList mensagens;

private:
    bool conexaoDoPrograma_ = false;
};

} // namespace zorv::teste
