// The progress window on a real X display under a window manager (openbox): its title bar shows
// the whole title as the window manager draws it, in its own title font beside its own buttons,
// and the window stays within the screen's width.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "EsperaTeste.h"
#include "GerenciadorJanelas.h"
#include "Recursos.h"
#include "frmGauge.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

::testing::Environment* const kGerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

// The title bar of a framed window as the screen shows it; null before the frame comes.
QImage BarraDeTitulo(const QWidget& janela) {
    const QRect moldura = janela.frameGeometry();
    const int altura = janela.geometry().top() - moldura.top();
    if (altura <= 0) return {};
    return janela.screen()
        ->grabWindow(0, moldura.x(), moldura.y(), moldura.width(), altura)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The title's letters in a bar that shows the title whole and centred, the icon and buttons
// well apart at its ends: the columns round the bar's middle that differ from its background
// (the column most of the bar repeats), gaps between words included. Null when none.
QImage LetrasDoTitulo(const QImage& barra) {
    if (barra.isNull()) return {};
    const auto coluna = [&](int x) {
        QList<QRgb> c;
        for (int y = 0; y < barra.height(); ++y)
            c << barra.pixel(x, y);
        return c;
    };
    QMap<QList<QRgb>, int> vezes;
    for (int x = 0; x < barra.width(); ++x)
        ++vezes[coluna(x)];
    QList<QRgb> fundo;
    int mais = 0;
    for (auto v = vezes.cbegin(); v != vezes.cend(); ++v)
        if (v.value() > mais) mais = v.value(), fundo = v.key();
    // A gap this wide parts the title from the icon and the buttons, never two words.
    constexpr int kVao = 12;
    int inicio = barra.width() / 2, fim = inicio;
    for (int x = inicio, vazias = 0; x >= 0 && vazias < kVao; --x)
        if (coluna(x) != fundo)
            inicio = x, vazias = 0;
        else
            ++vazias;
    for (int x = fim, vazias = 0; x < barra.width() && vazias < kVao; ++x)
        if (coluna(x) != fundo)
            fim = x, vazias = 0;
        else
            ++vazias;
    if (coluna(inicio) == fundo) return {};
    return barra.copy(inicio, 0, fim - inicio + 1, barra.height());
}

// True when the letters stand in the bar, column for column.
bool Mostra(const QImage& barra, const QImage& letras) {
    if (barra.isNull() || letras.isNull() || barra.height() != letras.height()) return false;
    for (int x = 0; x + letras.width() <= barra.width(); ++x)
        if (barra.copy(x, 0, letras.width(), letras.height()) == letras) return true;
    return false;
}

// The window in front (asked again until it is: a request made before the window manager has
// taken the window goes unheard).
bool NaFrente(QWidget& janela) {
    return Ate(
        [&] {
            if (!janela.isActiveWindow()) janela.activateWindow();
            return janela.isActiveWindow();
        },
        10000);
}

constexpr Qt::WindowFlags kComoOGauge =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

// Long report titles: the gauge's title bar shows the letters the window manager draws for the
// same title on a window of the same kind wide enough for it.
TEST(GaugeX11, TituloInteiroNaBarraDoGerenciador) {
    CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    // The program's own font, as it sets it at its start.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(8.25);
    QApplication::setFont(fonte);
    for (const QString& titulo : {QStringLiteral("Impressão - Contas a Receber por Cliente"),
                                  QStringLiteral("Impressão - Movimento de vendas p/grupo e vendedor")}) {
        const QString inteiro = titulo + CarregaResString(10040);
        SCOPED_TRACE(inteiro.toStdString());
        QImage letras;
        {
            QWidget largo(nullptr, kComoOGauge);
            largo.setWindowTitle(inteiro);
            largo.setFixedSize(largo.screen()->availableGeometry().width() - 40, 50);
            largo.show();
            ASSERT_TRUE(NaFrente(largo));
            // Drawn as the window in front, and drawn through: the same letters a while apart, in
            // the active title's colour (white, the bar's bevel aside).
            QImage antes;
            ASSERT_TRUE(Ate(
                [&] {
                    letras = LetrasDoTitulo(BarraDeTitulo(largo));
                    const bool firmes = largo.isActiveWindow() && !letras.isNull() && letras == antes;
                    antes = letras;
                    if (!firmes) QTest::qWait(150);
                    for (int x = 0; firmes && x < letras.width(); ++x)
                        for (int y = 2; y + 2 < letras.height(); ++y)
                            if (letras.pixel(x, y) == qRgb(255, 255, 255)) return true;
                    return false;
                },
                10000));
        }
        frmGauge gauge;
        gauge.MostraGauge(titulo);
        ASSERT_TRUE(NaFrente(gauge));
        EXPECT_TRUE(Ate([&] { return Mostra(BarraDeTitulo(gauge), letras); }, 10000))
            << "gauge " << gauge.width() << " px, the title's letters " << letras.width() << " px";
        EXPECT_LE(gauge.frameGeometry().width(), gauge.screen()->availableGeometry().width());
    }
    FechaArquivoRecursos();
}

// A title longer than the screen is wide: the window as wide as the screen lets it, no wider (a
// frame not come yet when it first shows is allowed for as the widest borders go, 8 px a side).
TEST(GaugeX11, TituloMaiorQueATelaCabeNela) {
    CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    frmGauge gauge;
    gauge.MostraGauge(QStringLiteral("Impressão - Contas a Receber por Cliente ").repeated(8));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    const QRect area = gauge.screen()->availableGeometry();
    ASSERT_TRUE(Ate([&] { return gauge.frameGeometry().size() != gauge.size(); }, 10000)) << "never framed";
    EXPECT_TRUE(Ate([&] { return area.contains(gauge.frameGeometry()); }, 10000))
        << gauge.frameGeometry().x() << "," << gauge.frameGeometry().y() << " "
        << gauge.frameGeometry().width() << "x" << gauge.frameGeometry().height();
    EXPECT_GE(gauge.frameGeometry().width(), area.width() - 16);
    FechaArquivoRecursos();
}
