// Every window the program opens, in the real main window on the screen this test runs on (it
// runs twice: offscreen at 1366 x 768 and at 1600 x 1000): each form, dialog and report window
// reached from the menus and the toolbar, the settings and login dialog in its modes, the filter
// and search dialogs, the grid print dialog and the preview. In each, every caption fits its
// control and lies clear of the other controls and of the side logo, a frame's controls stand
// inside it below its title, a button's picture leaves its caption free, every column is as wide
// as its title, no control lies outside its window and the window lies inside the screen's
// available area (a document window inside its document area).
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "Abridores.h"
#include "EstadoForm.h"
#include "Ini.h"
#include "ArranjoTeste.h"
#include "GAreaMDI.h"
#include "JanelaCadastroTeste.h"
#include "MenusZORV.h"
#include "RegistroForms.h"
#include "RegistroPrograma.h"
#include "frmControle.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// What is wrong with a window as a person sees it: its place on the screen and every page of
// its tabs.
QStringList ProblemasDaJanela(QWidget* moldura, QWidget* conteudo) {
    QStringList problemas;
    if (const QString fora = ForaDaTela(moldura); !fora.isEmpty()) problemas << fora;
    const auto examina = [&](const QString& pagina) {
        QStringList aqui;
        for (const QWidget* w : conteudo->findChildren<QWidget*>())
            if (w->isVisible() && !w->isWindow() && !NaRolagem(w, conteudo) && EhControle(w) &&
                !conteudo->rect().contains(NaJanela(w, conteudo)))
                aqui << NomeDe(w) + QStringLiteral(" outside the window");
        aqui << LegendasCortadas(conteudo) << LegendasSobrepostas(conteudo) << MoldurasInvadidas(conteudo)
             << FigurasSobreLegendas(conteudo);
        for (const QString& c : CabecalhosCortados(conteudo)) aqui << QStringLiteral("column head cut: ") + c;
        for (GListV* g : conteudo->findChildren<GListV*>())
            if (g->isVisible())
                for (const QString& c : ColunasCortadas(*g)) aqui << QStringLiteral("grid column cut: ") + c;
        for (const QString& a : aqui) problemas << pagina + a;
    };
    examina(QString());
    for (QTabWidget* abas : conteudo->findChildren<QTabWidget*>()) {
        if (!abas->isVisible()) continue;
        for (int p = 0; p < abas->count(); ++p) {
            if (!abas->isTabEnabled(p) || p == abas->currentIndex()) continue;
            QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(p).center());
            QApplication::processEvents();
            examina(QStringLiteral("page \"%1\": ").arg(abas->tabText(p)));
        }
    }
    problemas.removeDuplicates();
    return problemas;
}

class JanelasNaTela : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraJanelasPrograma();
        AparenciaPrograma(*qApp);
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        // The main window as the program shows it, with the place and size it kept on the larger
        // screen this workstation had before.
        const QString secao = SecaoEstadoForm(janela.get());
        janela.reset();
        for (const auto& [chave, pixels] : {std::pair{"Left", 300}, {"Top", 200}, {"Width", 1880}, {"Height", 1160}})
            GravaIni(secao, QString::fromLatin1(chave), QString::number(pixels * 15), ctx().g_ini);
        janela = std::make_unique<mdiZORV>();
        janela->Exibe();
        QApplication::processEvents();
        UsaConexaoDoPrograma();
        GuardaMensagens(true);
    }

    // Checks the window a step opens: a document window it leaves active or names, else the
    // modal dialog it runs (looked at while it waits, then closed).
    void Confere(const QString& nome, const std::function<void()>& abre, const QString& form = {}) {
        QStringList problemas;
        bool viuModal = false;
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == janela.get()) return;
            vigia.stop();
            viuModal = true;
            problemas = ProblemasDaJanela(modal, modal);
            modal->close();
        });
        vigia.start();
        abre();
        QApplication::processEvents();
        vigia.stop();
        if (!viuModal) {
            QWidget* aberto = form.isEmpty() ? janela->FormAtivoWidget() : janela->Abre().FormAberto(form);
            if (!aberto) {
                falhas << nome + QStringLiteral(": opened nothing ") + mensagens.join(u' ');
                mensagens.clear();
                return;
            }
            problemas = ProblemasDaJanela(Abridores::Moldura(aberto), aberto);
            Abridores::Moldura(aberto)->close();
            QApplication::processEvents();
        }
        vistas << nome;
        for (const QString& p : problemas) falhas << nome + QStringLiteral(": ") + p;
    }

    QStringList vistas;
    QStringList falhas;
};
INSTANTIATE_TEST_SUITE_P(SQLite, JanelasNaTela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(JanelasNaTela, CadaJanelaInteiraELegivelNaTela) {
    if (const QString fora = ForaDaTela(janela.get()); !fora.isEmpty()) falhas << QStringLiteral("main window: ") + fora;
    QSet<QString> pelosMenus;
    for (const ItemMenu& item : TabelaMenus()) {
        const QString nome = QString::fromLatin1(item.nome);
        QAction* acao = janela->Menu(nome);
        if (!acao || !acao->isEnabled()) continue;
        switch (item.acao) {
        case AcaoMenu::Registro:
        case AcaoMenu::Relatorio:
        case AcaoMenu::Ferramenta:
        case AcaoMenu::Modal:
            pelosMenus << QString::fromLatin1(item.alvo);
            Confere(QString::fromUtf8(item.caption), [acao] { acao->trigger(); },
                    item.acao == AcaoMenu::Ferramenta ? QString::fromLatin1(item.alvo) : QString());
            break;
        case AcaoMenu::ConfImpressora:
            Confere(QString::fromUtf8(item.caption), [acao] { acao->trigger(); });
            break;
        default:
            break;
        }
    }
    // The tool windows behind the toolbar.
    for (const auto& [nome, comando] : {std::pair{"frmSeleQueries", CmdConsulta}, {"frmInfoDB", CmdInfo}}) {
        pelosMenus << QString::fromLatin1(nome);
        Confere(QString::fromLatin1(nome), [this, c = comando] { Comando(c); });
    }
    // The dialogs a record form brings up: search, filter, and the grid print of its grid view.
    QAction* clientes = janela->Menu(QStringLiteral("Menu_309(4)"));
    clientes->trigger();
    QApplication::processEvents();
    pelosMenus << QStringLiteral("frmProcura");
    Confere(QStringLiteral("Procurar"), [this] { Comando(CmdProcura); });
    Confere(QStringLiteral("Filtrar"), [this] { Comando(CmdFiltra); });
    Comando(CmdBrowse);
    Confere(QStringLiteral("Imprimir a grade"), [this] { Comando(CmdImprime); }, QStringLiteral("frmImpCons"));
    // The settings and login dialog in its modes.
    for (const int modo : {int(frmControle::MODO_BANCO), int(frmControle::MODO_ESTACAO), int(frmControle::MODO_CONSULTAS),
                           int(frmControle::MODO_RELOGIN)})
        Confere(QStringLiteral("frmControle %1").arg(modo), [modo] { frmControle::Executa(modo); });
    for (const QString& nome : RegistroForms::Instancia().Forms())
        if (!pelosMenus.contains(nome)) std::cout << "not looked at: " << nome.toStdString() << '\n';
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
    std::cout << "looked at " << vistas.size() << " windows\n";
}

} // namespace
