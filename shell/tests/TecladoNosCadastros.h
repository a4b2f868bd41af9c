#pragma once
// The record forms by the keyboard alone: Tab from a form's first field reaches each of its grids,
// and what is typed there is stored; Insert starts a new record, outside the grids; a field the
// person leaves empty stays empty when a message about it gives the keyboard back.
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "MenusZORV.h"
#include "RecordForm.h"
#include "RoteiroModal.h"
#include "frmMsgErros.h"
#include "frmPecaserv.h"

namespace zorv::teste {

class TecladoNosCadastros : public BalcaoTeste {
protected:
    static constexpr int kTextoDescartaTeclado = 1002;
    // The page of a tab control that holds the grid, null when none does.
    static QWidget* PaginaDa(GListV* grade, QTabWidget*& abas) {
        for (QWidget* p = grade; p; p = p->parentWidget())
            if ((abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                    : nullptr)) &&
                abas->indexOf(p) >= 0)
                return p;
        abas = nullptr;
        return nullptr;
    }
    // The form's first field in its tab order that takes the keys now.
    static FormataCampos* PrimeiroCampo(RecordForm* f) {
        for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
            if (!f->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
                !(w->focusPolicy() & Qt::TabFocus))
                continue;
            for (int i = 0; i < f->txtCp().size(); ++i)
                if (f->txtCp().at(i) == w) return f->txtCampoTab(i);
        }
        return nullptr;
    }
    // Tab pressed until the keys are in the grid, at most `vezes` times; on the tab bar of the
    // grid's tabs, Right until its page shows. The controls passed, for a failure to print.
    static bool TabAte(GListV* grade, int vezes, QStringList& caminho) {
        QTabWidget* abas = nullptr;
        QWidget* pagina = PaginaDa(grade, abas);
        for (int i = 0; i < vezes; ++i) {
            if (abas && Foco() == abas->tabBar())
                for (int k = 0; k < abas->count() && abas->currentWidget() != pagina; ++k) {
                    Tecla(Qt::Key_Right);
                    caminho << QStringLiteral("Right");
                }
            Tecla(Qt::Key_Tab);
            caminho << NomeFoco();
            if (grade->isAncestorOf(Foco())) return true;
        }
        return false;
    }
    // The document windows shown.
    int Abertas() const {
        QApplication::processEvents();
        int n = 0;
        for (QMdiSubWindow* s : janela->AreaMDI()->subWindowList())
            n += s->isVisible() ? 1 : 0;
        return n;
    }
};

// Every record form of the menus with grids, on a stored record (or, for one that opens on a new
// record, with its first field typed): for each grid, a click in the first field and Tab, again
// and again (through the grids before it, and with Right on the tabs' bar to the grid's page),
// bring the keys into the grid.
TEST_P(TecladoNosCadastros, TabDoPrimeiroCampoChegaACadaGrade) {
    // The row each form's table gets before the form opens, by table.
    const QMap<QString, const char*> linhas{
        {QStringLiteral("Ordem de serviço"),
         "INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001')"},
        {QStringLiteral("Nota de entrada"),
         "INSERT INTO \"Nota de entrada\" (\"Código da entrada\") VALUES ('00000001')"},
        {QStringLiteral("Orçamento"),
         "INSERT INTO \"Orçamento\" (\"Código do orçamento\") VALUES ('00000001')"},
        {QStringLiteral("Clientes"),
         "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')"},
        {QStringLiteral("Fornecedores"),
         "INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
         "VALUES ('0000001', 'BETA')"},
        {QStringLiteral("Peças ou serviços"),
         "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Int~lan\") "
         "VALUES ('00000001', 'FILTRO', 1)"},
        {QStringLiteral("Marca do veiculo"),
         "INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')"},
        {QStringLiteral("Contas a receber"),
         "INSERT INTO \"Contas a receber\" (\"Código conta receber\") VALUES ('00000001')"},
    };
    resposta = RESPOSTA_NAO;
    int grades = 0;
    for (const ItemMenu& item : TabelaMenus()) {
        if (item.acao != AcaoMenu::Registro) continue;
        SCOPED_TRACE(item.nome);
        Menu(item.nome);
        auto* f = Ativo<RecordForm>();
        const bool comGrades = f && !f->Grid().isEmpty();
        if (comGrades) {
            const QString tabela = f->vgIdentTab();
            ASSERT_TRUE(linhas.contains(tabela)) << "no row for " << tabela.toStdString();
            // Reopened on its stored row.
            janela->AreaMDI()->closeAllSubWindows();
            QApplication::processEvents();
            Insere(linhas.value(tabela));
            Menu(item.nome);
            f = Ativo<RecordForm>();
            ASSERT_NE(f, nullptr);
            for (GListV* g : f->Grid()) {
                FormataCampos* campo = PrimeiroCampo(f);
                ASSERT_NE(campo, nullptr) << g->objectName().toStdString();
                ClicaCampo(campo);
                if (f->vgSituacao() == SitIncluindo) Escreve(QStringLiteral("VW"));
                QStringList caminho{NomeFoco()};
                EXPECT_TRUE(TabAte(g, 80, caminho))
                    << f->objectName().toStdString() << ' ' << g->objectName().toStdString() << ": "
                    << caminho.join(u' ').toStdString() << '\n'
                    << Todas().toStdString();
                ++grades;
            }
        }
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
    EXPECT_GE(grades, 14);
}

// From a new customer's last field Tab goes on to the tabs below: the list buttons beside the
// state and the kind of person are reached through their fields (F4), not by Tab.
TEST_P(TecladoNosCadastros, TabDoCelularVaiParaAsAbas) {
    Menu("Menu_309(4)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    ClicaCampo(f->txtCampoTab(10));
    ASSERT_EQ(Foco(), f->txtCampoTab(10)->CtPriWidget());
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(qobject_cast<QTabBar*>(Foco())) << NomeFoco().toStdString();
}

// A customer's vehicle typed by the keyboard alone: Tab from the customer's fields into the
// vehicles grid, the vehicle's cells typed with Tab between them, Enter and Down. The customer is
// a new one, typed first (the Tab into the grid stores it), or one already stored.
TEST_P(TecladoNosCadastros, VeiculoDigitadoDepoisDoTabGuardado) {
    struct Caso {
        const char* nome;
        bool novo;
    };
    const Caso casos[] = {{"new customer", true}, {"stored customer", false}};
    CatalogoDoVeiculo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Veiculos do cliente\"");
        Insere("DELETE FROM \"Clientes\"");
        if (!c.novo)
            Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES "
                   "('00000007', 'ANA')");
        Menu("Menu_309(4)");
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (c.novo) {
            Tecla(Qt::Key_I, Qt::ControlModifier);
            // The kind of person, then the name: the code, never typed, is passed by.
            ASSERT_EQ(Foco(), f->txtCampoTab(12)->CtPriWidget()) << NomeFoco().toStdString();
            Tecla(Qt::Key_Tab);
            Escreve(QStringLiteral("ANA"));
        } else {
            ClicaCampo(PrimeiroCampo(f));
        }
        GListV* veiculos = f->Grid().value(0);
        QStringList caminho{NomeFoco()};
        ASSERT_TRUE(TabAte(veiculos, 40, caminho)) << caminho.join(u' ').toStdString() << '\n'
                                                   << Todas().toStdString();
        const QStringList celulas{
            QStringLiteral("ABC1234"), QStringLiteral("FIAT"), QStringLiteral("UNO"),
            QStringLiteral("2010"),    QStringLiteral("2011"), QStringLiteral("AZUL"),
            QStringLiteral("12500"),   QStringLiteral("GNV"),  QStringLiteral("TROCAR OLEO")};
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(celulas[i]);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(
            Linhas("SELECT v.\"Placa ou chassi\" || '/' || v.\"Marca\" || '/' || v.\"Modelo\" || '/' || "
                   "v.\"Ano\" || '/' || v.\"Km\" || '/' || c.\"Nome do cliente\" "
                   "FROM \"Veiculos do cliente\" v JOIN \"Clientes\" c "
                   "ON c.\"Código do cliente\" = v.\"Código do cliente\""),
            QStringList{QStringLiteral("ABC1234/FIAT/UNO/2010/12500/ANA")});
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
}

// Insert starts a new colour however the colour on screen came to be stored or left: the colour
// typed after it is stored too.
TEST_P(TecladoNosCadastros, InsertComecaRegistroNovoDepoisDeGravar) {
    struct Caso {
        const char* nome;
        std::function<void()> antes; // with AZUL typed into the new colour
    };
    const Caso casos[] = {
        {"saved by Ctrl+S", [] { Tecla(Qt::Key_S, Qt::ControlModifier); }},
        {"saved by leaving the field", [] { Tecla(Qt::Key_Tab); }},
        {"saved by the toolbar", [this] { Clica(janela->Barra()->Botao(CmdSalva)); }},
        {"cancelled by Ctrl+A", [] { Tecla(Qt::Key_A, Qt::ControlModifier); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Cor\"");
        Menu("Menu_309(15)");
        auto* cores = Ativo<RecordForm>();
        ASSERT_NE(cores, nullptr);
        Escreve(QStringLiteral("AZUL"));
        c.antes();
        ASSERT_EQ(cores->vgSituacao(), SitVendo) << Todas().toStdString();
        // The cancel asked whether to discard the colour; nothing else spoke.
        caixas.removeAll(QStringLiteral("292 ") + CarregaResString(kTextoDescartaTeclado));
        Tecla(Qt::Key_Insert);
        EXPECT_EQ(cores->vgSituacao(), SitIncluindo);
        EXPECT_EQ(Foco(), cores->txtCampoTab(0)->CtPriWidget()) << NomeFoco().toStdString();
        Escreve(QStringLiteral("PRETO"));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        const QString azul = QString::fromLatin1(QByteArray(c.nome).startsWith("cancelled") ? "" : "AZUL,");
        EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1").join(u','),
                  azul + QStringLiteral("PRETO"));
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
}

// A new colour or part saved by the toolbar's button, by the menu entry or by Ctrl+S, with the
// customers open behind: the keyboard stays in the window it saved, where Tab goes on inside it,
// and Ctrl+F4 closes it and gives the keyboard back to the customers.
TEST_P(TecladoNosCadastros, SalvoOTecladoFicaNaJanela) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    const std::function<void()> barra = [this] { Clica(janela->Barra()->Botao(CmdSalva)); };
    const std::function<void()> menu = [this] { Menu("Menu_Salva"); };
    const std::function<void()> ctrlS = [] { Tecla(Qt::Key_S, Qt::ControlModifier); };
    const struct {
        const char* nome;
        const char* entrada;
        int campo;
        const char* texto;
        const char* sql;
        const std::function<void()>& salva;
    } casos[] = {
        {"colour, toolbar", "Menu_309(15)", 0, "VERDE", "SELECT \"Descrição da cor\" FROM \"Cor\"", barra},
        {"colour, menu", "Menu_309(15)", 0, "PRETO", "SELECT \"Descrição da cor\" FROM \"Cor\"", menu},
        {"colour, Ctrl+S", "Menu_309(15)", 0, "ROXO", "SELECT \"Descrição da cor\" FROM \"Cor\"", ctrlS},
        {"part, toolbar", "Menu_309(7)", frmPecaserv::CampoDescricao, "FILTRO",
         "SELECT \"Descrição\" FROM \"Peças ou serviços\"", barra},
    };
    Menu("Menu_309(4)");
    auto* clientes = Ativo<RecordForm>();
    ASSERT_NE(clientes, nullptr);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu(c.entrada);
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        ClicaCampo(f->txtCampoTab(c.campo));
        Escreve(QString::fromLatin1(c.texto));
        c.salva();
        EXPECT_TRUE(Linhas(c.sql).contains(QString::fromLatin1(c.texto))) << Todas().toStdString();
        EXPECT_EQ(f->vgSituacao(), SitVendo);
        EXPECT_TRUE(f->isAncestorOf(Foco())) << NomeFoco().toStdString();
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(f->isAncestorOf(Foco())) << NomeFoco().toStdString();
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_EQ(Abertas(), 1) << Todas().toStdString();
        EXPECT_EQ(Ativo<RecordForm>(), clientes);
        EXPECT_TRUE(clientes->isAncestorOf(Foco())) << NomeFoco().toStdString();
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        while (Abertas() > 1) janela->AreaMDI()->subWindowList().last()->close();
        caixas.clear();
        mensagens.clear();
    }
}

// Ctrl+F4 typed where the toolbar left the keyboard closes the window in use: the colours after a
// click on the toolbar's button to the other end of the list, and after the colours are deleted by
// the toolbar's button (the fields off, the keyboard on the toolbar's "+").
TEST_P(TecladoNosCadastros, CtrlF4NaBarraFechaAJanelaEmUso) {
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL'), ('VERDE')");
    const auto clica = [this](int botao) { Clica(janela->Barra()->Botao(botao)); };
    const struct {
        const char* nome;
        std::function<void()> faz;
    } casos[] = {
        {"moved to the other end",
         [&] { clica(janela->Barra()->Botao(CmdUltimo)->Enabled() ? CmdUltimo : CmdPrimeiro); }},
        {"every colour deleted",
         [&] {
             for (int i = 0; i < 2; ++i)
                 clica(CmdExclui);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu("Menu_309(15)");
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        resposta = RESPOSTA_SIM;
        if (f->vgSituacao() != SitVendo) Tecla(Qt::Key_A, Qt::ControlModifier);
        c.faz();
        ASSERT_TRUE(janela->Barra()->isAncestorOf(Foco())) << NomeFoco().toStdString();
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << Todas().toStdString();
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
    }
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Cor\""), QStringList{QStringLiteral("0")});
}

// Tab or Shift+Tab typed where a click on the toolbar left the keyboard goes into the window the
// command acted on, not along the main window's chain into the customers open behind it: after
// the first, last, previous and next records, the grid view and back, and a delete. After the
// pencil, the colour shown is selected by the Tab, so what is typed replaces it and is stored.
TEST_P(TecladoNosCadastros, TabDepoisDaBarraFicaNaJanelaEmUso) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL'), ('PRETO'), ('VERDE')");
    Menu("Menu_309(4)");
    auto* clientes = Ativo<RecordForm>();
    ASSERT_NE(clientes, nullptr);
    Menu("Menu_309(15)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(Abertas(), 2);
    resposta = RESPOSTA_SIM;
    if (f->vgSituacao() != SitVendo) Tecla(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitVendo);
    const struct {
        const char* nome;
        int botao;
        Qt::KeyboardModifiers tecla; // Tab or Shift+Tab
    } passos[] = {
        {"first", CmdPrimeiro, Qt::NoModifier},   {"last", CmdUltimo, Qt::ShiftModifier},
        {"previous", CmdAnterior, Qt::NoModifier}, {"next", CmdSeguinte, Qt::ShiftModifier},
        {"grid view", CmdBrowse, Qt::NoModifier},  {"form view", CmdBrowse, Qt::ShiftModifier},
        {"delete", CmdExclui, Qt::NoModifier},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        Clica(janela->Barra()->Botao(p.botao));
        Tecla(Qt::Key_Tab, p.tecla);
        EXPECT_EQ(Ativo<RecordForm>(), f);
        EXPECT_TRUE(f->isAncestorOf(Foco())) << NomeFoco().toStdString();
        EXPECT_EQ(clientes->vgSituacao(), SitVendo);
    }
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Cor\""), QStringList{QStringLiteral("2")}) << Todas().toStdString();
    if (f->vgAlterar() != kVerdadeiro) Clica(janela->Barra()->Botao(CmdPaltera));
    ASSERT_EQ(f->vgAlterar(), kVerdadeiro);
    ASSERT_TRUE(janela->Barra()->isAncestorOf(Foco())) << NomeFoco().toStdString();
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), f->txtCampoTab(0)->CtPriWidget()) << NomeFoco().toStdString();
    const QString antes = Linha(f->txtCampoTab(0))->text();
    Escreve(QStringLiteral("CINZA"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    const QStringList cores = Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1");
    EXPECT_TRUE(cores.contains(QStringLiteral("CINZA"))) << cores.join(u',').toStdString() << Todas().toStdString();
    EXPECT_FALSE(cores.contains(antes)) << cores.join(u',').toStdString();
    EXPECT_EQ(cores.size(), 2);
}

// In a grid Insert stays the grid's: a make's models grid holding the keys leaves the make on
// screen as it is.
TEST_P(TecladoNosCadastros, InsertNaGradeFicaComAGrade) {
    Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
    Menu("Menu_309(11)");
    auto* marcas = Ativo<RecordForm>();
    ASSERT_NE(marcas, nullptr);
    Escreve(QStringLiteral("VW"));
    GListV* modelos = marcas->Grid().value(0);
    QStringList caminho;
    ASSERT_TRUE(TabAte(modelos, 5, caminho)) << caminho.join(u' ').toStdString();
    ASSERT_EQ(marcas->vgSituacao(), SitVendo) << Todas().toStdString();
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(marcas->vgSituacao(), SitVendo);
    EXPECT_TRUE(modelos->isAncestorOf(Foco())) << NomeFoco().toStdString();
    EXPECT_EQ(marcas->txtCampoTab(0)->Value().toString(), QStringLiteral("VW"));
}

// A row typed into a record form's grid, then Ctrl+F4 where the keyboard is, in the grid's cell:
// the window asks, as closing it with any change pending asks, and the person's answer stands.
// Sim stores the row and closes (a row the form refuses stays typed, with the window); Não drops
// it and closes; Cancelar keeps the window and the row as typed, the keyboard in its cell, and
// Enter then stores it. In a child grid (a supplier's contacts, a make's models) and in a form's
// grid view (the colours). The question and the refusal are the program's own boxes.
TEST_P(TecladoNosCadastros, CtrlF4ComLinhaDigitadaPergunta) {
    Insere("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
           "VALUES ('0000001', 'BETA')");
    Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    const char* const contatos = "SELECT \"Nome\" FROM \"Contatos fornecedor\"";
    const char* const modelos = "SELECT \"Descrição do modelo\" FROM \"Modelo\"";
    const char* const cores = "SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1";
    const QStringList contato{"TESTE", "", "11999998888", "", "11988887777"};
    struct Caso {
        const char* nome;
        const char* menu;
        bool vista;          // the form's grid view, else its first grid
        QStringList celulas; // typed from the new row's first cell, Tab between them
        QMessageBox::StandardButton resposta;
        const char* sql;    // the rows of the grid's table
        const char* recusa; // the form's refusal of the row, when Sim is refused
    };
    const Caso casos[] = {
        {"contact, Sim", "Menu_309(5)", false, contato, QMessageBox::Yes, contatos, nullptr},
        {"contact, Não", "Menu_309(5)", false, contato, QMessageBox::No, contatos, nullptr},
        {"contact, Cancelar", "Menu_309(5)", false, contato, QMessageBox::Cancel, contatos, nullptr},
        {"contact without a phone, Sim",
         "Menu_309(5)",
         false,
         {"TESTE"},
         QMessageBox::Yes,
         contatos,
         "Fone não pode ser vazio!"},
        {"model, Sim", "Menu_309(11)", false, {"UNO"}, QMessageBox::Yes, modelos, nullptr},
        {"model, Não", "Menu_309(11)", false, {"UNO"}, QMessageBox::No, modelos, nullptr},
        {"model, Cancelar", "Menu_309(11)", false, {"UNO"}, QMessageBox::Cancel, modelos, nullptr},
        {"colour in the grid view, Sim", "Menu_309(15)", true, {"ROXO"}, QMessageBox::Yes, cores, nullptr},
        {"colour in the grid view, Não", "Menu_309(15)", true, {"ROXO"}, QMessageBox::No, cores, nullptr},
        {"colour in the grid view, Cancelar",
         "Menu_309(15)",
         true,
         {"ROXO"},
         QMessageBox::Cancel,
         cores,
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Contatos fornecedor\"");
        Insere("DELETE FROM \"Modelo\"");
        Insere("DELETE FROM \"Marca do veiculo\" WHERE \"Descrição da marca\" <> 'FIAT'");
        Insere("DELETE FROM \"Cor\" WHERE \"Descrição da cor\" <> 'AZUL'");
        const QStringList antes = Linhas(c.sql);
        Menu(c.menu);
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        GListV* g = nullptr;
        if (c.vista) {
            if (f->vgSituacao() != SitVendo) {
                resposta = RESPOSTA_SIM;
                Tecla(Qt::Key_A, Qt::ControlModifier);
            }
            if (!f->vgEmBrowse()) Tecla(Qt::Key_F9);
            ASSERT_TRUE(f->vgEmBrowse());
            g = f->grdBrowse();
            ClicaCelula(g, g->ItemCount() - 1, 1);
        } else {
            g = f->Grid().value(0);
            FormataCampos* primeiro = PrimeiroCampo(f);
            ASSERT_NE(primeiro, nullptr);
            ClicaCampo(primeiro);
            // A form that opens on a new record gets its first field; Tab into the grid stores it.
            if (f->vgSituacao() == SitIncluindo) Escreve(QStringLiteral("VW"));
            QStringList caminho{NomeFoco()};
            ASSERT_TRUE(TabAte(g, 40, caminho)) << caminho.join(u' ').toStdString() << '\n'
                                                << Todas().toStdString();
            ASSERT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        }
        for (int i = 0; i < c.celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(c.celulas[i]);
        }
        ASSERT_NE(g->Status(), 1) << "the row is being typed";
        const QStringList comALinha = antes + QStringList{c.celulas.first()};
        const QString ultima =
            qobject_cast<QLineEdit*>(Foco()) ? qobject_cast<QLineEdit*>(Foco())->text() : QString();
        QStringList vistas;
        {
            RoteiroModal pessoa;
            DefineRespostaCaixa(nullptr);
            DBox::Instancia().ExibeJanela = nullptr;
            for (int i = 0; i < 3; ++i)
                pessoa.Quando<QDialog>(QStringLiteral("box %1").arg(i), [&](QDialog* caixa) {
                    if (auto* q = qobject_cast<QMessageBox*>(caixa)) {
                        vistas << q->text();
                        Clica(q->button(c.resposta));
                    } else if (auto* m = qobject_cast<frmMsgErros*>(caixa)) {
                        vistas << m->labMsg->text();
                        Clica(m->botOk);
                    } else {
                        vistas << QString::fromLatin1(caixa->metaObject()->className());
                        caixa->reject();
                    }
                });
            Tecla(Qt::Key_F4, Qt::ControlModifier);
            QStringList esperadas{CarregaResString(1001)};
            if (c.recusa) esperadas << QString::fromUtf8(c.recusa);
            EXPECT_EQ(vistas, esperadas);
            const bool fica = c.resposta == QMessageBox::Cancel || c.recusa;
            EXPECT_EQ(Abertas(), fica ? 1 : 0);
            EXPECT_EQ(Linhas(c.sql), c.resposta == QMessageBox::Yes && !c.recusa ? comALinha : antes);
            if (fica) {
                EXPECT_NE(g->Status(), 1) << "the row is still being typed";
                EXPECT_TRUE(g->isAncestorOf(Foco())) << NomeFoco().toStdString();
                EXPECT_EQ(g->TextoCelula(g->ItemCount() - 1, 1), c.celulas.first())
                    << "the row keeps what was typed";
                // The keyboard in the cell it was in, or in the one the refusal names.
                if (!c.recusa) {
                    auto* celula = qobject_cast<QLineEdit*>(Foco());
                    EXPECT_EQ(celula ? celula->text() : QString(), ultima);
                }
            }
            if (c.resposta == QMessageBox::Cancel) {
                Tecla(Qt::Key_Return);
                Tecla(Qt::Key_Down);
                EXPECT_EQ(Linhas(c.sql), comALinha) << "the row typed is all there";
            } else if (fica) {
                Tecla(Qt::Key_Escape);
            }
            RespondeAsCaixas();
            GuardaMensagens(true);
        }
        // Whatever is left is dropped.
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        ASSERT_EQ(Abertas(), 0);
        caixas.clear();
        mensagens.clear();
    }
}

// A new part whose "Tipo" the person empties and leaves is asked about once, and the answer stands.
// Sim lets the field go empty: the save is refused with the keyboard in the empty "Tipo" and
// nothing stored. Não gives the keyboard back to the empty field, where the type typed is stored.
TEST_P(TecladoNosCadastros, RespostaDeDeixarOCampoVazioFica) {
    const QString vazio = QStringLiteral("Tipo não pode ser vazio!");
    const QString pergunta = vazio + QStringLiteral("\n\n") + CarregaResString(82);
    for (const QMessageBox::StandardButton botao : {QMessageBox::Yes, QMessageBox::No}) {
        const bool sim = botao == QMessageBox::Yes;
        SCOPED_TRACE(sim ? "Sim" : "Não");
        Menu("Menu_309(7)");
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        FormataCampos* tipo = f->txtCampoTab(frmPecaserv::CampoTipo);
        QWidget* campo = tipo->CtPriWidget();
        ASSERT_EQ(Linha(tipo)->text(), QStringLiteral("PEÇA"));
        ClicaCampo(tipo);
        Tecla(Qt::Key_Delete);
        ASSERT_EQ(Linha(tipo)->text(), QString());
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes{botao};
        PessoaNasCaixas(pessoa, vistas, botoes);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(vistas, QStringList{pergunta});
        EXPECT_EQ(Linha(tipo)->text(), QString()) << "the answer was undone";
        if (sim) {
            EXPECT_NE(Foco(), campo);
            ClicaCampo(f->txtCampoTab(frmPecaserv::CampoDescricao));
            Escreve(QStringLiteral("FILTRO"));
            Tecla(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(vistas, (QStringList{pergunta, vazio}));
            EXPECT_EQ(Foco(), campo) << NomeFoco().toStdString();
            EXPECT_EQ(Linha(tipo)->text(), QString());
            EXPECT_EQ(f->vgSituacao(), SitIncluindo);
            EXPECT_EQ(Linhas("SELECT \"Descrição\" FROM \"Peças ou serviços\""), QStringList());
        } else {
            EXPECT_EQ(Foco(), campo) << NomeFoco().toStdString();
            Escreve(QStringLiteral("S"));
            ClicaCampo(f->txtCampoTab(frmPecaserv::CampoDescricao));
            Escreve(QStringLiteral("MAO DE OBRA"));
            Tecla(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(vistas, QStringList{pergunta});
            EXPECT_EQ(Linhas("SELECT \"Tipo\" || '/' || \"Descrição\" FROM \"Peças ou serviços\""),
                      QStringList{QStringLiteral("SERVIÇO/MAO DE OBRA")});
        }
        EXPECT_EQ(pessoa.Faltam().size(), 4 - vistas.size()) << "a box came that nobody saw";
        // The next case on a form of its own.
        RespondeAsCaixas();
        GuardaMensagens(true);
        resposta = RESPOSTA_SIM;
        if (f->vgSituacao() != SitVendo) Tecla(Qt::Key_A, Qt::ControlModifier);
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_EQ(Ativo<RecordForm>(), nullptr) << Todas().toStdString();
        Insere("DELETE FROM \"Peças ou serviços\"");
        caixas.clear();
        mensagens.clear();
    }
}

// A date filled with today's as the person enters it, then emptied: the save's refusal gives the
// keyboard back to the empty date, and the date typed there is the one stored.
TEST_P(TecladoNosCadastros, DataEsvaziadaFicaVaziaNaRecusa) {
    Insere(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Menu("Menu_309(2)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    CampoTexto(f->txtCampoTab(1), QStringLiteral("00000001"));
    FormataCampos* data = f->txtCampoTab(2);
    ClicaCampo(data);
    ASSERT_EQ(Linha(data)->text(), QStringLiteral("15/03/2024")) << "the date is filled as it is entered";
    Tecla(Qt::Key_Delete);
    const auto semData = [data] {
        const QString t = Linha(data)->text();
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    ASSERT_TRUE(semData()) << Linha(data)->text().toStdString();
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    PessoaNasCaixas(pessoa, vistas, botoes);
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Data não pode ser vazio!")});
    EXPECT_EQ(Foco(), data->CtPriWidget()) << NomeFoco().toStdString();
    EXPECT_TRUE(semData()) << Linha(data)->text().toStdString();
    EXPECT_EQ(Linhas("SELECT \"Código do orçamento\" FROM \"Orçamento\""), QStringList());
    Escreve(QStringLiteral("20032024"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    const QStringList gravadas = Linhas("SELECT CAST(\"Data\" AS TEXT) FROM \"Orçamento\"");
    ASSERT_EQ(gravadas.size(), 1);
    EXPECT_TRUE(gravadas[0].startsWith(QStringLiteral("2024-03-20"))) << gravadas[0].toStdString();
}

} // namespace zorv::teste
