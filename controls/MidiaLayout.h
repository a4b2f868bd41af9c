#pragma once
#include <QRect>
#include <QSize>

namespace zorv {

// Where the parts of the media field go, in twips, from its properties and measures. Pure
// arithmetic, so the control only places widgets where this says.
struct EntradaLayoutMidia {
    int tpx = 15, tpy = 15; // twips per pixel
    int dw = 1;             // line width of the picture area, in pixels
    QSize controle;         // the control's inner size
    QSize zero;             // the text "0" in the control's font
    int Appearance = 1;     // 1 sunken 3-D frame, 0 flat
    int BorderStyle = 1;    // 0 no frame
    QSize caption;          // the caption's size; empty text: 0 x 0
    bool temCaption = false;
    int Alignment = 0; // 0 above, 1 below, 2 left, 3 right
    int CaptionOffset = 50;
    int FillStyleOnFocus = 1, FillStyleNoFocus = 1; // 1 transparent
    int ShapeBorderWidth = 1;                       // pixels
    bool ToolBarVisible = false;
    int alturaToolbar = 360;
    bool Stretch = true;
    bool ScrollBars = true;
    int larguraBarraV = 255; // the vertical bar's width
    int alturaBarraH = 255;  // the horizontal bar's height
    QSize figura;            // the picture's natural size
    int LargeChange = 0;
};

struct BarraLayoutMidia {
    bool habilitada = false;
    int maximo = 0;
    int passoPagina = 0;
};

struct SaidaLayoutMidia {
    QSize controle;              // the control's size after growing to its minimum
    QRect toolbar;               // empty when hidden
    QRect area;                  // pic(0), in the control
    QRect interna;               // pic(1), in pic(0)
    bool formaVisivel = false;   // shp
    QRect caption, forma;        // lab and shp, in the control
    QRect imagem;                // img, in pic(1)
    bool barras = false;         // scrV, scrH and bot shown
    QRect barraV, barraH, canto; // in pic(1)
    BarraLayoutMidia horizontal, vertical;
    int m = 0, bw = 0; // the shape's margin and border, for the tests and the drawing
};

// True when the scroll bars are in use: natural size with scroll bars.
inline bool UsaBarrasMidia(const EntradaLayoutMidia& e) {
    return !e.Stretch && e.ScrollBars;
}

SaidaLayoutMidia CalculaLayoutMidia(const EntradaLayoutMidia& e);

} // namespace zorv
