#include <QApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "GBotao.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "cTooltips.h"
#include "frmGauge.h"

using namespace zorv;

namespace {

// The main window's side: its active form's caption and the states the gauge gives the
// origin form.
class ShellTeste : public ServicosShell {
public:
    QString TituloFormAtivo() const override { return titulo; }
    QWidget* JanelaPrincipal() const override { return principal; }
    void AtualizaBotoes(QWidget* form, int situacao) override { estados.push_back({form, situacao}); }

    QString titulo = QStringLiteral("Relatório de ordens");
    QWidget* principal = nullptr;
    std::vector<std::pair<QWidget*, int>> estados;
};

class Gauge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        principal = std::make_unique<QMainWindow>();
        shell.principal = principal.get();
        ctx().shell = &shell;
        origem = new QWidget(principal.get());
    }
    void TearDown() override {
        ctx().shell = nullptr;
        FechaArquivoRecursos();
    }

    QPointer<frmGauge> Mostra(const QString& titulo = QString()) {
        QPointer<frmGauge> g = new frmGauge;
        g->vgFrmOrigem = origem;
        g->MostraGauge(titulo);
        return g;
    }

    teste::CasaTemporaria casa;
    ShellTeste shell;
    std::unique_ptr<QMainWindow> principal;
    QWidget* origem = nullptr;
};

} // namespace

TEST_F(Gauge, MostraComOTituloDoFormAtivo) {
    QPointer<frmGauge> g = Mostra();
    EXPECT_EQ(g->windowTitle(), shell.titulo + CarregaResString(10040));
    EXPECT_FALSE(CarregaResString(10040).isEmpty());
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->parentWidget(), principal.get());
    EXPECT_TRUE(g->isWindow());
    EXPECT_TRUE(g->pgb1->isVisible());
    EXPECT_EQ(g->pgb1->value(), 0);
    EXPECT_TRUE(g->botCancela->isVisible());
    EXPECT_FALSE(g->botCancela->Picture().isNull());
    EXPECT_TRUE(g->vgTooltips->TextoDica(g->botCancela).contains(CarregaResString(10000)));
    ASSERT_EQ(shell.estados.size(), 1u);
    EXPECT_EQ(shell.estados[0], std::make_pair(origem, 5));

    // A title given by the run replaces the form's caption.
    g->Fecha();
    g->MostraGauge(QStringLiteral("Exportando"));
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Exportando") + CarregaResString(10040));
}

TEST_F(Gauge, LargaOBastanteParaOTituloInteiro) {
    QFont negrito = QApplication::font();
    negrito.setBold(true);
    const int base = frmGauge().width();
    for (const QString& titulo : {QStringLiteral("OS realizadas por período"),
                                  QStringLiteral("Movimento de vendas p/grupo"), QString()}) {
        QPointer<frmGauge> g = Mostra(titulo);
        SCOPED_TRACE(g->windowTitle().toStdString());
        EXPECT_GT(g->width(), QFontMetrics(negrito).horizontalAdvance(g->windowTitle()));
        EXPECT_GE(g->width(), base);
        EXPECT_LT(g->pgb1->geometry().right(), g->botCancela->x()) << "the bar ends before the button";
        EXPECT_LE(g->botCancela->geometry().right(), g->width());
        // A caption put on afterwards, as for e-mail, fits as well.
        g->setWindowTitle(titulo + CarregaResString(1150) + CarregaResString(1150));
        EXPECT_GT(g->width(), QFontMetrics(negrito).horizontalAdvance(g->windowTitle()));
        delete g.data();
    }
}

TEST_F(Gauge, BotaoCancelaPedeParadaEDeixaAJanela) {
    QPointer<frmGauge> g = Mostra();
    QTest::mouseClick(g->botCancela, Qt::LeftButton);
    EXPECT_TRUE(g->vgQuerCancelar);
    EXPECT_TRUE(frmGauge::Cancelado(g));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(shell.estados.size(), 1u);

    // The run sees the request and closes it: the origin form is back to state 1.
    g->Fecha();
    EXPECT_FALSE(g->isVisible());
    ASSERT_FALSE(g.isNull());
    ASSERT_EQ(shell.estados.size(), 2u);
    EXPECT_EQ(shell.estados[1], std::make_pair(origem, 1));
    g->Fecha();
    EXPECT_EQ(shell.estados.size(), 2u);

    // Shown again for a new run, it starts without the old request.
    g->MostraGauge();
    EXPECT_FALSE(g->vgQuerCancelar);
    delete g;
}

TEST_F(Gauge, EscEFechamentoPelaJanelaSoEscondem) {
    for (const bool porEsc : {true, false}) {
        QPointer<frmGauge> g = Mostra();
        shell.estados.clear();
        if (porEsc) {
            // Where the person's key goes: the window in front, to the control holding the keyboard.
            g->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(g));
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else
            g->close();
        EXPECT_TRUE(g->vgQuerCancelar);
        EXPECT_FALSE(g->isVisible());
        // Still there for the run that polls it; the origin stays busy until the run ends.
        ASSERT_FALSE(g.isNull());
        EXPECT_TRUE(shell.estados.empty());
        g->pgb1->setValue(50);
        g->Fecha();
        EXPECT_EQ(shell.estados, (std::vector<std::pair<QWidget*, int>>{{origem, 1}}));
        delete g;
    }
}

TEST_F(Gauge, DonoOuOrigemDestruidosSemJanelaPendente) {
    QPointer<frmGauge> g = Mostra();
    principal.reset(); // the origin form goes with it
    EXPECT_TRUE(g.isNull());
    EXPECT_TRUE(frmGauge::Cancelado(g));

    // Without a main window the gauge has no owner; a vanished origin is left alone.
    shell.principal = nullptr;
    origem = new QWidget;
    QPointer<frmGauge> sozinho = Mostra();
    EXPECT_EQ(sozinho->parentWidget(), nullptr);
    shell.estados.clear();
    delete origem;
    sozinho->Fecha();
    EXPECT_TRUE(shell.estados.empty());
    delete sozinho;
}
