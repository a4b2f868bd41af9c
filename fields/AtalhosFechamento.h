#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;

namespace zorv {

// Ctrl+F4 and Esc close a document window of the main window wherever the keyboard is in it,
// as a child window closes on Windows: the desktops' other key schemes give the document area
// no such key. Both are seen before the control that has the keyboard; while a row of a grid
// is being edited they are the grid's (Esc ends the edit), and nothing closes while the
// program is busy (a save waiting on a lock).
//
// Made for one window, the keys close it (or do what `fecha` says) wherever `onde` holds, by
// default anywhere in the window. Made for a document area, Ctrl+F4 closes whichever of its
// windows has the keyboard and Esc stays each window's own.
class AtalhosFechamento : public QObject {
public:
    using Onde = std::function<bool(QWidget* alvo)>;
    explicit AtalhosFechamento(QWidget* janela, std::function<void()> fecha = {}, Onde onde = {});
    explicit AtalhosFechamento(QMdiArea* area);
    ~AtalhosFechamento() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The frame the key closes: the window's (or, for an area, the one holding `alvo`); null
    // when the key is not the routine's.
    QWidget* Moldura(QWidget* alvo, bool esc) const;

    QPointer<QWidget> janela_;
    QPointer<QMdiArea> area_;
    std::function<void()> fecha_;
    Onde onde_;
};

} // namespace zorv
