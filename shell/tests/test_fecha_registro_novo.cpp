// Closing a record form by the keys a person uses, on a new record typed into it or left as it
// came.
#include <QMdiSubWindow>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "RecordForm.h"
#include "TeclasFechamentoTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class FechaRegistroNovo : public BalcaoTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, FechaRegistroNovo, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// Esc on a colour typed into a new record closes the form: leaving the field stores the colour,
// and with nothing left unsaved the close asks nothing.
TEST_P(FechaRegistroNovo, EscNoRegistroNovoGuardaEFechaSemPerguntar) {
    Menu("Menu_309(15)");
    ASSERT_NE(janela->FormAtivoWidget(), nullptr);
    auto* f = dynamic_cast<RecordForm*>(janela->FormAtivoWidget());
    ASSERT_NE(f, nullptr);
    ClicaCampo(f->txtCampoTab(0));
    Escreve(QStringLiteral("AZUL"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
    EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc closes the form";
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("AZUL")});
}

// A new record nobody typed into, closed by Ctrl+F4 or Esc with the parts open behind: nothing is
// asked and nothing stored, and the keyboard is back in the parts. The catalogues open on their
// new record; the customers' comes from Ctrl+I, and the code it showed is given back: the next new
// customer shows it again.
TEST_P(FechaRegistroNovo, RegistroNovoIntocadoFechaSemPerguntar) {
    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\") VALUES "
           "('00000001', 'SERVIÇO', 'ALINHAMENTO')");
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Menu("Menu_309(7)");
    auto* pecas = Ativo<RecordForm>();
    ASSERT_NE(pecas, nullptr);
    const auto abertas = [this] {
        QApplication::processEvents();
        int n = 0;
        for (QMdiSubWindow* s : janela->AreaMDI()->subWindowList())
            n += s->isVisible() ? 1 : 0;
        return n;
    };
    const struct {
        const char* nome;
        const char* menu;
        const char* contagem;
    } casos[] = {
        {"group", "Menu_309(13)", "SELECT COUNT(*) FROM \"Grupo\""},
        {"subgroup", "Menu_309(14)", "SELECT COUNT(*) FROM \"Subgrupo\""},
        {"colour", "Menu_309(15)", "SELECT COUNT(*) FROM \"Cor\""},
        {"customer", "Menu_309(4)", "SELECT COUNT(*) FROM \"Clientes\""},
    };
    for (const auto& c : casos)
        for (const auto& [tecla, modificador] : kTeclasFechamento) {
            SCOPED_TRACE(std::string(c.nome) + ", " + NomeDaTecla(tecla, modificador));
            const QStringList antes = Linhas(c.contagem);
            Menu(c.menu);
            auto* f = Ativo<RecordForm>();
            ASSERT_NE(f, nullptr);
            if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
            ASSERT_EQ(f->vgSituacao(), SitIncluindo);
            const QString primeiro = Linha(f->txtCampoTab(0))->text();
            caixas.clear();
            mensagens.clear();
            Tecla(tecla, modificador);
            EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
            EXPECT_EQ(abertas(), 1);
            EXPECT_EQ(Ativo<RecordForm>(), pecas);
            EXPECT_TRUE(pecas->isAncestorOf(Foco())) << NomeFoco().toStdString();
            EXPECT_EQ(Linhas(c.contagem), antes);
            if (primeiro.isEmpty()) continue;
            Menu(c.menu);
            auto* outra = Ativo<RecordForm>();
            ASSERT_NE(outra, nullptr);
            Tecla(Qt::Key_I, Qt::ControlModifier);
            EXPECT_EQ(Linha(outra->txtCampoTab(0))->text(), primeiro);
            Tecla(Qt::Key_F4, Qt::ControlModifier);
            ASSERT_EQ(abertas(), 1) << Todas().toStdString();
        }
}

} // namespace
