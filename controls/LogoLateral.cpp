/*
 * Paints a left-edge banner into a label: a gradient between two colours, drawn in horizontal
 * strips from the bottom up, with optional text rotated to run upward, then set as the label's
 * pixmap. Each colour's RGB components are cached when it is set, and changing either colour
 * repaints at once when a label is attached.
 */
#include "LogoLateral.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <cmath>

#include "Cores.h"
#include "Twips.h"

namespace zorv {

namespace {

std::array<int, 3> Componentes(quint32 cor) {
    const QColor c = ResolveCor(cor);
    return {c.red(), c.green(), c.blue()};
}

} // namespace

// corIni_ and corFim_ are declared before the caches, so they already hold their defaults when
// these initializers read them.
LogoLateral::LogoLateral() : rgbIni_(Componentes(corIni_)), rgbFim_(Componentes(corFim_)) {}

void LogoLateral::SetPicLogo(QLabel* caixa) {
    picLogo_ = caixa;
    if (caixa) caixa->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LogoLateral::SetCorIni(quint32 cor) {
    if (cor == corIni_) return;
    corIni_ = cor;
    rgbIni_ = Componentes(cor);
    if (picLogo_) Draw(0);
}

void LogoLateral::SetCorFim(quint32 cor) {
    if (cor == corFim_) return;
    corFim_ = cor;
    rgbFim_ = Componentes(cor);
    if (picLogo_) Draw(0);
}

void LogoLateral::Draw(int altura) {
    QLabel* caixa = picLogo_;
    if (!caixa) return;
    const int ty = TwipsPorPixelY();
    const int alturaTwips = altura > 0 ? altura : caixa->height() * ty;
    const int H = alturaTwips / ty;
    const int largura = (caixa->width() * TwipsPorPixelX()) / ty;
    if (H <= 0 || largura <= 0) return;

    QPixmap banner(largura, H);
    banner.fill(ResolveCor(corIni_));
    QPainter p(&banner);
    // Strips are H / 255 pixels tall, at least 1: a 600-pixel banner uses 2-pixel strips.
    const int faixa = std::max(1, H / 255);
    std::array<int, 3> atual = rgbIni_;
    int base = H;
    // After each strip the colour moves toward rgbFim_ by the fraction (H - k) / H, which is still
    // 0 after the first, so the bottom two strips both use rgbIni_.
    for (int k = H; k >= 0; k -= faixa) {
        p.fillRect(QRect(0, base - faixa, largura, faixa), QColor(atual[0], atual[1], atual[2]));
        base -= faixa;
        for (int c = 0; c < 3; ++c)
            atual[c] =
                static_cast<int>(std::nearbyint(rgbIni_[c] + double(rgbFim_[c] - rgbIni_[c]) * (H - k) / H));
    }

    if (!logotipo_.isEmpty()) {
        QFont fonte = caixa->font();
        const double pontos = fonte.pointSizeF();
        // Whole points become pixels at the label's DPI: 8.25 points at 96 dpi gives 8 * 96 / 72 =
        // 10.67, rounded to 11 pixels.
        if (pontos > 0)
            fonte.setPixelSize(std::max(1, qRound(std::nearbyint(pontos) * caixa->logicalDpiY() / 72.0)));
        fonte.setWeight(fonte.bold() ? QFont::Bold : QFont::Normal);
        fonte.setStyleStrategy(QFont::PreferAntialias);
        p.setFont(fonte);
        p.setPen(caixa->palette().color(caixa->foregroundRole()));
        p.setRenderHint(QPainter::TextAntialiasing);
        // Rotated a quarter turn: the text runs upward from 16 pixels above the bottom, the
        // tops of its letters toward the left edge.
        p.translate(0, H - 16);
        p.rotate(-90);
        p.drawText(QPoint(0, QFontMetrics(fonte).ascent()), logotipo_);
    }
    // The painter is ended before the pixmap is handed to the label.
    p.end();
    caixa->setPixmap(banner);
}

} // namespace zorv
