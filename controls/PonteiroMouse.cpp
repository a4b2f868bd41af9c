/*
 * Sets a widget's cursor from a MousePointer number: each listed value picks a standard Qt shape,
 * 99 uses the MouseIcon picture when there is one, and any other value, 0 included, clears the
 * widget's own cursor with unsetCursor so the inherited one shows.
 */
#include "PonteiroMouse.h"

#include <QWidget>

namespace zorv {

void AplicaPonteiro(QWidget* controle, int MousePointer, const GFigura& MouseIcon) {
    Qt::CursorShape forma = Qt::ArrowCursor;
    switch (MousePointer) {
    case 1:
        forma = Qt::ArrowCursor;
        break;
    case 2:
        forma = Qt::CrossCursor;
        break;
    case 3:
        forma = Qt::IBeamCursor;
        break;
    // Values 4, 5 and 15 all give the same size-all shape.
    case 4:
    case 5:
    case 15:
        forma = Qt::SizeAllCursor;
        break;
    case 6:
        forma = Qt::SizeBDiagCursor;
        break;
    case 7:
        forma = Qt::SizeVerCursor;
        break;
    case 8:
        forma = Qt::SizeFDiagCursor;
        break;
    case 9:
        forma = Qt::SizeHorCursor;
        break;
    case 10:
        forma = Qt::UpArrowCursor;
        break;
    case 11:
        forma = Qt::WaitCursor;
        break;
    case 12:
        forma = Qt::ForbiddenCursor;
        break;
    case 13:
        forma = Qt::BusyCursor;
        break;
    case 14:
        forma = Qt::WhatsThisCursor;
        break;
    // With no MouseIcon picture, 99 acts like the default and clears the widget's own cursor.
    case 99:
        if (!MouseIcon.isNull()) {
            controle->setCursor(QCursor(MouseIcon.Pixmap));
            return;
        }
        controle->unsetCursor();
        return;
    default:
        controle->unsetCursor();
        return;
    }
    controle->setCursor(forma);
}

} // namespace zorv
