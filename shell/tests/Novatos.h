#pragma once
// What a newcomer meets in the main window, by keys and clicks only: the delete question, the
// windows a group without rights reaches, the record counter after its window, the rights of
// the table the arrow keys stand on, and Ctrl+F6 between the document windows.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "Embaralha.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "OrdemServicoTeste.h"
#include "Permissoes.h"
#include "RegistroFinanceiro.h"
#include "ReportForm.h"
#include "RoteiroModal.h"
#include "frmBaixapg.h"
#include "frmBrowse.h"
#include "frmFiltra.h"
#include "frmSenhas.h"

namespace zorv::teste {

class Novatos : public BalcaoTeste {
protected:
    void SetUp() override {
        RegistraRelatoriosFinanceiros();
        BalcaoTeste::SetUp();
        sessao().g_projeto = CarregaResString(1025);
    }
    void TearDown() override {
        sessao().Principal = nullptr;
        BalcaoTeste::TearDown();
    }

    // The group's rights as the rights window stores them, then the login's step over the menus.
    void Direito(const char* nome, const char* direitos, bool menu = false) {
        GravaDireitos(*banco, menu ? sessao().g_projeto : QStringLiteral(" "), sessao().g_grupo,
                      QString::fromUtf8(nome), QString::fromLatin1(direitos));
    }
    void Entra() {
        sessao().Principal = janela.get();
        sessao().AplicaPermissoesMenu();
        QApplication::processEvents();
    }

    // What a person sees of a menu of the bar: its entries, after a click on its title; empty
    // when the bar does not show it.
    QStringList Entradas(const char* menu) {
        QMenuBar* barra = janela->menuBar();
        QAction* titulo = janela->Menu(QString::fromLatin1(menu));
        if (!titulo || !titulo->isVisible() || barra->actionGeometry(titulo).isEmpty()) return {};
        Clica(barra, barra->actionGeometry(titulo).center());
        QMenu* lista = titulo->menu();
        QStringList r;
        if (!lista || !lista->isVisible()) return r;
        for (QAction* a : lista->actions())
            if (a->isVisible() && !a->isSeparator() && !lista->actionGeometry(a).isEmpty()) r << a->text();
        QTest::keyClick(lista, Qt::Key_Escape);
        if (barra->isVisible()) QTest::keyClick(barra, Qt::Key_Escape);
        QApplication::processEvents();
        return r;
    }

    void Fecha() {
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
    }
    QLabel* Contador() const { return janela->Barra()->Contador(); }
    // The counter as a person reads it: its text while it shows, else nothing.
    QString Contagem() const { return Contador()->isVisible() ? Contador()->text() : QString(); }
    QStringList Abertas() const {
        QStringList r;
        for (QMdiSubWindow* sub : janela->AreaMDI()->subWindowList())
            r << sub->widget()->objectName();
        return r;
    }

    void Pagavel(const char* codigo) {
        Insere("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Situação pg\", \"Valor\") "
               "VALUES (?, 'ABERTO', 10)",
               {QString::fromLatin1(codigo)});
    }
    void Receber(const char* codigo) {
        Insere(
            "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Situação da conta\", \"Valor\", "
            "\"Dívida da conta\") VALUES (?, 'ABERTO', 10, 10)",
            {QString::fromLatin1(codigo)});
    }

    // Picks an entry of a drop-down list as a person does: the list opened by a click, the
    // entry's first letters typed (up to its first accented one), Enter.
    static void Escolhe(QComboBox* c, const QString& texto) {
        Clica(c);
        QAbstractItemView* lista = c->view();
        ASSERT_TRUE(lista->isVisible());
        for (const QChar letra : texto) {
            if (letra.unicode() > 127) break; // the keyboard of the tests types plain letters
            QTest::keyClick(lista, letra.toLatin1());
        }
        QTest::keyClick(lista, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(c->currentText(), texto);
    }
    // A key to whatever holds the keyboard; with no field holding it, to the main window.
    void TeclaNaJanela(Qt::Key tecla, Qt::KeyboardModifiers mod) {
        Reativa();
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : janela.get(), tecla, mod);
        QApplication::processEvents();
    }
};

// Ctrl+E on an order asks its question in words; No keeps the order, Yes deletes it.
TEST_P(Novatos, ExclusaoPerguntaOQueVaiFazer) {
    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    InsereVeiculo(*banco, QStringLiteral("00000099"), QStringLiteral("ABC1234"), 1000);
    Menu("Menu_309(0)");
    auto* f = Ativo<ModeloCadastro>();
    ASSERT_TRUE(f);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    ClicaCampo(f->txtCampoTab(1));
    Escreve(QStringLiteral("ABC1234"));
    ClicaCampo(f->txtCampoTab(7));
    Escreve(QStringLiteral("1500"));
    ClicaCampo(f->txtCampoTab(13));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    const char* contar = "SELECT COUNT(*) FROM \"Ordem de serviço\"";
    ASSERT_EQ(Linhas(contar), QStringList{QStringLiteral("1")}) << Todas().toStdString();
    caixas.clear();

    respostas = {RESPOSTA_NAO, RESPOSTA_SIM};
    Tecla(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(caixas.size(), 1);
    const QString pergunta = QStringLiteral("Confirma a exclusão deste registro?");
    EXPECT_EQ(caixas[0],
              QString::number(CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO) + u' ' + pergunta);
    EXPECT_EQ(Linhas(contar), QStringList{QStringLiteral("1")}) << "No keeps the order";
    Tecla(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[1], caixas[0]);
    EXPECT_EQ(Linhas(contar), QStringList{QStringLiteral("0")}) << Todas().toStdString();
}

// A group that may not reach the payables does not meet the window that settles them: not in
// the menus (a sub-menu left empty goes too), not by its name from another window, not left
// open across a login. A menu right alone only hides the entry.
TEST_P(Novatos, BaixaDeContasAPagarSoParaQuemChegaAsContas) {
    const QString baixa = QStringLiteral("Baixa contas a pagar"), contas = QStringLiteral("&Contas a pagar");
    struct Caso {
        const char* nome;
        const char* tabela;     // rights on "Contas a pagar"; null: none stored (every right)
        QStringList menus;      // entries unticked in the group
        bool abre;              // the settlement opens by its name
        QStringList financeiro; // what the "Financeiro" menu lists
        bool relatoriosDePagar; // "Relatorios" lists the payables' sub-menu
    };
    const QStringList receber{QStringLiteral("&Contas a receber"), QStringLiteral("Baixa contas a receber")};
    const Caso casos[] = {
        {"sem direito à tabela", "0000", {"M.584", "M.305"}, false, receber, false},
        {"só consulta", "1000", {}, false, receber + QStringList{contas}, true},
        {"nada no Financeiro", "0000", {"M.580", "M.604"}, false, {}, false},
        {"só o menu", nullptr, {"M.585"}, true, receber + QStringList{contas}, true},
        {"todos os direitos", nullptr, {}, true, receber + QStringList{contas, baixa}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"PW~Tabelas\"");
        if (c.tabela) Direito("CONTAS A PAGAR", c.tabela);
        for (const QString& m : c.menus)
            Direito(m.toUtf8().constData(), "0111", true);
        Entra();
        EXPECT_EQ(Entradas("Menu_304(1)"), c.financeiro);
        EXPECT_EQ(Entradas("Menu_304(2)").contains(QStringLiteral("Contas a &Pagar")), c.relatoriosDePagar);
        EXPECT_EQ(Entradas("Menu_304(0)").contains(QStringLiteral("&Parâmetros")),
                  !c.menus.contains("M.305"));

        caixas.clear();
        janela->Abre().AbreRegistro(QStringLiteral("frmBaixapg"));
        QApplication::processEvents();
        EXPECT_EQ(Abertas().contains(QStringLiteral("frmBaixapg")), c.abre);
        if (!c.abre) {
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].contains(QStringLiteral("\"Contas a pagar\""))) << caixas[0].toStdString();
        }
        // Another user's login: a settlement left open closes when the new group may not reach it.
        Insere("DELETE FROM \"PW~Tabelas\"");
        Entra();
        janela->Abre().AbreRegistro(QStringLiteral("frmBaixapg"));
        ASSERT_TRUE(Abertas().contains(QStringLiteral("frmBaixapg")));
        if (c.tabela) Direito("CONTAS A PAGAR", c.tabela);
        Entra();
        EXPECT_EQ(Abertas().contains(QStringLiteral("frmBaixapg")), c.abre);
        Fecha();
    }
}

// The counter says the rows of the record form the user works in, and nothing once that window
// closed or another without records of its own (a settlement, a report) is the one in use.
TEST_P(Novatos, ContadorSaiComASuaJanela) {
    for (const char* c : {"00000001", "00000002", "00000003"}) {
        Pagavel(c);
        Receber(c);
    }
    Menu("Menu_580(0)");
    ASSERT_TRUE(Ativo<ModeloCadastro>());
    EXPECT_EQ(Contagem(), QStringLiteral("3 Reg"));
    Tecla(Qt::Key_Escape);
    ASSERT_TRUE(Abertas().isEmpty());
    EXPECT_EQ(Contagem(), QString()) << "the record form closed";

    // The settlement's payable picked in its search window, which counts the open payables.
    Menu("Menu_580(4)");
    auto* baixa = Ativo<frmBaixapg>();
    ASSERT_TRUE(baixa);
    EXPECT_EQ(Contagem(), QString()) << "the settlement pages through no records";
    Clica(baixa->findChild<QWidget*>(QStringLiteral("bottxtCampo0(1)")));
    auto* pesquisa = Ativo<frmBrowse>();
    ASSERT_TRUE(pesquisa);
    EXPECT_EQ(Contagem(), QStringLiteral("3 Reg"));
    ClicaCelula(pesquisa->grdBrowse(), 0, 1);
    Tecla(Qt::Key_Return);
    ASSERT_FALSE(pesquisa->isVisible()) << "the search window serving a field hides once it picked";
    EXPECT_FALSE(Linha(baixa->txtCampoTab(0))->text().isEmpty()) << "the payable picked";
    EXPECT_EQ(Contagem(), QString()) << "the search window went away";
    Clica(baixa->botCancela());
    EXPECT_FALSE(Abertas().contains(QStringLiteral("frmBaixapg")));
    EXPECT_EQ(Contagem(), QString()) << "the settlement closed";
    Fecha();

    // The receivables open, then their report's filter, clicked, finds nothing.
    Menu("Menu_580(0)");
    EXPECT_EQ(Contagem(), QStringLiteral("3 Reg"));
    Menu("Menu_590(0)");
    auto* relatorio = Ativo<ReportForm>();
    ASSERT_TRUE(relatorio);
    EXPECT_EQ(Contagem(), QString()) << "the report pages through no records";
    Menu("Menu_580(0)");
    ASSERT_EQ(janela->FormAtivoWidget()->objectName(), QStringLiteral("frmContasrc"));
    RoteiroModal roteiro;
    QString duranteOFiltro = QStringLiteral("?");
    roteiro.Quando<frmFiltra>(QStringLiteral("filtro"), [&](frmFiltra* d) {
        duranteOFiltro = Contagem();
        Escolhe(d->cboCampos, QStringLiteral("Valor"));
        Escolhe(d->cboOperador, QStringLiteral(">"));
        Clica(d->txtCp0);
        QTest::keyClicks(d->txtCp0, QStringLiteral("99999"));
        Clica(d->botConcatena);
        Clica(d->botOk);
    });
    Clica(relatorio->botFiltra);
    EXPECT_TRUE(roteiro.Faltam().isEmpty()) << roteiro.Faltam().join(u',').toStdString();
    EXPECT_TRUE(relatorio->txtCriterio->toPlainText().contains(QStringLiteral("99999")));
    EXPECT_EQ(duranteOFiltro, QString()) << "the report, under its filter, is still the window in use";
    EXPECT_EQ(janela->FormAtivoWidget(), relatorio);
    EXPECT_EQ(Contagem(), QString()) << "the receivables form's count stays behind";
}

// The rights page shows the boxes of the table the list stands on as the arrow keys move it,
// and a change pending on one page is saved or cancelled there.
TEST_P(Novatos, DireitosSeguemATabelaDasSetas) {
    Insere("INSERT INTO \"PW~Grupos\" (\"PW~Nome\") VALUES (?)", {CodificaTexto(sessao().g_grupo)});
    Direito("CONTAS A PAGAR", "0000");
    Direito("PARÂMETROS", "1100");
    const QString grupo = sessao().g_grupo;
    sessao().g_grupo = CarregaResString(11166).toUpper();
    frmSenhas janelaSenhas;
    janelaSenhas.show();
    QApplication::setActiveWindow(&janelaSenhas);
    QApplication::processEvents();
    QTreeWidgetItem* noGrupo = nullptr;
    for (QTreeWidgetItemIterator it(janelaSenhas.trvUsuarios); *it; ++it)
        if ((*it)->text(0) == grupo) noGrupo = *it;
    ASSERT_TRUE(noGrupo);
    Clica(janelaSenhas.trvUsuarios->viewport(), janelaSenhas.trvUsuarios->visualItemRect(noGrupo).center());
    QTabBar* abas = janelaSenhas.tabPermis->tabBar();
    Clica(abas, abas->tabRect(2).center());
    QTreeWidget* lista = janelaSenhas.trvEstrutura;
    const auto itens =
        lista->findItems(QStringLiteral("Dados da baixa cr"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(itens.size(), 1);
    lista->scrollToItem(itens[0]);
    Clica(lista->viewport(), lista->visualItemRect(itens[0]).center());
    const auto caixasMarcadas = [&] {
        QString r;
        for (QCheckBox* c : janelaSenhas.chkPermis)
            r += c->isChecked() ? u'1' : u'0';
        return r;
    };
    struct Passo {
        Qt::Key tecla;
        const char* tabela;
        const char* direitos;
    };
    const Passo passos[] = {
        {Qt::Key_Down, "Contas a pagar", "0000"},
        {Qt::Key_Down, "Parâmetros", "1100"},
        {Qt::Key_Up, "Contas a pagar", "0000"},
        {Qt::Key_Up, "Dados da baixa cr", "1111"},
    };
    for (const Passo& p : passos) {
        QTest::keyClick(lista, p.tecla);
        QApplication::processEvents();
        ASSERT_EQ(lista->currentItem()->text(0), QString::fromUtf8(p.tabela));
        EXPECT_EQ(caixasMarcadas(), QString::fromLatin1(p.direitos)) << p.tabela;
    }

    // A box unticked: the other pages wait for the save or the cancel of this one.
    Clica(janelaSenhas.chkPermis[3], QPoint(6, janelaSenhas.chkPermis[3]->height() / 2));
    EXPECT_EQ(caixasMarcadas(), QStringLiteral("1110"));
    EXPECT_FALSE(janelaSenhas.tabPermis->isTabEnabled(0));
    EXPECT_FALSE(janelaSenhas.tabPermis->isTabEnabled(1));
    Clica(janelaSenhas.botGrava);
    EXPECT_EQ(DireitosArmazenados(*banco, " ", grupo, "DADOS DA BAIXA CR"), std::optional<QString>("1110"));
    EXPECT_TRUE(janelaSenhas.tabPermis->isTabEnabled(1));
    sessao().g_grupo = grupo;
}

// Ctrl+F6 goes to the next document window and on round, whatever field holds the keyboard;
// Ctrl+Shift+F6 back.
TEST_P(Novatos, CtrlF6TrocaDeJanela) {
    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    InsereForma(*banco, QStringLiteral("DINHEIRO"), false);
    CatalogoDoVeiculo();
    Menu("Menu_309(4)");
    Menu("Menu_309(15)");
    Menu("Menu_309(16)");
    ASSERT_EQ(Abertas().size(), 3);
    const auto ativa = [this] { return janela->FormAtivoWidget()->objectName(); };
    QStringList vistas{ativa()};
    for (int i = 0; i < 3; ++i) {
        TeclaNaJanela(Qt::Key_F6, Qt::ControlModifier);
        vistas << ativa();
    }
    EXPECT_EQ(vistas.first(), vistas.last()) << vistas.join(u',').toStdString();
    EXPECT_EQ(QSet<QString>(vistas.begin(), vistas.end()).size(), 3) << vistas.join(u',').toStdString();
    EXPECT_TRUE(janela->FormAtivoWidget()->isAncestorOf(Foco())) << NomeFoco().toStdString();
    TeclaNaJanela(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ativa(), vistas[2]);
}

// An entry the group's rights hide, by itself or with the menu that holds it, does nothing by its
// shortcut nor by the toolbar button that shares it; with every right the same key works.
TEST_P(Novatos, EntradaEscondidaNaoAtendePorAtalhoNemBotao) {
    const char* clientes = "SELECT COUNT(*) FROM \"Clientes\"";
    struct Caso {
        const char* menu; // the menu right unticked
        std::function<void()> faz;
        std::function<QVariant()> estado; // what the command changes
    };
    const auto botao = [this](int comando) {
        return [this, comando] { Clica(janela->Barra()->Botao(comando)); };
    };
    const auto tecla = [](Qt::Key t, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [t, m] { Tecla(t, m); };
    };
    const Caso casos[] = {
        // "Editar": Ctrl+E deletes the customer shown, after its question.
        {"M.271", tecla(Qt::Key_E, Qt::ControlModifier), [&] { return Linhas(clientes); }},
        {"M.271", botao(CmdExclui), [&] { return Linhas(clientes); }},
        // "Arquivo": the toolbar's database information.
        {"M.263", botao(CmdInfo), [this] { return Abertas().contains(QStringLiteral("frmInfoDB")); }},
        // "Incluir" alone: Ctrl+I begins a new customer.
        {"M.274", tecla(Qt::Key_I, Qt::ControlModifier),
         [this] { return Ativo<ModeloCadastro>()->vgSituacao(); }},
        // "Exibir": F9 shows the form in its grid (last: the form opens so from then on).
        {"M.291", tecla(Qt::Key_F9), [this] { return Ativo<ModeloCadastro>()->vgEmBrowse(); }},
    };
    for (const Caso& c : casos) {
        for (const bool escondida : {true, false}) {
            SCOPED_TRACE(std::string(c.menu) + (escondida ? " hidden" : " shown"));
            Insere("DELETE FROM \"PW~Tabelas\"");
            if (escondida) Direito(c.menu, "0111", true);
            Entra();
            if (Linhas(clientes) == QStringList{"0"})
                InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
            Menu("Menu_309(4)");
            ASSERT_TRUE(Ativo<ModeloCadastro>());
            caixas.clear();
            respostas = {RESPOSTA_SIM};
            const QVariant antes = c.estado();
            c.faz();
            EXPECT_EQ(c.estado() != antes, !escondida);
            if (escondida) EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
            respostas = {RESPOSTA_NAO};
            Fecha();
        }
    }
}

// The toolbar follows the window the user clicks: a report brought to the front offers what a
// report serves and no command of the record form behind it, and gives them back to that form.
TEST_P(Novatos, BarraSegueORelatorioAFrente) {
    for (const char* codigo : {"00000001", "00000002"})
        InsereCliente(*banco, QString::fromLatin1(codigo), QStringLiteral("JOSE"));
    Menu("Menu_309(4)");
    QWidget* clientes = janela->FormAtivoWidget();
    ASSERT_TRUE(dynamic_cast<ModeloCadastro*>(clientes));
    const auto habilitados = [this] {
        QStringList r;
        for (int c = 0; c < kBotoesBarra; ++c)
            if (janela->Barra()->Botao(c)->Enabled())
                r << QString::fromLatin1(BarraFerramentas::NomeBotao(c));
        return r;
    };
    const QStringList doCadastro = habilitados();
    ASSERT_TRUE(doCadastro.contains(QStringLiteral("botInclui"))) << doCadastro.join(u',').toStdString();
    // A click where the window shows, away from any window over it.
    const auto clicaNaJanela = [this](QWidget* form) {
        QMdiSubWindow* alvo = Abridores::SubJanela(form);
        const QList<QMdiSubWindow*> pilha = janela->AreaMDI()->subWindowList(QMdiArea::StackingOrder);
        QRegion livre(alvo->geometry());
        for (qsizetype i = pilha.indexOf(alvo) + 1; i < pilha.size(); ++i)
            livre -= pilha[i]->geometry();
        ASSERT_FALSE(livre.isEmpty());
        const QPoint ponto = livre.boundingRect().topLeft() + QPoint(4, 4);
        QWidget* area = janela->AreaMDI()->viewport();
        QWidget* sob = area->childAt(ponto);
        ASSERT_NE(sob, nullptr);
        Clica(sob, sob->mapFrom(area, ponto));
        ASSERT_EQ(janela->FormAtivoWidget(), form);
    };
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        if (vez == 0) Menu("Menu_590(0)");
        auto* relatorio = dynamic_cast<ReportForm*>(janela->AreaMDI()->findChild<ReportForm*>());
        ASSERT_TRUE(relatorio);
        if (vez == 1) clicaNaJanela(relatorio);
        ASSERT_EQ(janela->FormAtivoWidget(), relatorio);
        // The database's information and the end (the queries are not registered here): never a
        // record's command.
        const QStringList doRelatorio{QStringLiteral("botInfo"), QStringLiteral("botFim")};
        EXPECT_EQ(habilitados(), doRelatorio) << habilitados().join(u',').toStdString();
        clicaNaJanela(clientes);
        EXPECT_EQ(habilitados(), doCadastro);
    }
}

} // namespace zorv::teste
