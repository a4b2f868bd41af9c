#pragma once
// The person leaving the program for another program's window and coming back.
#include <QApplication>
#include <QWidget>

namespace zorv::teste {

// Another program's window is activated, then `volta` again, as the window system does when the
// person goes there and back: the keyboard comes back to where it was in `volta`.
inline void OutraJanelaEVolta(QWidget* volta) {
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    QApplication::processEvents();
    outra.hide();
    QApplication::setActiveWindow(volta);
    QApplication::processEvents();
}

} // namespace zorv::teste
