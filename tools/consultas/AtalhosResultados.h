#pragma once
#include <QObject>
#include <QPointer>

namespace zorv {

class frmBrowse;

// Ctrl+F4 closes a stored query's results window wherever the keyboard is in it, as it closes a
// child window on Windows: the desktops' other key schemes give the document area no such key
// (Esc the window takes itself). While a row of its grid is being edited the key is the grid's.
class AtalhosResultados : public QObject {
public:
    explicit AtalhosResultados(frmBrowse* janela);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPointer<frmBrowse> janela_;
};

} // namespace zorv
