#pragma once
#include <QObject>
#include <QPointer>

namespace zorv {

class frmBrowse;

// The keys that close a stored query's results window as any child window closes: Ctrl+F4
// wherever the keyboard is in it (the desktops' key schemes other than Windows' give the
// document area no such key), and Esc on its frame (inside it the window takes Esc itself).
// While a row of its grid is being edited both keys are the grid's.
class AtalhosResultados : public QObject {
public:
    explicit AtalhosResultados(frmBrowse* janela);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<frmBrowse> janela_;
};

} // namespace zorv
