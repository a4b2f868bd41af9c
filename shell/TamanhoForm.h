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
// gave itself, `proprio`, invalid when none), inside the document area as far as the form's least
// size allows; a form placed by hand keeps its content size as its minimum, so that neither the
// area nor arranging the windows shrinks one below it.
void DimensionaJanela(QMdiSubWindow* janela, QSize proprio);

// A document window just shown lies inside its document area: moved in, and shrunk to the
// area when it is larger (never below its minimum size).
void MantemNaArea(QWidget* janela);

// The frames a container places by hand keep their controls below their titles and inside their
// borders, and every check box and option placed by hand is as wide as its caption: a frame's
// controls move down by what its title takes, the frame grows to hold them, and what lies below
// (or right of) a frame that grew moves with it; the container, and what holds it up to its
// window, grows by what its content grew.
void AcomodaMolduras(QWidget* container);

} // namespace zorv
