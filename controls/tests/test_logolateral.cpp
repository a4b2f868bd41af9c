#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "LogoLateral.h"
#include "Twips.h"

using namespace zorv;

namespace {

class LogoLateralTeste : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        form_ = std::make_unique<QWidget>();
        caixa_ = new QLabel(form_.get());
        caixa_->resize(30, 200);
        logo_.SetPicLogo(caixa_);
    }
    void TearDown() override { FixaTwipsPorPixel(0); }

    QImage Banner() const { return caixa_->pixmap().toImage(); }
    int Cinza(int linha) const { return qRed(Banner().pixel(5, linha)); }

    std::unique_ptr<QWidget> form_;
    QLabel* caixa_ = nullptr;
    LogoLateral logo_;
};

} // namespace

TEST_F(LogoLateralTeste, FaixasDoDegrade) {
    logo_.SetCorIni(0x000000); // black at the bottom
    logo_.SetCorFim(0xFFFFFF); // white at the top
    logo_.Draw(0);
    ASSERT_EQ(Banner().size(), QSize(30, 200));
    // 200 pixels: bands of one pixel, the two lowest in the start colour.
    EXPECT_EQ(Cinza(199), 0);
    EXPECT_EQ(Cinza(198), 0);
    EXPECT_EQ(Cinza(197), 1); // 255 x 1 / 200, rounded
    EXPECT_EQ(Cinza(196), 3); // 255 x 2 / 200
    EXPECT_EQ(Cinza(0), 252); // 255 x 198 / 200
    EXPECT_EQ(qRed(Banner().pixel(29, 100)), Cinza(100));

    // 600 pixels, passed in twips as the main window does: bands of two pixels.
    logo_.Draw(600 * 15);
    ASSERT_EQ(Banner().height(), 600);
    EXPECT_EQ(Cinza(599), 0);
    EXPECT_EQ(Cinza(596), 0);
    EXPECT_EQ(Cinza(595), 1);
    EXPECT_EQ(Cinza(594), 1);
    EXPECT_EQ(Cinza(593), 2);
    for (int y = 0; y < 600; y += 2)
        ASSERT_EQ(Cinza(y), Cinza(y + 1)) << y;
}

TEST_F(LogoLateralTeste, CoresIguaisDaoFundoLiso) {
    logo_.SetCorIni(0x00336699);
    logo_.SetCorFim(0x00336699);
    logo_.Draw(0);
    const QImage img = Banner();
    for (int y : {0, 57, 123, 199})
        EXPECT_EQ(img.pixel(10, y), qRgb(0x99, 0x66, 0x33)) << y;
}

TEST_F(LogoLateralTeste, MudarCorRepintaSoQuandoMuda) {
    logo_.SetCorFim(0x00FF0000);
    const qint64 antes = caixa_->pixmap().cacheKey();
    ASSERT_FALSE(caixa_->pixmap().isNull());
    logo_.SetCorFim(0x00FF0000);
    EXPECT_EQ(caixa_->pixmap().cacheKey(), antes);
    logo_.SetCorIni(0x0000FF00);
    EXPECT_NE(caixa_->pixmap().cacheKey(), antes);

    // Without a picture box nothing is painted and nothing fails.
    LogoLateral solto;
    solto.SetCorIni(0x123456);
    solto.Draw(0);
}

TEST_F(LogoLateralTeste, TextoSobeDesdeDezesseisPixelsDoFundo) {
    logo_.SetCorIni(0x000000);
    logo_.SetCorFim(0x000000);
    QPalette pal = caixa_->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    caixa_->setPalette(pal);
    QFont fonte = caixa_->font();
    fonte.setPointSize(12);
    fonte.setBold(true);
    caixa_->setFont(fonte);
    logo_.Draw(0);
    const QImage vazio = Banner();
    logo_.SetLogotipo("Parâmetros");
    logo_.Draw(0);
    const QImage img = Banner();

    int primeira = -1, ultima = -1, maiorX = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 30; ++x)
            if (img.pixel(x, y) != vazio.pixel(x, y)) {
                if (primeira < 0) primeira = y;
                ultima = y;
                maiorX = std::max(maiorX, x);
            }
    ASSERT_GE(primeira, 0) << "no text painted";
    EXPECT_LE(ultima, 200 - 16);      // nothing below its starting point
    EXPECT_GT(ultima, 200 - 16 - 6);  // it starts right there
    EXPECT_GT(ultima - primeira, 40); // and runs upward
    EXPECT_LT(maiorX, 22);            // one line of 16-pixel letters from the left edge
}
