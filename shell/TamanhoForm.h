#pragma once
#include <QRect>
#include <QSize>

class QMdiSubWindow;
class QWidget;

namespace zorv {

// The box around the controls a form places by hand and shows (hidden ones, such as a grid
// view waiting for its turn, left out), in the form's coordinates.
QRect CaixaDosControles(const QWidget* form);

// The least size that shows every control of a form: its layout's size hint, or the box
// around its placed controls.
QSize TamanhoConteudo(const QWidget* form);

// A document window opens at least at its form's content size (and at the size the form
// gave itself, `proprio`, invalid when none), inside the document area; a form placed by hand
// keeps that size as its minimum, so that arranging the windows never shrinks one below it.
void DimensionaJanela(QMdiSubWindow* janela, QSize proprio);

// A document window just shown lies inside its document area (moved, never shrunk).
void MantemNaArea(QWidget* janela);

} // namespace zorv
