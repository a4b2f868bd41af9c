// The print preview driven offscreen: zoom box, page clicks, fit width, the page box, the stop
// button and the space bar, the scroll keys and the wheel, the print questions, hiding on
// close and on the document windows' closing keys, and memo wrapping.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "GBotao.h"
#include "Recursos.h"
#include "ReportWindow.h"
#include "TeclasFechamentoTeste.h"
#include "Twips.h"
#include "frmPreview.h"

using namespace zorv;

namespace {

// The report window's side of the preview: it records the calls the preview makes.
class JanelaGravadora : public QWidget, public ReportWindow {
public:
    // Each call is logged as "I:" when the output is the printer and "P:" for any other output,
    // followed by the code, so "P:7" means the preview asked for page 7. The empty return is the
    // value the preview receives back.
    QString ProssegueExecucao(SaidaRelatorio saida, int codigo, int, const QString&, bool) override {
        chamadas << QStringLiteral("%1:%2").arg(saida == SaidaRelatorio::Impressora ? "I" : "P").arg(codigo);
        return {};
    }
    QString EnviaEMailRel() override { return {}; }
    ArquivosEmail TomaArquivosEmail() override { return {}; }
    void MostraErroExecucao(const QString& resultado) override { chamadas << QStringLiteral("erro:") + resultado; }
    short vgCancelou() const override { return 0; }
    QString vgArqExportados() const override { return {}; }
    // The preview reads and writes this flag through the two overrides, and the closing tests
    // check that it ends up true.
    bool vgVisivel() const override { return visivel; }
    void SetVgVisivel(bool v) override { visivel = v; }
    frmPreview* vgFP() const override { return nullptr; }
    QWidget* JanelaRelatorio() override { return this; }
    QStringList chamadas;
    bool visivel = false;
};

// The fixture opens an 800×600 preview tied to a JanelaGravadora, with a drawn page and a page
// count of 3.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        ASSERT_TRUE(AbreArquivoRecursos());
        // Every message-box question is appended to perguntas and answered with the current
        // resposta, so a test can switch between No and Yes from one call to the next.
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            perguntas << texto;
            return int(resposta);
        });
        fp = std::make_unique<frmPreview>();
        fp->vgFormRel = &janela;
        fp->resize(800, 600);
        // A black rectangle is painted on the auxiliary picture before the first ShowPreview, so
        // the page has content when it is shown.
        QPainter& p = fp->picAux()->Painter();
        p.fillRect(QRectF(10, 10, 50, 20), Qt::black);
        fp->show();
        QApplication::setActiveWindow(fp.get());
        // The page count is set before ShowPreview, which is why the page box reads "3" in
        // CaixaDaPagina.
        fp->vgContaPg = 3;
        fp->ShowPreview(0);
    }
    // Teardown runs in reverse order of setup: the preview is destroyed while the answer callback
    // still exists, and only then are the callback, the resources and the twips setting cleared.
    void TearDown() override {
        fp.reset();
        DefineRespostaCaixa(nullptr);
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // This is the expected picture width at a zoom percentage: the image width times zoom over
    // 100, rounded. For example, an 800-pixel image at 75 gives 600.
    int LarguraA(double zoom) const { return int(std::lround(fp->picAux()->Imagem()->width() * zoom / 100)); }
    // Return is sent to the combo's line editor, so the zoom is applied the way typed text would
    // be.
    void Zoom(const QString& texto) {
        fp->cboEscala->setEditText(texto);
        QTest::keyClick(fp->cboEscala->lineEdit(), Qt::Key_Return);
    }

    teste::CasaTemporaria casa;
    JanelaGravadora janela;
    std::unique_ptr<frmPreview> fp;
    QStringList perguntas;
    RespostaCaixa resposta = RESPOSTA_SIM;
};

// The cases show that "0" and non-numeric text fall to 5, "900" is capped at 500, and "75%" is
// accepted with its percent sign.
TEST_F(Preview, ZoomDigitadoFicaEntre5E500) {
    const struct {
        const char* digitado;
        int zoom;
    } casos[] = {{"300", 300}, {"0", 5}, {"texto", 5}, {"900", 500}, {"75%", 75}};
    for (const auto& c : casos) {
        Zoom(QString::fromUtf8(c.digitado));
        EXPECT_EQ(fp->cboEscala->currentText(), QStringLiteral("%1%").arg(c.zoom)) << c.digitado;
        EXPECT_EQ(fp->picPreview->width(), LarguraA(c.zoom)) << c.digitado;
    }
    // The first size button is enabled here because the last zoom was 75. Clicking it sets 100%,
    // after which it turns disabled.
    EXPECT_TRUE(fp->botTamaPg[0]->Enabled());
    fp->botTamaPg[0]->Click();
    EXPECT_EQ(fp->cboEscala->currentText(), QStringLiteral("100%"));
    EXPECT_FALSE(fp->botTamaPg[0]->Enabled());
}

// Left clicks go up and right clicks go down to the next multiple of 25: 35 goes to 50 or 25, and
// 100 goes to 125 or 75. The 200% and 25% cases are the limits and stay as they are.
TEST_F(Preview, CliqueNaPaginaSobeOuDesceAoMultiploDe25) {
    const struct {
        const char* antes;
        Qt::MouseButton botao;
        const char* depois;
    } casos[] = {{"35", Qt::LeftButton, "50%"},   {"35", Qt::RightButton, "25%"}, {"200%", Qt::LeftButton, "200%"},
                 {"25%", Qt::RightButton, "25%"}, {"100%", Qt::LeftButton, "125%"}, {"100%", Qt::RightButton, "75%"}};
    for (const auto& c : casos) {
        Zoom(QString::fromUtf8(c.antes));
        QTest::mouseClick(fp->picPreview, c.botao, {}, QPoint(5, 5));
        EXPECT_EQ(fp->cboEscala->currentText(), QString::fromUtf8(c.depois)) << c.antes;
    }
}

// Fit-to-width must leave the vertical bar visible and end the picture 60 twips to its left.
// Fit-to-page must then fit the height below the toolbar and hide the bar.
TEST_F(Preview, AjusteALarguraDeixa60TwipsAntesDaBarra) {
    ASSERT_TRUE(fp->scrV->isVisible());
    fp->botTamaPg[1]->Click();
    ASSERT_TRUE(fp->scrV->isVisible());
    EXPECT_EQ(fp->picPreview->width(), fp->scrV->x() - PixelsX(60));
    fp->botTamaPg[2]->Click();
    EXPECT_LE(fp->picPreview->height(), fp->height() - fp->picTools->height());
    EXPECT_FALSE(fp->scrV->isVisible());
    EXPECT_TRUE(fp->cboEscala->currentText().endsWith(QLatin1Char('%')));
}

TEST_F(Preview, CaixaDaPagina) {
    // The page button stays disabled while the box holds the page already shown. Return sends the
    // typed page as "P:7", and once focus leaves the box it shows "3" again.
    fp->txtPag->setFocus();
    EXPECT_EQ(fp->txtPag->text(), QStringLiteral("3"));
    EXPECT_FALSE(fp->botPag->Enabled()) << "o número da página mostrada";
    fp->txtPag->setText(QStringLiteral("7"));
    EXPECT_TRUE(fp->botPag->Enabled());
    QTest::keyClick(fp->txtPag, Qt::Key_Return);
    EXPECT_EQ(janela.chamadas, QStringList{QStringLiteral("P:7")});
    fp->txtPag->clear();
    EXPECT_FALSE(fp->botPag->Enabled());
    fp->cboEscala->setFocus();
    EXPECT_EQ(fp->txtPag->text(), QStringLiteral("3"));
}

// The space bar stops a page search only while botPara is enabled. ShowPreview then turns the
// search flag off and disables the button.
TEST_F(Preview, BarraDeEspacoSoParaComOBotaoHabilitado) {
    fp->vgProcuraPg = kVerdadeiro;
    QTest::keyClick(fp.get(), Qt::Key_Space);
    EXPECT_EQ(fp->vgProcuraPg, kVerdadeiro);
    fp->botPara->SetEnabled(true);
    QTest::keyClick(fp.get(), Qt::Key_Space);
    EXPECT_EQ(fp->vgProcuraPg, kFalso);
    EXPECT_FALSE(fp->botPara->Enabled());

    fp->botPara->SetEnabled(true);
    fp->vgProcuraPg = kVerdadeiro;
    fp->ShowPreview(0);
    EXPECT_FALSE(fp->botPara->Enabled());
    EXPECT_EQ(fp->vgProcuraPg, kFalso);
}

// Scrolling down makes the bar's value negative. Here -100 is the end of the range: a line step is
// 10, and both ends clamp, so Down at -100 and Up at 0 change nothing.
TEST_F(Preview, TeclasERodaMovemAsBarras) {
    ASSERT_TRUE(fp->scrV->isVisible());
    QTest::keyClick(fp.get(), Qt::Key_PageDown);
    EXPECT_EQ(fp->scrV->value(), -100);
    QTest::keyClick(fp.get(), Qt::Key_Up);
    EXPECT_EQ(fp->scrV->value(), -90);
    QTest::keyClick(fp.get(), Qt::Key_Down);
    QTest::keyClick(fp.get(), Qt::Key_Down);
    EXPECT_EQ(fp->scrV->value(), -100);
    QTest::keyClick(fp.get(), Qt::Key_PageUp);
    EXPECT_EQ(fp->scrV->value(), 0);
    QTest::keyClick(fp.get(), Qt::Key_Up);
    EXPECT_EQ(fp->scrV->value(), 0);
    EXPECT_EQ(fp->picInterna->y(), 0);

    // A wheel delta of -6000 (50 notches) stops at the bar's end, and a single notch of 120 moves
    // the bar by 5.
    QWheelEvent abaixo(QPointF(10, 10), fp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120 * 50), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fp.get(), &abaixo);
    EXPECT_EQ(fp->scrV->value(), -100) << "a roda não passa do fim da barra";
    EXPECT_LT(fp->picInterna->y(), 0);
    QWheelEvent acima(QPointF(10, 10), fp->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fp.get(), &acima);
    EXPECT_EQ(fp->scrV->value(), -95);
}

TEST_F(Preview, ImpressaoPerguntaAntesENavegacaoPorTeclas) {
    // When the answer is No, Ctrl+P asks text 7507 and Alt+P asks text 7506, and nothing reaches
    // the report window. When it is Yes, they log "I:0" and "I:-1". With only botMais enabled, F7
    // and F6 together add the single call "P:-4".
    resposta = RESPOSTA_NAO;
    QTest::keyClick(fp.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(fp.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(perguntas, (QStringList{CarregaResString(7507), CarregaResString(7506)}));
    EXPECT_TRUE(janela.chamadas.isEmpty());
    resposta = RESPOSTA_SIM;
    QTest::keyClick(fp.get(), Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(fp.get(), Qt::Key_P, Qt::AltModifier);
    fp->botMais->SetEnabled(true);
    fp->botVolta->SetEnabled(false);
    QTest::keyClick(fp.get(), Qt::Key_F7);
    QTest::keyClick(fp.get(), Qt::Key_F6);
    EXPECT_EQ(janela.chamadas, (QStringList{QStringLiteral("I:0"), QStringLiteral("I:-1"), QStringLiteral("P:-4")}));
}

// While vgFormRel is set, close is refused: the preview hides itself and shows the report window
// again. Esc does the same. Once vgFormRel is cleared, close succeeds.
TEST_F(Preview, FecharEscondeEDevolveAJanelaDoRelatorio) {
    EXPECT_FALSE(fp->close());
    EXPECT_FALSE(fp->isVisible());
    EXPECT_TRUE(janela.visivel);
    EXPECT_TRUE(janela.isVisible());
    fp->show();
    QTest::keyClick(fp.get(), Qt::Key_Escape);
    EXPECT_FALSE(fp->isVisible());
    fp->vgFormRel = nullptr;
    fp->show();
    EXPECT_TRUE(fp->close()) << "sem a janela do relatório o fechamento segue";
}

// Ctrl+F4 and Esc, typed where the keyboard is in the preview (its page box), close it as they
// close every document window, and the report window comes back.
TEST_F(Preview, TeclasDeFechamentoOndeEstiverOTeclado) {
    // Each round resets the report window to hidden and the preview to shown and active. A click
    // in the page box then places the focus there, and the key is sent to whatever widget holds
    // the focus.
    for (const auto& [tecla, modificador] : teste::kTeclasFechamento) {
        SCOPED_TRACE(teste::NomeDaTecla(tecla, modificador));
        janela.hide();
        janela.visivel = false;
        fp->show();
        QApplication::setActiveWindow(fp.get());
        QTest::mouseClick(fp->txtPag, Qt::LeftButton, {}, QPoint(4, fp->txtPag->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), fp->txtPag);
        QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
        EXPECT_FALSE(fp->isVisible());
        EXPECT_TRUE(janela.visivel);
        EXPECT_TRUE(janela.isVisible());
    }
}

// The width is ten characters' advance of the font, times 15, plus 1, so a wrapped line holds
// exactly ten characters, such as "abcd efgh " with its trailing blank kept.
TEST_F(Preview, MemoQuebraNaLarguraEGuardaOBrancoFinal) {
    QFont fonte(QStringLiteral("Liberation Mono"));
    fonte.setPixelSize(12);
    const double largura = QFontMetricsF(fonte).horizontalAdvance(QStringLiteral("abcdefghij")) * 15 + 1;
    fp->DefineMemo(1, largura, fonte);
    // Trailing blanks and blank lines are dropped from the stored text, so "mnop  \r\n  \r\n" is
    // cut to "mnop".
    fp->DefineTextoMemo(1, QStringLiteral("abcd efgh ijkl\r\n mnop  \r\n  \r\n"));
    EXPECT_EQ(fp->TextoMemo(1), QStringLiteral("abcd efgh ijkl\r\n mnop"));
    EXPECT_EQ(fp->ContaLinhasMemo(1), 2);
    EXPECT_EQ(fp->ExtraiLinhaMemo(1, 0), QStringLiteral("abcd efgh "));
    EXPECT_EQ(fp->ExtraiLinhaMemo(1, 1), QStringLiteral("ijkl"));
    EXPECT_EQ(fp->ExtraiLinhaMemo(1, 2), QStringLiteral("mnop")) << "o branco inicial sai";
    // A 3000-character run under a width of 1e7 comes back as one unbroken line.
    const QString longa(3000, QLatin1Char('x'));
    fp->DefineMemo(2, 1e7, fonte);
    fp->DefineTextoMemo(2, longa);
    EXPECT_EQ(fp->ExtraiLinhaMemo(2, 0), longa) << "sem limite de comprimento";
}

} // namespace
