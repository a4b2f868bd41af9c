/*
 * Computes the media control's geometry from a description of its parts: frame, caption with its
 * optional surrounding shape, toolbar, picture area, interior and scroll bars. Calcula lays
 * everything out for one control size, first deriving the minimum size from the parts and growing
 * the control to it. CalculaLayoutMidia repeats that pass, because the caption's margin depends on
 * the control's width. Positions and sizes are in twips, and the control's size is rounded to
 * whole pixels through the given twips per pixel.
 */
#include "MidiaLayout.h"

#include <algorithm>
#include <cmath>

namespace zorv {
namespace {

int PixelsInteiros(int twips, int tp) {
    // Rounds to whole pixels: 1000 twips at 15 twips per pixel is 66.67, so 67 pixels, or 1005
    // twips.
    return static_cast<int>(std::lround(double(twips) / tp)) * tp;
}

SaidaLayoutMidia Calcula(const EntradaLayoutMidia& e, QSize controle) {
    SaidaLayoutMidia s;
    // A 3D frame is 4 * dw pixels, a flat one (BorderStyle 1) 2 * dw, and otherwise there is none;
    // mw and mh are the smallest picture area with its frame.
    const bool tresD = e.Appearance == 1 && e.BorderStyle != 0;
    const bool plano = !tresD && e.BorderStyle == 1;
    const int molduraPx = tresD ? 4 * e.dw : plano ? 2 * e.dw : 0;
    const int mw = e.zero.width() + molduraPx * e.tpx;
    const int mh = e.zero.height() + molduraPx * e.tpy;

    const bool acimaAbaixo = e.Alignment == 0 || e.Alignment == 1;
    const int larguraTexto = e.temCaption && acimaAbaixo ? e.caption.width() : 0;
    int capH = 0, capW = 0, m = 0, bw = 0;
    if (e.temCaption) {
        // The shape around the caption shows unless both fill styles are 1.
        s.formaVisivel = e.FillStyleOnFocus != 1 || e.FillStyleNoFocus != 1;
        const int co = e.CaptionOffset;
        if (acimaAbaixo) {
            capH = e.caption.height() + co;
        } else {
            capH = s.formaVisivel ? e.caption.height() : 0;
            capW = e.caption.width() + co;
        }
        if (s.formaVisivel) {
            bw = e.ShapeBorderWidth * e.tpx;
            capH += bw + 2 * co;
            // The margin comes from the free width: livre 300 gives m = 100, the floor of 250
            // gives 83, and 600 or more gives 200.
            const int livre = std::max(controle.width() - capW - larguraTexto - 200, 250);
            m = livre < 600 ? static_cast<int>(std::lround(livre / 3.0)) : 200;
            capW += m + bw;
        }
    }
    s.m = m;
    s.bw = bw;

    const int alturaToolbar = e.ToolBarVisible ? e.alturaToolbar : 0;
    if (e.ToolBarVisible) s.toolbar = QRect(e.tpx, e.tpy, controle.width() - e.tpx, e.alturaToolbar);
    const int t = alturaToolbar + capH;

    s.barras = UsaBarrasMidia(e);
    const int sw = s.barras ? e.larguraBarraV : 0;
    const int sh = s.barras ? e.alturaBarraH : 0;
    // The control only grows: each side becomes at least the rounded sum of text, frame, caption
    // and bar sizes.
    s.controle = controle.expandedTo(
        QSize(PixelsInteiros(larguraTexto + mw + capW + sw, e.tpx), PixelsInteiros(sh + mh + capH, e.tpy)));

    // A caption below leaves the toolbar where it is: the picture starts under it.
    const int topo = e.Alignment == 1 ? alturaToolbar : t;
    const int esquerda = e.Alignment == 3 ? 0 : capW;
    // A caption at the right (Alignment 3) keeps the area at the left edge; the area fills what
    // the caption and bars leave, never less than the minimum.
    s.area = QRect(esquerda, topo, std::max(s.controle.width() - capW - sw, mw) + sw,
                   std::max(s.controle.height() - t - sh, mh) + sh);

    if (e.temCaption) {
        const int co = e.CaptionOffset;
        const int areaDireita = s.area.x() + s.area.width();
        const int areaBaixo = s.area.y() + s.area.height();
        QRect forma(0, 0, larguraTexto + capW + 2 * m, capH + mh / 2);
        QRect cap(0, 0, e.caption.width(), e.caption.height());
        if (e.Alignment == 1) {
            forma.moveTop(areaBaixo + capH - forma.height() - bw / 2);
            cap.moveTop(areaBaixo + co);
        } else {
            const int acima = e.Alignment == 0 ? co + e.caption.height()
                              : s.formaVisivel ? e.caption.height()
                                               : 0;
            cap.moveTop(s.area.y() - acima);
            forma.moveTop(bw / 2);
        }
        if (e.Alignment == 3) {
            cap.moveLeft(areaDireita + co);
            forma.moveLeft(cap.x() + cap.width() + m - forma.width());
        } else {
            cap.moveLeft(e.Alignment == 2 ? bw / 2 + m : s.area.x());
            forma.moveLeft(bw / 2);
        }
        s.caption = cap;
        s.forma = forma;
    }

    // The interior is inset by half the frame, 2 * dw or dw pixels per side, and never gets a
    // negative size.
    const int recuoPx = tresD ? 2 * e.dw : plano ? e.dw : 0;
    const int rx = recuoPx * e.tpx, ry = recuoPx * e.tpy;
    s.interna = QRect(rx, ry, std::max(s.area.width() - 2 * rx, 0), std::max(s.area.height() - 2 * ry, 0));

    const int iw = s.interna.width(), ih = s.interna.height();
    if (!s.barras) {
        s.imagem = QRect(0, 0, iw, ih);
        return s;
    }
    s.imagem = QRect(QPoint(0, 0), e.figura);
    s.barraV = QRect(iw - sw, 0, sw, ih - sh);
    s.barraH = QRect(0, ih - sh, iw - sw, sh);
    s.canto = QRect(iw - sw, ih - sh, sw, sh);
    const auto barra = [&](int visivel, int figura, int interno) {
        BarraLayoutMidia b;
        // A bar is enabled only when the figure overflows: a figure 1200 wide in 800 visible gives
        // maximo 400; passoPagina is LargeChange, or the interior size when LargeChange is 0.
        if (visivel >= figura) return b;
        b.habilitada = true;
        b.maximo = figura - visivel;
        b.passoPagina = e.LargeChange != 0 ? e.LargeChange : interno;
        return b;
    };
    s.horizontal = barra(iw - sw, e.figura.width(), iw);
    s.vertical = barra(ih - sh, e.figura.height(), ih);
    return s;
}

} // namespace

SaidaLayoutMidia CalculaLayoutMidia(const EntradaLayoutMidia& e) {
    // The control grows to its minimum and lays itself out again at the new size.
    SaidaLayoutMidia s = Calcula(e, e.controle);
    // At most three more passes: the loop stops once a pass keeps the size it was given, and
    // otherwise returns the last pass.
    for (int i = 0; i < 3 && s.controle != e.controle; ++i) {
        const QSize tamanho = s.controle;
        s = Calcula(e, tamanho);
        if (s.controle == tamanho) break;
    }
    return s;
}

} // namespace zorv
