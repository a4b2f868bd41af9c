#include "ArgumentosEvento.h"

#include <QKeyEvent>

#include "Win1252.h"

namespace zorv {

short BotaoVirtual(Qt::MouseButtons botoes) {
    short b = 0;
    if (botoes & Qt::LeftButton) b |= 1;
    if (botoes & Qt::RightButton) b |= 2;
    if (botoes & Qt::MiddleButton) b |= 4;
    return b;
}

short CaractereTecla(const QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString texto = evento->text();
    if (texto.isEmpty()) return 0;
    const int codigo = CodigoWin1252(texto.at(0));
    return static_cast<short>(codigo < 0 ? '?' : codigo);
}

} // namespace zorv
