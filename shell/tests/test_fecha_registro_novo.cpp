// Closing a record form by the keys a person uses, on a new record typed into it or left as it
// came.
#include <QMdiSubWindow>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "RecordForm.h"
#include "ReparacaoBanco.h"
#include "TeclasFechamentoTeste.h"
#include "frmPecaserv.h"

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

// A new record nobody typed into, closed by Ctrl+F4 or Esc with the suppliers open behind:
// nothing is asked and nothing stored, and the keyboard is back in the suppliers. The catalogues
// open on their new record; the customers' and the parts' come from Ctrl+I (the parts' with the
// type the form puts in itself, pressed too with the keyboard in the new row of the part's models
// grid), and the code it showed is given back: the next new record shows it again.
TEST_P(FechaRegistroNovo, RegistroNovoIntocadoFechaSemPerguntar) {
    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\") VALUES "
           "('00000001', 'PEÇA', 'FILTRO DE ÓLEO')");
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Insere("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") VALUES "
           "('0000001', 'DISTRIBUIDORA SUL')");
    ReconstroiContadores(*banco);
    Menu("Menu_309(5)");
    auto* atras = Ativo<RecordForm>();
    ASSERT_NE(atras, nullptr);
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
        int grade; // the grid whose new row has the keyboard at Ctrl+I, -1 for none
    } casos[] = {
        {"group", "Menu_309(13)", "SELECT COUNT(*) FROM \"Grupo\"", -1},
        {"subgroup", "Menu_309(14)", "SELECT COUNT(*) FROM \"Subgrupo\"", -1},
        {"colour", "Menu_309(15)", "SELECT COUNT(*) FROM \"Cor\"", -1},
        {"customer", "Menu_309(4)", "SELECT COUNT(*) FROM \"Clientes\"", -1},
        {"part", "Menu_309(7)", "SELECT COUNT(*) FROM \"Peças ou serviços\"", -1},
        {"part, from its models grid", "Menu_309(7)", "SELECT COUNT(*) FROM \"Peças ou serviços\"", 0},
    };
    for (const auto& c : casos)
        for (const auto& [tecla, modificador] : kTeclasFechamento) {
            SCOPED_TRACE(std::string(c.nome) + ", " + NomeDaTecla(tecla, modificador));
            const QStringList antes = Linhas(c.contagem);
            Menu(c.menu);
            auto* f = Ativo<RecordForm>();
            ASSERT_NE(f, nullptr);
            if (c.grade >= 0) {
                GListV* g = f->Grid().value(c.grade);
                ASSERT_NE(g, nullptr);
                ClicaCelula(g, g->ItemCount() - 1, 1);
                ASSERT_TRUE(g->isAncestorOf(Foco())) << NomeFoco().toStdString();
            }
            if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
            ASSERT_EQ(f->vgSituacao(), SitIncluindo);
            const QString primeiro = Linha(f->txtCampoTab(0))->text();
            caixas.clear();
            mensagens.clear();
            Tecla(tecla, modificador);
            EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
            EXPECT_EQ(abertas(), 1);
            EXPECT_EQ(Ativo<RecordForm>(), atras);
            EXPECT_TRUE(atras->isAncestorOf(Foco())) << NomeFoco().toStdString();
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

// A new part a person typed into is no untouched record: Ctrl+F4 asks about it, and "Não" drops
// it, nothing stored. The type counts as typed when the person typed it over what the form put
// in, as any other field.
TEST_P(FechaRegistroNovo, PecaNovaDigitadaPerguntaAoFechar) {
    const struct {
        const char* nome;
        int campo;
        const char* texto;
    } casos[] = {
        {"description", frmPecaserv::CampoDescricao, "FILTRO"},
        {"reference", frmPecaserv::CampoReferencia, "PF-200"},
        {"type", frmPecaserv::CampoTipo, "SERVI"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu("Menu_309(7)");
        auto* f = Ativo<frmPecaserv>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        ClicaCampo(f->txtCampoTab(c.campo));
        Escreve(QString::fromUtf8(c.texto));
        EXPECT_TRUE(Linha(f->txtCampoTab(c.campo))->text().contains(QString::fromUtf8(c.texto)))
            << Linha(f->txtCampoTab(c.campo))->text().toStdString();
        caixas.clear();
        resposta = RESPOSTA_NAO;
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        resposta = RESPOSTA_OK;
        ASSERT_EQ(caixas.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(caixas[0].contains(QStringLiteral("Existem alterações não salvas"))) << caixas[0].toStdString();
        EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty());
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Peças ou serviços\""), QStringList{QStringLiteral("0")});
    }
}

} // namespace
