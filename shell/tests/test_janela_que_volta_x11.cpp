// A window coming back moves nothing, on a real X display with a window manager that hands the
// activation back as a desktop does. A refusal said as the person enters a new order's items is
// said once: the message closing gives the keyboard to the refused plate, not to the grid it came
// from, whose entering would save (and refuse) again. A part's edit in progress stays an edit while
// another document window opens from the menu and closes: nothing is stored until the person saves.
// Two windows closed in turn leave the one in front active with the keyboard, and Tab from the
// toolbar goes into that window, never into one behind. A field the keyboard comes back to has
// its caret and selection as the person left them, in an edit and while viewing. The about box
// shows no stray line and Esc closes it.
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>

#include "BalcaoNaTela.h"
#include "BarraFerramentas.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "GradesCliente.h"
#include "RecordForm.h"
#include "SeletorOrdem.h"
#include "TeclasFechamentoTeste.h"
#include "frmClientes.h"
#include "frmFrm00604.h"
#include "frmFrm00608.h"
#include "frmPecaserv.h"
#include "frmSobre.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

// A text box as the person sees it: its text, where its caret stands and the other end of its
// selection (the caret's own place with none).
struct ComoEsta {
    QString texto;
    int caret = -1;
    int ancora = -1;

    static ComoEsta De(const QWidget* caixa) {
        if (auto* l = qobject_cast<const QLineEdit*>(caixa)) {
            const int caret = l->cursorPosition();
            const int outra = !l->hasSelectedText()          ? caret
                              : l->selectionStart() == caret ? l->selectionEnd()
                                                             : l->selectionStart();
            return {l->text(), caret, outra};
        }
        if (auto* m = qobject_cast<const QPlainTextEdit*>(caixa))
            return {m->toPlainText(), m->textCursor().position(), m->textCursor().anchor()};
        return {};
    }
    // The text once a letter typed replaces the selection, or lands at the caret.
    QString ComLetra(QChar letra) const {
        return texto.left(std::min(caret, ancora)) + letra + texto.mid(std::max(caret, ancora));
    }
    bool operator==(const ComoEsta&) const = default;
};

void PrintTo(const ComoEsta& c, std::ostream* os) {
    *os << '"' << c.texto.toStdString() << "\" caret " << c.caret << " anchor " << c.ancora;
}

class JanelaQueVolta : public BalcaoNaTela {
protected:
    // From here on the program's boxes show on screen, and the person answers each once it is in
    // front with the keyboard, as a person sees it: by Return typed into it, or a click on its
    // button; its text kept in `vistas`.
    static void PessoaQueLe(RoteiroModal& roteiro, QStringList& vistas, bool peloTeclado) {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        for (int i = 0; i < 4; ++i)
            roteiro.Quando<QDialog>(QStringLiteral("box %1").arg(i), NaFrente, [&vistas, peloTeclado](QDialog* caixa) {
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
    // ANA SILVA of the CENTRO, her car and its service order.
    void ClienteComOrdem() {
        Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Bairro\") "
               "VALUES ('00000001', 'ANA SILVA', 'CENTRO')");
        Insere("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Km\") "
               "VALUES ('00000001', 'ABC1234', 1000)");
        Insere("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Placa ou chassi\", \"Código do cliente\", "
               "\"Nome do cliente\", \"Km atual\", \"Data entrada\", \"Situação da os\") "
               "VALUES ('00000001', 'ABC1234', '00000001', 'ANA SILVA', 1000, '2024-03-15 00:00:00', 'ABERTA')");
    }
    // A click on the middle of a document window's title bar; of a minimised one, its icon.
    static void ClicaNoTitulo(QWidget* form) {
        QMdiSubWindow* sub = Abridores::SubJanela(form);
        ASSERT_NE(sub, nullptr);
        const QPoint p(sub->width() / 2, sub->isMinimized() ? sub->height() / 2 : form->y() / 2);
        QWidget* sob = QApplication::widgetAt(sub->mapToGlobal(p));
        ASSERT_TRUE(sob == sub || sub->isAncestorOf(sob)) << "the title bar is under another window";
        Clica(sub, p);
    }
    // A click into a note's text, before its character `posicao`.
    static void ClicaNoTexto(QPlainTextEdit* nota, int posicao) {
        QTextCursor c(nota->document());
        c.setPosition(posicao);
        Clica(nota->viewport(), nota->cursorRect(c).center());
    }
    // Minimised by its title-bar button, as the person does.
    static void Minimiza(QWidget* form) {
        BotaoDoTitulo(form, QStyle::SC_TitleBarMinButton);
        ASSERT_TRUE(Ate([form] { return Abridores::SubJanela(form)->isMinimized(); }, 10000));
    }
    // The window in use is the minimised `form`, the keyboard on its icon, once the desktop has
    // given it back.
    bool VoltouAMinimizada(QWidget* form) {
        QMdiSubWindow* sub = Abridores::SubJanela(form);
        return Ate(
            [this, form, sub] {
                Reativa();
                return janela->isActiveWindow() && Ativo<QWidget>() == form && sub->isMinimized() &&
                       QApplication::focusWidget() == sub;
            },
            10000);
    }
    // The toolbar's search box (the order selector), clicked into.
    void ClicaNaBusca() {
        QLineEdit* busca = janela->Barra()->Seletor()->Campo();
        Clica(busca, QPoint(6, busca->height() / 2));
        ASSERT_EQ(Foco(), busca) << CadeiaDoFoco();
    }
    // Clientes on its saved customer, the pencil down, then the service order, the incoming
    // invoice and the receivables' settlement opened from the menu; the settlement closed by its
    // "Fecha" and the invoice by Ctrl+F4.
    void DuasFechadasEmSeguida(frmClientes*& clientes, frmOrd_serv*& ordem) {
        MenuPelaMao("Menu_309(4)");
        clientes = Ativo<frmClientes>();
        ASSERT_NE(clientes, nullptr);
        ASSERT_TRUE(VoltouA(clientes));
        Lapis();
        MenuPelaMao("Menu_309(0)");
        ordem = Ativo<frmOrd_serv>();
        ASSERT_NE(ordem, nullptr);
        ASSERT_TRUE(VoltouA(ordem));
        MenuPelaMao("Menu_309(1)");
        QWidget* nota = Ativo<QWidget>();
        ASSERT_NE(nota, ordem);
        ASSERT_TRUE(VoltouA(nota));
        MenuPelaMao("Menu_580(1)");
        QWidget* baixa = Ativo<QWidget>();
        ASSERT_NE(baixa, nota);
        ASSERT_TRUE(VoltouA(baixa));
        auto* fecha = baixa->findChild<GBotao*>(QStringLiteral("botCancela"));
        ASSERT_NE(fecha, nullptr);
        Clica(fecha);
        ASSERT_TRUE(VoltouA(nota)) << CadeiaDoFoco();
        Tecla(Qt::Key_F4, Qt::ControlModifier);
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
        FechaTudo();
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
        FechaTudo();
    }
}


// Clientes on a saved customer with the pencil down, the service order in front, then the
// incoming invoice and the receivables' settlement: the settlement closed by its "Fecha", the
// invoice by Ctrl+F4. The order is the window in use with the keyboard on its own control, and
// what the person types next (Tab, Tab, a Km, Ctrl+S) lands in the order: the customer behind
// keeps its name, on screen and stored.
TEST_P(JanelaQueVolta, DuasFechadasDeixamOTecladoNaJanelaDaFrente) {
    ClienteComOrdem();
    frmClientes* clientes = nullptr;
    frmOrd_serv* ordem = nullptr;
    DuasFechadasEmSeguida(clientes, ordem);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(VoltouA(ordem)) << "the order in front, without the keyboard: " << CadeiaDoFoco();
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Escreve(QStringLiteral("47000"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Ativo<QWidget>(), ordem) << CadeiaDoFoco();
    EXPECT_FALSE(clientes->isAncestorOf(Foco())) << CadeiaDoFoco();
    EXPECT_EQ(Linha(clientes->txtCampoTab(frmClientes::CpNome))->text(), QStringLiteral("ANA SILVA"));
    EXPECT_EQ(clientes->vgSituacao(), SitVendo);
    EXPECT_EQ(Linhas("SELECT \"Nome do cliente\" FROM \"Clientes\""), QStringList{QStringLiteral("ANA SILVA")});
    FechaTudo();
}

// The keyboard clicked into the toolbar's search box with the order in front and Clientes
// behind: Tab goes to the order, never into Clientes, and nothing typed next lands there. The
// order in front after two windows closed in turn, or minimised and chosen again by Ctrl+F6.
TEST_P(JanelaQueVolta, TabDaBuscaVaiParaAJanelaDaFrente) {
    ClienteComOrdem();
    for (const bool minimizada : {false, true}) {
        SCOPED_TRACE(minimizada ? "the order minimised and chosen again"
                                : "the order left in front by two windows closed");
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        frmClientes* clientes = nullptr;
        frmOrd_serv* ordem = nullptr;
        if (minimizada) {
            MenuPelaMao("Menu_309(4)");
            clientes = Ativo<frmClientes>();
            ASSERT_NE(clientes, nullptr);
            MenuPelaMao("Menu_309(0)");
            ordem = Ativo<frmOrd_serv>();
            ASSERT_NE(ordem, nullptr);
            ASSERT_TRUE(VoltouA(ordem));
            // Minimised, it leaves the keyboard to Clientes; Ctrl+F6 takes it back, minimised.
            Minimiza(ordem);
            ASSERT_TRUE(VoltouA(clientes)) << CadeiaDoFoco();
            Tecla(Qt::Key_F6, Qt::ControlModifier);
            ASSERT_TRUE(VoltouAMinimizada(ordem)) << CadeiaDoFoco();
        } else {
            DuasFechadasEmSeguida(clientes, ordem);
            if (HasFatalFailure()) return;
        }
        QWidget* deixado = Foco();
        ClicaNaBusca();
        if (HasFatalFailure()) return;
        Tecla(Qt::Key_Tab);
        // Back on the control the order last held.
        EXPECT_EQ(Foco(), deixado) << CadeiaDoFoco();
        Escreve(QStringLiteral("47000"));
        EXPECT_EQ(Ativo<QWidget>(), ordem) << CadeiaDoFoco();
        QWidget* foco = Foco();
        EXPECT_TRUE(foco && (foco == Abridores::SubJanela(ordem) || ordem->isAncestorOf(foco))) << CadeiaDoFoco();
        EXPECT_EQ(Linha(clientes->txtCampoTab(frmClientes::CpNome))->text(), QStringLiteral("ANA SILVA"));
        EXPECT_EQ(clientes->vgSituacao(), SitVendo);
        FechaTudo();
    }
}

// Clientes, the service order, the receivables' settlement and the incoming invoice opened in turn
// from the menu. The invoice, minimised by its title-bar button, hands the activation and the
// keyboard to the settlement in front, on the control it held: what is typed lands there, and
// Ctrl+I starts no invoice out of sight. The settlement made active again by a click on its title
// bar and closed (Esc, its "Fecha", Ctrl+F4, the title-bar X): the order in front takes the
// keyboard on the control it held, not the minimised invoice; Ctrl+I, Tab, Tab and a Km start an
// order there, and no invoice is begun or stored.
TEST_P(JanelaQueVolta, MinimizadaNaoTomaOTecladoDaJanelaDaFrente) {
    ClienteComOrdem();
    struct Fechamento {
        const char* nome;
        void (*fecha)(QWidget* baixa);
    };
    const Fechamento fechamentos[] = {
        {"Esc", [](QWidget*) { Tecla(Qt::Key_Escape); }},
        {"its Fecha", [](QWidget* baixa) { Clica(baixa->findChild<GBotao*>(QStringLiteral("botCancela"))); }},
        {"Ctrl+F4", [](QWidget*) { Tecla(Qt::Key_F4, Qt::ControlModifier); }},
        {"the title-bar X", [](QWidget* baixa) { FechaPeloTitulo(baixa); }},
    };
    for (const Fechamento& f : fechamentos) {
        SCOPED_TRACE(f.nome);
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        ASSERT_NE(AbrePelaMao<frmClientes>("Menu_309(4)"), nullptr);
        auto* ordem = AbrePelaMao<frmOrd_serv>("Menu_309(0)");
        ASSERT_NE(ordem, nullptr);
        QWidget* naOrdem = Foco();
        auto* baixa = AbrePelaMao<frmFrm00604>("Menu_580(1)");
        ASSERT_NE(baixa, nullptr);
        QLineEdit* naBaixa = Linha(baixa->Campo(frmFrm00604::CpCliente));
        ASSERT_EQ(Foco(), naBaixa) << CadeiaDoFoco();
        auto* nota = AbrePelaMao<frmFrm00608>("Menu_309(1)");
        ASSERT_NE(nota, nullptr);

        Minimiza(nota);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(VoltouA(baixa)) << CadeiaDoFoco();
        EXPECT_EQ(Foco(), naBaixa) << CadeiaDoFoco();
        // The customer's code typed: the field looks her up.
        Escreve(QStringLiteral("1"));
        EXPECT_TRUE(naBaixa->text().contains(QStringLiteral("00000001"))) << naBaixa->text().toStdString();
        Tecla(Qt::Key_I, Qt::ControlModifier);
        EXPECT_NE(nota->vgSituacao(), SitIncluindo);

        ClicaNoTitulo(baixa);
        ASSERT_TRUE(VoltouA(baixa)) << CadeiaDoFoco();
        f.fecha(baixa);
        ASSERT_TRUE(VoltouA(ordem)) << "not the order in front: " << CadeiaDoFoco();
        EXPECT_EQ(Foco(), naOrdem) << CadeiaDoFoco();
        Tecla(Qt::Key_I, Qt::ControlModifier);
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Tab);
        Escreve(QStringLiteral("47000"));
        EXPECT_EQ(Ativo<QWidget>(), ordem) << CadeiaDoFoco();
        EXPECT_TRUE(ordem->isAncestorOf(Foco())) << CadeiaDoFoco();
        EXPECT_EQ(ordem->vgSituacao(), SitIncluindo);
        EXPECT_TRUE(Abridores::SubJanela(nota)->isMinimized());
        EXPECT_EQ(nota->vgSituacao(), SitVendo);
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Nota de entrada\""), QStringList{QStringLiteral("0")});
        FechaTudo();
    }
}

// A minimised window takes the keyboard only by the person's choice: Clientes and the incoming
// invoice open, the invoice minimised by its title-bar button leaves Clientes active with the
// keyboard; Ctrl+Tab, Ctrl+F6 or a click on its icon make the minimised invoice the window in use,
// the keyboard on its icon; chosen again from the menu it is the window in use; and once Clientes
// closes, it is the only one left and takes the keyboard.
TEST_P(JanelaQueVolta, MinimizadaSoTomaOTecladoPorEscolha) {
    struct Escolha {
        const char* nome;
        std::function<void(QWidget* nota)> faz;
    };
    const Escolha escolhas[] = {
        {"Ctrl+Tab", [](QWidget*) { Tecla(Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+F6", [](QWidget*) { Tecla(Qt::Key_F6, Qt::ControlModifier); }},
        {"a click on its icon", [](QWidget* nota) { ClicaNoTitulo(nota); }},
        {"the menu", [this](QWidget*) { MenuPelaMao("Menu_309(1)"); }},
        {"Clientes closed by Ctrl+F4", [](QWidget*) { Tecla(Qt::Key_F4, Qt::ControlModifier); }},
    };
    for (const Escolha& e : escolhas) {
        SCOPED_TRACE(e.nome);
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        auto* clientes = AbrePelaMao<frmClientes>("Menu_309(4)");
        ASSERT_NE(clientes, nullptr);
        auto* nota = AbrePelaMao<frmFrm00608>("Menu_309(1)");
        ASSERT_NE(nota, nullptr);
        Minimiza(nota);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(VoltouA(clientes)) << CadeiaDoFoco();
        e.faz(nota);
        if (HasFatalFailure()) return;
        if (Abridores::SubJanela(nota)->isMinimized())
            EXPECT_TRUE(VoltouAMinimizada(nota)) << CadeiaDoFoco();
        else
            EXPECT_TRUE(VoltouA(nota)) << CadeiaDoFoco();
        FechaTudo();
    }
}

// Where the person left the keyboard, then a window coming back: the closing question answered
// Cancelar (Ctrl+F4, Esc), a click on the window's own title bar, Ctrl+Tab or Ctrl+F6 to the
// other window and back, another window opened from the menu and closed, the window chosen again
// from the menu, minimised and restored by its title-bar buttons, Alt pressed twice, the about
// box. The places: a field typed over (Clientes' name, a part's description), its last letter
// selected; a field reached while viewing by Tab round the whole window; a cell of a grid view's
// third column; a vehicle's note typed on in Clientes' grid, the caret taken back to its middle. The
// keyboard is back there, the box's caret and selection or the grid's cell as left, so the next
// letter replaces only what was selected or lands at the caret; nothing is stored until the person
// saves, and the save stores what was typed.
TEST_P(JanelaQueVolta, VoltaOndeOTecladoFoiDeixado) {
    ClienteComOrdem();
    CatalogoDoVeiculo();
    Insere("UPDATE \"Veiculos do cliente\" SET \"Marca\" = 'FIAT', \"Modelo\" = 'UNO', \"Ano\" = 2010, "
           "\"Cor\" = 'AZUL', \"Combustível\" = 'FLEX', \"Obs\" = 'REVISA'");
    // A customer is saved with its kind of person.
    Insere("UPDATE \"Clientes\" SET \"Tipo de pessoa\" = 'FÍSICA'");
    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Int~lan\") "
           "VALUES ('00000001', 'PEÇA', 'FILTRO', 1)");
    constexpr int kCelulaGrade = -1, kObsDoVeiculo = -2;
    struct Lugar {
        const char* nome;
        const char* menu;
        int campo;     // the field left, or kCelulaGrade, or kObsDoVeiculo
        bool editando; // the pencil down and the box typed in; else only viewed
        QString texto; // the box's text as left
        const char* sql;
        const char* repoe; // what the person's save changed put back
    };
    const Lugar lugares[] = {
        {"Clientes, name typed over", "Menu_309(4)", frmClientes::CpNome, true, QStringLiteral("ANA SILVAX"),
         "SELECT \"Nome do cliente\" FROM \"Clientes\"",
         "UPDATE \"Clientes\" SET \"Nome do cliente\" = 'ANA SILVA'"},
        {"Peças, description typed over", "Menu_309(7)", frmPecaserv::CampoDescricao, true,
         QStringLiteral("FILTROX"), "SELECT \"Descrição\" FROM \"Peças ou serviços\"",
         "UPDATE \"Peças ou serviços\" SET \"Descrição\" = 'FILTRO'"},
        {"Clientes viewed, Bairro reached by Tab round the window", "Menu_309(4)", frmClientes::CpBairro,
         false, QStringLiteral("CENTRO"), "SELECT \"Bairro\" FROM \"Clientes\"", nullptr},
        {"Peças in grid view, a cell of its third column", "Menu_309(7)", kCelulaGrade, false, QString(),
         nullptr, nullptr},
        {"Clientes, a vehicle's note typed on, the caret in its middle", "Menu_309(4)", kObsDoVeiculo, true,
         QStringLiteral("REVISAR"), "SELECT \"Obs\" FROM \"Veiculos do cliente\"",
         "UPDATE \"Veiculos do cliente\" SET \"Obs\" = 'REVISA'"},
    };
    struct Volta {
        const char* nome;
        std::function<void(RecordForm* form, RecordForm* outra, const char* menu)> faz;
        // The person's own move out of a grid's row, kept for fields alone: Esc in a cell drops its
        // edit, and a click into another window leaves the row, which the grid stores.
        bool saiDaLinha = false;
    };
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    const auto cancela = [this, &vistas, &botoes](Qt::Key tecla, Qt::KeyboardModifiers mod) {
        RoteiroModal pessoa;
        botoes = {QMessageBox::Cancel};
        PessoaNasCaixas(pessoa, vistas, botoes, 1);
        Tecla(tecla, mod);
        EXPECT_TRUE(Ate([&pessoa] { return pessoa.Faltam().isEmpty(); }, 10000)) << "no question was asked";
    };
    const auto idaEVolta = [this](Qt::Key tecla, RecordForm* form, RecordForm* outra) {
        Tecla(tecla, Qt::ControlModifier);
        ASSERT_TRUE(VoltouA(outra)) << CadeiaDoFoco();
        Tecla(tecla, Qt::ControlModifier);
    };
    const Volta voltas[] = {
        {"Ctrl+F4 answered Cancelar",
         [&](RecordForm*, RecordForm*, const char*) { cancela(Qt::Key_F4, Qt::ControlModifier); }},
        {"Esc answered Cancelar",
         [&](RecordForm*, RecordForm*, const char*) { cancela(Qt::Key_Escape, Qt::NoModifier); }, true},
        {"a click on its title bar", [](RecordForm* form, RecordForm*, const char*) { ClicaNoTitulo(form); }},
        {"Ctrl+Tab away and back",
         [&](RecordForm* form, RecordForm* outra, const char*) { idaEVolta(Qt::Key_Tab, form, outra); }},
        {"Ctrl+F6 away and back",
         [&](RecordForm* form, RecordForm* outra, const char*) { idaEVolta(Qt::Key_F6, form, outra); }},
        {"another window opened from the menu and closed by Ctrl+F4",
         [this](RecordForm* form, RecordForm*, const char*) {
             MenuPelaMao("Menu_309(13)");
             auto* grupo = Ativo<RecordForm>();
             ASSERT_NE(grupo, form);
             ASSERT_TRUE(VoltouA(grupo)) << CadeiaDoFoco();
             Tecla(Qt::Key_F4, Qt::ControlModifier);
         }},
        {"the other window clicked, then this one chosen again from the menu",
         [this](RecordForm*, RecordForm* outra, const char* menu) {
             ClicaNoTitulo(outra);
             ASSERT_TRUE(VoltouA(outra)) << CadeiaDoFoco();
             MenuPelaMao(menu);
         },
         true},
        {"minimised and restored by its title-bar buttons",
         [](RecordForm* form, RecordForm*, const char*) {
             BotaoDoTitulo(form, QStyle::SC_TitleBarMinButton);
             ASSERT_TRUE(Ate([form] { return Abridores::SubJanela(form)->isMinimized(); }, 10000));
             BotaoDoTitulo(form, QStyle::SC_TitleBarNormalButton);
             ASSERT_TRUE(Ate([form] { return !Abridores::SubJanela(form)->isMinimized(); }, 10000));
         }},
        {"Alt pressed twice",
         [](RecordForm*, RecordForm*, const char*) {
             Tecla(Qt::Key_Alt);
             Tecla(Qt::Key_Alt);
         }},
        {"the about box, closed by Esc",
         [this](RecordForm*, RecordForm*, const char*) {
             RoteiroModal pessoa;
             pessoa.Quando<frmSobre>(QStringLiteral("Esc in the about box"), NaFrente, [](frmSobre* sobre) {
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                 QApplication::processEvents();
                 if (!sobre->isVisible()) return;
                 ADD_FAILURE() << "Esc left the about box open";
                 sobre->reject();
             });
             MenuPelaMao("Menu_Sobre");
             EXPECT_TRUE(Ate([&pessoa] { return pessoa.Faltam().isEmpty(); }, 10000));
         }},
    };
    for (const Lugar& l : lugares)
        for (const Volta& v : voltas) {
            if (!l.editando && QByteArray(v.nome).contains("Cancelar")) continue;
            if (l.campo == kObsDoVeiculo && v.saiDaLinha) continue;
            SCOPED_TRACE(std::string(l.nome) + ", " + v.nome);
            ASSERT_TRUE(AtivaNoDesktop(janela.get()));
            MenuPelaMao("Menu_309(15)");
            auto* outra = Ativo<RecordForm>();
            ASSERT_NE(outra, nullptr);
            MenuPelaMao(l.menu);
            auto* form = Ativo<RecordForm>();
            ASSERT_NE(form, nullptr);
            ASSERT_NE(form, outra);
            ASSERT_TRUE(VoltouA(form));
            ASSERT_EQ(form->vgSituacao(), SitVendo);
            if (l.campo == kCelulaGrade) {
                if (!form->vgEmBrowse()) Tecla(Qt::Key_F9);
                ASSERT_TRUE(form->vgEmBrowse());
                ClicaCelula(form->grdBrowse(), 0, 3);
                ASSERT_EQ(form->grdBrowse()->Col(), 3);
                QWidget* celula = Foco();
                v.faz(form, outra, l.menu);
                if (HasFatalFailure()) return;
                ASSERT_TRUE(VoltouA(form)) << CadeiaDoFoco();
                QApplication::processEvents();
                EXPECT_EQ(Foco(), celula) << CadeiaDoFoco();
                EXPECT_EQ(form->grdBrowse()->Col(), 3);
                EXPECT_EQ(form->grdBrowse()->Row(), 0);
                Tecla(Qt::Key_F9);
                FechaTudo();
                continue;
            }
            if (l.editando) Lapis();
            const QStringList guardado = Linhas(l.sql);
            QWidget* caixa = nullptr;
            if (l.campo == kObsDoVeiculo) {
                // The note lies past the grid's right edge: Tab from the last cell in view brings it
                // in, then a double click opens it.
                QTabBar* abas = static_cast<frmClientes*>(form)->Tabs()->tabBar();
                Clica(abas, abas->tabRect(clientes::GradeVeiculos).center());
                GListV* veiculos = form->Grid().value(clientes::GradeVeiculos);
                ClicaCelula(veiculos, 0, 8);
                Tecla(Qt::Key_Tab);
                ClicaCelula(veiculos, 0, 9, true);
                caixa = qobject_cast<QPlainTextEdit*>(Foco());
                ASSERT_NE(caixa, nullptr) << CadeiaDoFoco();
                // "REVISA" typed on to "REVISAR", the caret clicked back into it: "REVIS|AR" (the
                // arrows go from cell to cell).
                auto* nota = static_cast<QPlainTextEdit*>(caixa);
                ClicaNoTexto(nota, 6);
                Escreve(QStringLiteral("R"));
                ClicaNoTexto(nota, 5);
                ASSERT_EQ(ComoEsta::De(nota), (ComoEsta{QStringLiteral("REVISAR"), 5, 5}));
            } else {
                FormataCampos* campo = form->txtCampoTab(l.campo);
                caixa = Linha(campo);
                ClicaCampo(campo);
                ASSERT_EQ(Foco(), caixa) << CadeiaDoFoco();
                if (!l.editando)
                    for (int i = 0; i < 80; ++i) {
                        Tecla(Qt::Key_Tab);
                        if (Foco() == caixa) break;
                    }
                ASSERT_EQ(Foco(), caixa) << CadeiaDoFoco();
                Tecla(Qt::Key_End);
                if (l.editando) Escreve(QStringLiteral("X"));
                Tecla(Qt::Key_Left, Qt::ShiftModifier);
            }
            const ComoEsta deixado = ComoEsta::De(caixa);
            ASSERT_EQ(deixado.texto, l.texto);

            v.faz(form, outra, l.menu);
            if (HasFatalFailure()) return;
            ASSERT_TRUE(VoltouA(form)) << CadeiaDoFoco();
            QApplication::processEvents();
            EXPECT_EQ(Foco(), caixa) << CadeiaDoFoco();
            EXPECT_EQ(ComoEsta::De(caixa), deixado);
            if (l.editando) {
                Escreve(QStringLiteral("Q"));
                const QString esperado = deixado.ComLetra(u'Q');
                EXPECT_EQ(ComoEsta::De(caixa).texto, esperado);
                EXPECT_NE(form->vgSituacao(), SitVendo) << "no longer being edited";
                EXPECT_EQ(Linhas(l.sql), guardado) << "stored without a save";
                Tecla(Qt::Key_S, Qt::ControlModifier);
                EXPECT_EQ(Linhas(l.sql), QStringList{esperado});
                Insere(l.repoe);
            }
            EXPECT_EQ(Linhas(l.sql), guardado);
            FechaTudo();
        }
}

// Ajuda > Sobre, chosen from the menu: its lines name the program, say what it is for and give
// its version, with no stray line; Esc closes it as Return does.
TEST_P(JanelaQueVolta, SobreFechaComEscSemLinhaSolta) {
    for (const Qt::Key tecla : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(QKeySequence(tecla).toString().toStdString());
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        RoteiroModal pessoa;
        QStringList linhas;
        bool ficou = false;
        pessoa.Quando<frmSobre>(
            QStringLiteral("a key in the about box"), NaFrente,
            [&](frmSobre* sobre) {
                linhas = sobre->Texto().split(u'\n');
                QTest::keyClick(QApplication::focusWidget(), tecla);
                QApplication::processEvents();
                ficou = sobre->isVisible();
                if (ficou) sobre->reject();
            });
        MenuPelaMao("Menu_Sobre");
        ASSERT_TRUE(Ate([&pessoa] { return pessoa.Faltam().isEmpty(); }, 10000));
        EXPECT_FALSE(ficou) << "the key left the about box open";
        EXPECT_FALSE(linhas.contains(QStringLiteral("*"))) << linhas.join(u'|').toStdString();
        EXPECT_FALSE(linhas.contains(QString())) << linhas.join(u'|').toStdString();
        EXPECT_EQ(linhas.value(0), CarregaResString(1020));
        EXPECT_TRUE(linhas.contains(CarregaResString(8000)));
        EXPECT_EQ(linhas.value(linhas.size() - 1), CarregaResString(8015) + VersaoPrograma());
        EXPECT_TRUE(AtivaNoDesktop(janela.get()));
    }
}

} // namespace
