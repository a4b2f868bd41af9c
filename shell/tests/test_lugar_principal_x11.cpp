// The main window starts where it was left, on a real X display whose window manager frames it
// only after it shows: started, dragged, ended by its exit button and started again several
// times, its frame comes back to the same place each time, and ZORV.INI keeps that place.
#include <QApplication>
#include <QWindow>
#include <QTest>

#include "BarraFerramentas.h"
#include "EsperaTeste.h"
#include "EstadoForm.h"
#include "GerenciadorJanelas.h"
#include "GBotao.h"
#include "Ini.h"
#include "JanelaCadastroTeste.h"
#include "Twips.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

class LugarDaPrincipal : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        ASSERT_TRUE(GerenciadorJanelas::Gerenciado());
        JanelaCadastroTeste::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
    }
    // The main window's frame on the screen, as the window system tells it.
    QRect Moldura() const {
        return janela->geometry().marginsAdded(janela->windowHandle()->frameMargins());
    }
    // The program's start: the main window made and shown; true once the window manager has
    // framed it and the program has put the frame in its place.
    bool Inicia() {
        janela = std::make_unique<mdiZORV>();
        janela->Exibe();
        return Ate(
            [this] {
                return !janela->windowHandle()->frameMargins().isNull() &&
                       !janela->findChild<QObject*>(QStringLiteral("zorvLugarPendente"));
            },
            10000);
    }
    // Closed by the toolbar's exit button; its state is kept as it closes.
    bool Finaliza() {
        QTest::mouseClick(janela->Barra()->Botao(CmdFim), Qt::LeftButton);
        const bool fechou = Ate([this] { return !janela->isVisible(); }, 10000);
        janela.reset();
        return fechou;
    }
    // Where the start stands, for a failure's message.
    std::string Situacao() const {
        const QRect m = Moldura();
        return QStringLiteral("frame %1,%2 %3x%4 round %5x%6%7")
            .arg(m.x()).arg(m.y()).arg(m.width()).arg(m.height()).arg(janela->width()).arg(janela->height())
            .arg(janela->findChild<QObject*>(QStringLiteral("zorvLugarPendente")) ? QStringLiteral(", its place still pending")
                                                                                   : QString())
            .toStdString();
    }
    QString Guardado(const char* chave) {
        return LeIni(secao, QString::fromLatin1(chave), ctx().g_ini);
    }
    QString secao;
};
INSTANTIATE_TEST_SUITE_P(SQLite, LugarDaPrincipal, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// The first start, where nothing is kept, dragged and sized to a place; then started and closed
// three times: the frame stands at that place at every start, and the place kept stays the same.
TEST_P(LugarDaPrincipal, VoltaOndeFoiDeixada) {
    FixaTwipsPorPixel(15);
    secao = SecaoEstadoForm(janela.get());
    janela.reset();
    // The first start of this home: no place kept.
    GravaIni(secao, std::nullopt, std::nullopt, ctx().g_ini);
    ASSERT_TRUE(Inicia()) << Situacao();
    const QPoint canto(100, 80);
    const QSize tamanho(900, 640);
    GerenciadorJanelas::MoveMoldura(janela->winId(), canto, tamanho);
    ASSERT_TRUE(Ate([&] { return Moldura().topLeft() == canto && janela->size() == tamanho; }, 10000))
        << "the window manager left the frame at " << Situacao();
    ASSERT_TRUE(Finaliza());
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(Guardado("Left"), QString::number(canto.x() * 15));
        EXPECT_EQ(Guardado("Top"), QString::number(canto.y() * 15));
        ASSERT_TRUE(Inicia()) << Situacao();
        EXPECT_TRUE(Ate([&] { return Moldura().topLeft() == canto; }, 5000))
            << Situacao();
        EXPECT_EQ(janela->size(), tamanho);
        ASSERT_TRUE(Finaliza());
    }
    FixaTwipsPorPixel(0);
}

} // namespace
