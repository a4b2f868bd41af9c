#pragma once
#include <QRect>

class QWidget;

namespace zorv {

// Every window of the program opens wholly inside the available area of its screen (the
// screen less the desktop's panels): a window just shown, resized by the program, or placed by
// the window manager as it appears, whose frame reaches past that area is moved in and, when
// larger than the area, shrunk to it (never below its minimum size), also when the window
// manager frames it only seconds later. A window the user drags later stays where it is put.
// Installed once for the whole program; calling again does nothing.
void MantemJanelasNaTela();

// One window's frame inside its screen's available area, as above; a window not shown yet is
// placed for when it shows (CentralizaForm places every dialog so before it opens). Minimised,
// maximised and full-screen windows are left as they are.
void PoeNaTela(QWidget* janela);

// A top-level window's frame, title bar and borders included: where it stands, or, for a window
// not shown yet, where it will stand with the frame the window system gives it (once its native
// window is made, where the system tells that before the window shows; none where it does not).
QRect MolduraDaJanela(const QWidget* janela);

} // namespace zorv
