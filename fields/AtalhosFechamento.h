#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;

namespace zorv {

// Ctrl+F4 and Esc close a document window of the main window wherever the keyboard is in it,
// as a child window closes on Windows: the desktops' other key schemes give the document area
// no such key. Both are seen before the control that has the keyboard; while a row of a grid
// is being edited Esc is the grid's (it ends the edit), and Ctrl+F4 closes the window all the
// same, whose close asks about the row as about any change pending. Nothing closes while the
// program is busy (a save waiting on a lock). A key typed in a dialog or a pop-up over a
// window is that dialog's, never the window's below it.
//
// Made for one window, the keys close it (or do what `fecha` says) wherever `onde` holds, by
// default anywhere in the window. Made for a document area, Ctrl+F4 closes whichever of its
// windows has the keyboard, unless a rule of that window itself takes the key, and the window in
// use when the keyboard is on the main window's own controls (its toolbar); Esc stays each
// window's own. One filter on the application serves every rule: the innermost window's wins.
class AtalhosFechamento : public QObject {
public:
    using Onde = std::function<bool(QWidget* alvo)>;
    explicit AtalhosFechamento(QWidget* janela, std::function<void()> fecha = {}, Onde onde = {});
    explicit AtalhosFechamento(QMdiArea* area);

    // The frame the key closes when it reaches `alvo`: the window's (or, for an area, the one
    // holding `alvo`); null when the key is not this rule's.
    QWidget* Moldura(QWidget* alvo, bool esc) const;
    // Closes `moldura` as the rule says.
    void Fecha(QWidget* moldura) const;

private:
    QPointer<QWidget> janela_;
    QPointer<QMdiArea> area_;
    std::function<void()> fecha_;
    Onde onde_;
};

} // namespace zorv
