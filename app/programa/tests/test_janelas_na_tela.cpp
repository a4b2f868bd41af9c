// Every window the program opens, in the real main window on the screen this test runs on (it
// runs on four: offscreen at 1600 x 1000, 1366 x 768, 1024 x 768 and 800 x 600, the last as a
// window manager frames its windows): each form,
// dialog and report window reached from the menus and the toolbar, the settings and login
// dialog in its modes, the filter and search dialogs, the grid print dialog, a chart and its
// settings, the quotation import and the preview; every registered window is among them. In
// each, at the size it opens with, every caption (a label's, a check box's, an option's) fits
// its control and lies clear of the other controls and of the side logo, a frame's controls
// stand inside it below its title and nothing else lies on it, a button's picture leaves its
// caption free, every column is as wide as its title and the grid columns the window is made
// to show are shown, no control lies outside its window or is cut by what holds it, every
// control can be brought into sight, and the window lies inside the screen's available area (a
// document window inside its document area), also at the moment it opens. A document window
// also stays within reach when the main window is then brought down to 800 x 600.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QMdiSubWindow>
#include <QTimer>

#include "Abridores.h"
#include "ArranjoTeste.h"
#include "EstadoForm.h"
#include "GAreaMDI.h"
#include "GListVDados.h"
#include "Ini.h"
#include "MenusZORV.h"
#include "PaginasDasAbas.h"
#include "ProgramaTeste.h"
#include "RegistroForms.h"
#include "ReportForm.h"
#include "TitulosGradeTeste.h"
#include "frmControle.h"
#include "frmPreview.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The columns the documents and detail windows are made to show, by window and grid.
struct ColunasDaGrade {
    const char* janela;
    const char* grade;
    QStringList titulos;
};
const ColunasDaGrade kColunasMostradas[] = {
    {"frmOrd_serv",
     "Grid(0)",
     {"Descrição", "Referência", "Quantidade", "Valor unitário", "Subtotal", "Seq"}},
    {"frmOrd_serv", "Grid(1)", {"Forma de Pagamento", "Data vencimento", "Valor", "Seq"}},
    {"frmFrm00615", "Grid(0)", {"Peça ou Serviço", "Quantidade", "Valor unitário", "Total", "Seq"}},
    {"frmFrm00608",
     "Grid(0)",
     {"Produto", "Quantidade", "Valor unitário", "Vr. desconto", "Total", "Preço de venda", "Item"}},
    {"frmFrm00608", "Grid(1)", {"Forma de Pagamento", "Data vencimento", "Valor", "Parcela"}},
    {"frmForneced", "Grid(0)", {"Nome", "Data nascimento", "Fone", "Fax", "Celular", "E-mail"}},
    {"frmClientes",
     "Grid(0)",
     {"Placa ou Chassi", "Marca", "Modelo", "Ano", "Modelo Ano", "Cor", "Km Atual", "Combustível", "Obs"}},
    {"frmContasrc",
     "Grid(0)",
     {"Data da baixa", "Forma de PG C.R.", "Juros", "Descontos", "Valor pago", "Vr. dívida antes"}},
};

// The name a page's problems are told under: nothing for the page shown first.
QString NomeDaPagina(const QString& aba) {
    return aba.isEmpty() ? QString() : QStringLiteral("page \"%1\": ").arg(aba);
}

// What is wrong with a window as a person sees it: its place on the screen and every page of
// its tabs.
QStringList ProblemasDaJanela(QWidget* moldura, QWidget* conteudo) {
    QStringList problemas;
    if (const QString fora = ForaDaTela(moldura); !fora.isEmpty()) problemas << fora;
    CadaPagina(conteudo, [&](const QString& aba) {
        const QString pagina = NomeDaPagina(aba);
        QStringList aqui;
        aqui << ForaDaJanela(conteudo) << ControlesInalcancaveis(conteudo) << ControlesCortados(conteudo)
             << LegendasCortadas(conteudo) << LegendasSobrepostas(conteudo) << MoldurasInvadidas(conteudo)
             << FigurasSobreLegendas(conteudo);
        for (const QString& c : CabecalhosCortados(conteudo))
            aqui << QStringLiteral("column head cut: ") + c;
        for (GListV* g : conteudo->findChildren<GListV*>()) {
            if (!g->isVisible()) continue;
            for (const QString& c : ColunasCortadas(*g))
                aqui << QStringLiteral("grid column cut: ") + c;
            for (const ColunasDaGrade& d : kColunasMostradas)
                if (conteudo->objectName() == QLatin1String(d.janela) &&
                    g->objectName() == QLatin1String(d.grade))
                    for (const QString& c : ColunasNaoMostradas(*g, d.titulos))
                        aqui << g->objectName() + QStringLiteral(" does not show: ") + c;
        }
        for (const QString& a : aqui)
            problemas << pagina + a;
    });
    problemas.removeDuplicates();
    return problemas;
}

// What a person cannot reach in a window, on every page of its tabs: a control out of its
// window, or out of sight where no scroll bar brings it.
QStringList ForaDeAlcance(QWidget* conteudo) {
    QStringList problemas;
    CadaPagina(conteudo, [&](const QString& aba) {
        for (const QString& a :
             ForaDaJanela(conteudo) + ControlesInalcancaveis(conteudo) + ControlesCortados(conteudo))
            problemas << NomeDaPagina(aba) + a;
    });
    problemas.removeDuplicates();
    return problemas;
}

// The frame that leaves the main window the room an 800 x 600 one has under a window manager,
// whose title bar and border take 25 pixels of its height where offscreen takes 4.
constexpr QSize kPrincipalDe800x600(800, 579);

// The main window's frame brought to a size, as a person drags its corner.
void FrameDaPrincipal(QWidget* principal, QSize frame) {
    principal->resize(frame - (principal->frameGeometry().size() - principal->size()));
    QApplication::processEvents();
}

class JanelasNaTela : public ProgramaTeste {
protected:
    // Whether the main window opens at the place and size it kept on the larger screen this
    // workstation had before, or for the first time on this one.
    virtual bool LugarGuardado() const { return true; }

    void SetUp() override {
        ProgramaTeste::SetUp();
        if (IsSkipped()) return;
        // The main window as the program shows it.
        const QString secao = SecaoEstadoForm(janela.get());
        janela.reset();
        if (LugarGuardado())
            for (const auto& [chave, pixels] :
                 {std::pair{"Left", 300}, {"Top", 200}, {"Width", 1880}, {"Height", 1160}})
                GravaIni(secao, QString::fromLatin1(chave), QString::number(pixels * 15), ctx().g_ini);
        else
            GravaIni(secao, std::nullopt, std::nullopt, ctx().g_ini);
        janela = std::make_unique<mdiZORV>();
        janela->Exibe();
        janela->AtualizaEntradasRegistradas();
        QApplication::processEvents();
    }

    // Opens every window the program has, from the menus, the toolbar and the windows they
    // open, and looks at each as below.
    void ConfereCadaJanela();

    // Checks the window a step opens: the modal dialog it runs (made ready by `prepara`, looked
    // at while it waits, then closed), else the window `acha` finds (by default the active
    // document window), closed after.
    void Confere(const QString& nome, const std::function<void()>& abre,
                 const std::function<QWidget*()>& acha = {},
                 const std::function<void(QWidget*)>& prepara = {}) {
        QStringList problemas;
        const bool viuModal = DialogoModalDe(
            [&] {
                const VigiaAberturas aberturas;
                abre();
                QApplication::processEvents();
                problemas << aberturas.Fora();
            },
            [&](QWidget* modal) {
                nomesVistos << modal->objectName();
                if (prepara) prepara(modal);
                QApplication::processEvents();
                problemas << ProblemasDaJanela(modal, modal);
            });
        if (!viuModal) {
            QWidget* aberto = acha ? acha() : janela->FormAtivoWidget();
            if (!aberto) {
                falhas << nome + QStringLiteral(": opened nothing ") + mensagens.join(u' ');
                mensagens.clear();
                return;
            }
            nomesVistos << aberto->objectName();
            problemas << ProblemasDaJanela(Abridores::Moldura(aberto), aberto);
            // The main window brought down to 800 x 600 with the window open: what the window
            // shows stays within reach.
            const QRect principal = janela->geometry();
            if (Abridores::SubJanela(aberto) &&
                (janela->frameGeometry().width() > kPrincipalDe800x600.width() ||
                 janela->frameGeometry().height() > kPrincipalDe800x600.height())) {
                FrameDaPrincipal(janela.get(), kPrincipalDe800x600);
                for (const QString& p : ForaDeAlcance(aberto))
                    problemas << QStringLiteral("main window at 800 x 600: ") + p;
                janela->setGeometry(principal);
                QApplication::processEvents();
            }
            Abridores::Moldura(aberto)->close();
            QApplication::processEvents();
        }
        Anota(nome, problemas);
    }
    void Anota(const QString& nome, const QStringList& problemas) {
        vistas << nome;
        for (const QString& p : problemas)
            falhas << nome + QStringLiteral(": ") + p;
    }
    std::function<QWidget*()> Aberto(const QString& form) {
        return [this, form] { return janela->Abre().FormAberto(form); };
    }

    QStringList vistas;
    QStringList nomesVistos; // the object names of the windows looked at
    QStringList falhas;
};
INSTANTIATE_TEST_SUITE_P(SQLite, JanelasNaTela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// The same windows in a main window opened for the first time on this screen: its first size
// leaves the document windows less room than a kept one, which fills the screen.
class JanelasNaTelaPrimeiraVez : public JanelasNaTela {
protected:
    bool LugarGuardado() const override { return false; }
};
INSTANTIATE_TEST_SUITE_P(SQLite, JanelasNaTelaPrimeiraVez, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(JanelasNaTela, CadaJanelaInteiraELegivelNaTela) {
    ConfereCadaJanela();
}
TEST_P(JanelasNaTelaPrimeiraVez, CadaJanelaInteiraELegivelNaTela) {
    ConfereCadaJanela();
}

void JanelasNaTela::ConfereCadaJanela() {
    Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES "
                       "('00090001', 'ANA'), ('00090002', 'BETO')"));
    // A stored record for each document, so that each opens on it with every page of its tabs.
    for (const char* linha : {"INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001')",
                              "INSERT INTO \"Nota de entrada\" (\"Código da entrada\") VALUES ('00000001')",
                              "INSERT INTO \"Orçamento\" (\"Código do orçamento\") VALUES ('00000001')"})
        Sql(QString::fromUtf8(linha));
    if (const QString fora = ForaDaTela(janela.get()); !fora.isEmpty())
        falhas << QStringLiteral("main window: ") + fora;
    for (const ItemMenu& item : TabelaMenus()) {
        QAction* acao = janela->Menu(QString::fromLatin1(item.nome));
        if (!acao || !acao->isEnabled()) continue;
        const QString nome = QString::fromUtf8(item.caption);
        switch (item.acao) {
        case AcaoMenu::Registro:
        case AcaoMenu::Relatorio:
        case AcaoMenu::Modal:
        case AcaoMenu::ConfImpressora:
            Confere(nome, [acao] { acao->trigger(); });
            break;
        case AcaoMenu::Ferramenta:
            Confere(
                nome, [acao] { acao->trigger(); }, Aberto(QString::fromLatin1(item.alvo)));
            break;
        default:
            break;
        }
    }
    // The tool windows behind the toolbar.
    for (const auto& [nome, comando] : {std::pair{"frmSeleQueries", CmdConsulta}, {"frmInfoDB", CmdInfo}})
        Confere(
            QString::fromLatin1(nome), [this, c = comando] { Comando(c); },
            Aberto(QString::fromLatin1(nome)));
    // What a record form brings up: search, filter, its grid view and the grid print of it.
    janela->Menu(QStringLiteral("Menu_309(4)"))->trigger();
    QApplication::processEvents();
    Confere(QStringLiteral("Procurar"), [this] { Comando(CmdProcura); });
    Confere(QStringLiteral("Filtrar"), [this] { Comando(CmdFiltra); });
    Comando(CmdBrowse);
    QWidget* clientes = janela->FormAtivoWidget();
    Anota(QStringLiteral("Clientes em grade"), ProblemasDaJanela(Abridores::Moldura(clientes), clientes));
    Confere(
        QStringLiteral("Imprimir a grade"), [this] { Comando(CmdImprime); },
        Aberto(QStringLiteral("frmImpCons")));
    // A chart of the customers' codes named by their names, the two columns picked by clicks on
    // their titles, and the chart's settings.
    GListV* grade = nullptr;
    for (GListV* g : clientes->findChildren<GListV*>())
        if (g->isVisible() && g->Lista()) grade = g;
    if (grade) {
        ClicaTitulos(grade, {QStringLiteral("Nome do cliente"), QStringLiteral("Código do cliente")});
        Comando(CmdGrafa);
        QWidget* grafico = janela->FormAtivoWidget();
        EXPECT_NE(grafico, clientes) << "no chart: " << caixas.join(u'|').toStdString()
                                     << mensagens.join(u'|').toStdString();
        if (grafico && grafico != clientes) {
            Anota(QStringLiteral("Gráfico"), ProblemasDaJanela(Abridores::Moldura(grafico), grafico));
            Confere(QStringLiteral("Configurar gráfico"), [this] { Comando(CmdConfGraf); });
            Abridores::Moldura(grafico)->close();
            QApplication::processEvents();
        }
    }
    Abridores::Moldura(clientes)->close();
    // The quotation import the service order's button opens.
    janela->Menu(QStringLiteral("Menu_309(0)"))->trigger();
    QApplication::processEvents();
    QWidget* ordem = janela->FormAtivoWidget();
    Confere(
        QStringLiteral("Importar orçamento"), [this] { janela->MFrm00638(); },
        Aberto(QStringLiteral("frmFrm00638")));
    if (ordem) Abridores::Moldura(ordem)->close();
    // A report shown in its preview window.
    Sql(QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Número conta pagar\", "
                       "\"Situação pg\", \"Nome fantasia/nome\", \"Data vencimento\", \"Valor\") "
                       "VALUES ('00000001', '1', 'ABERTO', 'OFICINA', ?, 100)"),
        {QDateTime(QDate::currentDate(), QTime(0, 0))});
    janela->Menu(QStringLiteral("Menu_596(0)"))->trigger();
    QApplication::processEvents();
    auto* relatorio = dynamic_cast<ReportForm*>(janela->FormAtivoWidget());
    ASSERT_NE(relatorio, nullptr);
    Confere(
        QStringLiteral("Visualização"), [relatorio] { QTest::mouseClick(relatorio->botOk, Qt::LeftButton); },
        [relatorio] { return relatorio->vgFP(); });
    // The settings and login dialog in its modes, the database settings for each kind of database.
    for (const int modo : {int(frmControle::MODO_BANCO), int(frmControle::MODO_ESTACAO),
                           int(frmControle::MODO_CONSULTAS), int(frmControle::MODO_RELOGIN)})
        Confere(QStringLiteral("frmControle %1").arg(modo), [modo] { frmControle::Executa(modo); });
    Confere(
        QStringLiteral("frmControle PostgreSQL"), [] { frmControle::Executa(frmControle::MODO_BANCO); }, {},
        [](QWidget* dialogo) {
            // The second kind of the list, picked by the keyboard.
            QTest::keyClick(dialogo->findChild<QComboBox*>(QStringLiteral("cboTipoDb")), Qt::Key_Down);
        });
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    // Every registered window was among them; the two stock and order totals updates run as
    // jobs and show no window of their own.
    for (const QString& nome : RegistroForms::Instancia().Forms())
        if (nome != QLatin1String("frmFrm00636") && nome != QLatin1String("frmFrm00651"))
            EXPECT_TRUE(nomesVistos.contains(nome)) << nome.toStdString() << " never looked at";
    std::cout << "looked at " << vistas.size() << " windows\n";
}

// In a main window smaller than a record form's least size, the form's window keeps that size:
// nothing in it is squeezed out of its window, and the document area scrolls to what lies past
// its edge.
TEST_P(JanelasNaTela, FormMaiorQueAAreaRolaSemEspremer) {
    FrameDaPrincipal(janela.get(), {640, 480});
    QStringList problemas;
    int maiores = 0;
    for (const ItemMenu& item : TabelaMenus()) {
        QAction* acao = janela->Menu(QString::fromLatin1(item.nome));
        if (item.acao != AcaoMenu::Registro || !acao || !acao->isEnabled()) continue;
        acao->trigger();
        QApplication::processEvents();
        QWidget* form = janela->FormAtivoWidget();
        QMdiSubWindow* sub = form ? Abridores::SubJanela(form) : nullptr;
        if (!sub) {
            problemas << QString::fromUtf8(item.caption) + QStringLiteral(": opened nothing");
            continue;
        }
        const QSize area = janela->AreaMDI()->size();
        if (sub->minimumSizeHint().width() > area.width() || sub->minimumSizeHint().height() > area.height())
            ++maiores;
        for (const QString& p : ForaDeAlcance(form))
            problemas << QString::fromUtf8(item.caption) + QStringLiteral(": ") + p;
        sub->close();
        QApplication::processEvents();
    }
    EXPECT_GT(maiores, 0) << "no form is larger than the area";
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(u'\n').toStdString();
}

// Many document windows cascaded from the "Janela" menu: every one stays whole inside the
// document area, the run starting again from the top where the next would pass its bottom.
TEST_P(JanelasNaTela, CascataMantemCadaJanelaInteiraNaArea) {
    const char* const entradas[] = {"Menu_309(0)", "Menu_309(1)", "Menu_309(2)", "Menu_309(4)",
                                    "Menu_309(5)", "Menu_309(7)", "Menu_580(0)", "Menu_580(3)",
                                    "Menu_309(8)", "Menu_309(9)", "Menu_580(1)", "Menu_580(4)"};
    for (const char* e : entradas)
        janela->Menu(QString::fromLatin1(e))->trigger();
    QApplication::processEvents();
    janela->Menu(QStringLiteral("Menu_Cascata"))->trigger();
    QApplication::processEvents();
    const QRect area = janela->AreaMDI()->viewport()->rect();
    int abertas = 0;
    for (QMdiSubWindow* sub : janela->AreaMDI()->subWindowList()) {
        if (!sub->isVisible()) continue;
        ++abertas;
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->windowTitle().toStdString() << " at " << sub->y()
                                                    << ", " << sub->height() << " tall, in " << area.height();
    }
    EXPECT_EQ(abertas, int(std::size(entradas)));
}

} // namespace
