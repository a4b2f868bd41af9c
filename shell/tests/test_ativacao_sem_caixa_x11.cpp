// A window coming back brings back no box it already showed, on a real X display with a window
// manager. Clientes with a saved order that no longer reads over its columns says so once as the
// person opens it, and not again as it comes back when another window closes or the desktop
// activates the program again. Two results windows whose rows no longer read while the server is
// down say so once each, and not again as the person goes from one to the other or a window
// closing hands one of them the activation. The keyboard stays where the person left it.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <optional>

#include "ArmazemConsultas.h"
#include "AtualizaBotoes.h"
#include "BalcaoNaTela.h"
#include "BarraFerramentas.h"
#include "FuncoesSQL.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "Ini.h"
#include "JanelaConsultasTeste.h"
#include "RecordForm.h"
#include "RegistroConsultas.h"
#include "ServidorPgPrivado.h"
#include "TeclasFechamentoTeste.h"
#include "frmBrowse.h"
#include "frmBrowseDireitos.h"
#include "frmClientes.h"
#include "frmFiltra.h"
#include "frmSeleQueries.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

class AtivacaoSemCaixa : public BalcaoNaTela {
protected:
    // A message or the error box, in front with the keyboard, as a person sees it before
    // answering.
    static bool CaixaNaFrente(QDialog* caixa) {
        return (qobject_cast<QMessageBox*>(caixa) || qobject_cast<frmMsgErros*>(caixa)) && NaFrente(caixa);
    }
    // From here on the program's boxes show on screen, and the person answers each once it is in
    // front with the keyboard, by a click on its OK; its text kept in `vistas`.
    static void PessoaQueLe(RoteiroModal& roteiro, QStringList& vistas) {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        for (int i = 0; i < 12; ++i)
            roteiro.Quando<QDialog>(
                QStringLiteral("box %1").arg(i), CaixaNaFrente, [&vistas](QDialog* caixa) {
                    auto* m = qobject_cast<frmMsgErros*>(caixa);
                    auto* q = qobject_cast<QMessageBox*>(caixa);
                    vistas << (m ? m->labMsg->text() : q->text());
                    Clica(m ? static_cast<QWidget*>(m->botOk) : q->button(QMessageBox::Ok));
                });
    }
    // Whatever the program still had to show after the last act.
    static void Assenta() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
};

class OrdemSalvaInvalida : public AtivacaoSemCaixa {};
INSTANTIATE_TEST_SUITE_P(SQLite, OrdemSalvaInvalida, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// Clientes with a saved order over a column it no longer has. Opened from the menu, it says once
// that the order was dropped. Then the window comes back without the person choosing it: another
// window opened from the menu and closed (Ctrl+F4, Esc, its title-bar X), or the desktop giving
// the program back after another program's window. No box comes back and the keyboard is in the
// field the person clicked. Closed and opened again from the menu, it says it once more.
TEST_P(OrdemSalvaInvalida, DescarteEhDitoUmaVezAoAbrir) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Bairro\") "
           "VALUES ('00000001', 'ANA SILVA', 'CENTRO')");
    const QString secao = ctx().g_estacao + QStringLiteral("frmClientes - Clientes");
    GravaIni(secao, QStringLiteral("Nome Ordem 1"), QStringLiteral("Por cidade velha"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ordem 1"), QStringLiteral("[Cidade velha] DESC"), ctx().g_ini);
    const QString descarte = CarregaResStringParam(6171, QStringList{QStringLiteral("Por cidade velha")});

    struct Volta {
        const char* nome;
        std::function<void()> faz;
    };
    const auto outraFechada = [this](std::function<void(QWidget*)> fecha) {
        MenuPelaMao("Menu_309(13)");
        auto* grupo = Ativo<RecordForm>();
        ASSERT_NE(grupo, nullptr);
        ASSERT_TRUE(VoltouA(grupo)) << CadeiaDoFoco();
        fecha(grupo);
    };
    const Volta voltas[] = {
        {"another window closed by Ctrl+F4",
         [&] { outraFechada([](QWidget*) { Tecla(Qt::Key_F4, Qt::ControlModifier); }); }},
        {"another window closed by Esc", [&] { outraFechada([](QWidget*) { Tecla(Qt::Key_Escape); }); }},
        {"another window closed by its title-bar X",
         [&] { outraFechada([](QWidget* w) { FechaPeloTitulo(w); }); }},
        {"the desktop giving the program back", [this] { ASSERT_TRUE(OutroProgramaEVolta()); }},
    };

    RoteiroModal pessoa;
    QStringList vistas;
    PessoaQueLe(pessoa, vistas);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "first opening" : "opened again");
        vistas.clear();
        MenuPelaMao("Menu_309(4)");
        auto* clientes = Ativo<frmClientes>();
        ASSERT_NE(clientes, nullptr);
        ASSERT_TRUE(VoltouA(clientes)) << CadeiaDoFoco();
        Assenta();
        EXPECT_EQ(vistas, QStringList{descarte}) << "said once as the person opens the window";
        QLineEdit* bairro = Linha(clientes->txtCampoTab(frmClientes::CpBairro));
        ClicaCampo(clientes->txtCampoTab(frmClientes::CpBairro));
        ASSERT_EQ(Foco(), bairro) << CadeiaDoFoco();
        for (const Volta& v : voltas) {
            SCOPED_TRACE(v.nome);
            v.faz();
            if (HasFatalFailure()) return;
            ASSERT_TRUE(VoltouA(clientes)) << CadeiaDoFoco();
            Assenta();
            EXPECT_EQ(vistas, QStringList{descarte}) << vistas.join(u'\n').toStdString();
            EXPECT_EQ(Foco(), bairro) << CadeiaDoFoco();
        }
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        ASSERT_TRUE(Ate([this] { return Ativo<QWidget>() == nullptr; }, 10000));
    }
}

// The query windows over a PostgreSQL server of the test's own, which it stops: a test run by ctest
// on an X display gets no server of the suite's.
class ServidorParado : public AtivacaoSemCaixa {
protected:
    ServidorParado() { RegistraConsultas(); }
    void SetUp() override {
        servidor.emplace();
        ASSERT_TRUE(servidor->Erro().isEmpty()) << servidor->Erro().toStdString();
        AtivacaoSemCaixa::SetUp();
        if (IsSkipped()) return;
        LigaConsultas(*janela, casa, direitos);
    }
    void TearDown() override {
        frmBrowseDireitos::Define(nullptr);
        AtivacaoSemCaixa::TearDown();
        servidor.reset();
    }
    // The list of queries opened from the menu.
    frmSeleQueries* Lista() {
        MenuPelaMao("Menu_Consulta");
        auto* lista = Ativo<frmSeleQueries>();
        if (!lista || !VoltouA(lista)) ADD_FAILURE() << "the list of queries is not the window in use";
        return lista;
    }
    // A stored query run from the list: its entry clicked, then OK.
    frmBrowse* Resultados(const char* nome) {
        frmSeleQueries* lista = Lista();
        if (!lista) return nullptr;
        QListWidget* l = lista->lstConsultas();
        const auto itens = l->findItems(QString::fromUtf8(nome), Qt::MatchExactly);
        if (itens.isEmpty()) {
            ADD_FAILURE() << nome << " is not listed";
            return nullptr;
        }
        Clica(l->viewport(), l->visualItemRect(itens.first()).center());
        Clica(lista->botOk());
        auto* r = Ativo<frmBrowse>();
        if (!r || !VoltouA(r)) ADD_FAILURE() << nome << " did not open its results: " << CadeiaDoFoco();
        return r;
    }
    // The toolbar's filter clicked; in the dialog the person picks the first column, "=" and a
    // value, and clicks OK.
    void Filtra() {
        RoteiroModal pessoa;
        pessoa.Quando<frmFiltra>(QStringLiteral("the filter"), NaFrente, [](frmFiltra* d) {
            Clica(d->cboCampos);
            Tecla(Qt::Key_Down);
            Tecla(Qt::Key_Return);
            Clica(d->cboOperador);
            Tecla(Qt::Key_Return);
            Clica(d->txtCp0);
            Escreve(QStringLiteral("AZUL"));
            Clica(d->botOk);
        });
        Clica(janela->Barra()->Botao(CmdFiltra));
        EXPECT_TRUE(Ate([&pessoa] { return pessoa.Faltam().isEmpty(); }, 10000)) << "no filter dialog";
    }
    // The counter as a person reads it: its text while it shows.
    QString Contagem() const {
        QLabel* c = janela->Barra()->Contador();
        return c->isVisible() ? c->text() : QString();
    }

    std::optional<ServidorPgPrivado> servidor;
    DireitosConsultaTeste direitos;
};
INSTANTIATE_TEST_SUITE_P(PostgreSQL, ServidorParado, ::testing::Values(Motor::PostgreSQL), NomeMotorTeste);

// The results windows of two stored queries, then the server stops: each one's filter, applied by
// the person, fails and says so, and each window, once it comes back, says once that its rows no
// longer count. From then on no box: the person going from one to the other by Ctrl+F6, or the
// list of queries opened from the menu and closed, which hands the one left the activation back.
// The keyboard is in the window in use, which shows no count.
TEST_P(ServidorParado, FalhaDaContagemEhDitaUmaVezPorJanela) {
    for (const char* cor : {"AZUL", "VERDE"})
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)", {QString::fromLatin1(cor)});
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\") "
           "VALUES ('00000001', 'ANA', 'AZUL')");
    GravaConsulta("Cores", "SELECT [Descrição da cor] FROM Cor");
    GravaConsulta("Cidades", "SELECT Cidade FROM Clientes");
    frmBrowse* cores = Resultados("Cores");
    ASSERT_NE(cores, nullptr);
    frmBrowse* cidades = Resultados("Cidades");
    ASSERT_NE(cidades, nullptr);
    EXPECT_EQ(Contagem(), TextoContador(janela->Barra()->BaseContador(), 1));

    RoteiroModal pessoa;
    QStringList vistas;
    PessoaQueLe(pessoa, vistas);
    servidor->Para();
    Filtra();
    ASSERT_TRUE(VoltouA(cidades)) << CadeiaDoFoco();
    Tecla(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(VoltouA(cores)) << CadeiaDoFoco();
    Filtra();
    ASSERT_TRUE(VoltouA(cores)) << CadeiaDoFoco();
    Tecla(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(VoltouA(cidades)) << CadeiaDoFoco();
    Tecla(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_TRUE(VoltouA(cores)) << CadeiaDoFoco();
    Assenta();
    // Each window's filter said its failure, and its count once it came back.
    const QStringList ditas = vistas;
    EXPECT_EQ(ditas.size(), 4) << ditas.join(u'\n').toStdString();
    EXPECT_EQ(Contagem(), QString());

    struct Volta {
        const char* nome;
        std::function<void()> faz;
        bool paraAOutra; // the other results window comes to the front; else the same one again
    };
    const Volta voltas[] = {
        {"Ctrl+F6", [] { Tecla(Qt::Key_F6, Qt::ControlModifier); }, true},
        {"Ctrl+F6 back", [] { Tecla(Qt::Key_F6, Qt::ControlModifier); }, true},
        {"the list of queries opened and closed by its Retorna",
         [this] {
             frmSeleQueries* lista = Lista();
             ASSERT_NE(lista, nullptr);
             Clica(lista->botRetorna());
         },
         false},
        {"Ctrl+F6 again", [] { Tecla(Qt::Key_F6, Qt::ControlModifier); }, true},
        {"the list of queries opened and closed by Ctrl+F4",
         [this] {
             ASSERT_NE(Lista(), nullptr);
             Tecla(Qt::Key_F4, Qt::ControlModifier);
         },
         false},
    };
    frmBrowse* emUso = cores;
    for (const Volta& v : voltas) {
        SCOPED_TRACE(v.nome);
        v.faz();
        if (HasFatalFailure()) return;
        if (v.paraAOutra) emUso = emUso == cores ? cidades : cores;
        ASSERT_TRUE(VoltouA(emUso)) << CadeiaDoFoco();
        Assenta();
        EXPECT_EQ(vistas, ditas) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Contagem(), QString());
        EXPECT_TRUE(emUso->isAncestorOf(Foco())) << CadeiaDoFoco();
    }
}

} // namespace
