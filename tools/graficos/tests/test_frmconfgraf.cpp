// The graph settings dialog, opened from the toolbar and from the chart's right button over a
// real graph window: what its controls show, what OK writes and what Cancel leaves alone.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "BarraFerramentas.h"
#include "Comandos.h"
#include "GBotao.h"
#include "GraficoTeste.h"
#include "Recursos.h"
#include "frmConfGraf.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Column names handed to Seleciona to choose what is graphed: Descrição with one value column
// gives a one-set graph, and with two value columns gives a graph of several sets.
const QString kDescricao = QStringLiteral("Descrição");
const QString kQuantidade = QStringLiteral("Quantidade");
const QString kSubtotal = QStringLiteral("Subtotal");

// Every property of a chart, to compare before and after.
QStringList Propriedades(const Grafico& g) {
    // Fifteen numbers come first, then five texts, then every value set by set, then each point's
    // highlight, all 1-based. For example, one set of four points gives 15+5+4+4 = 28 entries. Two
    // equal lists mean every one of these matched.
    QStringList r;
    for (int v : {g.NumSets(), g.NumPoints(), g.ThisPoint(), g.ConjuntoAtual(), g.AvancoAutomatico(),
                  g.GraphType(), g.GraphStyle(), g.GridStyle(), g.ThickLines(), g.BorderStyle(), g.Palette(),
                  g.LegendStyle(), g.DrawStyle(), g.Labels(), g.NumLegendas()})
        r << QString::number(v);
    r << g.GraphTitle() << g.LeftTitle() << g.BottomTitle() << g.LegendText() << g.RotuloPonto();
    for (int s = 1; s <= g.NumSets(); ++s)
        for (int p = 1; p <= g.NumPoints(); ++p)
            r << QString::number(g.Valor(s, p));
    for (int p = 1; p <= g.NumPoints(); ++p)
        r << QString::number(g.Destacado(p));
    return r;
}

class Configura : public GraficoTeste {
protected:
    // Four items go into order 00000001, so a graph can take up to four rows, and a one-set graph
    // of all four has four points.
    void SetUp() override {
        GraficoTeste::SetUp();
        InsereItens(QStringLiteral("00000001"),
                    {{"PASTILHA", 2, 45.5}, {"ÓLEO", 4, 32.9}, {"FILTRO", 1, 58}, {"VELA", 4, 12.1}});
    }
    // Row indices are 0-based grid rows. Events are processed so the graph window is laid out
    // before the test reads it. The result may be null, so callers assert it.
    frmGrafico* Grafa(const QStringList& colunas, const QList<int>& linhas) {
        FormGradeTeste* f = AbreForm(QStringLiteral("00000001"));
        Seleciona(f, colunas, linhas);
        frmGrafico* g = GrafaSelecao(f);
        QApplication::processEvents();
        return g;
    }
    // Clicks the toolbar's settings button; `faz` works the dialog from inside its own loop.
    void Abre(const std::function<void(frmConfGraf&)>& faz) {
        bool abriu = false;
        // The zero-time timer fires inside the dialog's modal loop, once the click below has
        // opened it. If the active modal widget is not the settings dialog, the ASSERT leaves only
        // this lambda, abriu stays false, and the check after the click reports the recorded
        // message boxes instead.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmConfGraf*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            abriu = true;
            faz(*d);
            // OK or Cancel inside faz may already have closed the dialog. Otherwise it is
            // rejected, so the click returns and the chart keeps its settings.
            if (d->isVisible()) d->reject();
        });
        GBotao* botao = janela->Barra()->Botao(CmdConfGraf);
        ASSERT_TRUE(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_TRUE(abriu) << caixas.join(u'\n').toStdString();
    }
    // The keys walk from the first entry down, so the dialog reacts as it would to a user. The
    // final assert fails if the list holds fewer than posicao+1 entries.
    static void Escolhe(QComboBox* c, int posicao) {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < posicao; ++i)
            QTest::keyClick(c, Qt::Key_Down);
        ASSERT_EQ(c->currentIndex(), posicao);
    }
    // The click lands near the left edge at half height rather than at the centre of the control.
    static void Clica(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    static void Ok(frmConfGraf& d) { QTest::mouseClick(d.botOk, Qt::LeftButton); }
};

// Three columns give several sets, so the kind list drops its first three entries.
TEST_P(Configura, VariosConjuntosSemPizzas) {
    frmGrafico* g = Grafa({kDescricao, kQuantidade, kSubtotal}, {0, 1, 2});
    ASSERT_NE(g, nullptr);
    g->Chart()->SetGraphType(6);
    Abre([&](frmConfGraf& d) {
        EXPECT_EQ(d.DeslocTipo, 3);
        QStringList tipos = CarregaResString(2310).split(u'|');
        // The list shows resource 2310's names from the fourth on, so with DeslocTipo 3 entry i is
        // kind i+4. Kind 6 sits at index 2, and choosing index 0 gives kind 4.
        EXPECT_EQ(d.cboTipoGraf->count(), tipos.size() - 3);
        EXPECT_EQ(d.cboTipoGraf->itemText(0), tipos.at(3));
        EXPECT_EQ(d.cboTipoGraf->currentIndex(), 2) << "kind 6 is the third entry";
        EXPECT_EQ(d.windowTitle(), CarregaResString(2670) + g->windowTitle());
        EXPECT_FALSE(d.cboDestaca->isEnabled());
        EXPECT_TRUE(d.fraGrade->isEnabled());
        EXPECT_TRUE(d.opcGrade.at(3)->isChecked());
        Escolhe(d.cboTipoGraf, 0);
        EXPECT_EQ(d.gra1->GraphType(), 4);
        EXPECT_EQ(d.cboEstilo->count(), 8);
        Ok(d);
    });
    EXPECT_EQ(g->Chart()->GraphType(), 4);
}

// One set of four rows with kind 1: DeslocTipo is 0 and all 11 kinds are listed. Only points 1 and
// 4 are highlighted, yet the list opens on entry 2, and OK highlights all four points.
TEST_P(Configura, FatiasDestacadasEMonocromatico) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1, 2, 3});
    ASSERT_NE(g, nullptr);
    Grafico& c = *g->Chart();
    c.SetGraphType(1);
    for (int p : {1, 4}) {
        c.SetThisPoint(p);
        c.SetExtraData(1);
    }
    Abre([&](frmConfGraf& d) {
        EXPECT_EQ(d.DeslocTipo, 0);
        EXPECT_EQ(d.cboTipoGraf->count(), 11);
        EXPECT_TRUE(d.cboDestaca->isEnabled());
        EXPECT_FALSE(d.fraGrade->isEnabled());
        EXPECT_EQ(d.cboDestaca->currentIndex(), 2);
        EXPECT_EQ(d.gra1->Destacado(2), 1) << "the preview pulls out every slice";
        EXPECT_TRUE(d.chkConfGraf.at(1)->isEnabled());
        // The fourth box disables the second and third boxes and sets the preview's DrawStyle to
        // 0, which OK carries to the chart.
        Clica(d.chkConfGraf.at(3));
        EXPECT_TRUE(d.chkConfGraf.at(3)->isChecked());
        EXPECT_FALSE(d.chkConfGraf.at(1)->isEnabled());
        EXPECT_FALSE(d.chkConfGraf.at(2)->isEnabled());
        EXPECT_EQ(d.gra1->DrawStyle(), 0);
        Ok(d);
    });
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(c.Destacado(p), 1) << p;
    EXPECT_EQ(c.DrawStyle(), 0);

    // The first slice alone, chosen in the list.
    Abre([&](frmConfGraf& d) {
        EXPECT_EQ(d.cboDestaca->currentIndex(), 2);
        Escolhe(d.cboDestaca, 1);
        Ok(d);
    });
    EXPECT_EQ(c.Destacado(1), 1);
    EXPECT_EQ(c.Destacado(2), 0);
    EXPECT_EQ(c.Destacado(4), 0);
}

// Index 5 - DeslocTipo is kind 6 whether the list is shifted or not: with shift 3 it is index 2,
// and with shift 0 it is index 5. Only style 4 clears ThickLines.
TEST_P(Configura, LinhasFinasSoNoEstiloQuatro) {
    for (const QList<int>& linhas : {QList<int>{0, 1, 2}, QList<int>{1}}) {
        frmGrafico* g = Grafa({kDescricao, kQuantidade, kSubtotal}, linhas);
        ASSERT_NE(g, nullptr);
        for (int estilo : {4, 1, 0}) {
            Abre([&](frmConfGraf& d) {
                Escolhe(d.cboTipoGraf, 5 - d.DeslocTipo);
                Escolhe(d.cboEstilo, estilo);
                EXPECT_EQ(d.gra1->ThickLines(), estilo == 4 ? 0 : 1);
                Ok(d);
            });
            EXPECT_EQ(g->Chart()->GraphType(), 6);
            EXPECT_EQ(g->Chart()->GraphStyle(), estilo);
            EXPECT_EQ(g->Chart()->ThickLines(), estilo == 4 ? 0 : 1) << estilo;
        }
    }
}

// Titles are cut at 80 characters, and the window grows until the three show whole.
TEST_P(Configura, TitulosCortadosEmOitenta) {
    // Two rows and one value column give a one-set graph whose three titles are then typed at 100
    // characters each.
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1});
    ASSERT_NE(g, nullptr);
    const QString longo = QString(100, u'a');
    Abre([&](frmConfGraf& d) {
        for (QLineEdit* e : {d.txtTitGraf, d.txtTitFundo, d.txtTitEsq}) {
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, longo);
            EXPECT_EQ(e->text().size(), 80);
        }
        Ok(d);
    });
    EXPECT_EQ(g->Chart()->GraphTitle(), longo.left(80));
    EXPECT_EQ(g->Chart()->BottomTitle(), longo.left(80));
    EXPECT_EQ(g->Chart()->LeftTitle(), longo.left(80));
    // The window grew for them: each shows whole.
    QApplication::processEvents();
    // The layout is computed for the chart's current widget size, after events let the window
    // grow.
    const DisposicaoGrafico x = g->Chart()->Disposicao(QSizeF(g->Chart()->size()));
    for (const DisposicaoGrafico::Texto* t : {&x.titulo, &x.tituloAbaixo, &x.tituloEsquerda})
        EXPECT_TRUE(t->Inteiro()) << t->mostrado.toStdString();
}

// Two round trips are made, Cancel first and then Esc. Each changes kind, style, highlight, grid,
// every box and all three titles, and each must leave the property list identical.
TEST_P(Configura, CancelarNaoMudaNadaEOkRedesenhaOsValoresSalvos) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1, 2, 3});
    ASSERT_NE(g, nullptr);
    Grafico& c = *g->Chart();
    const QStringList antes = Propriedades(c);
    for (bool esc : {false, true}) {
        Abre([&](frmConfGraf& d) {
            Escolhe(d.cboTipoGraf, 1);
            Escolhe(d.cboEstilo, 3);
            Escolhe(d.cboDestaca, 3);
            Escolhe(d.cboTipoGraf, 6);
            Clica(d.opcGrade.at(2));
            for (QCheckBox* k : d.chkConfGraf)
                Clica(k);
            for (QLineEdit* e : {d.txtTitGraf, d.txtTitFundo, d.txtTitEsq}) {
                e->setFocus();
                QTest::keyClicks(e, QStringLiteral("novo"));
            }
            d.cboTipoGraf->setFocus();
            if (esc)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.botCancela, Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(Propriedades(c), antes);
    }

    // Values drawn over are put back from the window's copy when OK changes the kind.
    c.SetConjuntoAtual(1);
    c.SetThisPoint(2);
    c.SetGraphData(999);
    // Index 2 of an unshifted list is kind 3. OK with a new kind reloads set 1 from DadosSalvos,
    // so 999 is gone; the comparison is done in float.
    Abre([&](frmConfGraf& d) {
        Escolhe(d.cboTipoGraf, 2);
        Ok(d);
    });
    EXPECT_EQ(c.GraphType(), 3);
    for (int p = 1; p <= c.NumPoints(); ++p)
        EXPECT_FLOAT_EQ(float(c.Valor(1, p)), g->DadosSalvos[size_t(p - 1)]);
}

// A right click on the chart must open the settings dialog modally. The timer closes it, so the
// click returns.
TEST_P(Configura, BotaoDireitoNoGraficoAbreOsAjustes) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1});
    ASSERT_NE(g, nullptr);
    bool abriu = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmConfGraf*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        abriu = true;
        d->reject();
    });
    QTest::mouseClick(g->Chart(), Qt::RightButton, {}, g->Chart()->rect().center());
    EXPECT_TRUE(abriu);
}

// The boxes raised while the form opened are cleared, so only the command's warning is compared.
// Afterwards no modal widget remains.
TEST_P(Configura, SemGraficoAtivoAvisaEFecha) {
    AbreForm(QStringLiteral("00000001"));
    caixas.clear();
    janela->ExecutaComando(CmdConfGraf);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(2671)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every test here runs once, on the SQLite engine only.
INSTANTIATE_TEST_SUITE_P(Motores, Configura, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
