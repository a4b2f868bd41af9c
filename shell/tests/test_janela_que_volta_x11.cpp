// A window coming back moves nothing, on a real X display with a window manager that hands the
// activation back as a desktop does. A refusal said as the person enters a new order's items is
// said once: the message closing gives the keyboard to the refused plate, not to the grid it came
// from, whose entering would save (and refuse) again. A part's edit in progress stays an edit while
// another document window opens from the menu and closes: nothing is stored until the person saves.
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "RecordForm.h"
#include "TeclasFechamentoTeste.h"
#include "frmPecaserv.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

class JanelaQueVolta : public BalcaoTeste {
protected:
    void SetUp() override {
        ASSERT_TRUE(GerenciadorJanelas::Gerenciado());
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    }
    // A menu entry chosen as a person chooses it: its menu opened by a click on the bar, then a
    // click on the entry.
    void MenuPelaMao(const char* entrada) {
        QAction* acao = janela->Menu(QString::fromLatin1(entrada));
        ASSERT_NE(acao, nullptr) << entrada;
        QMenuBar* barra = janela->menuBar();
        QMenu* menu = nullptr;
        for (QAction* titulo : barra->actions())
            if (titulo->menu() && titulo->menu()->actions().contains(acao)) menu = titulo->menu();
        ASSERT_NE(menu, nullptr) << entrada;
        Clica(barra, barra->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(Ate([menu] { return menu->isVisible(); }, 10000)) << "the menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(acao).center());
        QApplication::processEvents();
    }
    // From here on the program's boxes show on screen, and the person answers each once it is in
    // front with the keyboard, as a person sees it: by Return typed into it, or a click on its
    // button; its text kept in `vistas`.
    static void PessoaQueLe(RoteiroModal& roteiro, QStringList& vistas, bool peloTeclado) {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        const auto naFrente = [](QDialog* caixa) {
            QWidget* foco = QApplication::focusWidget();
            return caixa->isActiveWindow() && foco && caixa->isAncestorOf(foco);
        };
        for (int i = 0; i < 4; ++i)
            roteiro.Quando<QDialog>(QStringLiteral("box %1").arg(i), naFrente, [&vistas, peloTeclado](QDialog* caixa) {
                auto* m = qobject_cast<frmMsgErros*>(caixa);
                auto* q = qobject_cast<QMessageBox*>(caixa);
                vistas << (m ? m->labMsg->text() : q ? q->text() : QString::fromLatin1(caixa->metaObject()->className()));
                QAbstractButton* ok = m ? m->botOk : q ? q->button(QMessageBox::Ok) : nullptr;
                if (!peloTeclado && ok)
                    Clica(ok);
                else
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
    }
    // The window in use is `form` and the keyboard is in it, once the desktop has given it back.
    bool VoltouA(QWidget* form) {
        return Ate(
            [this, form] {
                Reativa();
                QWidget* foco = QApplication::focusWidget();
                return janela->isActiveWindow() && Ativo<QWidget>() == form && foco && form->isAncestorOf(foco);
            },
            10000);
    }
    void Fecha() {
        RespondeAsCaixas();
        GuardaMensagens(true);
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, JanelaQueVolta, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// A new order with no plate: its items entered by a click on the grid, its message answered by a
// click on OK, or by Tab from field to field and Return. The refusal is said once and the plate takes the keyboard; the plate typed and the items
// entered again, the order is stored under the number it was given.
TEST_P(JanelaQueVolta, RecusaAoEntrarNosItensEhDitaUmaVez) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Insere("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Km\") "
           "VALUES ('00000001', 'ABC1234', 1000)");
    const QString recusa = QStringLiteral("Veiculos do cliente não cadastrado");
    struct Caso {
        const char* nome;
        bool peloTab;
    };
    for (const Caso& c : {Caso{"a click on the items grid", false}, Caso{"Tab until the items grid", true}}) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        RoteiroModal pessoa;
        QStringList vistas;
        PessoaQueLe(pessoa, vistas, c.peloTab);
        MenuPelaMao("Menu_309(0)");
        auto* ordem = Ativo<frmOrd_serv>();
        ASSERT_NE(ordem, nullptr);
        ASSERT_TRUE(VoltouA(ordem));
        Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(ordem->vgSituacao(), SitIncluindo);
        const QString numero = Linha(ordem->txtCampoTab(0))->text();
        GListV* itens = ordem->Grid().value(0);
        QWidget* placa = ordem->txtCampoTab(1)->CtPriWidget();
        // Into the items as the person goes, the plate left empty.
        const auto entra = [&] {
            if (!c.peloTab) {
                // A new order's grid has no row yet: a click on its rows' area.
                Clica(itens->Lista()->viewport());
                return;
            }
            const qsizetype ditas = vistas.size();
            for (int i = 0; i < 60 && vistas.size() == ditas && ordem->vgSituacao() != SitVendo; ++i) {
                QWidget* foco = Foco();
                if (foco && itens->isAncestorOf(foco)) break;
                Tecla(Qt::Key_Tab);
            }
        };
        entra();
        ASSERT_TRUE(VoltouA(ordem)) << "the order's window never had the keyboard back";
        EXPECT_EQ(vistas, QStringList{recusa}) << "said once";
        EXPECT_EQ(Foco(), placa) << CadeiaDoFoco();
        EXPECT_EQ(ordem->vgSituacao(), SitIncluindo);
        EXPECT_EQ(Linhas("SELECT \"Código da os\" FROM \"Ordem de serviço\""), QStringList());

        // The plate typed where the keyboard is, and the items entered again: the order is stored.
        Escreve(QStringLiteral("ABC1234"));
        ClicaCampo(ordem->txtCampoTab(7));
        Escreve(QStringLiteral("12500"));
        // The entry date, filled with today by a click.
        ClicaCampo(ordem->txtCampoTab(13));
        entra();
        ASSERT_TRUE(VoltouA(ordem));
        EXPECT_EQ(vistas, QStringList{recusa}) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas("SELECT \"Código da os\" || '/' || \"Placa ou chassi\" FROM \"Ordem de serviço\""),
                  QStringList{numero + QStringLiteral("/ABC1234")});
        Fecha();
        Insere("DELETE FROM \"Ordem de serviço\"");
    }
}

// A saved part, the pencil down and one field changed; another document window opened from the
// menu and closed by Ctrl+F4. The part's window comes back with the keyboard in the changed field,
// still being edited, nothing of it stored; Ctrl+S then stores it. With the keyboard in the part's
// models grid before (the grid's new row clicked, the colours opened, the part's field clicked
// while they stay open), coming back must not enter that grid either.
TEST_P(JanelaQueVolta, EdicaoEmCursoSoSeGuardaAoSalvar) {
    CatalogoDoVeiculo();
    Insere("INSERT INTO \"Grupo\" (\"Descrição do grupo\") VALUES ('FILTROS')");
    Insere("INSERT INTO \"Subgrupo\" (\"Descrição do subgrupo\") VALUES ('OLEO')");
    Insere("INSERT INTO \"Subgrupo\" (\"Descrição do subgrupo\") VALUES ('AR')");
    struct Caso {
        const char* nome;
        bool gradeAntes;  // the models grid held the keyboard before
        int campo;        // the field changed
        QString digitado; // typed over it; empty: cleared
        const char* outra; // the other window's menu entry
        const char* sql;
        QString antes;
    };
    const char* const referencia = "SELECT \"Referência\" FROM \"Peças ou serviços\"";
    const char* const grupo = "SELECT COALESCE(\"Grupo\", '') FROM \"Peças ou serviços\"";
    const char* const subgrupo = "SELECT COALESCE(\"Subgrupo\", '') FROM \"Peças ou serviços\"";
    const QString pf200 = QStringLiteral("PF-200");
    const Caso casos[] = {
        {"Referência, the colours", false, frmPecaserv::CampoReferencia, QStringLiteral("PF-999"), "Menu_309(15)",
         referencia, pf200},
        {"Referência, the colours, the models grid before", true, frmPecaserv::CampoReferencia,
         QStringLiteral("PF-999"), "Menu_309(15)", referencia, pf200},
        {"Grupo cleared, the groups", false, frmPecaserv::CampoGrupo, QString(), "Menu_309(13)", grupo,
         QStringLiteral("FILTROS")},
        {"Grupo cleared, the groups, the models grid before", true, frmPecaserv::CampoGrupo, QString(),
         "Menu_309(13)", grupo, QStringLiteral("FILTROS")},
        {"Subgrupo, the subgroups", false, frmPecaserv::CampoSubgrupo, QStringLiteral("AR"), "Menu_309(14)",
         subgrupo, QStringLiteral("OLEO")},
        {"Subgrupo, the subgroups, the models grid before", true, frmPecaserv::CampoSubgrupo,
         QStringLiteral("AR"), "Menu_309(14)", subgrupo, QStringLiteral("OLEO")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Peças ou serviços\"");
        Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Referência\", "
               "\"Grupo\", \"Subgrupo\", \"Int~lan\") VALUES ('00000001', 'PEÇA', 'FILTRO', 'PF-200', 'FILTROS', "
               "'OLEO', 1)");
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        RoteiroModal pessoa;
        QStringList vistas;
        PessoaQueLe(pessoa, vistas, true);
        MenuPelaMao("Menu_309(7)");
        auto* pecas = Ativo<frmPecaserv>();
        ASSERT_NE(pecas, nullptr);
        ASSERT_TRUE(VoltouA(pecas));
        ASSERT_EQ(pecas->vgSituacao(), SitVendo);
        FormataCampos* campo = pecas->txtCampoTab(c.campo);
        if (c.gradeAntes) {
            GListV* modelos = pecas->Grid().value(0);
            ClicaCelula(modelos, modelos->ItemCount() - 1, 1);
            ASSERT_TRUE(modelos->isAncestorOf(Foco())) << CadeiaDoFoco();
            MenuPelaMao("Menu_309(15)");
            ASSERT_NE(Ativo<RecordForm>(), pecas);
            ClicaCampo(campo);
            ASSERT_TRUE(VoltouA(pecas));
        }
        Lapis();
        ClicaCampo(campo);
        ASSERT_EQ(Foco(), campo->CtPriWidget()) << CadeiaDoFoco();
        if (c.digitado.isEmpty())
            Tecla(Qt::Key_Delete);
        else
            Escreve(c.digitado);
        ASSERT_EQ(pecas->vgSituacao(), SitAlterando);

        MenuPelaMao(c.outra);
        auto* outra = Ativo<RecordForm>();
        ASSERT_NE(outra, nullptr);
        ASSERT_NE(outra, pecas);
        ASSERT_TRUE(VoltouA(outra));
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_TRUE(VoltouA(pecas)) << CadeiaDoFoco();
        QApplication::processEvents();
        EXPECT_EQ(vistas, QStringList());
        EXPECT_EQ(Linhas(c.sql), QStringList{c.antes}) << "stored without a save";
        EXPECT_EQ(pecas->vgSituacao(), SitAlterando);
        EXPECT_EQ(Linha(campo)->text(), c.digitado);
        EXPECT_EQ(Foco(), campo->CtPriWidget()) << CadeiaDoFoco();

        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Linhas(c.sql), QStringList{c.digitado}) << Todas().toStdString();
        EXPECT_EQ(pecas->vgSituacao(), SitVendo);
        Fecha();
    }
}

} // namespace
