// What a person at the counter does with keys and clicks, form by form in the real main
// window: cancelling asks before typed changes go, typing into a grid cell keeps every key,
// look-up cells check nothing before a value is there, lists open readable beside their field,
// a date typed over today's is the one stored, an open receivable owes its value, commands
// that cannot run are greyed or say why, and printing without a printer goes to a PDF file.
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

#include "BalcaoTeste.h"
#include "Comandos.h"
#include "GAreaMDI.h"
#include "GListVEdicao.h"
#include "GradesCliente.h"
#include "Janelas.h"
#include "ModeloCadastro.h"
#include "OrdemServicoTeste.h"
#include "frmClientes.h"
#include "frmContasrc.h"
#include "frmFrm00603.h"
#include "frmGMCale.h"
#include "frmOrd_serv.h"
#include <QScreen>

using namespace zorv;
using namespace zorv::teste;

namespace {

class Mao : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        CatalogoDoVeiculo();
    }
    frmClientes* Clientes() {
        Menu("Menu_309(4)");
        return Ativo<frmClientes>();
    }
    int JanelasAbertas() const { return janela->AreaMDI()->subWindowList().size(); }
};
INSTANTIATE_TEST_SUITE_P(SQLite, Mao, ::testing::Values(Motor::SQLite), NomeMotorTeste);

const QString kPerguntaDescarte = QStringLiteral("Descartar as alterações deste registro?");

// Cancel by its shortcut, the toolbar's button and the menu: each asks before typed changes go;
// No keeps the record and the typing goes on into the field; Yes discards it.
TEST_P(Mao, CancelarPerguntaAntesDeDescartarPorTodosOsCaminhos) {
    struct Caminho {
        const char* nome;
        std::function<void()> cancela;
    };
    const Caminho caminhos[] = {
        {"Ctrl+A", [] { Tecla(Qt::Key_A, Qt::ControlModifier); }},
        {"toolbar", [this] { Clica(janela->BotoesSalvaCancela().value(1)); }},
        {"menu", [this] { Menu("Menu_Cancela"); }},
    };
    frmClientes* f = Clientes();
    ASSERT_TRUE(f);
    for (const Caminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        CampoTexto(f->txtCampoTab(frmClientes::CpNome), QStringLiteral("ANA"));
        caixas.clear();
        resposta = RESPOSTA_NAO;
        c.cancela();
        ASSERT_EQ(caixas.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(caixas[0].contains(kPerguntaDescarte)) << caixas[0].toStdString();
        EXPECT_EQ(f->vgSituacao(), SitIncluindo) << "No keeps the new record";
        ClicaCampo(f->txtCampoTab(frmClientes::CpNome));
        Tecla(Qt::Key_End);
        Escreve(QStringLiteral(" MARIA"));
        EXPECT_EQ(Linha(f->txtCampoTab(frmClientes::CpNome))->text(), QStringLiteral("ANA MARIA"));
        resposta = RESPOSTA_SIM;
        c.cancela();
        EXPECT_EQ(f->vgSituacao(), SitVendo) << "Yes discards it";
    }
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Clientes\""), QStringList{QStringLiteral("0")});
}

// Esc in a grid cell, after the row's refusal ended the cell edit, ends the edit only: the form
// stays open, and closing it still asks.
TEST_P(Mao, EscNaGradeDepoisDaRecusaNaoFechaOForm) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA', 'FÍSICA')");
    frmClientes* f = Clientes();
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(clientes::GradeVeiculos);
    const int nova = g->ItemCount() - 1;
    ClicaCelula(g, nova, 1);
    Escreve(QStringLiteral("ABC1234"));
    Tecla(Qt::Key_Down);
    EXPECT_TRUE(Todas().contains(QStringLiteral("Marca não pode ser vazio!"))) << Todas().toStdString();
    for (int i = 0; i < 2; ++i)
        Tecla(Qt::Key_Escape);
    EXPECT_EQ(JanelasAbertas(), 1) << "Esc in the grid closes nothing";
    EXPECT_EQ(Ativo<frmClientes>(), f);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Veiculos do cliente\""), QStringList{QStringLiteral("0")});
}

// A cell takes typing from its first key however it became current: a click, Tab from the cell
// before, or the editor opened by a double-click; Tab and Enter commit it and the row is stored
// with every key typed.
TEST_P(Mao, DigitarNaCelulaGuardaCadaTecla) {
    PreparaCenario(*banco);
    Insere("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Placa ou chassi\", \"Código do cliente\", "
           "\"Nome do cliente\", \"Km atual\", \"Data entrada\", \"Situação da os\", \"Valor total\", "
           "\"Valor total peças\", \"Valor total liq\") VALUES ('00000001', 'ABC1234', '00000001', 'ANA', 1, "
           "'2024-03-15 00:00:00', 'ABERTA', 0, 0, 0)");
    struct Caso {
        const char* nome;
        const char* menu;
        std::function<void(ModeloCadastro*)> antes; // what the person does on the form first
        int grade;
        bool duplo;          // the first cell opened by a double-click instead of a click
        QStringList celulas; // typed from the first column on, Tab between them, Enter at the end
        const char* sql;
        const char* gravado;
    };
    const Caso casos[] = {
        {"models of a new make",
         "Menu_309(11)",
         [](ModeloCadastro* f) {
             CampoTexto(f->txtCampoTab(0), QStringLiteral("vw"));
             // Into the models grid: the new make is stored first and the grid takes rows.
             Clica(f->Grid().value(0)->Lista()->viewport(), QPoint(30, 30));
         },
         0,
         false,
         {QStringLiteral("gol")},
         "SELECT \"Marca\" || '/' || \"Descrição do modelo\" FROM \"Modelo\" WHERE \"Marca\" = 'VW'",
         "VW/GOL"},
        {"vehicles of a customer",
         "Menu_309(4)",
         [](ModeloCadastro* f) {
             QTabBar* abas = static_cast<frmClientes*>(f)->Tabs()->tabBar();
             Clica(abas, abas->tabRect(clientes::GradeVeiculos).center());
         },
         clientes::GradeVeiculos,
         false,
         {"klm5678", "FIAT", "UNO", "2010", "2011", "AZUL", "12345", "GNV"},
         "SELECT \"Marca\" || '/' || \"Modelo\" || '/' || \"Ano\" || '/' || \"Modelo ano\" || '/' || "
         "\"Cor\" || '/' || \"Km\" || '/' || \"Combustível\" FROM \"Veiculos do cliente\" WHERE "
         "\"Placa ou chassi\" = 'KLM5678'",
         "FIAT/UNO/2010/2011/AZUL/12345/GNV"},
        {"items of an order",
         "Menu_309(0)",
         [](ModeloCadastro*) {},
         0,
         true,
         {"PAST", "", "2"},
         "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Itens da os\"",
         "00000002/2"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu(c.menu);
        auto* f = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
        ASSERT_NE(f, nullptr);
        c.antes(f);
        GListV* g = f->Grid().value(c.grade);
        ASSERT_NE(g, nullptr);
        ClicaCelula(g, g->ItemCount() - 1, 1, c.duplo);
        for (int i = 0; i < c.celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(c.celulas[i]);
        }
        // Enter ends the last cell (a list's pick), leaving the row stores it.
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(Linhas(c.sql), QStringList{QString::fromUtf8(c.gravado)}) << Todas().toStdString();
        mensagens.clear();
        caixas.clear();
        janela->AreaMDI()->closeAllSubWindows();
    }
}

// Entering look-up and list cells checks nothing: a click or a double-click on each of them on a
// row being typed raises no message; leaving the row checks it.
TEST_P(Mao, CelulasDeListaNaoReclamamAoEntrar) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA', 'FÍSICA')");
    frmClientes* f = Clientes();
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(clientes::GradeVeiculos);
    const int nova = g->ItemCount() - 1;
    ClicaCelula(g, nova, 1);
    Escreve(QStringLiteral("ABC1234"));
    for (bool duplo : {false, true})
        for (int coluna : {2, 3, 4, 6, 8}) {
            ClicaCelula(g, nova, coluna, duplo);
            EXPECT_TRUE(Todas().isEmpty())
                << "column " << coluna << (duplo ? " double" : " single") << ": " << Todas().toStdString();
            mensagens.clear();
            caixas.clear();
        }
}

// An open look-up list of a cell, by keys only: F4 opens it, the arrows move its highlight, Enter
// and Tab pick the highlighted row (Tab goes on to the next cell), Esc closes it and the cell
// keeps its value; the row stored holds the picks.
TEST_P(Mao, ListaAbertaNaCelulaPelasTeclas) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA', 'FÍSICA')");
    Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('VOLKSWAGEN')");
    frmClientes* f = Clientes();
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(clientes::GradeVeiculos);
    ClicaCelula(g, g->ItemCount() - 1, 1);
    Escreve(QStringLiteral("ABC1234"));
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(g->Col(), 2);
    frmGMCale* lista = g->Edicao().Editor().vgfrmGMCale();
    auto celula = [g] {
        auto* e = qobject_cast<QLineEdit*>(g->EditorCelula());
        return e ? e->text() : QString();
    };
    struct Passo {
        const char* nome;
        std::vector<Qt::Key> teclas; // after F4 opened the list
        const char* celula;          // the cell's text after them
        int coluna;                  // the grid's column after them
    };
    const Passo passos[] = {
        {"Down, Down, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "VOLKSWAGEN", 2},
        {"Up, Esc", {Qt::Key_Up, Qt::Key_Escape}, "VOLKSWAGEN", 2},
        {"Up, Tab", {Qt::Key_Up, Qt::Key_Tab}, "FIAT", 3},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.nome);
        Tecla(Qt::Key_F4);
        lista = g->Edicao().Editor().vgfrmGMCale();
        ASSERT_TRUE(lista && lista->isVisible()) << "F4 opens the list";
        for (Qt::Key k : p.teclas) {
            const int antes = lista->LinhaSelecionada();
            Tecla(k);
            if (k == Qt::Key_Down || k == Qt::Key_Up) {
                EXPECT_TRUE(lista->isVisible());
                EXPECT_EQ(lista->LinhaSelecionada(),
                          k == Qt::Key_Down ? std::min(antes + 1, 1) : std::max(antes - 1, 0));
            }
        }
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(g->Col(), p.coluna);
        if (p.coluna == 2) EXPECT_EQ(celula(), QString::fromUtf8(p.celula));
    }
    Escreve(QStringLiteral("UNO"));
    for (const char* resto : {"2010", "2011", "AZUL", "1000", "GNV"}) {
        Tecla(Qt::Key_Tab);
        Escreve(QString::fromUtf8(resto));
    }
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Down);
    EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
    EXPECT_EQ(Linhas("SELECT \"Marca\" || '/' || \"Modelo\" FROM \"Veiculos do cliente\""),
              QStringList{QStringLiteral("FIAT/UNO")});
}

// A date field that fills itself with today on entry, entered by a click, has its text selected:
// the date typed replaces today's and is the one stored.
TEST_P(Mao, DataDigitadaSobreADeHojeEhAGravada) {
    // Codes away from the counters' first ones, which the forms draw.
    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    InsereVeiculo(*banco, QStringLiteral("00000099"), QStringLiteral("ABC1234"), 1000);
    struct Caso {
        const char* nome;
        const char* menu;
        std::function<void(ModeloCadastro*)> preenche;
        int campo;
        const char* sql;
    };
    const Caso casos[] = {
        {"birth date", "Menu_309(4)",
         [](ModeloCadastro* f) {
             CampoTexto(f->txtCampoTab(frmClientes::CpNome), QStringLiteral("ANA"));
             ClicaCampo(f->txtCampoTab(frmClientes::CpTipoPessoa));
         },
         frmClientes::CpNascimento,
         "SELECT \"Data de nascimento\" FROM \"Clientes\" WHERE \"Nome do cliente\" = 'ANA'"},
        {"order's entry", "Menu_309(0)",
         [](ModeloCadastro* f) {
             CampoTexto(f->txtCampoTab(1), QStringLiteral("ABC1234"));
             CampoTexto(f->txtCampoTab(7), QStringLiteral("1500"));
         },
         13, "SELECT \"Data entrada\" FROM \"Ordem de serviço\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu(c.menu);
        auto* f = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
        ASSERT_NE(f, nullptr);
        Tecla(Qt::Key_I, Qt::ControlModifier);
        c.preenche(f);
        ClicaCampo(f->txtCampoTab(c.campo));
        QLineEdit* data = Linha(f->txtCampoTab(c.campo));
        EXPECT_EQ(data->text(), QStringLiteral("15/03/2024")) << "filled with today on entry";
        EXPECT_EQ(data->selectedText(), data->text()) << "and all of it selected";
        Escreve(QStringLiteral("14021980"));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql).value(0).left(10), QStringLiteral("1980-02-14"));
        janela->AreaMDI()->closeAllSubWindows();
    }
}

// A new receivable saved open owes its value unless a debt was typed; the form and the
// customer's receivables grid alike.
TEST_P(Mao, ContaNovaEmAbertoDeveOValor) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA', 'FÍSICA')");
    struct Caso {
        const char* descricao;
        const char* divida; // typed into "Dívida da conta", or nothing
        const char* devida;
    };
    const Caso casos[] = {{"SEM DIVIDA", nullptr, "110"}, {"COM DIVIDA", "50,00", "50"}};
    Menu("Menu_580(0)");
    auto* f = Ativo<frmContasrc>();
    ASSERT_TRUE(f);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        Tecla(Qt::Key_I, Qt::ControlModifier);
        CampoTexto(f->txtCampoTab(frmContasrc::CpDescricao), QString::fromUtf8(c.descricao));
        CampoTexto(f->txtCampoTab(frmContasrc::CpValor), QStringLiteral("110,00"));
        if (c.divida) CampoTexto(f->txtCampoTab(frmContasrc::CpDivida), QString::fromUtf8(c.divida));
        ClicaCampo(f->txtCampoTab(frmContasrc::CpEmissao));
        ClicaCampo(f->txtCampoTab(frmContasrc::CpVencimento));
        ClicaCampo(f->txtCampoTab(frmContasrc::CpSituacao));
        // The customer picked from its list by typing and Enter.
        CampoTexto(f->txtCampoTab(frmContasrc::CpCliente), QStringLiteral("ANA"));
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT \"Situação da conta\" || '/' || CAST(\"Dívida da conta\" AS INTEGER) FROM "
                         "\"Contas a receber\" WHERE \"Descrição da conta\" = ?",
                         {QString::fromUtf8(c.descricao)}),
                  QStringList{QStringLiteral("ABERTO/") + QString::fromUtf8(c.devida)});
    }
}

// A list opens under its own field or cell (or above it), at least as wide as the field with its
// button and as every listed column's widest text, and all of it on the screen.
TEST_P(Mao, ListasAbremLegiveisJuntoAoCampo) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA MARIA DOS SANTOS PEREIRA DE ALBUQUERQUE', 'FÍSICA')");
    struct Caso {
        const char* nome;
        const char* menu;
        std::function<QWidget*(ModeloCadastro*)> abre; // opens the list by a click; its field or cell
        std::function<FormataCampos*(ModeloCadastro*)> campo;
    };
    const Caso casos[] = {
        {"person type", "Menu_309(4)",
         [](ModeloCadastro* f) {
             Tecla(Qt::Key_I, Qt::ControlModifier);
             FormataCampos* c = f->txtCampoTab(frmClientes::CpTipoPessoa);
             Clica(c->CtBot(2)->Widget());
             return c->CtPriWidget();
         },
         [](ModeloCadastro* f) { return f->txtCampoTab(frmClientes::CpTipoPessoa); }},
        {"fuel cell", "Menu_309(4)",
         [](ModeloCadastro* f) {
             QTabBar* abas = static_cast<frmClientes*>(f)->Tabs()->tabBar();
             Clica(abas, abas->tabRect(clientes::GradeVeiculos).center());
             GListV* g = f->Grid().value(clientes::GradeVeiculos);
             ClicaCelula(g, g->ItemCount() - 1, 8, true);
             Clica(g->Edicao().BotaoEditor(2));
             return g->Lista()->SuporteEditor();
         },
         [](ModeloCadastro* f) { return &f->Grid().value(clientes::GradeVeiculos)->Edicao().Editor(); }},
        {"receivable's customer", "Menu_580(0)",
         [](ModeloCadastro* f) {
             Tecla(Qt::Key_I, Qt::ControlModifier);
             FormataCampos* c = f->txtCampoTab(frmContasrc::CpCliente);
             Clica(c->CtBot(2)->Widget());
             return c->CtPriWidget();
         },
         [](ModeloCadastro* f) { return f->txtCampoTab(frmContasrc::CpCliente); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Menu(c.menu);
        auto* f = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
        ASSERT_NE(f, nullptr);
        QWidget* ancora = c.abre(f);
        frmGMCale* lista = c.campo(f)->vgfrmGMCale();
        ASSERT_TRUE(lista && lista->isVisible());
        const QRect campo(ancora->mapToGlobal(QPoint(0, 0)), ancora->size());
        const QRect janelaLista = lista->geometry();
        EXPECT_TRUE(janelaLista.top() == campo.bottom() + 1 || janelaLista.bottom() + 1 == campo.top())
            << "under or above its field: " << janelaLista.top() << " / " << campo.bottom();
        // At its field's left, unless that would carry it past the screen's right edge.
        const QRect tela = ancora->screen()->availableGeometry();
        if (campo.left() + janelaLista.width() <= tela.right() + 1)
            EXPECT_LE(std::abs(janelaLista.left() - campo.left()), 4) << "at its field's left";
        else
            EXPECT_EQ(janelaLista.right(), tela.right()) << "kept on the screen";
        EXPECT_GE(janelaLista.width(), campo.width());
        QTableWidget* g = lista->grdListaG;
        int colunas = 0;
        for (int i = 0; i < g->columnCount(); ++i)
            if (!g->isColumnHidden(i)) colunas += g->columnWidth(i);
        g->resizeColumnsToContents();
        int precisa = 0;
        for (int i = 0; i < g->columnCount(); ++i)
            if (!g->isColumnHidden(i)) precisa += g->columnWidth(i);
        EXPECT_GE(colunas, precisa) << "every column's widest text shows";
        EXPECT_GE(janelaLista.width(), precisa);
        EXPECT_TRUE(lista->screen()->availableGeometry().contains(janelaLista));
        Tecla(Qt::Key_Escape);
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        resposta = RESPOSTA_OK;
    }
}

// A window no form registered: its command is greyed, and asking for it by name says so.
TEST_P(Mao, ComandoSemJanelaRegistradaFicaCinzaEDizPorque) {
    EXPECT_FALSE(janela->Acao(CmdConsulta)->isEnabled()) << "no query builder registered";
    EXPECT_TRUE(janela->Acao(CmdInfo)->isEnabled());
    janela->Abre().AbreFerramenta(QStringLiteral("frmSeleQueries"));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("frmSeleQueries"))) << mensagens[0].toStdString();
}

// With no printer installed printing is offered: the job asks the PDF file's name (the window's
// caption suggested), a name given prints there, none prints nothing and says nothing; the
// printer set-up says that prints go to PDF files.
TEST_P(Mao, SemImpressoraImprimeEmArquivoPdf) {
    if (TemImpressora()) GTEST_SKIP() << "this machine has a printer";
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES "
           "('00000001', 'ANA', 'FÍSICA')");
    frmClientes* f = Clientes();
    ASSERT_TRUE(f);
    EXPECT_TRUE(janela->Acao(CmdImprime)->isEnabled());
    QStringList sugestoes;
    QString arquivo;
    DefinePerguntaArquivoPdf([&](const QString& sugestao) {
        sugestoes << sugestao;
        return arquivo;
    });
    resposta = RESPOSTA_SIM;
    const QString pdf = casa.Dir() + QStringLiteral("cliente.pdf");
    for (const QString& nome : {QString(), pdf}) {
        arquivo = nome;
        caixas.clear();
        Menu("Menu_Imprime");
        EXPECT_EQ(QFile::exists(pdf), !nome.isEmpty());
        EXPECT_EQ(caixas.size(), 1) << "only the question before printing: " << Todas().toStdString();
    }
    ASSERT_EQ(sugestoes.size(), 2);
    EXPECT_TRUE(sugestoes[0].endsWith(QStringLiteral(".pdf"))) << sugestoes[0].toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    DefinePerguntaArquivoPdf(nullptr);

    const auto anterior = DefineDialogoImpressora([](QPrintDialog&) { return true; });
    caixas.clear();
    Menu("Menu_ConfImp");
    DefineDialogoImpressora(anterior);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("64 ") + CarregaResString(1086)});
}

} // namespace
