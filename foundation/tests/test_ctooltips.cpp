/*
 * Checks cTooltips by sending real tooltip help events to two buttons on a shown form and reading
 * back what QToolTip displays. The fixture turns the global help flag on, builds the form, and
 * removes every visible tip label before each probe and after each test, so no QToolTip state
 * carries over between cases. Each test calls Create before relying on any behaviour; one test
 * checks that calls made before it are ignored. The tests also read delays back through the
 * application style, and the last test checks the colour helpers that turn stored colour numbers
 * into QColor values and back.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "Cores.h"
#include "cTooltips.h"

using namespace zorv;

namespace {

class TooltipsTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // DicasDesligadas turns this process-wide flag off, so both SetUp and TearDown force it
        // back on.
        ctx().g_ajuda_ativa = true;
        form.resize(200, 100);
        botao = new QPushButton(QStringLiteral("Salvar"), &form);
        botao->setGeometry(10, 10, 80, 30);
        outro = new QPushButton(QStringLiteral("Fechar"), &form);
        outro->setGeometry(100, 10, 80, 30);
        form.show();
        // Tooltip events are only handled for a mapped window; if the form is never exposed, the
        // ASSERT stops the test here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void TearDown() override {
        FechaDicas();
        ctx().g_ajuda_ativa = true;
    }

    // Qt hides a tip only after a fade delay; the tests take it away at once.
    static void FechaDicas() {
        // QTipLabel is the class Qt uses for its tip window, and it is not public, so it is
        // matched by class name; deleting it makes QToolTip::isVisible false at once.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qstrcmp(w->metaObject()->className(), "QTipLabel") == 0) delete w;
    }

    // What the user sees when the pointer rests on the control: the tip's text, or nothing.
    QString Dica(QWidget* w, QPoint pos = QPoint(5, 5)) {
        // Any earlier tip is closed first, so a tip still on screen from a previous probe can't
        // pass for a new one.
        FechaDicas();
        // The global position is derived from the widget-local one, as Qt does for a real hover.
        QHelpEvent e(QEvent::ToolTip, pos, w->mapToGlobal(pos));
        QApplication::sendEvent(w, &e);
        // An empty result means no tip was shown, so these tests can't tell an empty tip from a
        // missing one.
        if (!QToolTip::isVisible()) return QString();
        QTextDocument doc;
        // The tip text can be HTML (escaped characters, line breaks, an embedded image); parsing
        // it gives the plain text the user reads.
        doc.setHtml(QToolTip::text());
        return doc.toPlainText();
    }

    QWidget form;
    QPushButton* botao = nullptr;
    QPushButton* outro = nullptr;
    // Declared after form, so it is destroyed first, while the buttons still exist.
    cTooltips dicas;
};

} // namespace

// Before Create, every call is ignored: AddTool registers nothing, setters keep nothing, and
// getters return 0.
TEST_F(TooltipsTeste, NadaAntesDeCreate) {
    dicas.AddTool(botao, 0, QStringLiteral("Grava"));
    dicas.MarginTop(4);
    dicas.SetDelayTime(cTooltips::kInicial, 10);
    EXPECT_EQ(dicas.ToolCount(), 0);
    EXPECT_EQ(dicas.MaxTipWidth(), 0);
    EXPECT_EQ(dicas.MarginTop(), 0);
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kInicial), 0);
    EXPECT_EQ(Dica(botao), QString());
}

TEST_F(TooltipsTeste, CreateDaOsValoresIniciais) {
    dicas.Create();
    EXPECT_TRUE(dicas.Enabled());
    // 170 is the default width limit that LarguraMargensEArea uses as the bound for wrapped text.
    EXPECT_EQ(dicas.MaxTipWidth(), 170);
    EXPECT_EQ(dicas.BackColor(), 8454143);
    // The foreground starts as the palette's Text colour, converted by ParaColorref into the
    // stored number form.
    EXPECT_EQ(dicas.ForeColor(), long(ParaColorref(QApplication::palette().color(QPalette::Text))));
    EXPECT_EQ(dicas.Icon(), 0);
    EXPECT_EQ(dicas.Title(), QString());

    // A second Create starts over.
    dicas.AddTool(botao, 0, QStringLiteral("Grava"));
    dicas.Title(QStringLiteral("T"));
    // A second Create drops every tool and the title that were set after the first one.
    dicas.Create();
    EXPECT_EQ(dicas.ToolCount(), 0);
    EXPECT_EQ(dicas.Title(), QString());
    EXPECT_EQ(Dica(botao), QString());
}

TEST_F(TooltipsTeste, MostraOTextoDoControleComQuebras) {
    dicas.Create();
    // In AddTool text, '|' becomes a line break.
    dicas.AddTool(botao, 0, QStringLiteral("A|B"));
    // Markup characters must come through as literal text, so the text is escaped before it is
    // shown as HTML.
    dicas.AddTool(outro, 0, QStringLiteral("Fecha <a janela> & sai"));
    EXPECT_EQ(dicas.ToolCount(), 2);
    EXPECT_EQ(Dica(botao), QStringLiteral("A\nB"));
    EXPECT_EQ(Dica(outro), QStringLiteral("Fecha <a janela> & sai"));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(255, 255, 128));

    // SetTipText keeps '|' as it is: only AddTool turns it into a break.
    dicas.SetTipText(botao, QStringLiteral("C|D"));
    EXPECT_EQ(Dica(botao), QStringLiteral("C|D"));

    dicas.Title(QStringLiteral("Aviso"));
    dicas.Icon(2);
    // With a title and an icon, the tip starts with the icon image (U+FFFC in plain text), then
    // the title, then a break, then the text.
    EXPECT_EQ(Dica(outro), QStringLiteral("\uFFFC Aviso\nFecha <a janela> & sai"));
    // The icon is embedded in the HTML as a PNG data URI.
    EXPECT_TRUE(dicas.TextoDica(outro).contains(QStringLiteral("data:image/png;base64,")));
}

TEST_F(TooltipsTeste, DicasDesligadas) {
    // Help off in the settings: tools are kept, nothing shows, in any window of the program.
    ctx().g_ajuda_ativa = false;
    dicas.Create();
    dicas.AddTool(botao, 0, QStringLiteral("Grava"));
    // This widget's own Qt tooltip is not registered with dicas, yet it is suppressed too: the
    // switch acts on the whole application.
    outro->setToolTip(QStringLiteral("dica própria"));
    EXPECT_FALSE(dicas.Enabled());
    EXPECT_EQ(dicas.ToolCount(), 1);
    EXPECT_EQ(Dica(botao), QString());
    EXPECT_EQ(Dica(outro), QString());

    ctx().g_ajuda_ativa = true;
    dicas.Enabled(true);
    EXPECT_EQ(Dica(botao), QStringLiteral("Grava"));
    dicas.Enabled(false);
    EXPECT_EQ(Dica(botao), QString());
}

TEST_F(TooltipsTeste, RetiraFerramentas) {
    dicas.Create();
    dicas.AddTool(botao, 0, QStringLiteral("Grava"));
    dicas.DeleteTool(outro);
    EXPECT_EQ(dicas.ToolCount(), 1);
    dicas.DeleteTool(botao);
    EXPECT_EQ(dicas.ToolCount(), 0);
    EXPECT_EQ(Dica(botao), QString());

    dicas.AddTool(outro, 0, QStringLiteral("Fecha"));
    delete outro;
    outro = nullptr;
    EXPECT_EQ(dicas.ToolCount(), 0);
}

TEST_F(TooltipsTeste, LarguraMargensEArea) {
    dicas.Create();
    const QString longo =
        QStringLiteral("Grava o registro atual no banco de dados e volta ao modo de consulta");
    dicas.AddTool(botao, 0, longo);
    dicas.AddTool(outro, 0, QStringLiteral("Fecha"));
    // The tip width minus the text width for the same tip gives the frame around the text; the
    // long text must wrap so its text part fits within 170.
    const long moldura =
        dicas.GetTooltipWidth(botao) - dicas.TextWidthFromToolTipWidth(dicas.GetTooltipWidth(botao));
    EXPECT_LE(dicas.GetTooltipWidth(botao), 170 + moldura);
    // The wrapped long text makes its tip taller than the one-line tip.
    EXPECT_GT(dicas.GetTooltipHeight(botao), dicas.GetTooltipHeight(outro));
    EXPECT_LT(dicas.GetTooltipWidth(outro), 170);
    EXPECT_EQ(dicas.ToolTipWidthFromText(QToolTip::font(), QStringLiteral("Fecha")),
              dicas.GetTooltipWidth(outro));

    dicas.MarginLeft(3);
    dicas.MarginTop(5);
    EXPECT_EQ(dicas.MarginLeft(), 3);
    EXPECT_EQ(dicas.MarginTop(), 5);
    // Setting only the left and top margins leaves the right and bottom ones at 0.
    EXPECT_EQ(dicas.MarginRight(), 0);
    EXPECT_EQ(dicas.MarginBottom(), 0);

    // Once the rect (0,0,10,10) is set, the tip only answers inside that area, in widget
    // coordinates.
    dicas.SetToolRect(outro, 0, 0, 10, 10);
    EXPECT_TRUE(dicas.HitTest(outro, 5, 5));
    EXPECT_FALSE(dicas.HitTest(outro, 50, 5));
    EXPECT_FALSE(dicas.HitTest(form.findChild<QPushButton*>(), 500, 500));
    // A hover outside the rect shows no tip at all.
    EXPECT_EQ(Dica(outro, QPoint(50, 5)), QString());
    EXPECT_EQ(Dica(outro, QPoint(5, 5)), QStringLiteral("Fecha"));
}

TEST_F(TooltipsTeste, AtrasosPeloEstilo) {
    dicas.Create();
    dicas.AddTool(botao, 0, QStringLiteral("Grava"));
    // With no delay set, the initial delay is 500.
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kInicial), 500);
    // Setting the automatic delay to 200 gives an initial delay of 200, a duration of 2000 and a
    // reshow delay of 40.
    dicas.SetDelayTime(cTooltips::kAutomatico, 200);
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kInicial), 200);
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kDuracao), 2000);
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kReexibe), 40);

    QStyle* estilo = QApplication::style();
    // The delay reaches Qt through the style hint, but only for registered widgets; outro is not
    // registered and keeps the style's own value.
    EXPECT_EQ(estilo->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, botao), 200);
    EXPECT_NE(estilo->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, outro), 200);

    // -1 returns to the default delays, and the duration goes back to 5000.
    dicas.SetDelayTime(cTooltips::kAutomatico, -1);
    EXPECT_EQ(dicas.GetDelayTime(cTooltips::kDuracao), 5000);
}

TEST_F(TooltipsTeste, DicaAcompanhada) {
    dicas.Create();
    dicas.AddTool(botao, 0, QStringLiteral("Posição"));
    FechaDicas();
    // While tracking is off, setting a position shows nothing.
    dicas.SetTrackPosition(botao, 40, 40);
    EXPECT_FALSE(QToolTip::isVisible());
    // Turning tracking on shows the tip right away at the stored position.
    dicas.SetTracking(botao, true);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("Posição")));
    dicas.SetTracking(botao, false);
    FechaDicas();
    dicas.SetTrackPosition(botao, 50, 50);
    EXPECT_FALSE(QToolTip::isVisible());
    // MakeLong puts its first argument in the low word: 0x1234 and 0x0056 give 0x00561234, and two
    // -1 words give an all-ones -1.
    EXPECT_EQ(cTooltips::MakeLong(0x1234, 0x0056), 0x00561234);
    EXPECT_EQ(cTooltips::MakeLong(-1, -1), -1);
}

TEST(Cores, ValoresDoSistemaEDiretos) {
    const QPalette paleta = QApplication::palette();
    // Plain values are read as 0x00BBGGRR, so 0x00FF0000 is blue; values with the top bit set come
    // from the active palette, and 0x800000FF gives black.
    const std::pair<quint32, QColor> casos[] = {
        {0x0080FFFFu, QColor(255, 255, 128)},
        {0x00000000u, QColor(0, 0, 0)},
        {0x00FF0000u, QColor(0, 0, 255)},
        {0x80000008u, paleta.color(QPalette::Active, QPalette::Text)},
        {0x8000000Fu, paleta.color(QPalette::Active, QPalette::Button)},
        {0x80000018u, paleta.color(QPalette::Active, QPalette::ToolTipBase)},
        {0x800000FFu, QColor(0, 0, 0)},
    };
    for (const auto& [valor, cor] : casos)
        EXPECT_EQ(ResolveCor(valor).rgb(), cor.rgb()) << std::hex << valor;
    // The conversion back puts red in the low byte: (10,20,30) becomes 0x001E140A.
    EXPECT_EQ(ParaColorref(QColor(10, 20, 30)), 0x001E140Au);
}
